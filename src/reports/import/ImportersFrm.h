#pragma once

#include "DataImporterFrm.h"

#include <functional>
#include <memory>

class TPreparedSql;

// The importers' common part: targets taken from a record set's fields with the labels the
// system shows now, the checks that keep a failing or vanishing row from reaching the write,
// and the write: one prepared insert for all the rows, each taking the next key in sheet order.
class TImportersFrm : public TDataImporterFrm {
    Q_OBJECT
public:
    explicit TImportersFrm(QWidget* parent = nullptr);
    ~TImportersFrm() override;

protected:
    // The named fields of data, in that order; the required ones must have a value.
    static QList<TImportTarget> TargetsOf(const DataSet& data, const QStringList& names,
                                          const QStringList& required);
    int TargetIndex(const QString& name) const;
    // Each required cell without a value, marked and listed as "第n行: ...".
    void CheckRequired(QStringList& problems);
    // Values of the field found twice in the sheet, or already stored as exists() says.
    void CheckUnique(const QString& name, const std::function<bool(const QString&)>& exists,
                     QStringList& problems);
    // Each value of the field that allowed() refuses, with the reason.
    void CheckValues(const QString& name, const std::function<bool(const QString&)>& allowed,
                     const QString& why, QStringList& problems);
    void AddProblem(int previewRow, int field, const QString& why, QStringList& problems);
    // Prepares the insert of the columns into table, for StartWrite. A column takes the
    // preview's field of its name in each row; the others keep what Value() is given.
    void PrepareInsert(const QString& table, const QString& keyColumn, const QStringList& columns);
    // The position of a column of the insert; -1 when it has none.
    int ColumnAt(const QString& column) const;
    QVariant& Value(int column) { return m_values[column]; }
    // What the subclass derives in a row's values once the preview's are in; errors raise.
    virtual void CompleteRow() {}
    void InsertRow(const DataSet& rows) override;

private:
    bool InsertWithNextKey();

    std::unique_ptr<TPreparedSql> m_insert;
    QString m_table;
    QString m_keyColumn;
    QVariantList m_values;
    // For each column, the preview field it comes from; -1 for none.
    QList<int> m_sources;
    int m_keyAt = -1;
    int m_nextKey = 0;
};

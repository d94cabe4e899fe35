#pragma once

#include "DataImporterFrm.h"

#include <functional>

class TQuerySet;

// The importers' common part: targets taken from a record set's fields with the labels the
// system shows now, the checks that keep a failing or vanishing row from reaching the write,
// and the copy of a preview row into the record set that inserts it.
class TImportersFrm : public TDataImporterFrm {
    Q_OBJECT
public:
    explicit TImportersFrm(QWidget* parent = nullptr);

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
    // The preview's current row into the current row of to, field by field name.
    static void CopyRow(const DataSet& from, DataSet& to);

    // Fails the import at the row when its insert wrote nothing.
    void CheckWritten(bool written, const DataSet& rows) const;

    // The record set the rows are written through, and its insert of its current row; an
    // insert that writes nothing fails the import.
    virtual TQuerySet& Target() const = 0;
    virtual bool InsertTarget() = 0;
    void InsertRow(const DataSet& rows) override;
};

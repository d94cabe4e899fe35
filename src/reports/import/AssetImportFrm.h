#pragma once

#include "ImportersFrm.h"

#include <QHash>
#include <QVariant>

#include <memory>

class TAssetsSet;
class TPreparedSql;

// Imports equipment into the ledger: the ledger's fields with the labels configured now, less
// the columns hidden from the operator; each machine gets the next Id in sheet order.
class TAssetImportFrm : public TImportersFrm {
    Q_OBJECT
public:
    explicit TAssetImportFrm(QWidget* parent = nullptr);
    ~TAssetImportFrm() override;

protected:
    QList<TImportTarget> Targets() const override;
    QString TemplateName() const override;
    QString ExampleValue(const QString& name) const override;
    QVariant Adjust(const TImportTarget& target, const QVariant& value) const override;
    QStringList CheckRows() override;
    void StartWrite() override;
    void InsertRow(const DataSet& rows) override;
    TQuerySet& Target() const override;
    bool InsertTarget() override;

private:
    QString PrepareInsert();
    void Allow(const QString& dept);

    std::unique_ptr<TAssetsSet> m_assets;
    // The department each sheet value stands for, asked once per value.
    mutable QHash<QString, QVariant> m_depts;
    // The write: one insert of every stored field, its values by position, the preview field
    // each value comes from (-1: the same for every row), the next key to try.
    std::unique_ptr<TPreparedSql> m_insert;
    QVariantList m_values;
    QList<int> m_sources;
    int m_keyAt = -1;
    int m_deptAt = -1;
    int m_nextKey = 0;
    QString m_firstDept;
    QHash<QString, bool> m_allowed;
};

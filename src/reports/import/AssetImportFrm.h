#pragma once

#include "ImportersFrm.h"

#include <QHash>
#include <QVariant>

#include <memory>

class TAssetsSet;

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
    void CompleteRow() override;

private:
    std::unique_ptr<TAssetsSet> m_assets;
    // The department each sheet value stands for, asked once per value.
    mutable QHash<QString, QVariant> m_depts;
    int m_deptAt = -1;
    QString m_firstDept;
    // Whether the operator may add machines to a department, asked once per department.
    QHash<QString, bool> m_allowed;
};

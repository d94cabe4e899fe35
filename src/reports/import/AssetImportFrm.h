#pragma once

#include "ImportersFrm.h"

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
    TQuerySet& Target() const override;
    bool InsertTarget() override;

private:
    std::unique_ptr<TAssetsSet> m_assets;
};

/*
 * Declares the importer for one machine's maintenance items. It holds that machine's Id and the
 * item set whose query describes the importable fields.
 */
#pragma once

#include "ImportersFrm.h"

#include <memory>

class TCareitemSet;

// Imports maintenance items for one machine: every item gets that machine's Id.
class TCareitemImportFrm : public TImportersFrm {
    Q_OBJECT
public:
    TCareitemImportFrm(int assetId, QWidget* parent = nullptr);
    ~TCareitemImportFrm() override;

    int AssetId() const { return m_assetId; }

protected:
    QList<TImportTarget> Targets() const override;
    QString TemplateName() const override;
    QString ExampleValue(const QString& name) const override;
    QStringList CheckRows() override;
    void StartWrite() override;

private:
    // Fixed at construction. CheckRows checks this machine, and StartWrite writes its Id into the
    // rows.
    int m_assetId;
    std::unique_ptr<TCareitemSet> m_items;
};

#pragma once

#include "ImportersFrm.h"

#include <memory>

class TPartsSet;

// Imports spare parts into the catalogue with the labels configured now; each part gets the
// next Id in sheet order.
class TPartImportFrm : public TImportersFrm {
    Q_OBJECT
public:
    explicit TPartImportFrm(QWidget* parent = nullptr);
    ~TPartImportFrm() override;

protected:
    QList<TImportTarget> Targets() const override;
    QString TemplateName() const override;
    QString ExampleValue(const QString& name) const override;
    QStringList CheckRows() override;
    void StartWrite() override;
    void CompleteRow() override;

private:
    std::unique_ptr<TPartsSet> m_parts;
    int m_minQtyAt = -1;
};

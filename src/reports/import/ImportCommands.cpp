/*
 * Picks the import wizard for the requested kind, runs it with exec() and reports whether the user
 * finished it; InstallImporting hands that runner to TImporting, so the lists' import command
 * reaches it.
 */
#include "ImportCommands.h"

#include "AssetImportFrm.h"
#include "CareitemImportFrm.h"
#include "PartImportFrm.h"
#include "ui/Importing.h"

#include <memory>

namespace {

// Only the care-item wizard takes assetId; the other kinds ignore it.
std::unique_ptr<TDataImporterFrm> NewWizard(TImportKind kind, QWidget* owner, int assetId) {
    switch (kind) {
    case TImportKind::Assets:
        return std::make_unique<TAssetImportFrm>(owner);
    case TImportKind::Parts:
        return std::make_unique<TPartImportFrm>(owner);
    case TImportKind::Careitems:
        return std::make_unique<TCareitemImportFrm>(assetId, owner);
    }
    return nullptr;
}

bool RunImport(TImportKind kind, QWidget* owner, int assetId) {
    const std::unique_ptr<TDataImporterFrm> wizard = NewWizard(kind, owner, assetId);
    return wizard && wizard->exec() == QDialog::Accepted;
}

} // namespace

void InstallImporting() {
    TImporting::SetHandler(RunImport);
}

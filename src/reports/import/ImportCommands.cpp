#include "ImportCommands.h"

#include "AssetImportFrm.h"
#include "PartImportFrm.h"
#include "ui/Importing.h"

#include <memory>

namespace {

std::unique_ptr<TDataImporterFrm> NewWizard(TImportKind kind, QWidget* owner) {
    switch (kind) {
    case TImportKind::Assets:
        return std::make_unique<TAssetImportFrm>(owner);
    case TImportKind::Parts:
        return std::make_unique<TPartImportFrm>(owner);
    default:
        return nullptr;
    }
}

bool RunImport(TImportKind kind, QWidget* owner, int) {
    const std::unique_ptr<TDataImporterFrm> wizard = NewWizard(kind, owner);
    return wizard && wizard->exec() == QDialog::Accepted;
}

} // namespace

void InstallImporting() {
    TImporting::SetHandler(RunImport);
}

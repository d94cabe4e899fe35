#include "ImportCommands.h"

#include "AssetImportFrm.h"
#include "ui/Importing.h"

namespace {

bool RunImport(TImportKind kind, QWidget* owner, int) {
    if (kind != TImportKind::Assets) return false;
    TAssetImportFrm wizard(owner);
    return wizard.exec() == QDialog::Accepted;
}

} // namespace

void InstallImporting() {
    TImporting::SetHandler(RunImport);
}

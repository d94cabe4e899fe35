/*
 * Wraps the repair editor dialog and repair deletion behind the operator right that
 * CanManageRepairs checks. AddRepair and EditRepair open a TRepairEditorFrm whose callback saves
 * through TRepairSet::Save, as a new or an existing row. Each command returns 0 or false before
 * opening anything when the right is refused or, where needed, the set has no current row.
 */
#include "RepairEditing.h"

#include "RepairEditorFrm.h"
#include "RepairSet.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "equipment/AssetPickerFrm.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kManageRight = 103;

// Both conditions are needed before any field of the current row is read.
bool HasCurrent(const TRepairSet& set) {
    return set.Query().Active() && !set.Query().IsEmpty();
}

} // namespace

bool CanManageRepairs() {
    return CurrentOperator.CheckRight(kManageRight, false);
}

int AddRepair(TRepairSet& set, int assetId, const QString& trouble, QWidget* parent) {
    if (!CanManageRepairs()) return 0;
    TRepairEditorFrm editor(assetId, trouble, [&set](const TAssetData& asset, const TRepairData& data) {
        set.Save(true, asset, data);
    }, parent);
    // Returns the dialog's exec result; by the time the dialog is accepted, the save has already
    // run inside the editor's accept.
    return editor.exec();
}

int EditRepair(TRepairSet& set, QWidget* parent) {
    if (!HasCurrent(set) || !CanManageRepairs()) return 0;
    TRepairEditorFrm editor(set.AssetIdFld->AsInteger(), set.GetData(),
                            [&set](const TAssetData& asset, const TRepairData& data) {
                                set.Save(false, asset, data);
                            }, parent);
    return editor.exec();
}

void PickAndAddRepair(TRepairSet& set, QWidget* parent) {
    // Passes -1 to PickAsset when the set has no current row to take a machine from.
    const int current = HasCurrent(set) ? set.AssetIdFld->AsInteger() : -1;
    PickAsset(current, [&set, parent](const TAssetData& asset) {
        AddRepair(set, asset.Id, QString(), parent);
        return 0;
    }, parent);
}

bool DeleteRepair(TRepairSet& set) {
    // A refused right or a declined confirmation returns false before the delete runs; errors from
    // the delete are shown here and also come back as false.
    if (!HasCurrent(set) || !CanManageRepairs() || !ConfirmDelete()) return false;
    try {
        return set.Delete();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
}

/*
 * Entry points shared by the accessory list window and the machine's accessory tab to add, edit
 * and delete rows of a TAccessoriesSet. Each one first checks the operator's right; add and edit
 * then open the editor dialog, whose accept hands the typed values to the set's Save, so the row
 * is written before the dialog closes. The add and edit functions return the dialog's result, or 0
 * when the right is refused or there is no row.
 */
#include "AccessoryEditing.h"

#include "AccessoriesSet.h"
#include "AccessoryEditorFrm.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kAddRight = 115;
constexpr int kEditRight = 116;
constexpr int kDeleteRight = 117;

// An inactive set counts as having no rows.
bool HasRows(const TAccessoriesSet& set) {
    const DataSet& data = set.Query();
    return data.Active() && !data.IsEmpty();
}

int Edit(TAccessoriesSet& set, bool isNew, int assetId, const TAccessoryInput& input,
         QWidget* parent) {
    TAccessoryEditorFrm editor(
        assetId, input,
        [&set, isNew](const TAssetData& asset, const TAccessoryInput& typed) {
            return set.Save(isNew, asset, typed);
        },
        parent);
    return editor.exec();
}

} // namespace

int AddAccessory(TAccessoriesSet& set, int assetId, QWidget* parent) {
    if (!CurrentOperator.CheckRight(kAddRight, false)) return 0;
    return Edit(set, true, assetId, TAccessoryInput(), parent);
}

int EditAccessory(TAccessoriesSet& set, QWidget* parent) {
    if (!HasRows(set) || !CurrentOperator.CheckRight(kEditRight, false)) return 0;
    // The editor starts from the current row's machine and its present values.
    return Edit(set, false, set.EqiIdFld->AsInteger(), set.Input(), parent);
}

void DeleteAccessory(TAccessoriesSet& set) {
    if (!HasRows(set) || !CurrentOperator.CheckRight(kDeleteRight, false)) return;
    if (!ConfirmDelete(QStringLiteral("当前记录"))) return;
    // A failing delete shows its error here instead of passing it to the caller; the result of
    // DeleteCurrent is not used.
    try {
        set.DeleteCurrent();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

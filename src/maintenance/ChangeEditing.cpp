/*
 * Entry points for change requests on a machine. Each checks the current operator's rights before
 * acting on a TChangesSet. New and edited requests go through one modal editor whose callback
 * saves into the set. ApproveChange toggles approval and announces the machine as changed only
 * when the toggle took effect. ApproveCaption gives the command's caption for the current row's
 * state.
 */
#include "ChangeEditing.h"

#include "ChangeEditorFrm.h"
#include "admin/Operator.h"
#include "ui/Notices.h"

namespace {

constexpr int kApplyRight = 102;
constexpr int kApproveRight = 130;

int OpenEditor(TChangesSet& set, bool isNew, int assetId, const TChangeInput& input, QWidget* parent) {
    // The set is captured by reference; the modal exec keeps the callback's use within this call.
    TChangeEditorFrm editor(assetId, input, [&set, isNew](const TAssetData& asset, const TChangeInput& typed) {
        return set.Save(isNew, asset, typed);
    }, parent);
    return editor.exec();
}

} // namespace

int ApplyChange(TChangesSet& set, int assetId, QWidget* parent) {
    if (!CurrentOperator.CheckRight(kApplyRight, false)) return 0;
    TChangeInput input;
    // A new request is dated now and billed now by the logged-in operator.
    input.ChgDate = QDateTime::currentDateTime();
    input.Billman = CurrentOperator.LoginId;
    input.BillTime = QDateTime::currentDateTime();
    return OpenEditor(set, true, assetId, input, parent);
}

void EditChange(TChangesSet& set, QWidget* parent) {
    if (!CurrentOperator.CheckRight(kApplyRight, false) || !set.CanEdit()) return;
    OpenEditor(set, false, set.AssetIdFld->AsInteger(), set.Input(), parent);
}

void DeleteChange(TChangesSet& set) {
    if (set.CanEdit()) set.Delete();
}

void ApproveChange(TChangesSet& set) {
    const DataSet& data = set.Query();
    if (!data.Active() || data.IsEmpty()) return;
    if (!CurrentOperator.CheckRight(kApproveRight, false)) return;
    const bool approved = set.Approved();
    // The approval state is compared before and after the toggle, so a toggle that did not take
    // sends no notice.
    set.Approve(!approved);
    // The machine's column now holds the request's value (or its old one again).
    if (set.Approved() != approved) TNotices::AssetChanged(set.AssetIdFld->AsInteger());
}

QString ApproveCaption(const TChangesSet& set) {
    return set.Approved() ? QStringLiteral("撤消") : QStringLiteral("批准");
}

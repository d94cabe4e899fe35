/*
 * Shows the events recorded for the displayed equipment in a single-selection grid over a
 * TEqiEventSet query, with add, edit and delete commands. All three require the edit right. Add
 * requires a stored equipment, and edit and delete require a current row, which is checked before
 * the right. Add and edit open the event editor; delete removes the current row after a
 * confirmation.
 */
#include "AssetEventsFra.h"

#include "EventEditorFrm.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"

namespace {

constexpr int kLayout = 121;
constexpr int kEditRight = 127;

bool HasRows(const TEqiEventSet& set) {
    const DataSet& data = set.Query();
    return data.Active() && !data.IsEmpty();
}

} // namespace

TAssetEventsFra::TAssetEventsFra(QWidget* parent) : TAssetRecordsFra(parent) {
    setObjectName(QStringLiteral("AssetEventsFra"));
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    SetRows(m_events.Query(), kLayout);
    m_commands = AddRecordCommands([this] { AddClick(); }, [this] { EditClick(); }, [this] { DeleteClick(); });
}

void TAssetEventsFra::SetAssetId(int id) {
    // Choosing the same equipment again does not reload, so the current row stays where it was.
    if (id != AssetId()) TAssetRecordsFra::SetAssetId(id);
}

void TAssetEventsFra::Load(int assetId) {
    m_events.OpenByAsset(assetId);
}

void TAssetEventsFra::AddClick() {
    // An id of 0 or less means no stored equipment is shown, so there is nothing to add an event
    // to.
    if (!CurrentOperator.CheckRight(kEditRight, false) || AssetId() <= 0) return;
    TEventEditorFrm editor(m_events, true, AssetId(), this);
    editor.exec();
}

void TAssetEventsFra::EditClick() {
    if (!HasRows(m_events) || !CurrentOperator.CheckRight(kEditRight, false)) return;
    // The editor takes the equipment id from the current event row.
    TEventEditorFrm editor(m_events, false, m_events.EqiIdFld->AsInteger(), this);
    editor.exec();
}

void TAssetEventsFra::DeleteClick() {
    if (!HasRows(m_events) || !CurrentOperator.CheckRight(kEditRight, false)) return;
    if (!ConfirmDelete(QStringLiteral("当前记录"))) return;
    try {
        m_events.DeleteCurrent();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

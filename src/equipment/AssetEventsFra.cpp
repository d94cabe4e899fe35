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
    AddMenuSeparator();
    m_deleteAction = AddMenuCommand(QStringLiteral("删除"), [this] { DeleteClick(); }, false, true);
    AddMenuSeparator();
    m_editAction = AddMenuCommand(QStringLiteral("修改"), [this] { EditClick(); }, false, true);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] { AddClick(); });
    m_edit = TAssetRecordsFra::AddButton(QStringLiteral("修改"), [this] { EditClick(); });
    m_delete = TAssetRecordsFra::AddButton(QStringLiteral("删除"), [this] { DeleteClick(); });
    m_menu = AddMenuButton(QStringLiteral("更多...↓"));
    SetDoubleClick([this] { EditClick(); });
}

void TAssetEventsFra::SetAssetId(int id) {
    if (id != AssetId()) TAssetRecordsFra::SetAssetId(id);
}

void TAssetEventsFra::Load(int assetId) {
    m_events.OpenByAsset(assetId);
}

void TAssetEventsFra::AddClick() {
    if (!CurrentOperator.CheckRight(kEditRight, false) || AssetId() <= 0) return;
    TEventEditorFrm editor(m_events, true, AssetId(), this);
    editor.exec();
}

void TAssetEventsFra::EditClick() {
    if (!HasRows(m_events) || !CurrentOperator.CheckRight(kEditRight, false)) return;
    TEventEditorFrm editor(m_events, false, m_events.EqiIdFld->AsInteger(), this);
    editor.exec();
}

void TAssetEventsFra::DeleteClick() {
    if (!HasRows(m_events) || !CurrentOperator.CheckRight(kEditRight, false)) return;
    if (!ConfirmDelete(QStringLiteral("当前记录"))) return;
    try {
        m_events.DeleteCurrent();
    } catch (const Exception& e) {
        ShowInfo(e.Message());
    }
}

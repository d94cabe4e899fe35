/*
 * The repairs page of one machine. Load narrows the conditions to the machine and reopens the
 * repairs. Adding starts a repair with no text, and opening shows the repair bill and then
 * refreshes the list. A refresh swallows EAbort only and does nothing while the query is closed.
 */
#include "AssetRepairsFra.h"

#include "RepairBillFrm.h"
#include "RepairEditing.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QPushButton>

namespace {
constexpr int kLayout = 102;
constexpr int kReportGroup = 102;
} // namespace

TAssetRepairsFra::TAssetRepairsFra(QWidget* parent) : TAssetRecordsFra(parent) {
    SetRows(m_repairs.Query(), kLayout);
    SetPrintingWithMachine(kReportGroup, m_repairs.Query());
    const auto refreshClick = [this] { RefreshClick(); };
    // Here 修改 and 删除 are menu actions only; the buttons are 添加, 打开 and 刷新.
    m_edit = AddMenuCommand(QStringLiteral("修改"), [this] { EditRepair(m_repairs, this); });
    AddMenuCommand(QStringLiteral("刷新"), refreshClick, false);
    // 删除 stands apart at the end of the menu.
    Grid()->PopupMenuJt()->insertSeparator(PrintAction());
    m_delete = AddMenuCommand(QStringLiteral("删除..."), [this] { DeleteRepair(m_repairs); }, true, true);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] {
        // QString() gives an empty starting text, where the maintenance-item page passes the last
        // care's text.
        if (AssetId() > 0) AddRepair(m_repairs, AssetId(), QString(), this);
    });
    m_open = TAssetRecordsFra::AddButton(QStringLiteral("打开"), [this] { OpenClick(); });
    m_refresh = TAssetRecordsFra::AddButton(QStringLiteral("刷新"), refreshClick);
    m_menu = AddMenuButton(QStringLiteral("菜单...↓"));
    SetDoubleClick([this] { OpenClick(); });
}

void TAssetRepairsFra::Load(int assetId) {
    m_where.Clear();
    m_where.AssetIdFld->SetAsInteger(assetId);
    m_repairs.Search(m_where);
}

void TAssetRepairsFra::OpenClick() {
    const DataSet& data = m_repairs.Query();
    // Without a current row nothing is opened.
    if (!data.Active() || data.IsEmpty()) return;
    ShowRepairBill(m_repairs.IdFld->AsInteger(), this);
    // The bill works on its own copy of the repair.
    RefreshClick();
}

void TAssetRepairsFra::RefreshClick() {
    // Does nothing while the query is closed.
    if (!m_repairs.Query().Active()) return;
    try {
        // Passes IdFld as the key field; any exception other than EAbort propagates.
        m_repairs.Refresh(m_repairs.IdFld);
    } catch (const EAbort&) {
        // The open has shown the refused statement.
    }
}

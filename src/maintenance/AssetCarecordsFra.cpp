/*
 * The care-records page of one machine. Load narrows the care-item conditions to the machine and
 * reopens the records. Adding needs a care item picked from the machine's items. Opening a record
 * shows its bill and then refreshes the list. A refresh swallows EDatabaseError only.
 */
#include "AssetCarecordsFra.h"

#include "CareEditing.h"
#include "CareitemPickerFrm.h"
#include "CarecordBillFrm.h"
#include "admin/Operator.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>

namespace {
constexpr int kLayout = 142;
constexpr int kReportGroup = 126;
constexpr int kRecordRight = 144;
}

TAssetCarecordsFra::TAssetCarecordsFra(QWidget* parent) : TAssetRecordsFra(parent) {
    SetRows(m_records.Query(), kLayout);
    // Single selection, so the row commands act on one record.
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto refreshClick = [this] { RefreshClick(); };
    AddMenuCommand(QStringLiteral("修改"), [this] { EditCarecord(m_records, this); });
    AddMenuCommand(QStringLiteral("刷新"), refreshClick, false);
    // 删除 stands apart, after the grid's own entries.
    Grid()->PopupMenuJt()->insertSeparator(PrintAction());
    AddMenuCommand(QStringLiteral("删除"), [this] { DeleteCarecord(m_records); }, true, true);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] { AddClick(); });
    m_open = TAssetRecordsFra::AddButton(QStringLiteral("打开"), [this] { OpenClick(); }, true);
    m_refresh = TAssetRecordsFra::AddButton(QStringLiteral("刷新"), refreshClick);
    m_menu = AddMenuButton(QStringLiteral("菜单▼"));
    SetDoubleClick([this] { OpenClick(); });
    // The report receives both the records and the condition row.
    SetPrinting(kReportGroup, {&m_records.Query(), &m_where.DataSet()});
}

void TAssetCarecordsFra::Load(int assetId) {
    m_where.Clear();
    m_where.ciAssetIdFld->SetAsInteger(assetId);
    m_records.Search(m_where);
}

void TAssetCarecordsFra::AddClick() {
    // Needs a loaded machine and kRecordRight.
    if (AssetId() <= 0 || !CurrentOperator.CheckRight(kRecordRight, false)) return;
    const DataSet& data = m_records.Query();
    // The current record's item, or 0 when no rows are open, given to the picker.
    const int itemId = data.Active() && !data.IsEmpty() ? m_records.crItemIdFld->AsInteger() : 0;
    // Each picked item gets a new record, and the callback always returns 0.
    PickCareitem(AssetId(), itemId, [this](const TCareitemData& item) {
        AddCarecord(m_records, item, this);
        return 0;
    }, this);
}

void TAssetCarecordsFra::OpenClick() {
    const DataSet& data = m_records.Query();
    if (!data.Active() || data.IsEmpty()) return;
    ShowCarecordBill(m_records.crIdFld->AsInteger(), this);
    // Refreshes afterwards so the list shows what the bill changed.
    RefreshClick();
}

void TAssetCarecordsFra::RefreshClick() {
    // While the query is closed there is nothing to refresh.
    if (!m_records.Query().Active()) return;
    try {
        // Passes crIdFld as the set's key field.
        m_records.Refresh(m_records.crIdFld);
    } catch (const EDatabaseError&) {
        // The reopen has shown the refused statement.
    }
}

/*
 * The maintenance-item page of one machine. It adds and edits items through EditCareitem, edits an
 * item's last care record, enters care, and starts a repair from an item's last care. An Excel
 * import is offered only when one is installed. Deletion checks kItemRight and asks for
 * confirmation, and any Exception is shown instead of propagating.
 */
#include "AssetCaresFra.h"

#include "CareEditing.h"
#include "RepairEditing.h"
#include "RepairSet.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/Importing.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>

namespace {
constexpr int kLayout = 139;
constexpr int kReportGroup = 125;
constexpr int kItemRight = 143;
}

TAssetCaresFra::TAssetCaresFra(QWidget* parent) : TAssetRecordsFra(parent) {
    SetRows(m_items.Query(), kLayout);
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    // false with 0 edits the current item; adding passes true with the machine id.
    const auto editClick = [this] { EditCareitem(m_items, false, 0, this); };
    const auto deleteClick = [this] { DeleteClick(); };
    AddMenuCommand(QStringLiteral("修改"), editClick);
    // Kept so the action can be reached through EditLastCareAction.
    m_editLastCare = AddMenuCommand(QStringLiteral("修改上一次保养记录"), [this] { EditLastCarecord(m_items, this); });
    // 删除 stands apart, after the grid's own entries.
    Grid()->PopupMenuJt()->insertSeparator(PrintAction());
    AddMenuCommand(QStringLiteral("删除"), deleteClick, true, true);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] {
        // Does nothing until a machine is loaded.
        if (AssetId() > 0) EditCareitem(m_items, true, AssetId(), this);
    });
    m_edit = TAssetRecordsFra::AddButton(QStringLiteral("修改"), editClick, true);
    m_delete = TAssetRecordsFra::AddButton(QStringLiteral("删除"), deleteClick, true);
    m_care = TAssetRecordsFra::AddButton(QStringLiteral("保养录入"),
                                         [this] { AddItemCarecord(m_items, this); }, true);
    m_repair = TAssetRecordsFra::AddButton(QStringLiteral("维修登记"), [this] { RepairClick(); }, true);
    // The page is not reloaded afterwards, as with the other imports of items.
    if (TImporting::Installed())
        m_import = TAssetRecordsFra::AddButton(QStringLiteral("从Excel导入"), [this] {
            if (AssetId() > 0) TImporting::Run(TImportKind::Careitems, this, AssetId());
        });
    m_more = AddMenuButton(QStringLiteral("更多...V"));
    SetDoubleClick(editClick);
    SetPrinting(kReportGroup, {&m_items.Query(), &m_where.DataSet()});
}

void TAssetCaresFra::Load(int assetId) {
    m_where.Clear();
    m_where.ciAssetIdFld->SetAsInteger(assetId);
    m_items.Search(m_where);
}

// A fault found at a care goes on as a repair of the machine, starting from the item's last
// care work.
void TAssetCaresFra::RepairClick() {
    const DataSet& data = m_items.Query();
    if (!data.Active() || data.IsEmpty()) return;
    TRepairSet repairs;
    // A local set that lives only for this call; it is opened with -1 before AddRepair adds to it.
    repairs.OpenById(-1);
    // The repair starts with the text of the item's last care, crCaretents.
    AddRepair(repairs, AssetId(), m_items.GetLastCare().crCaretents, this);
}

void TAssetCaresFra::DeleteClick() {
    const DataSet& data = m_items.Query();
    if (!data.Active() || data.IsEmpty()) return;
    // The right is checked first, so no confirmation is asked when the right is missing.
    if (!CurrentOperator.CheckRight(kItemRight, false) || !ConfirmDelete()) return;
    try {
        // Any Exception from the delete is shown, and the list is left as it was.
        m_items.Delete();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

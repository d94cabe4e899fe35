/*
 * The window that lists care records, empty until the operator searches. The search panel commits
 * its conditions, then m_records.Search fills the grid. Add, edit and delete use the shared care
 * editing functions, and hiding only takes a row out of the loaded rows. Open reuses the list
 * inside the main window when one exists.
 */
#include "CarecordListFrm.h"

#include "CareEditing.h"
#include "CareSearchPanel.h"
#include "CarecordBillFrm.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"
#include "ui/mainFrm.h"

#include <QAction>

namespace {
constexpr int kLayout = 141;
constexpr int kReportGroup = 126;
}

TCarecordListFrm::TCarecordListFrm(QWidget* parent)
    : TListFrm(parent), m_panel(new TCareSearchPanel(m_where, false, this)) {
    setWindowTitle(QStringLiteral("保养记录"));
    setObjectName(QStringLiteral("CarecordListFrm"));
    SetRows(m_records.Query(), kLayout);
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    QAction* add = AddAddCommand(QStringLiteral("添加保养记录"), [this] { PickAndAddCarecord(m_records, this); });
    // Adding is enabled only while the rows are open, which means after a search.
    SetEnabledWhen(add, [this] { return m_records.Query().Active(); });
    AddEditCommand(QStringLiteral("打开当前保养记录"), [this] { EditClick(); });
    AddDeleteCommand(QStringLiteral("删除当前保养记录"), [this] { DeleteCarecord(m_records); });
    // This deletes the row from the loaded rows only; no database statement runs here, unlike the
    // delete command.
    m_hide = AddCommand(QStringLiteral("隐藏"), QStringLiteral("从列表中隐藏当前行"), [this] {
        if (m_records.Query().Active() && !m_records.Query().IsEmpty()) m_records.Query().Delete();
    }, CommandPlace::Bars | CommandPlace::NeedsRow);
    AddSeparator();
    // The panel's search and reset are handed to the list window, which gives them Enter and Esc.
    SetSearchPanel(m_panel, [this] { SearchClick(); }, [this] { m_panel->Reset(); });
    connect(m_panel, &TCareSearchPanel::searchRequested, this, &TCarecordListFrm::SearchClick);
    // Printing gets both the rows and the conditions that produced them.
    SetPrinting(kReportGroup, {&m_records.Query(), &m_where.DataSet()});
    FinishWindow();
}

TCarecordListFrm::~TCarecordListFrm() = default;

TCarecordListFrm* TCarecordListFrm::Open() {
    // In the main window, the main command is triggered, then an existing list among its children
    // is returned. A new list is added only when none is found. Without a main window, the list
    // opens on its own and is deleted when closed.
    if (TmainFrm* main = TmainFrm::Instance()) {
        if (QAction* command = main->Command(TMainSlot::CarecordList)) command->trigger();
        for (TBasicFrm* window : main->Children())
            if (auto* list = qobject_cast<TCarecordListFrm*>(window)) return list;
        auto* list = new TCarecordListFrm;
        main->AddChild(list);
        return list;
    }
    auto* list = new TCarecordListFrm;
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
    return list;
}

// An EAbort leaves the list empty. The commands are updated in every case, so their enabled state
// matches the rows.
void TCarecordListFrm::SearchClick() {
    if (!m_panel->CommitEdits()) return;
    try {
        m_records.Search(m_where);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
    UpdateCommands();
}

// The item condition applies to this one search only. It is then cleared and the panel refreshed,
// so the item-number input is empty again.
void TCarecordListFrm::ShowItem(int itemId) {
    m_where.ciIdFld->SetAsInteger(itemId);
    SearchClick();
    m_where.ciIdFld->Clear();
    m_panel->Refresh();
}

// After the bill closes, the current row is reloaded by crId, because the bill may have changed
// it.
void TCarecordListFrm::EditClick() {
    const DataSet& data = m_records.Query();
    if (!data.Active() || data.IsEmpty()) return;
    ShowCarecordBill(m_records.crIdFld->AsInteger(), this);
    try {
        m_records.Refresh(m_records.crIdFld);
    } catch (const EAbort&) {
        // The reopen has shown the refused statement.
    }
    UpdateCommands();
}

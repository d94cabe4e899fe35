/*
 * List window of maintenance items. The constructor binds the grid to m_items, builds the item and
 * care commands, and runs a first search limited to items due for care. Searches take the panel's
 * conditions through m_where into m_items.Search. Commands act on the grid's current row through
 * the shared editing helpers. Rows whose next care date is missing or not later than today are
 * drawn green. Command enabling depends on m_items' state, so SearchClick refreshes it with
 * UpdateCommands after every search.
 */
#include "CareitemListFrm.h"

#include "CareEditing.h"
#include "CareSearchPanel.h"
#include "CarecordListFrm.h"
#include "equipment/AssetPickerFrm.h"
#include "ui/Importing.h"
#include "platform/Exceptions.h"
#include "ui/ListParts.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
constexpr int kLayout = 140;
constexpr int kReportGroup = 125;
}

TCareitemListFrm::TCareitemListFrm(QWidget* parent)
    : TListFrm(parent), m_panel(new TCareSearchPanel(m_where, true, this)) {
    setWindowTitle(QStringLiteral("保养点"));
    setObjectName(QStringLiteral("CareitemListFrm"));
    SetRows(m_items.Query(), kLayout);
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowDueRows();
    AddItemCommands();
    AddCareCommands();
    // Only an item with a last care record has records to show.
    SetDoubleClick([this] {
        if (m_editLastCare->isEnabled()) ShowCaresClick();
    });
    SetSearchPanel(m_panel, [this] { SearchClick(); }, [this] { m_panel->Reset(); });
    connect(m_panel, &TCareSearchPanel::searchRequested, this, &TCareitemListFrm::SearchClick);
    SetPrinting(kReportGroup, {&m_items.Query(), &m_where.DataSet()});
    FinishWindow();
    // Due-only is switched on before the panel is refreshed and the first search runs, so the
    // window opens on due items only.
    m_where.CareHintedFld->SetAsBoolean(true);
    m_panel->Refresh();
    SearchClick();
}

TCareitemListFrm::~TCareitemListFrm() = default;

// A null date means the item has no last care (the left join found no record), so it counts as
// due. Otherwise yesterday's or today's date is due and tomorrow's is not.
bool TCareitemListFrm::DueOrUnplanned(const QVariant& nextCaredate) {
    if (nextCaredate.isNull() || !nextCaredate.isValid()) return true;
    return nextCaredate.toDate() <= QDate::currentDate();
}

void TCareitemListFrm::ShowDueRows() {
    const int next = m_items.NextCaredateFld->Index();
    Grid()->SetRowColor([this, next](int row) {
        // The value is read by row and column index rather than through NextCaredateFld, which
        // follows only the current record.
        const bool due = DueOrUnplanned(m_items.Query().ValueAt(row, next));
        return due ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black);
    });
    // A selected row keeps its green or black text on a pale background, so due rows stay
    // recognisable when selected.
    Grid()->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #FFFBF0; "
                                         "selection-color: black; }"));
}

void TCareitemListFrm::AddItemCommands() {
    using P = CommandPlace;
    QAction* add = AddAddCommand(QStringLiteral("添加保养点"), [this] { AddClick(); });
    // Adding needs only an open query, not a current row; the machine is picked afterwards.
    SetEnabledWhen(add, [this] { return m_items.Query().Active(); });
    // Without the importer the import command is never created and m_import stays null.
    if (TImporting::Installed())
        m_import = AddCommand(QStringLiteral("从 Excel 导入..."), QStringLiteral("从Excel中导入设备的保养点"),
                              [this] { ImportClick(); }, P::EditMenu);
    // 删除 stays off the tool bar; the grid's menu takes these in its own order.
    AddEditCommand(QStringLiteral("修改当前保养点"), [this] { EditCareitem(m_items, false, 0, this); }, -1,
                   P::Bars | P::NeedsRow);
    AddDeleteCommand(QStringLiteral("删除当前保养点"), [this] { DeleteCareitem(m_items); }, -1,
                     P::EditMenu | P::NeedsRow);
    m_hide = AddCommand(QStringLiteral("隐藏"), QStringLiteral("从列表中隐藏当前行"), [this] {
        // This removes the row from the query in memory only and issues no delete statement, so
        // the item comes back at the next search.
        if (m_items.Query().Active() && !m_items.Query().IsEmpty()) m_items.Query().Delete();
    }, P::Bars | P::NeedsRow);
}

void TCareitemListFrm::AddCareCommands() {
    using P = CommandPlace;
    AddSeparator(P::EditMenu);
    const CommandPlaces care = P::EditMenu | P::NeedsRow;
    m_addCare = AddCommand(QStringLiteral("添加新的保养记录"), QString(),
                           [this] { AddItemCarecord(m_items, this); }, care);
    m_editLastCare = AddCommand(QStringLiteral("修改上一次保养记录"), QString(),
                                [this] { EditLastCarecord(m_items, this); }, care);
    // Enabled only for a positive last care id. The double-click handler checks the same state.
    SetEnabledWhen(m_editLastCare, [this] { return m_items.ciLastCareIdFld->AsInteger() > 0; });
    m_showCares = AddCommand(QStringLiteral("查询保养记录"), QString(), [this] { ShowCaresClick(); }, care);
    AddCareButton();
    AddSeparator();
    // The grid's menu lists the care commands first, as it always has.
    for (QAction* action : {m_showCares, m_editLastCare, m_addCare, EditAction(), m_hide, DeleteAction()})
        Place(action, P::GridMenu);
}

void TCareitemListFrm::AddCareButton() {
    auto* careMenu = new QMenu(this);
    careMenu->addAction(m_addCare);
    careMenu->addAction(m_editLastCare);
    careMenu->addSeparator();
    careMenu->addAction(m_showCares);
    m_careButton = TextButton(QStringLiteral("保养"), ToolBar());
    m_careButton->setMenu(careMenu);
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    m_careButton->setPopupMode(QToolButton::InstantPopup);
    AddToolWidget(m_careButton);
}

void TCareitemListFrm::SearchClick() {
    // When the panel's edits cannot be committed, the search stops and the list keeps its current
    // rows.
    if (!m_panel->CommitEdits()) return;
    try {
        m_items.Search(m_where);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
    // Runs even after a refused open, so commands that need a row are switched off.
    UpdateCommands();
}

void TCareitemListFrm::AddClick() {
    // -1 opens the picker with no machine preselected; a chosen machine opens the editor for a new
    // item of it.
    PickAsset(-1, [this](const TAssetData& asset) {
        EditCareitem(m_items, true, asset.Id, this);
        return 0;
    }, this);
}

// The list is not searched again: the imported items show at the next 查询.
void TCareitemListFrm::ImportClick() {
    // The current row's machine is preselected. An empty list gives -1, so no field is read
    // without a row.
    const int current = m_items.Query().IsEmpty() ? -1 : m_items.ciAssetIdFld->AsInteger();
    PickAsset(current, [this](const TAssetData& asset) {
        TImporting::Run(TImportKind::Careitems, this, asset.Id);
        return 0;
    }, this);
}

void TCareitemListFrm::ShowCaresClick() {
    const DataSet& data = m_items.Query();
    // There is nothing to show without a current row.
    if (!data.Active() || data.IsEmpty()) return;
    // The record list window is opened and narrowed to the current item's id.
    TCarecordListFrm* list = TCarecordListFrm::Open();
    list->ShowItem(m_items.ciIdFld->AsInteger());
}

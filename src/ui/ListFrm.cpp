/*
 * Builds the common list window: grid, menu bar with 编辑, tool bar, and optional search panel and
 * status bar. Descendants register rows with SetRows and commands with the Add methods. Each
 * command is recorded with its places and right, so UpdateCommands can enable it from the rows'
 * state and RunCommand can check the right first. Search inputs bind to TCustomWhere conditions
 * through a DataSource that RunSearch commits before opening. Nothing is laid out until
 * FinishWindow, which must come last: it adds print and close, drops an empty edit menu, builds 视图
 * and creates the layout.
 */
#include "ListFrm.h"

#include "DataExporterFrm.h"
#include "jtPopupMenu.h"
#include "ListParts.h"
#include "PubFrm.h"
#include "admin/Operator.h"
#include "data/CustomWhere.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The standard commands carry the program's own pictures on the tool bar and in the menus.
QAction* WithIcon(QAction* action, const char* name) {
    // The name selects a resource file, so "add" becomes ":/icons/add.svg".
    action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
    return action;
}

} // namespace

// The grid is made with the window as its parent from the start: its row height follows the
// window's font.
TListFrm::TListFrm(QWidget* parent, TjtDBGrid::GridKind kind)
    : TListFrm(parent, [kind](QWidget* owner) { return new TjtDBGrid(kind, owner); }) {}

// Members are built in declaration order, so makeGrid runs first, with this window already usable
// as the parent.
TListFrm::TListFrm(QWidget* parent, const GridMaker& makeGrid)
    : TBasicFrm(parent), m_grid(makeGrid(this)), m_menuBar(new QMenuBar(this)), m_toolBar(new QToolBar(this)),
      m_closeCaption(QStringLiteral("返回")) {
    m_editMenu = m_menuBar->addMenu(QStringLiteral("编辑(&E)"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click runs the window's own handler when one is set. Otherwise it triggers 修改 only
    // if that command exists and is enabled, so a disabled edit is not bypassed.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_doubleClick) m_doubleClick();
        else if (m_edit && m_edit->isEnabled()) m_edit->trigger();
    });
}

TListFrm::~TListFrm() = default;

QStatusBar* TListFrm::StatusBar() {
    // Before FinishWindow m_layout is null and FinishWindow appends the bar; after it, the bar is
    // appended here.
    if (!m_statusBar) {
        m_statusBar = new QStatusBar(this);
        m_statusBar->setSizeGripEnabled(false);
        if (m_layout) m_layout->addWidget(m_statusBar);
    }
    return m_statusBar;
}

// Each call adds its own five connections, so calling it once per data set keeps UpdateCommands to
// one run per signal.
void TListFrm::SetRows(DataSet& rows, int layoutId) {
    m_rows = &rows;
    m_grid->SetLayoutId(layoutId);
    m_grid->SetDataSet(&rows);
    connect(&rows, &DataSet::currentChanged, this, &TListFrm::UpdateCommands);
    connect(&rows, &DataSet::reset, this, &TListFrm::UpdateCommands);
    connect(&rows, &DataSet::rowChanged, this, &TListFrm::UpdateCommands);
    connect(&rows, &DataSet::rowRemoved, this, &TListFrm::UpdateCommands);
    connect(&rows, &DataSet::rowInserted, this, &TListFrm::UpdateCommands);
}

bool TListFrm::HasCurrentRow() const {
    return m_rows && m_rows->Active() && !m_rows->IsEmpty();
}

void TListFrm::UpdateCommands() {
    const bool open = m_rows && m_rows->Active();
    const bool row = HasCurrentRow();
    // NeedsOpen sets the state first, then NeedsRow overrides it; a row implies open, since
    // HasCurrentRow requires Active. A SetEnabledWhen condition is asked only when the command is
    // otherwise enabled. A command with neither flag stays enabled unless its condition says no.
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
        bool enabled = true;
        if (it.value() & CommandPlace::NeedsOpen) enabled = open;
        if (it.value() & CommandPlace::NeedsRow) enabled = row;
        const auto condition = m_enabledWhen.constFind(it.key());
        if (enabled && condition != m_enabledWhen.cend()) enabled = (*condition)();
        it.key()->setEnabled(enabled);
    }
}

void TListFrm::RunCommand(QAction* action, const std::function<void()>& run) {
    // A command without a right (-1) skips the check; a refused right returns without running.
    // Only EAbort is caught below, and other exceptions pass on.
    const int right = RightOf(action);
    if (right >= 0 && !CurrentOperator.CheckRight(right, false)) return;
    try {
        run();
    } catch (const EAbort&) {
        // A command that ended itself has said why, or had nothing to say.
    }
}

void TListFrm::Place(QAction* action, CommandPlaces places) {
    if (places & CommandPlace::ToolBar) m_toolBar->addAction(action);
    if (places & CommandPlace::EditMenu) m_editMenu->addAction(action);
    if (places & CommandPlace::GridMenu) m_grid->InsertMenuAction(action);
}

// The action is parented to the window, and the lambda holds its own copy of run.
QAction* TListFrm::AddCommand(const QString& caption, const QString& hint, std::function<void()> run,
                              CommandPlaces places, int right) {
    QAction* action = NewAction(this, caption, hint);
    // Only real rights are recorded, so RightOf falls back to -1 for the rest.
    if (right >= 0) m_rights.insert(action, right);
    m_places.insert(action, places);
    connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] { RunCommand(action, run); });
    Place(action, places);
    return action;
}

QAction* TListFrm::AddAddCommand(const QString& hint, std::function<void()> run, int right) {
    // Goes only into both bars, never the grid menu, and has no NeedsRow, so it stays enabled with
    // an empty list.
    m_add = AddCommand(QStringLiteral("添加"), hint, std::move(run), CommandPlace::Bars, right);
    return WithIcon(m_add, "add");
}

QAction* TListFrm::AddEditCommand(const QString& hint, std::function<void()> run, int right,
                                  CommandPlaces places) {
    m_edit = WithIcon(AddCommand(QStringLiteral("修改"), hint, std::move(run), places, right), "edit");
    return m_edit;
}

QAction* TListFrm::AddDeleteCommand(const QString& hint, std::function<void()> run, int right,
                                    CommandPlaces places) {
    m_delete = AddCommand(QStringLiteral("删除"), hint, std::move(run), places, right);
    return WithIcon(m_delete, "delete");
}

QAction* TListFrm::AddRefreshCommand(const QString& hint, std::function<void()> run, CommandPlaces places) {
    m_refresh = AddCommand(QStringLiteral("刷新"), hint, std::move(run), places);
    return WithIcon(m_refresh, "refresh");
}

QAction* TListFrm::AddFindCommand(const QString& caption, const QString& hint, std::function<void()> run,
                                  CommandPlaces places) {
    m_find = WithIcon(AddCommand(caption, hint, std::move(run), places), "find");
    return m_find;
}

QAction* TListFrm::AddExportCommand(const QString& hint, int right, CommandPlaces places) {
    // Checks the rows when run instead of using NeedsOpen, so the command stays enabled and
    // explains itself when the list is closed.
    m_export = AddCommand(QStringLiteral("导出"), hint, [this] {
        if (!m_rows || !m_rows->Active()) {
            ShowInfo(QStringLiteral("请先打开数据集再操作."));
            return;
        }
        ExportDataSet(*m_rows, this);
    }, places, right);
    return WithIcon(m_export, "export");
}

void TListFrm::AddSeparator(CommandPlaces places) {
    if (places & CommandPlace::ToolBar) m_toolBar->addSeparator();
    if (places & CommandPlace::EditMenu) m_editMenu->addSeparator();
}

// Only stored; FinishWindow builds the close action from these values, so this call must come
// before it.
void TListFrm::SetCloseCommand(const QString& caption, CommandPlaces places) {
    m_closeCaption = caption;
    m_closePlaces = places;
}

void TListFrm::AddToolWidget(QWidget* widget) {
    m_toolBar->addWidget(widget);
}

// SearchKeys hooks only the panel's children that exist now, so the panel must be filled before
// this call.
void TListFrm::SetSearchPanel(QWidget* panel, std::function<void()> search, std::function<void()> reset) {
    m_searchPanel = panel;
    SearchKeys(panel, std::move(search), std::move(reset));
}

DataSource& TListFrm::BindConditions(TCustomWhere& where) {
    m_conditions = &where;
    // Parented to the window. ConditionSource, CommitConditions, RunSearch and ResetConditions use
    // it without a check, so BindConditions must come first.
    m_conditionSource = new DataSource(where.DataSet(), this);
    return *m_conditionSource;
}

bool TListFrm::CommitConditions() {
    try {
        // If the typed values can't be committed, the Exception is shown and false keeps RunSearch
        // from opening.
        m_conditionSource->CommitEdits();
        return true;
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
}

void TListFrm::RunSearch(const std::function<void()>& open) {
    if (!CommitConditions()) return;
    // Any filter on the rows is dropped before reopening, so an old filter does not hide the new
    // result.
    if (m_rows) DropRowFilter(*m_rows);
    try {
        open();
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

void TListFrm::ResetConditions() {
    // The conditions are cleared first; refreshing the source then puts the emptied values back
    // into the bound inputs.
    m_conditions->Clear();
    m_conditionSource->Refresh();
    if (m_rows) DropRowFilter(*m_rows);
}

void TListFrm::SetPrinting(int group, QList<DataSet*> dataSets, CommandPlaces places) {
    m_printing.Group = group;
    m_printing.DataSets = std::move(dataSets);
    // The fields are asked of the grid when printing runs, so columns shown or hidden since then
    // are followed.
    m_printing.ShownFields = [this] { return m_grid->ShownColumns(); };
    m_printPlaces = places;
}

void TListFrm::AddPrintCommand() {
    // The action is always created and kept as PrintAction, but when printing is not installed it
    // is placed nowhere.
    const bool inGrid = m_printPlaces & CommandPlace::GridMenu;
    m_print = TPrinting::NewAction(this, m_printing, QStringLiteral("打印当前列表"));
    WithIcon(m_print, "print");
    if (inGrid) m_print->setText(QStringLiteral("打印..."));
    // Without the report library's entry point the bars and menus stay as they were.
    if (!TPrinting::Installed()) return;
    // In the grid case it ends the grid's popup after a separator and stays out of the bars.
    if (inGrid) {
        m_grid->PopupMenuJt()->addSeparator();
        m_grid->PopupMenuJt()->addAction(m_print);
        return;
    }
    // Otherwise it goes into both bars, whatever other flags m_printPlaces holds, followed by a
    // separator.
    Place(m_print, CommandPlace::Bars);
    AddSeparator();
}

void TListFrm::SetDoubleClick(std::function<void()> run) {
    m_doubleClick = std::move(run);
}

void TListFrm::SetEnabledWhen(QAction* action, std::function<bool()> enabled) {
    m_enabledWhen.insert(action, std::move(enabled));
}

void TListFrm::FinishWindow(QWidget* central, const QString& closeHint) {
    // Printing is added only when SetPrinting gave a group above zero.
    if (m_printing.Group > 0) AddPrintCommand();
    m_close = WithIcon(NewAction(this, m_closeCaption, closeHint), "exit");
    connect(m_close, &QAction::triggered, this, &QWidget::close);
    // An empty edit menu means the window placed no commands there, so the menu is removed and 返回
    // is kept out of it. The default Bars then becomes ToolBar only, and 返回 ends the view menu
    // instead.
    const bool ownCommands = !m_editMenu->actions().isEmpty();
    if (!ownCommands) m_menuBar->removeAction(m_editMenu->menuAction());
    Place(m_close, ownCommands ? m_closePlaces : m_closePlaces & ~CommandPlaces(CommandPlace::EditMenu));

    QList<std::pair<QString, QWidget*>> parts;
    if (m_menuLayout == MenuLayout::Full) {
        parts.append({QStringLiteral("工具栏"), m_toolBar});
        if (m_searchPanel) parts.append({QStringLiteral("查找栏"), m_searchPanel});
    }
    // The leading :: calls the free ViewMenu function, not this class's accessor of the same name.
    m_viewMenu = ::ViewMenu(m_menuBar, parts);
    if (!ownCommands) {
        m_viewMenu->addSeparator();
        m_viewMenu->addAction(m_close);
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // With None, the menu bar stays a hidden child rather than being deleted.
    if (m_menuLayout == MenuLayout::None) m_menuBar->hide();
    else m_layout->setMenuBar(m_menuBar);
    m_layout->addWidget(m_toolBar);
    if (m_searchPanel) m_layout->addWidget(m_searchPanel);
    m_layout->addWidget(central ? central : m_grid, 1);
    if (m_statusBar) m_layout->addWidget(m_statusBar);
    // Sets the enabled state once all commands exist, before any row signal arrives.
    UpdateCommands();
}

#pragma once

#include "BasicFrm.h"
#include "Printing.h"
#include "jtDBGrid.h"

#include <QFlags>
#include <QList>

#include <functional>

class DataSet;
class DataSource;
class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class TCustomWhere;

// Where a list window's command shows and when it can run.
enum class CommandPlace {
    ToolBar = 0x1,
    EditMenu = 0x2,
    GridMenu = 0x4,
    // Enabled only while the list has a current row.
    NeedsRow = 0x8,
    // Enabled only while the list is open (a search may have failed and closed it).
    NeedsOpen = 0x10,
    Bars = ToolBar | EditMenu,
};
Q_DECLARE_FLAGS(CommandPlaces, CommandPlace)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommandPlaces)

// The base of every list window: menu bar with 编辑 and 视图, tool bar, an optional search
// panel (Enter searches, Esc resets), the configurable grid, an optional status bar, and
// the commands with their rights and their enabled state following the current row.
// A window declares what it prints; "打印" shows once the report library has installed
// the printing entry point.
class TListFrm : public TBasicFrm {
    Q_OBJECT
public:
    ~TListFrm() override;

    TjtDBGrid* Grid() const { return m_grid; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    QMenu* EditMenu() const { return m_editMenu; }
    QMenu* ViewMenu() const { return m_viewMenu; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QWidget* SearchPanel() const { return m_searchPanel; }
    // Made on first use; shown at the bottom of the window.
    QStatusBar* StatusBar();

    QAction* AddAction() const { return m_add; }
    QAction* EditAction() const { return m_edit; }
    QAction* DeleteAction() const { return m_delete; }
    QAction* RefreshAction() const { return m_refresh; }
    QAction* FindAction() const { return m_find; }
    QAction* ExportAction() const { return m_export; }
    QAction* PrintAction() const { return m_print; }
    QAction* CloseAction() const { return m_close; }
    // The right a command checks before it runs; -1 for none.
    int RightOf(const QAction* action) const { return m_rights.value(action, -1); }

    const TPrintDeclaration& Printing() const { return m_printing; }

    // Re-evaluates which commands can run.
    void UpdateCommands();

protected:
    // Where 修改 and 删除 go unless a window says otherwise.
    static constexpr CommandPlaces kRowCommand{CommandPlace::Bars | CommandPlace::GridMenu |
                                               CommandPlace::NeedsRow};

    explicit TListFrm(QWidget* parent = nullptr,
                      TjtDBGrid::GridKind kind = TjtDBGrid::GridKind::Gridcx);
    // A window whose grid is a grid class of its own, made inside the window.
    using GridMaker = std::function<TjtDBGrid*(QWidget* parent)>;
    TListFrm(QWidget* parent, const GridMaker& makeGrid);

    // The grid shows these rows with the saved layout of that number; the commands follow
    // the rows' current row.
    void SetRows(DataSet& rows, int layoutId);
    DataSet* Rows() const { return m_rows; }

    // A command in the bars and menus its places name, in the order added; run only when
    // the operator holds the right (-1: open to all).
    QAction* AddCommand(const QString& caption, const QString& hint, std::function<void()> run,
                        CommandPlaces places = CommandPlace::Bars, int right = -1);
    // The standard commands: the window keeps them under their accessors.
    QAction* AddAddCommand(const QString& hint, std::function<void()> run, int right = -1);
    QAction* AddEditCommand(const QString& hint, std::function<void()> run, int right = -1,
                            CommandPlaces places = kRowCommand);
    QAction* AddDeleteCommand(const QString& hint, std::function<void()> run, int right = -1,
                              CommandPlaces places = kRowCommand);
    QAction* AddRefreshCommand(const QString& hint, std::function<void()> run,
                               CommandPlaces places = CommandPlace::Bars);
    QAction* AddFindCommand(const QString& caption, const QString& hint, std::function<void()> run,
                            CommandPlaces places = CommandPlace::Bars);
    QAction* AddExportCommand(const QString& hint, int right = -1,
                              CommandPlaces places = CommandPlace::Bars);
    void AddSeparator(CommandPlaces places = CommandPlace::Bars);
    // Puts a command into more places, where the bars want another order than the menu.
    void Place(QAction* action, CommandPlaces places);
    // What the menu bar offers: everything, no switches for the window's own bars in 视图, or
    // no menu bar at all (windows that never had one).
    enum class MenuLayout { Full, NoBarSwitches, None };
    void SetMenuLayout(MenuLayout layout) { m_menuLayout = layout; }
    // The closing command's caption and places, when not "返回" in both bars.
    void SetCloseCommand(const QString& caption, CommandPlaces places);
    // A widget of the window's own in the tool bar (a drop-down button, a quick search).
    void AddToolWidget(QWidget* widget);

    // The panel above the grid; Enter in its inputs runs search and Esc runs reset.
    void SetSearchPanel(QWidget* panel, std::function<void()> search, std::function<void()> reset);
    // The conditions the search panel's inputs are bound to, through the source returned.
    DataSource& BindConditions(TCustomWhere& where);
    DataSource& ConditionSource() const { return *m_conditionSource; }
    // Pushes what is typed into the conditions; false, after saying why, when it cannot.
    bool CommitConditions();
    // Opens the list by the conditions as typed; a refused statement has been shown and leaves
    // the list empty.
    void RunSearch(const std::function<void()>& open);
    // Empties every condition and the inputs bound to them.
    void ResetConditions();
    // What "打印" hands the report; it shows in the bars, or at the end of the grid's menu.
    void SetPrinting(int group, QList<DataSet*> dataSets, CommandPlaces places = CommandPlace::Bars);
    // What a double click does; the edit command by default.
    void SetDoubleClick(std::function<void()> run);
    // An extra condition for one command to be enabled, on top of its places.
    void SetEnabledWhen(QAction* action, std::function<bool()> enabled);

    // Lays the window out: menu bar, tool bar, search panel, the central widget (the grid
    // when none is given) and the status bar. Adds "返回" and "打印" to the bars and builds
    // the view menu; a window without commands of its own has no edit menu and ends its view
    // menu with "返回". Call once, at the end of the descendant's constructor.
    void FinishWindow(QWidget* central = nullptr, const QString& closeHint = QString());

    bool HasCurrentRow() const;

private:
    void RunCommand(QAction* action, const std::function<void()>& run);
    void AddPrintCommand();

    TjtDBGrid* m_grid;
    DataSet* m_rows = nullptr;
    QMenuBar* m_menuBar;
    QMenu* m_editMenu;
    QMenu* m_viewMenu = nullptr;
    QToolBar* m_toolBar;
    QWidget* m_searchPanel = nullptr;
    TCustomWhere* m_conditions = nullptr;
    DataSource* m_conditionSource = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QAction* m_add = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_refresh = nullptr;
    QAction* m_find = nullptr;
    QAction* m_export = nullptr;
    QAction* m_print = nullptr;
    QAction* m_close = nullptr;
    QHash<const QAction*, int> m_rights;
    QHash<QAction*, CommandPlaces> m_places;
    QHash<QAction*, std::function<bool()>> m_enabledWhen;
    std::function<void()> m_doubleClick;
    TPrintDeclaration m_printing;
    CommandPlaces m_printPlaces;
    QString m_closeCaption;
    CommandPlaces m_closePlaces = CommandPlace::Bars;
    MenuLayout m_menuLayout = MenuLayout::Full;
};

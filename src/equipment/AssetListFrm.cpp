/*
 * Implements the equipment ledger window: the asset grid over the detail panel, a quick-find bar
 * bound to the asset set's condition fields, and the print, label, statistics, import and export
 * commands with a status bar. The grid's data set drives the window. Its current, reset and
 * row-removed signals call FollowRow, which first lets the panel settle unsaved edits and then
 * shows the panel or a "none selected" label and fills the status panels. Searches commit the bar
 * into the condition set before filtering or reopening. Reports run inside KeepCurrentRow, so the
 * grid returns to its row afterwards.
 */
#include "AssetListFrm.h"

#include "AssetAddorFrm.h"
#include "AssetFind2Frm.h"
#include "AssetFra.h"
#include "AssetPrintLabels.h"
#include "AssetRelabel.h"
#include "AssetScan.h"
#include "CataPickerFrm.h"
#include "CustomStatFrm.h"
#include "DeptPickerFrm.h"
#include "EquipmentGrid.h"
#include "SystatuSet.h"
#include "admin/Operator.h"
#include "data/Database.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/Importing.h"
#include "ui/ListParts.h"
#include "ui/jtComboBox.h"
#include "ui/jtPopupMenu.h"
#include "ui/jtEdit.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names the report templates TPrinting lists in the print menus; it is also passed to SetPrinting.
constexpr int kReportGroup = 1;
constexpr int kAddRight = 118;
constexpr int kDeleteRight = 120;
constexpr int kImportRight = 121;
constexpr int kExportRight = 10004;
constexpr int kStatRight = 109;

QStringList Statuses() {
    QStringList statuses;
    SystatuSet.StatusList(statuses);
    return statuses;
}

// The photo page's first picture of the machine; empty when it has none.
QByteArray FirstPhoto(int assetId) {
    // The id is bound as a parameter, and order by Id makes the earliest stored picture the one
    // returned.
    QSqlQuery query = DB.OpenQuery(
        QStringLiteral("select top 1 Photo from eqimages where EqiId=:EqiId and Photo is not null "
                       "order by Id"),
        {DBParam(QStringLiteral("EqiId"), assetId)});
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

// Entries leave the menu at once but are deleted later: the one chosen may still be running.
void EmptyMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        action->deleteLater();
    }
}

} // namespace

TAssetListFrm::TAssetListFrm(QWidget* parent)
    : TListFrm(parent, [](QWidget* owner) { return new TEquipmentGrid(owner); }),
      m_grid(static_cast<TEquipmentGrid*>(TListFrm::Grid())),
      m_panel(new TAssetFra(this)), m_lower(new QStackedWidget(this)),
      m_noneSelected(new QLabel(QStringLiteral("没有设备选中."), this)),
      m_findSource(new DataSource(m_grid->Assets().Where.DataSet(), this)) {
    setWindowTitle(QStringLiteral("设备台账"));
    setObjectName(QStringLiteral("AssetListFrm"));
    SetRows(Assets().Query(), m_grid->LayoutId());
    CreateCommands();
    m_noneSelected->setAlignment(Qt::AlignCenter);
    m_lower->addWidget(m_panel);
    m_lower->addWidget(m_noneSelected);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_grid);
    splitter->addWidget(m_lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The search panel's callbacks are the same QuickFind and ResetFind that the bar's buttons
    // run.
    SetSearchPanel(CreateFindBar(), [this] { QuickFind(); }, [this] { ResetFind(); });
    // Must follow CreateFindBar, which creates m_keyword.
    CreateScanKeys();
    CreateStatusBar();
    SetPrinting(kReportGroup, {&Assets().Query()});
    FinishWindow(splitter);
    CreatePrintMenus();
    // Reads the panel's page names, all added by TAssetFra's constructor.
    CreateViewItems();
    // A save in any page reopens the list, so the grid shows the stored values.
    m_panel->SetSaveCallback([this] { ReopenClick(); });
    FollowAssetLabels(Assets().Query(), m_grid);

    DataSet& data = Assets().Query();
    // Every change of current row, every reset and every removal goes through FollowRow.
    connect(&data, &DataSet::currentChanged, this, &TAssetListFrm::FollowRow);
    connect(&data, &DataSet::reset, this, &TAssetListFrm::FollowRow);
    connect(&data, &DataSet::rowRemoved, this, &TAssetListFrm::FollowRow);
    try {
        Assets().OpenByWhere();
    } catch (const Exception&) {
        // The statement's error has been shown; the window stays with an empty list.
    }
    // Runs once more after the open, also when the open failed and no signal came, so the lower
    // part shows the "none selected" label for an empty list.
    FollowRow();
}

TAssetListFrm::~TAssetListFrm() = default;

TAssetsSet& TAssetListFrm::Assets() const {
    return m_grid->Assets();
}

// The tool bar, the edit menu and the grid's menu each have their own order.
void TAssetListFrm::CreateCommands() {
    constexpr CommandPlaces tool = CommandPlace::ToolBar;
    AddAddCommand(QStringLiteral("添加新的设备记录"), [this] { AddClick(); }, kAddRight);
    AddDeleteCommand(QStringLiteral("删除当前选中的设备记录"), [this] { DeleteClick(); }, kDeleteRight,
                     tool | CommandPlace::GridMenu);
    AddRefreshCommand(QStringLiteral("重新读取设备记录"), [this] { ReopenClick(); }, tool | CommandPlace::GridMenu);
    AddFindCommand(QStringLiteral("查找"), QStringLiteral("高级查找设备记录"), [this] { FindClick(); }, tool);
    // Commands given no places ({}) are reached through the "其他" drop-down and the edit menu.
    m_stat = AddCommand(QStringLiteral("统计"), QStringLiteral("统计当前设备记录信息"), [this] { StatClick(); }, {},
                        kStatRight);
    AddExportCommand(QStringLiteral("导出设备记录数据"), kExportRight, {});
    QAction* import = AddCommand(QStringLiteral("从Excel导入"), QStringLiteral("从Excel中导入设备记录"), [this] {
        if (TImporting::Run(TImportKind::Assets, this)) ReopenClick();
    }, {}, kImportRight);
    import->setVisible(TImporting::Installed());
    auto* other = TextButton(QStringLiteral("其他"), this);
    auto* otherMenu = new QMenu(other);
    otherMenu->addAction(m_stat);
    otherMenu->addSeparator();
    otherMenu->addAction(import);
    otherMenu->addSeparator();
    otherMenu->addAction(ExportAction());
    other->setMenu(otherMenu);
    other->setPopupMode(QToolButton::InstantPopup);
    AddToolWidget(other);
    AddSeparator(tool);
    SetCloseCommand(QStringLiteral(" 退出 "), tool);

    constexpr CommandPlaces menu = CommandPlace::EditMenu;
    Place(import, menu);
    AddSeparator(menu);
    for (QAction* action : {FindAction(), RefreshAction()}) Place(action, menu);
    AddSeparator(menu);
    for (QAction* action : {ExportAction(), m_stat}) Place(action, menu);
    AddSeparator(menu);
    Place(DeleteAction(), menu);
    // The grid's own menu gets Add at the end, after a separator.
    m_grid->PopupMenuJt()->addSeparator();
    m_grid->PopupMenuJt()->addAction(AddAction());
}

QWidget* TAssetListFrm::CreateFindBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    TAssetWhere& where = Assets().Where;
    m_dept = new TjtEdit(bar);
    // The department and class boxes only take values from the pickers, opened by their "..."
    // buttons or by a double click (see eventFilter).
    m_dept->setReadOnly(true);
    m_findSource->Bind(m_dept, where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    m_class = new TjtEdit(bar);
    m_class->setReadOnly(true);
    m_findSource->Bind(m_class, *where.AssetClassFld);
    m_keyword = new TjtEdit(bar);
    m_findSource->Bind(m_keyword, *where.KeywordFld);
    m_status = new TjtComboBox(bar);
    m_status->setEditable(true);
    m_status->addItems(Statuses());
    // No status is chosen at the start, so the status condition begins empty.
    m_status->setCurrentIndex(-1);
    m_findSource->Bind(m_status, *where.StatusFld);
    auto* deptButton = TextButton(QStringLiteral("..."), bar);
    auto* classButton = TextButton(QStringLiteral("..."), bar);
    m_findButton = TextButton(QStringLiteral("查找"), bar);
    m_resetButton = TextButton(QStringLiteral("重置"), bar);
    auto* advanced = TextButton(QStringLiteral("高级查找..."), bar);
    connect(deptButton, &QToolButton::clicked, this, &TAssetListFrm::PickDept);
    connect(classButton, &QToolButton::clicked, this, &TAssetListFrm::PickClassClick);
    connect(m_findButton, &QToolButton::clicked, this, &TAssetListFrm::QuickFind);
    connect(m_resetButton, &QToolButton::clicked, this, &TAssetListFrm::ResetFind);
    connect(advanced, &QToolButton::clicked, this, [this] { FindAction()->trigger(); });
    const auto caption = [bar](const QString& text) { return new QLabel(text, bar); };
    row->addWidget(caption(QStringLiteral("使用部门")));
    row->addWidget(m_dept, 2);
    row->addWidget(deptButton);
    row->addWidget(caption(QStringLiteral("设备分类")));
    row->addWidget(m_class, 2);
    row->addWidget(classButton);
    row->addWidget(caption(QStringLiteral("关键字")));
    row->addWidget(m_keyword, 2);
    row->addWidget(caption(QStringLiteral("设备状况")));
    row->addWidget(m_status, 1);
    for (QToolButton* button : {m_findButton, m_resetButton, advanced}) row->addWidget(button);
    // Only these two read-only boxes get the filter, for picking by double click.
    for (QWidget* input : std::initializer_list<QWidget*>{m_dept, m_class}) input->installEventFilter(this);
    return bar;
}

// Installed after the find bar's own keys so that a scanned code is looked at before Enter searches.
void TAssetListFrm::CreateScanKeys() {
    // The scan handler sees Enter in the keyword box first. A true return from ScanEnter ends it
    // there, and false lets the ordinary keyword search run.
    ScanKeys(m_keyword, [this](const QString& code) { return ScanEnter(code); });
    m_scan = new QAction(this);
    m_scan->setShortcut(QKeySequence(Qt::Key_F3));
    // F3 works anywhere inside this window, not in other windows.
    m_scan->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_scan);
    connect(m_scan, &QAction::triggered, this, &TAssetListFrm::FocusKeyword);
    m_keyword->setToolTip(QStringLiteral("按设备编号、名称、型号、厂家或备注查找; "
                                         "扫描或输入完整的设备编号后回车, 直接定位到该设备 (F3)"));
}

void TAssetListFrm::FocusKeyword() {
    // The find bar can be hidden from the view menu. Its toggle, matched by caption, is switched
    // back on so that the keyword box can take focus.
    for (QAction* toggle : ViewMenu()->actions())
        if (toggle->text() == u"查找栏" && !toggle->isChecked()) toggle->setChecked(true);
    m_keyword->setFocus(Qt::ShortcutFocusReason);
    m_keyword->selectAll();
}

// An exact code goes to its machine without touching the list; other text searches as before.
// The text stays selected so that the next scan replaces it.
bool TAssetListFrm::ScanEnter(const QString& code) {
    // There are three outcomes. If the code is in the list, the grid moves to it. If it belongs to
    // a visible machine that the current list leaves out, or the keyword would find nothing, a
    // message says so and true skips the search. Otherwise false lets the search run.
    if (!LocateAssetCode(Assets().Query(), code)) {
        if (VisibleAssetByCode(code) > 0) ShowInfo(UnlistedCodeMessage(code));
        else if (!KeywordFindsAny(code)) ShowInfo(UnknownCodeMessage(code));
        else return false;
    }
    m_keyword->selectAll();
    return true;
}

bool TAssetListFrm::KeywordFindsAny(const QString& keyword) const {
    // A fresh condition set with only the keyword, so the count ignores the bar's other
    // conditions.
    TAssetWhere where;
    where.KeywordFld->SetAsString(keyword);
    try {
        // Wrapping the list statement as a derived table counts its rows without fetching them.
        const QString sql = QStringLiteral("select count(*) from (") + where.ListSql() + QStringLiteral(") k");
        QSqlQuery query = DB.OpenQuery(sql, {});
        return query.next() && query.value(0).toInt() > 0;
    } catch (const Exception&) {
        return true;  // the search itself will say what went wrong
    }
}

void TAssetListFrm::CreateStatusBar() {
    // Four panels, of which only index 0 stretches. Index 0 holds the row summary or a status tip,
    // 1 the login, 2 the position, and 3 the creation date.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(StatusBar());
        m_panels.append(panel);
        StatusBar()->addWidget(panel, i == 0 ? 1 : 0);
    }
    m_panels[1]->setText(CurrentOperator.LoginId);
}

void TAssetListFrm::CreateViewItems() {
    QMenu* view = ViewMenu();
    for (const auto& [caption, part] : {std::pair{QStringLiteral("详情栏"), static_cast<QWidget*>(m_lower)},
                                        std::pair{QStringLiteral("状态栏"), static_cast<QWidget*>(StatusBar())}}) {
        QAction* toggle = view->addAction(caption);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        // Each toggle shows or hides its part directly.
        connect(toggle, &QAction::toggled, part, &QWidget::setVisible);
    }
    view->addSeparator();
    m_pageGroup = new QActionGroup(this);
    const QStringList pages = m_panel->PageNames();
    // The view-menu page entries share the panel's indexes. The action group makes them exclusive,
    // and pageChanged keeps the check in step when a page is chosen in the panel's own list.
    for (int i = 0; i < pages.size(); ++i) {
        QAction* page = view->addAction(pages[i]);
        page->setCheckable(true);
        page->setChecked(i == m_panel->CurrentPage());
        m_pageGroup->addAction(page);
        connect(page, &QAction::triggered, this, [this, i] { m_panel->SelectPage(i); });
    }
    connect(m_panel, &TAssetFra::pageChanged, this, [this](int index) {
        const QList<QAction*> pages = m_pageGroup->actions();
        if (index >= 0 && index < pages.size()) pages[index]->setChecked(true);
    });
}

QString TAssetListFrm::StatusText(int panel) const {
    // Panels are numbered from 1 here, so StatusText(1) reads m_panels[0]. A value of 0, or
    // anything past 4, gives an empty string because value() returns null.
    return m_panels.value(panel - 1) ? m_panels[panel - 1]->text() : QString();
}

QString TAssetListFrm::Summary() const {
    const DataSet& data = Assets().Query();
    const auto text = [&data](const char* name) { return data.FieldByName(QString::fromLatin1(name)).AsString(); };
    // For code A01, name Pump, part number X2, path Ward/ICU and status S, this reads "A01 Pump X2
    // Ward/ICU S". The part number is left out when its column is hidden.
    QString summary = text("Code") + u' ' + text("EqiName");
    if (Assets().PartNoFld->Visible()) summary += u' ' + text("PartNo");
    return summary + u' ' + text("UseDeptPath") + u' ' + text("Status");
}

void TAssetListFrm::FollowRow() {
    // When the panel holds unsaved edits of another machine, FollowRow stops here, and the panel
    // calls it again once the operator has decided.
    if (m_panel->WaitsToFollow(Assets().Query(), [this] { FollowRow(); })) return;
    const DataSet& data = Assets().Query();
    if (!data.Active() || data.IsEmpty()) {
        m_lower->setCurrentWidget(m_noneSelected);
        m_panel->SetAssetId(-1);
        // The login panel, index 1, is kept.
        for (int i : {0, 2, 3}) m_panels[i]->clear();
        return;
    }
    m_lower->setCurrentWidget(m_panel);
    const int id = Assets().IdFld->AsInteger();
    // An id of 0 or below, and the machine already shown, do not reload the panel.
    if (id > 0 && id != m_panel->AssetId()) m_panel->SetAssetId(id);
    // For example, the 5th of 120 rows reads "5 / 120".
    m_panels[2]->setText(QStringLiteral("%1 / %2").arg(data.RecNo()).arg(data.RecordCount()));
    const QDateTime added = Assets().AddTimeFld->AsDateTime();
    m_panels[3]->setText(QStringLiteral("创建日期: ") + (added.isValid() ? added.toString(QStringLiteral("yyyy-MM-dd"))
                                                                        : QString()));
    // A status tip on screen takes precedence over the summary until Qt clears it with an empty
    // tip.
    m_panels[0]->setText(m_hint.isEmpty() ? Summary() : m_hint);
}

bool TAssetListFrm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // An empty tip, which Qt sends when the pointer leaves an item, brings the summary back
        // when a row is current.
        m_hint = static_cast<QStatusTipEvent*>(event)->tip();
        const DataSet& data = Assets().Query();
        m_panels[0]->setText(!m_hint.isEmpty() ? m_hint : data.Active() && !data.IsEmpty() ? Summary() : QString());
        return true;
    }
    return TListFrm::event(event);
}

void TAssetListFrm::closeEvent(QCloseEvent* event) {
    // Closing waits on the panel's unsaved edits, and a refusal from CanLeave keeps the window
    // open.
    if (m_panel->CanLeave())
        TListFrm::closeEvent(event);
    else
        event->ignore();
}

bool TAssetListFrm::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the department or class box opens the same picker as its button. The event
    // still goes on to the base.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_dept) PickDept();
        if (watched == m_class) PickClassClick();
    }
    return TListFrm::eventFilter(watched, event);
}

void TAssetListFrm::QuickFind() {
    // Typed text reaches the condition set before filtering, and the panel then follows whatever
    // row is current.
    m_findSource->CommitEdits();
    Assets().FilterByWhere();
    FollowRow();
}

void TAssetListFrm::ResetFind() {
    // Clears the conditions, redraws the bar from them and drops the row filter; the query is not
    // reopened.
    Assets().Where.Clear();
    m_findSource->Refresh();
    DropRowFilter(Assets().Query());
}

void TAssetListFrm::PickDept() {
    m_findSource->CommitEdits();
    TAssetWhere& where = Assets().Where;
    // The chosen code goes into UseDeptFld, and the search runs at once.
    PickDepartment(where.UseDeptFld->AsString(), [this, &where](const QString& code, const QString&, const QString&) {
        where.UseDeptFld->SetAsString(code);
        m_findSource->Refresh();
        QuickFind();
        return true;
    }, this);
}

void TAssetListFrm::PickClassClick() {
    m_findSource->CommitEdits();
    TAssetWhere& where = Assets().Where;
    PickClass(where.AssetClassFld->AsString(),
              [this, &where](const QString& fieldName, const QString& value, const QString& path) {
                  // Every class condition is cleared first, so a class picked at one level does
                  // not combine with an earlier one. For example, a class on AssetClassBFld leaves
                  // its path in AssetClassFld and its value in AssetClassBFld only. An empty
                  // fieldName clears the class condition entirely.
                  for (Field* field : {where.AssetClassFld, where.AssetClassAFld, where.AssetClassBFld,
                                       where.AssetClassCFld, where.AssetClassDFld, where.AssetClassEFld,
                                       where.AssetClassFFld})
                      field->Clear();
                  if (!fieldName.isEmpty()) {
                      where.AssetClassFld->SetAsString(path);
                      where.DataSet().FieldByName(fieldName).SetAsString(value);
                  }
                  m_findSource->Refresh();
                  QuickFind();
                  return true;
              },
              this);
}

void TAssetListFrm::ReopenClick() {
    // There is nothing to reopen while the query is closed.
    if (!Assets().Query().Active()) return;
    Assets().Refresh(Assets().IdFld);
    FollowRow();
}

void TAssetListFrm::Added(TAssetsSet& added) {
    DataSet& data = Assets().Query();
    if (!data.Active()) return;
    const int id = added.IdFld->AsInteger();
    // The new machine is appended to the grid's rows directly instead of reopening the query. Only
    // the six listed columns are copied, and the others stay empty until the next reopen.
    data.Append();
    for (const char* name : {"Id", "Code", "EqiName", "PartNo", "Manufactory", "UseDeptId"}) {
        const QString field = QString::fromLatin1(name);
        data.FieldByName(field).SetValue(added.Query().FieldByName(field).Value());
    }
    data.Post();
    // With filter "Status='x'" and new id 57, the filter becomes "(Status='x') or (Id=57)", so the
    // new row stays visible even when it does not match.
    if (!data.Filter().isEmpty()) data.SetFilter(QStringLiteral("(%1) or (Id=%2)").arg(data.Filter()).arg(id));
    data.Locate(QStringLiteral("Id"), id);
}

void TAssetListFrm::AddClick() {
    TAssetAddorFrm dialog([this](TAssetsSet& added) { Added(added); }, this);
    dialog.exec();
}

void TAssetListFrm::DeleteClick() {
    DataSet& data = Assets().Query();
    if (!data.Active() || data.IsEmpty()) return;
    const QString code = Assets().CodeFld->AsString();
    // Two confirmations are needed, the second warning that the delete cannot be undone; Cancel at
    // either leaves the row.
    if (ShowMessage(QStringLiteral("\r您确定要删除 ") + code + QStringLiteral(" 吗?\t\t"), QMessageBox::Information,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (ShowMessage(QStringLiteral("\r警告：\r\n\r\n数据删除后不可恢复, 是否继续操作?\r\n"), QMessageBox::Warning,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    Assets().DeleteCurrent();
}

void TAssetListFrm::FindClick() {
    TAssetFind2Frm dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The quick find's row filter is dropped before the dialog's conditions reopen the query.
    DropRowFilter(Assets().Query());
    try {
        // The tab in front when the dialog was accepted decides which condition set opens the
        // list.
        if (dialog.ByAccessories()) Assets().OpenByAccessories(dialog.AccessoriesWhere());
        else Assets().OpenByWhere(dialog.AssetWhere());
    } catch (const EAbort&) {
        // The refused statement has been shown; the ledger stays usable with an empty list.
    }
    // Runs also after a refused statement, so the lower part matches the now empty list.
    FollowRow();
}

// The ledger's 打印 lists the templates themselves. It takes the place of the list base's plain
// 打印, which the ledger does not show.
void TAssetListFrm::CreatePrintMenus() {
    m_declaration = Printing();
    m_declaration.RowPhoto = [this](int row) { return RowPhoto(row); };
    QAction* plain = PrintAction();
    // Without the printing module or the plain action, the base's plain print stays as it is.
    if (!TPrinting::Installed() || !plain) return;
    m_printButton = TextButton(plain->text(), this);
    m_printButton->setIcon(plain->icon());
    m_printButton->setToolTip(plain->toolTip());
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_printButton->setPopupMode(QToolButton::InstantPopup);
    m_printButton->setMenu(new QMenu(m_printButton));
    // The drop-down takes the plain action's place in the tool bar, and a submenu takes it in the
    // edit menu; both are filled by FillPrintMenu.
    ToolBar()->insertWidget(plain, m_printButton);
    ToolBar()->removeAction(plain);
    m_editPrintMenu = new QMenu(plain->text(), this);
    EditMenu()->insertMenu(plain, m_editPrintMenu);
    EditMenu()->removeAction(plain);
    FillPrintMenu(m_printButton->menu());
    FillPrintMenu(m_editPrintMenu);
    // Templates come and go in the report list, here or at another workstation.
    QMenu* dropDown = m_printButton->menu();
    connect(dropDown, &QMenu::aboutToShow, this, [this, dropDown] { FillPrintMenu(dropDown); });
    connect(EditMenu(), &QMenu::aboutToShow, this, [this] { FillPrintMenu(m_editPrintMenu); });
}

void TAssetListFrm::FillPrintMenu(QMenu* menu) {
    // The menu is rebuilt from scratch, so repeated calls do not pile up entries.
    EmptyMenu(menu);
    QAction* design = menu->addAction(QStringLiteral("打印设计..."));
    connect(design, &QAction::triggered, this, &TAssetListFrm::DesignClick);
    menu->addSeparator();
    for (const TReportTitle& report : TPrinting::Titles(kReportGroup))
        connect(menu->addAction(report.Title), &QAction::triggered, this,
                [this, id = report.Id] { PreviewClick(id); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("打印标签...")), &QAction::triggered, this, &TAssetListFrm::LabelsClick);
}

// Labels with QR codes for the selected machines (or the whole list, when the user says so).
void TAssetListFrm::LabelsClick() {
    QList<int> selected;
    // Rows are sorted because the selection lists them in the order they were picked. An empty
    // list is passed on when nothing is selected.
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) selected.append(index.row());
    std::sort(selected.begin(), selected.end());
    KeepCurrentRow([this, &selected] { PrintAssetLabels(Assets().Query(), selected, this); });
}

void TAssetListFrm::DesignClick() {
    KeepCurrentRow([this] { TPrinting::Print(m_declaration, this); });
    // The report list may have added, renamed or removed templates.
    FillPrintMenu(m_printButton->menu());
}

void TAssetListFrm::PreviewClick(int reportId) {
    KeepCurrentRow([this, reportId] { TPrinting::Preview(m_declaration, reportId, this); });
}

// A report walks the rows; the ledger stays on the machine the operator was looking at.
void TAssetListFrm::KeepCurrentRow(const std::function<void()>& run) {
    DataSet& data = Assets().Query();
    if (!data.Active() || data.IsEmpty()) {
        run();
        return;
    }
    // After the run, the grid returns only if the bookmark still names a row; otherwise it stays
    // where the report left it.
    const DataSet::Bookmark current = data.GetBookmark();
    run();
    if (data.BookmarkValid(current)) data.GotoBookmark(current);
}

QByteArray TAssetListFrm::RowPhoto(int row) const {
    const DataSet& data = Assets().Query();
    // A closed set or an out-of-range row gives an empty photo. The id is read by row index
    // without moving the current row.
    if (!data.Active() || row < 0 || row >= data.RecordCount()) return {};
    return FirstPhoto(data.ValueAt(row, Assets().IdFld->Index()).toInt());
}

void TAssetListFrm::StatClick() {
    DataSet& data = Assets().Query();
    if (!data.Active()) return;
    // The statistics window reads the same data set; exec blocks, so data stays valid, and
    // KeepCurrentRow brings the grid back afterwards.
    KeepCurrentRow([this, &data] {
        auto* window = new TEqiStatFrm(this);
        window->SetSourceSet(&data);
        window->exec();
    });
}

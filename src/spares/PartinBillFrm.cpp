/*
 * Builds the window for one inbound parts bill: a read-only header bound to the bill set, a grid
 * of its lines, and actions for the bill, its lines, confirmation and arrival. LoadBill opens the
 * header by Id, then the lines of that bill, and then UpdateActions enables actions by whether a
 * bill is loaded and whether its Stateid is 0. Each handler first checks its own action's enabled
 * state, so the toolbar, menus, line buttons, grid menu and double-click all follow that one rule.
 * Changes go through dialogs whose callbacks write through the bill and line sets.
 */
#include "PartinBillFrm.h"

#include "PartPickerFrm.h"
#include "PartinArriveFrm.h"
#include "PartinEditorFrm.h"
#include "PartinReceEditorFrm.h"
#include "PartinUi_p.h"
#include "PartinbillReportFrm.h"
#include "PartindlEditorFrm.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/dataset/DataSource.h"
#include "ui/PubFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/mainFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace partinui;

namespace {

// Handed to SetLayoutId of the lines grid.
constexpr int kLinesLayout = 144;
// Handed to the print declaration together with the header and line queries.
constexpr int kReportGroup = 129;

// Header values are display-only here; they change only through the editor opened by NewClick or
// EditClick.
QLineEdit* ShowEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// The print declaration lists the header query before the lines query, so the report receives them
// in that order.
TPartinBillFrm::TPartinBillFrm(QWidget* parent)
    : TBasicFrm(parent), m_printing{kReportGroup, {&m_bill.Query(), &m_lines.Query()}},
      m_billSource(new DataSource(m_bill.Query(), this)),
      m_grid(new TjtDBGrid(TjtDBGrid::GridKind::DBGrid, this)) {
    setWindowTitle(QStringLiteral("备件申购单"));
    setObjectName(QStringLiteral("PartinBillFrm"));
    // This must run before the grid menu, toolbar, body and menus are built, because all of them
    // take the action pointers it fills.
    CreateActions();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetLayoutId(kLinesLayout);
    m_grid->SetDataSet(&m_lines.Query());
    m_grid->InsertMenuAction(m_arrive);
    // A double-click edits the current line only while line editing is enabled, that is, while a
    // bill is loaded and still open.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_lineEdit->isEnabled()) EditLineClick();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = CreateToolBar();
    QWidget* body = CreateBody();
    CreateMenus();
    // setMenuBar needs m_menuBar, which exists only after CreateMenus.
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(body, 1);
    // With no bill loaded yet, the bill, line, confirm and withdraw actions start disabled and so
    // does the grid. New, Find, Prior, Next, Print and Return are never touched by UpdateActions.
    UpdateActions();
}

TPartinBillFrm::~TPartinBillFrm() = default;

void TPartinBillFrm::CreateActions() {
    // Each action's trigger is bound to a member handler, and that handler rechecks the action's
    // enabled state itself.
    const auto action = [this](const char* caption, void (TPartinBillFrm::*click)()) {
        QAction* a = partinui::NewAction(this, QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    m_new = action("新建", &TPartinBillFrm::NewClick);
    m_edit = action("修改", &TPartinBillFrm::EditClick);
    m_delete = action("删除", &TPartinBillFrm::DeleteClick);
    m_confirm = action("确认", &TPartinBillFrm::ConfirmClick);
    m_withdraw = action("撤消", &TPartinBillFrm::WithdrawClick);
    m_find = action("查找", &TPartinBillFrm::FindClick);
    m_prior = action("前一单", &TPartinBillFrm::PriorClick);
    m_next = action("后一单", &TPartinBillFrm::NextClick);
    m_lineAdd = action("添加", &TPartinBillFrm::AddLineClick);
    m_lineDelete = action("删除", &TPartinBillFrm::DeleteLineClick);
    m_lineEdit = action("修改", &TPartinBillFrm::EditLineClick);
    m_arrive = action("到货", &TPartinBillFrm::ArriveClick);
    // The print action is built by TPrinting from m_printing rather than through the local helper,
    // so it has no click handler in this class.
    m_print = TPrinting::NewAction(this, m_printing, QStringLiteral("打印当前单据"));
    m_close = partinui::NewAction(this, QStringLiteral("返回"));
    connect(m_close, &QAction::triggered, this, &QWidget::close);
}

QToolBar* TPartinBillFrm::CreateToolBar() {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(m_new);
    bar->addSeparator();
    bar->addActions({m_edit, m_delete});
    bar->addSeparator();
    bar->addActions({m_confirm, m_withdraw});
    bar->addSeparator();
    bar->addActions({m_find, m_prior, m_next});
    bar->addSeparator();
    // Without the report library's entry point the bar stays as it was.
    if (TPrinting::Installed()) {
        bar->addAction(m_print);
        bar->addSeparator();
    }
    bar->addAction(m_close);
    return bar;
}

QWidget* TPartinBillFrm::CreateLineButtons(QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(0, 0, 0, 0);
    // These are the same action objects used by the toolbar and menus, so UpdateActions greys
    // these buttons as well.
    for (QAction* action : {m_lineAdd, m_lineDelete, m_lineEdit, m_arrive}) {
        auto* button = new QToolButton(column);
        button->setDefaultAction(action);
        button->setMinimumWidth(60);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    return column;
}

QWidget* TPartinBillFrm::CreateBody() {
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 8, 30, 8);
    auto* title = new QLabel(QStringLiteral("备件申购单"), body);
    QFont big = title->font();
    // The title is set six points larger than the label's default font and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    m_number = new QLabel(body);
    grid->addWidget(title, 0, 0, 1, 4, Qt::AlignHCenter);
    grid->addWidget(m_number, 1, 3, Qt::AlignRight);

    // Each call puts a caption in column col and a read-only edit bound to the header field in col
    // + 1, so field pairs sit in columns 0–1 and 2–3.
    const auto shown = [this, body, grid](const char* caption, Field* field, int row, int col) {
        QLineEdit* edit = ShowEdit(body);
        m_billSource->Bind(edit, *field);
        grid->addWidget(new QLabel(QString::fromUtf8(caption), body), row, col);
        grid->addWidget(edit, row, col + 1);
    };
    shown("单号", m_bill.IncodeFld, 2, 0);
    shown("日期", m_bill.IndateFld, 2, 2);
    shown("类别", m_bill.IntypeFld, 3, 0);
    shown("方向", m_bill.InoutTextFld, 3, 2);
    shown("申购人", m_bill.HandmanFld, 4, 0);
    // The notes span columns 1 to 3 and are capped at 60 pixels high.
    auto* notes = new QPlainTextEdit(body);
    notes->setReadOnly(true);
    notes->setMaximumHeight(60);
    m_billSource->Bind(notes, *m_bill.NotesFld);
    grid->addWidget(new QLabel(QStringLiteral("备注"), body), 5, 0, Qt::AlignTop);
    grid->addWidget(notes, 5, 1, 1, 3);

    auto* lines = new QHBoxLayout;
    lines->addWidget(m_grid, 1);
    lines->addWidget(CreateLineButtons(body));
    grid->addWidget(new QLabel(QStringLiteral("备件"), body), 6, 0, Qt::AlignTop);
    grid->addLayout(lines, 6, 1, 1, 3);
    // Row 6 holds the lines grid and takes all the spare vertical space.
    grid->setRowStretch(6, 1);
    shown("确认者", m_bill.RecemanFld, 7, 0);
    shown("确认时间", m_bill.RecedateFld, 7, 2);
    shown("制单人", m_bill.BillmanFld, 8, 0);
    shown("制单时间", m_bill.BillTimeFld, 8, 2);
    // Only the edit columns 1 and 3 stretch; the caption columns stay at their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return body;
}

void TPartinBillFrm::CreateMenus() {
    m_menuBar = new QMenuBar(this);
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("编辑(&E)"));
    edit->addActions({m_new, m_edit, m_delete});
    QMenu* parts = edit->addMenu(QStringLiteral("备件"));
    parts->addActions({m_lineAdd, m_lineDelete, m_lineEdit});
    QMenu* view = m_menuBar->addMenu(QStringLiteral("视图(&V)"));
    // The View menu gets the shared actions only when a TPubFrm instance exists; otherwise it
    // stays empty.
    if (const TPubFrm* pub = TPubFrm::Instance()) {
        view->addAction(pub->menuTreeAction1);
        view->addAction(pub->mainTabAction1);
    }
}

void TPartinBillFrm::UpdateActions() {
    const bool loaded = m_bill.HasBill();
    // A bill is open for changes while its Stateid is 0. After ConfirmClick it is 1, and then only
    // Withdraw is enabled.
    const bool open = loaded && m_bill.StateidFld->AsInteger() == 0;
    for (QAction* action : {m_edit, m_delete, m_lineAdd, m_lineEdit, m_lineDelete, m_arrive,
                            m_confirm})
        action->setEnabled(open);
    // Withdraw is the exact opposite of the editing actions, but only once a bill is loaded.
    m_withdraw->setEnabled(loaded && !open);
    m_grid->setEnabled(loaded);
}

bool TPartinBillFrm::LoadBill(int id) {
    // The header query must return exactly one row. For a missing id, say 42, the window closes
    // first and then reports the id.
    if (m_bill.OpenById(id) != 1) {
        close();
        ShowInfo(Format(QStringLiteral("没有找到该记录%d"), {id}));
        return false;
    }
    // Lines are opened only after the header was found, using the same id.
    m_lines.OpenByBill(id);
    setWindowTitle(Format(QStringLiteral("备件申购单 %d"), {id}));
    m_number->setText(Format(QStringLiteral("NO.%d"), {id}));
    UpdateActions();
    return true;
}

bool TPartinBillFrm::CreateBill(const TPartinInput& input) {
    // Save(true) inserts the header and leaves the new key in IdFld, which LoadBill then uses to
    // reopen the header and its lines.
    if (!m_bill.Save(true, input)) return false;
    return LoadBill(m_bill.IdFld->AsInteger());
}

void TPartinBillFrm::NewClick() {
    // Without kNewBillRight for the current operator, nothing happens.
    if (!CurrentOperator.CheckRight(kNewBillRight, false)) return;
    // The editor starts from NewPartinInput: today's date, direction 1 and the operator as
    // handler.
    EditPartin(NewPartinInput(), [this](const TPartinInput& input) {
        CreateBill(input);
        return true;
    }, this);
}

void TPartinBillFrm::EditClick() {
    // Handlers are public and also reached by double-click and other routes, so each one rechecks
    // its action.
    if (!m_edit->isEnabled()) return;
    EditPartin(m_bill.Input(), [this](const TPartinInput& input) {
        m_bill.Save(false, input);
        return true;
    }, this);
}

void TPartinBillFrm::DeleteClick() {
    if (!m_delete->isEnabled() || !ConfirmDelete()) return;
    // The id is read before deleting, because Delete removes the row from memory.
    const int id = m_bill.IdFld->AsInteger();
    bool deleted = false;
    try {
        // A bill is never left without its header or with half its lines.
        TransactionGuard transaction(m_bill.Database());
        m_lines.DeleteAll(id);
        deleted = m_bill.Delete();
        // The transaction is committed only when the header row was written away. Otherwise the
        // guard ends without Commit, and the lines must not stay deleted alone.
        if (deleted) transaction.Commit();
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    // After a successful delete the window closes, since there is no bill left to show.
    if (deleted) close();
}

bool TPartinBillFrm::SaveLine(bool isNew, const TPartindlInput& input) {
    // The line is saved under the current bill's Id.
    return m_lines.Save(isNew, m_bill.IdFld->AsInteger(), input.Part, input.Qty, input.Note);
}

bool TPartinBillFrm::LinePicked(const TPartData& part) {
    // A part may appear only once per bill. Picking it again shows a message and adds nothing.
    if (m_lines.HasPart(part.Id)) {
        ShowInfo(QStringLiteral("您已经选择了该备件, 请重新选择."));
        return false;
    }
    TPartindlInput input;
    input.Part = part;
    // The line editor opens for a new line of the picked part, with the flag set to false.
    TPartindlEditorFrm editor(input, false, [this](const TPartindlInput& line) {
        SaveLine(true, line);
        return true;
    }, this);
    editor.exec();
    // The picker stays open for the next part.
    return false;
}

void TPartinBillFrm::AddLineClick() {
    if (!m_lineAdd->isEnabled()) return;
    // Each picked part goes to LinePicked.
    PickPart(-1, [this](const TPartData& part) { return LinePicked(part); }, this);
}

void TPartinBillFrm::EditLineClick() {
    // Editing also needs a current line in the grid.
    if (!m_lineEdit->isEnabled() || !m_lines.HasLines()) return;
    TPartindlInput input;
    input.Part = m_lines.PartData();
    input.Qty = m_lines.QtyFld->AsFloat();
    input.Note = m_lines.dlNoteFld->AsString();
    // The flag is true when the line already has a positive quantity: Qty 3 gives true, Qty 0
    // gives false.
    TPartindlEditorFrm editor(input, input.Qty > 0, [this](const TPartindlInput& line) {
        SaveLine(false, line);
        return true;
    }, this);
    editor.exec();
}

void TPartinBillFrm::DeleteLineClick() {
    // Deleting needs a current line and the user's confirmation. A failed delete is reported and
    // the line stays.
    if (!m_lineDelete->isEnabled() || !m_lines.HasLines() || !ConfirmDelete()) return;
    try {
        m_lines.Delete();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TPartinBillFrm::ArriveClick() {
    if (!m_arrive->isEnabled() || !m_lines.HasLines()) return;
    // The dialog starts from the current line's arrived quantity QtyA, and its callback writes the
    // typed value back to that line.
    TPartinArriveFrm dialog(m_lines.QtyAFld->AsFloat(), [this](double qtyA) {
        m_lines.SaveArrival(qtyA);
        return true;
    }, this);
    dialog.exec();
}

bool TPartinBillFrm::SaveState(bool confirmed, const QString& man, const QDateTime& when) {
    // Actions are refreshed after every state change, so Confirm and Withdraw swap places.
    const bool saved = m_bill.SaveState(confirmed, man, when);
    UpdateActions();
    return saved;
}

void TPartinBillFrm::ConfirmClick() {
    if (!m_confirm->isEnabled()) return;
    // The dialog starts with the operator's login and the current time, both of which can be
    // changed before saving.
    TPartinReceEditorFrm dialog(CurrentOperator.LoginId, QDateTime::currentDateTime(),
                                [this](const QString& man, const QDateTime& when) {
                                    SaveState(true, man, when);
                                    return true;
                                },
                                this);
    dialog.exec();
}

void TPartinBillFrm::WithdrawClick() {
    if (!m_withdraw->isEnabled() || !Confirm(QStringLiteral("您确定要撤消吗?"))) return;
    // A withdraw sets Stateid back to 0 and empties both the confirmer and the confirmation time.
    SaveState(false, QString(), QDateTime());
}

void TPartinBillFrm::PriorClick() {
    // PriorId returns 0 when there is no earlier bill, so nothing loads then. For Ids 3, 5 and 9
    // with 5 shown, Prior loads 3 and Next loads 9.
    if (const int id = m_bill.PriorId(); id > 0) LoadBill(id);
}

void TPartinBillFrm::NextClick() {
    if (const int id = m_bill.NextId(); id > 0) LoadBill(id);
}

void TPartinBillFrm::FindClick() {
    // The bill list opens inside the main window when there is one; otherwise it opens as its own
    // top-level window.
    if (TmainFrm* main = TmainFrm::Instance()) {
        main->OpenChild<TPartinbillReportFrm>();
        return;
    }
    (new TPartinbillReportFrm)->show();
}

// Inside the main window, the bill is added as a child and put into navigation; without a main
// window it is shown on its own.
void ShowPartinBill(TPartinBillFrm* window) {
    if (TmainFrm* main = TmainFrm::Instance()) {
        main->AddChild(window);
        window->AddToNavigation();
        return;
    }
    window->show();
}

TPartinBillFrm* OpenPartinBill(int id) {
    // The window is created without a parent. LoadBill's failure path closes it before it is ever
    // shown.
    auto* window = new TPartinBillFrm;
    // A bill that is not there has closed the window, which frees itself.
    if (!window->LoadBill(id)) return nullptr;
    ShowPartinBill(window);
    return window;
}

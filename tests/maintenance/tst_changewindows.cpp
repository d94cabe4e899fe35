/*
 * Exercises the equipment change-request windows against a fresh test database: the change list
 * and its search panel, applying through the machine picker, item chooser and editor, editing,
 * approving and revoking, the per-machine changes page, the view menu and main-window
 * registration. For each test, init builds the database, inserts the fixture requests and installs
 * a MessageRecorder, and cleanup tears these down in reverse after flushing deferred deletes.
 * Modal dialogs are scripted with WhenShown handlers registered before the action that opens them.
 * Results are checked on the windows' data sets, by counting database rows with ScalarInt, and by
 * reading back the messages the code showed, which is how refused rights and errors are seen.
 */
#include "ChangeFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "equipment/AssetEditorFra.h"
#include "equipment/AssetFra.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/AssetProfileFra.h"
#include "equipment/AstProfile.h"
#include "equipment/DeptPickerFrm.h"
#include "equipment/DeptTree.h"
#include "maintenance/AssetChangesFra.h"
#include "maintenance/ChangeCommands.h"
#include "maintenance/ChangeEditorFrm.h"
#include "maintenance/ChangeListFrm.h"
#include "maintenance/ChgItemsFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/jtPopupMenu.h"
#include "ui/mainFrm.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace accidentfixture;
using namespace changefixture;

namespace {

// The field of the row with the Id, wherever the cursor stands.
QString ValueOf(const DataSet& data, int id, const char* field) {
    // Reads by row index instead of locating, so the cursor that the ledger test compares is not
    // moved; an Id on no row yields an empty string.
    const int key = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row)
        if (data.ValueAt(row, key).toInt() == id)
            return data.ValueAt(row, data.FieldByName(field).Index()).toString();
    return {};
}

// Types text as an input method commits it, which reaches Chinese that key clicks cannot.
void Type(QWidget* input, const QString& text) {
    // The event goes synchronously to the widget itself, so the input does not need focus first.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// The Id column of every row, sorted so comparisons do not depend on the query's row order.
QList<int> Ids(const DataSet& data) {
    QList<int> ids;
    const int id = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row) ids.append(data.ValueAt(row, id).toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Wraps text in CR LF before and a tab after, the form in which the recorded information messages
// are compared.
QString Info(const QString& text) {
    return QStringLiteral("\r\n") + text + QStringLiteral("\t");
}

// Matches the caption exactly, mnemonic ampersand included; returns nullptr when no entry matches,
// so callers that dereference the result rely on the entry existing.
QAction* MenuEntry(QMenu* menu, const QString& caption) {
    for (QAction* entry : menu->actions())
        if (entry->text() == caption) return entry;
    return nullptr;
}

// Finds the top-level menu by its exact caption, then the entry inside it; nullptr if either is
// missing.
QAction* MenuEntry(QMenuBar* bar, const QString& menu, const QString& caption) {
    for (QAction* top : bar->actions())
        if (top->text() == menu) return MenuEntry(top->menu(), caption);
    return nullptr;
}

// A separator contributes an empty caption, which is why the toolbar check expects an empty string
// between its buttons.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions) captions.append(action->text());
    return captions;
}

// Destroys objects queued with deleteLater now, so windows closed during a test are gone before
// the database is reset or the next window is built.
void ProcessDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clearing the conditions also empties the state combo, so the following search is not limited to
// pending requests.
void ShowAll(TChangeListFrm& list) {
    list.ResetClick();
    list.SearchClick();
}

} // namespace

// QtTest calls init before and cleanup after every private slot, so each test gets its own
// database built from the stored engine.
class tst_ChangeWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_ChangeWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void listOpensOnPendingRequests();
    void listSearchesFromItsPanel();
    void applyPicksMachineThenChoosesValue();
    void cancelledEditorClosesThePicker();
    void editorChoosesDepartment();
    void chooserNeedsAValue();
    void editShowsAndSavesTheRequest();
    void approveTogglesAndNeedsItsRight();
    // Rows give the machine the ledger stands on while request 2, which changes machine 1, is
    // approved.
    void approvalShowsInOpenLedger_data();
    void approvalShowsInOpenLedger();
    void commandsNeedExactlyOneSelectedRow();
    void pageShowsAndAppliesForItsMachine();
    void viewMenuHidesBars();
    void mainWindowCommandAndPage();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_ChangeWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    InsertChanges();
    m_messages = std::make_unique<MessageRecorder>();
}

// The recorder goes first, deferred deletes are flushed while the database still exists, and
// KeyValue2, which the test does not own, is closed before the database it reads from is dropped.
void tst_ChangeWindows::cleanup() {
    m_messages.reset();
    ProcessDeletes();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// The list opens filtered to the state "待批准", showing requests 1, 2 and 5; the other combo entries
// select 3 and 4, or all five.
void tst_ChangeWindows::listOpensOnPendingRequests() {
    TChangeListFrm list;
    list.show();
    QCOMPARE(list.windowTitle(), QStringLiteral("设备变更"));
    QCOMPARE(list.Grid()->LayoutId(), 100);
    QCOMPARE(list.StateCombo()->currentText(), QStringLiteral("待批准"));
    QCOMPARE(Ids(list.Changes().Query()), (QList<int>{1, 2, 5}));

    list.StateCombo()->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction, so
    // the signal is raised by hand for the list to take up the new state.
    Q_EMIT list.StateCombo()->activated(0);
    list.SearchClick();
    QCOMPARE(Ids(list.Changes().Query()), (QList<int>{3, 4}));
    list.StateCombo()->setCurrentIndex(2);
    Q_EMIT list.StateCombo()->activated(2);
    list.SearchClick();
    QCOMPARE(Ids(list.Changes().Query()), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_ChangeWindows::listSearchesFromItsPanel() {
    TChangeListFrm list;
    list.show();
    list.ReasonEdit()->setFocus();
    // Return in the reason edit runs the search; only request 2 has "损" in its reason.
    Type(list.ReasonEdit(), QStringLiteral("损"));
    QTest::keyClick(list.ReasonEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list.Changes().Query()), QList<int>{2});

    // Escape resets every condition, the state combo included, so the next search is no longer
    // limited to pending requests.
    QTest::keyClick(list.ReasonEdit(), Qt::Key_Escape);
    QVERIFY(list.ReasonEdit()->text().isEmpty());
    QVERIFY(list.StateCombo()->currentText().isEmpty());
    // Code part and changer are combined in one search, started from the button this time.
    Type(list.CodeEdit(), QStringLiteral("XY"));
    list.ChgmanCombo()->setEditText(QStringLiteral("王五"));
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Changes().Query()), QList<int>{4});

    // Reset first so the code and changer conditions do not narrow the department search.
    list.ResetClick();
    // The picker is modal, so its handler has to be registered before PickDeptClick opens it.
    WhenShown<TDeptPickerFrm>([](TDeptPickerFrm& picker) {
        picker.DeptTree()->SelectCode(QStringLiteral("00"));
        picker.ChooseButton()->click();
    });
    list.PickDeptClick();
    // The C++ literal holds two backslashes before the department name, the path form written for
    // code "00".
    QCOMPARE(list.DeptEdit()->text(), QStringLiteral("\\\\生产部"));
    // With department "00" and a to-date of 2026-06-30, requests 1 and 2 remain.
    list.DateToEdit()->SetAsDate(QDate(2026, 6, 30));
    list.SearchClick();
    QCOMPARE(Ids(list.Changes().Query()), (QList<int>{1, 2}));
}

void tst_ChangeWindows::applyPicksMachineThenChoosesValue() {
    TChangeListFrm list;
    QVERIFY(list.Changes().Query().Locate("Id", 5));
    bool pickerOnCurrent = false;
    // Opening on machine 3 shows that the picker starts on the machine of the request under the
    // cursor, here request 5; machine 2 is then picked instead.
    WhenShown<TAssetPickerFrm>([&](TAssetPickerFrm& picker) {
        pickerOnCurrent = picker.Assets().IdFld->AsInteger() == 3;
        picker.Assets().Query().Locate("Id", 2);
        picker.OkButton()->click();
    });
    QStringList offered;
    // This chooser opens from inside the editor handler, when the "设备状况" menu entry is triggered.
    WhenShown<TChgItemsFrm>([&](TChgItemsFrm& chooser) {
        for (int i = 0; i < chooser.List()->count(); ++i) offered.append(chooser.List()->item(i)->text());
        // A real click on row 1, as a user would make, chooses "闲置" as the new value.
        chooser.List()->setCurrentRow(1);
        QTest::mouseClick(chooser.List()->viewport(), Qt::LeftButton, {},
                          chooser.List()->visualItemRect(chooser.List()->item(1)).center());
        chooser.OkButton()->click();
    });
    QStringList opened;
    WhenShown<TChangeEditorFrm>([&](TChangeEditorFrm& editor) {
        opened = QStringList{editor.Profile()->item(0, 1)->text(), editor.DateEdit()->date().toString(Qt::ISODate),
                             editor.ItemEdit()->text(), editor.BillmanEdit()->text()};
        // Item and new value can only be set through the item menu, not typed.
        QVERIFY(editor.ItemEdit()->isReadOnly() && editor.Value2Edit()->isReadOnly());
        MenuEntry(editor.ItemMenu(), QStringLiteral("设备状况"))->trigger();
        // Value 1 is filled with the machine's present status "在用" and value 2 with the chosen
        // "闲置".
        opened << editor.ItemEdit()->text() << editor.Value1Edit()->text() << editor.Value2Edit()->text();
        Type(editor.ReasonEdit(), QStringLiteral("闲置不用"));
        editor.ChgmanCombo()->setEditText(QStringLiteral("赵六"));
        editor.OkButton()->click();
    });
    // One trigger runs the whole chain: picker, editor, chooser and back.
    list.ApplyAction()->trigger();
    QVERIFY(pickerOnCurrent);
    QCOMPARE(offered, (QStringList{"在用", "闲置", "维修", "报废"}));
    QCOMPARE(opened, (QStringList{"SB002", QDate::currentDate().toString(Qt::ISODate), "", "sa", "设备状况", "在用",
                                  "闲置"}));
    // After the editor's OK no dialog is left open, the picker included.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The cursor moves to the new row; with five fixture requests the new key is 6.
    QCOMPARE(list.Changes().IdFld->AsInteger(), 6);
    // The new request has no approver yet, so it stays in the default pending list.
    QCOMPARE(Ids(list.Changes().Query()), (QList<int>{1, 2, 5, 6}));
    QCOMPARE(ScalarInt("select count(*) from changes where Id=6 and AssetId=2 and FldIdx=1 and ItmLabel='设备状况' "
                       "and FldValue1='在用' and FldValue2='闲置' and ChgReason='闲置不用' and Chgman='赵六' "
                       "and Billman='sa' and Sanctionman is null"),
             1);
    ScratchSet.Open("select ChgDate from changes where Id=6");
    // The change date is stored without a time: today at midnight.
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void tst_ChangeWindows::cancelledEditorClosesThePicker() {
    TChangeListFrm list;
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) { picker.OkButton()->click(); });
    WhenShown<TChangeEditorFrm>([](TChangeEditorFrm& editor) {
        Type(editor.ReasonEdit(), QStringLiteral("不要了"));
        editor.CancelButton()->click();
    });
    // Cancelling the editor inserts nothing and leaves the list's query in Browse rather than
    // Insert.
    list.ApplyAction()->trigger();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(ScalarInt("select count(*) from changes"), 5);
    QCOMPARE(list.Changes().Query().State(), DataSetState::Browse);

    // Without the apply right the picked machine gets no editor.
    CurrentOperator.LoginId = QStringLiteral("clerk");
    // Rights are a comma-delimited list; ",130," lacks 102, so the refusal ends in "(102)" and no
    // editor appears.
    CurrentOperator.Rights = QStringLiteral(",130,");
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) { picker.OkButton()->click(); });
    list.ApplyAction()->trigger();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(m_messages->Texts(), QStringList{Info("对不起,您没有该功能的操作权限,请与管理员联系(102).")});
}

void tst_ChangeWindows::editorChoosesDepartment() {
    TChangeInput input;
    input.ItmLabel = QStringLiteral("设备状况");
    // The request is built from an input naming only the item label; no change list is involved.
    TChangeEditorFrm editor(1, input, {});
    QString preselected;
    WhenShown<TDeptPickerFrm>([&](TDeptPickerFrm& picker) {
        preselected = TDeptTree::CodeOf(picker.Tree()->currentItem());
        picker.DeptTree()->SelectCode(QStringLiteral("01"));
        picker.ChooseButton()->click();
    });
    // Six entries, the second a separator; the first is the department item.
    const QList<QAction*> entries = editor.ItemMenu()->actions();
    QCOMPARE(entries.size(), 6);
    QVERIFY(entries[1]->isSeparator());
    entries[0]->trigger();
    // The department picker opens on "0000", which the item then keeps as value 1.
    QCOMPARE(preselected, QStringLiteral("0000"));
    const TChangeInput& item = editor.Item();
    QCOMPARE(item.FldIdx, 0);
    // Both codes are kept with their department paths: "0000" becomes FldValue1 and the chosen
    // "01" FldValue2.
    QCOMPARE(QStringList({item.FldValue1, item.FldValue2, item.ItmValue1, item.ItmValue2}),
             (QStringList{"0000", "01", "\\\\生产部\\一车间", "\\\\后勤部"}));
    QCOMPARE(editor.ItemEdit()->text(), QStringLiteral("使用部门"));
    QCOMPARE(editor.Value2Edit()->text(), QStringLiteral("\\\\后勤部"));

    // A cancelled chooser keeps the item chosen before.
    WhenShown<TChgItemsFrm>([](TChgItemsFrm& chooser) { chooser.CancelButton()->click(); });
    MenuEntry(editor.ItemMenu(), QStringLiteral("验收情况"))->trigger();
    // FldIdx stays 0, the department item, since the chooser was cancelled.
    QCOMPARE(editor.Item().FldIdx, 0);
    QCOMPARE(editor.ItemEdit()->text(), QStringLiteral("使用部门"));
}

void tst_ChangeWindows::chooserNeedsAValue() {
    TChgItemsFrm chooser({QStringLiteral("一号厂房"), QStringLiteral("二号厂房")});
    chooser.show();
    QCOMPARE(chooser.windowTitle(), QStringLiteral("选择"));
    QVERIFY(chooser.ValueEdit()->text().isEmpty());
    // OK stays disabled while the value is empty.
    QVERIFY(!chooser.OkButton()->isEnabled());
    QTest::mouseClick(chooser.List()->viewport(), Qt::LeftButton, {},
                      chooser.List()->visualItemRect(chooser.List()->item(1)).center());
    // Clicking a listed item copies its text into the value.
    QCOMPARE(chooser.Value(), QStringLiteral("二号厂房"));
    QVERIFY(chooser.OkButton()->isEnabled());
    chooser.ValueEdit()->clear();
    QVERIFY(!chooser.OkButton()->isEnabled());
    // Free text not in the list is accepted as the value as well.
    Type(chooser.ValueEdit(), QStringLiteral("室外"));
    QVERIFY(chooser.OkButton()->isEnabled());
    QCOMPARE(chooser.Value(), QStringLiteral("室外"));
}

void tst_ChangeWindows::editShowsAndSavesTheRequest() {
    TChangeListFrm list;
    QVERIFY(list.Changes().Query().Locate("Id", 1));
    QStringList shown;
    // The editor shows every stored field of request 1 before two of them are changed.
    WhenShown<TChangeEditorFrm>([&](TChangeEditorFrm& editor) {
        shown = QStringList{editor.DateEdit()->date().toString(Qt::ISODate), editor.ItemEdit()->text(),
                            editor.Value1Edit()->text(), editor.Value2Edit()->text(),
                            editor.ReasonEdit()->text(), editor.ChgmanCombo()->currentText(),
                            editor.RemarksEdit()->text(), editor.BillmanEdit()->text(),
                            editor.BillTimeEdit()->text()};
        editor.DateEdit()->SetAsDate(QDate(2026, 2, 2));
        editor.RemarksEdit()->setText(QStringLiteral("不急"));
        editor.OkButton()->click();
    });
    list.EditAction()->trigger();
    QCOMPARE(shown, (QStringList{"2026-01-05", "使用部门", "\\\\生产部\\一车间", "\\\\后勤部", "调拨", "张三", "急",
                                 "sa", "2026-01-05 08:00:00"}));
    // Only date and remarks changed; item, new value, reason and the missing approver are kept as
    // they were.
    QCOMPARE(ScalarInt("select count(*) from changes where Id=1 and Remarks='不急' and FldIdx=0 and FldValue2='01' "
                       "and ChgReason='调拨' and Sanctionman is null"),
             1);
    ScratchSet.Open("select ChgDate from changes where Id=1");
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsDateTime(), QDateTime(QDate(2026, 2, 2), QTime(0, 0)));
    // The list's current row is refreshed with the saved remarks.
    QCOMPARE(list.Changes().RemarksFld->AsString(), QStringLiteral("不急"));

    // Another writer's request opens no editor.
    QVERIFY(list.Changes().Query().Locate("Id", 5));
    // Zero dialogs seen shows the edit was refused before any editor opened.
    ModalCloser closer;
    list.EditAction()->trigger();
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(m_messages->Last(), Info(QStringLiteral("您没有权限修改他人编制的申请记录")));
}

void tst_ChangeWindows::approveTogglesAndNeedsItsRight() {
    TChangeListFrm list;
    list.show();
    QVERIFY(list.Changes().Query().Locate("Id", 2));
    // Request 2 is pending, so the command reads "批准".
    QCOMPARE(list.ApproveAction()->text(), QStringLiteral("批准"));
    list.ApproveAction()->trigger();
    // Approving writes the request's new value "停用" into the machine's status, and the caption
    // turns to "撤消".
    QCOMPARE(ScalarInt("select count(*) from equipments where Id=1 and Status='停用'"), 1);
    QCOMPARE(list.ApproveAction()->text(), QStringLiteral("撤消"));
    list.ApproveAction()->trigger();
    // Revoking restores the old value "在用".
    QCOMPARE(ScalarInt("select count(*) from equipments where Id=1 and Status='在用'"), 1);
    QCOMPARE(list.ApproveAction()->text(), QStringLiteral("批准"));
    QVERIFY(m_messages->Texts().isEmpty());

    CurrentOperator.LoginId = QStringLiteral("clerk");
    // ",102," lacks the approve right 130, so the trigger is refused.
    CurrentOperator.Rights = QStringLiteral(",102,");
    list.ApproveAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{Info("对不起,您没有该功能的操作权限,请与管理员联系(130).")});
    // Only the two requests approved in the fixture have an approver: the refused trigger wrote
    // nothing and the revoke cleared request 2.
    QCOMPARE(ScalarInt("select count(*) from changes where Sanctionman is not null"), 2);
}

void tst_ChangeWindows::approvalShowsInOpenLedger_data() {
    QTest::addColumn<int>("shown");
    QTest::newRow("panel on the machine") << 1;
    QTest::newRow("panel on another machine") << 2;
}

// The ledger and its detail panel show what the approval wrote, and again after the revoke.
void tst_ChangeWindows::approvalShowsInOpenLedger() {
    QFETCH(int, shown);
    TAssetListFrm ledger;
    DataSet& machines = ledger.Assets().Query();
    QVERIFY(machines.Locate("Id", shown));
    // Page 0 of the ledger's panel is the profile, and its status combo is found by object name on
    // the first tab.
    auto* profile = static_cast<TAssetProfileFra*>(ledger.Panel()->Page(0));
    auto* status = profile->TabPage(0)->findChild<QComboBox*>(QStringLiteral("Status"));
    const auto statusOf = [&machines](int id) { return ValueOf(machines, id, "Status"); };
    TChangeListFrm list;
    QVERIFY(list.Changes().Query().Locate("Id", 2));  // machine 1: 在用 → 停用

    list.ApproveAction()->trigger();
    QCOMPARE(statusOf(1), QStringLiteral("停用"));
    // The refresh leaves the ledger's cursor on the machine it stood on.
    QCOMPARE(ledger.Assets().IdFld->AsInteger(), shown);
    // The panel shows only the current machine, so its combo changes just when it stands on
    // machine 1.
    QCOMPARE(status->currentText(), shown == 1 ? QStringLiteral("停用") : QStringLiteral("在用"));
    list.ApproveAction()->trigger();
    QCOMPARE(statusOf(1), QStringLiteral("在用"));
    // After the revoke both cases read "在用", since machine 2 is in that state too.
    QCOMPARE(status->currentText(), QStringLiteral("在用"));

    // Approved from the machine's own 变更 page, the ledger follows as well.
    TAssetChangesFra page;
    page.SetAssetId(1);
    QVERIFY(page.Changes().Query().Locate("Id", 2));
    page.ApproveButton()->click();
    QCOMPARE(statusOf(1), QStringLiteral("停用"));
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_ChangeWindows::commandsNeedExactlyOneSelectedRow() {
    TChangeListFrm list;
    list.show();
    ShowAll(list);
    // Locating selects exactly one row; request 3 is approved, so the command offers "撤消".
    QVERIFY(list.Changes().Query().Locate("Id", 3));
    QCOMPARE(list.Grid()->SelectedCount(), 1);
    QVERIFY(list.EditAction()->isEnabled() && list.DeleteAction()->isEnabled());
    QCOMPARE(list.ApproveAction()->text(), QStringLiteral("撤消"));
    QCOMPARE(Captions(list.ToolBar()->actions()), (QStringList{"申请", "撤消", "修改", "删除", "", "返回"}));
    // The grid's popup menu reuses the same QAction objects as the toolbar, so enabling one
    // enables both.
    QCOMPARE(list.Grid()->PopupMenuJt()->actions().mid(0, 3),
             (QList<QAction*>{list.DeleteAction(), list.EditAction(), list.ApproveAction()}));
    QAbstractItemModel* model = list.Grid()->model();
    // Rows 0 and 1 are added to the row already selected, giving more than one selected row.
    list.Grid()->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(list.Grid()->SelectedCount() > 1);
    for (QAction* action : {list.ApproveAction(), list.EditAction(), list.DeleteAction()})
        QVERIFY(!action->isEnabled());
    ModalCloser closer;
    // With several rows selected, Delete shows neither a dialog nor a message.
    list.DeleteAction()->trigger();
    QCOMPARE(closer.Seen(), 0);
    QVERIFY(m_messages->Texts().isEmpty());

    // A code that matches nothing empties the grid: editing is disabled, but applying still works.
    Type(list.CodeEdit(), QStringLiteral("没有"));
    list.SearchClick();
    QVERIFY(!list.EditAction()->isEnabled());
    QVERIFY(list.ApplyAction()->isEnabled());
}

void tst_ChangeWindows::pageShowsAndAppliesForItsMachine() {
    TAssetChangesFra page;
    page.show();
    // The page has its own grid layout, distinct from the list's 100.
    QCOMPARE(page.Grid()->LayoutId(), 103);
    // SetAssetId refilters the page to that machine's requests: 1 and 2 for machine 1, only
    // approved request 3 for machine 2.
    page.SetAssetId(1);
    QCOMPARE(Ids(page.Changes().Query()), (QList<int>{1, 2}));
    page.SetAssetId(2);
    QCOMPARE(Ids(page.Changes().Query()), QList<int>{3});
    QVERIFY(page.ApproveButton()->isEnabled());
    QCOMPARE(page.ApproveButton()->text(), QStringLiteral("撤消"));
    page.Grid()->clearSelection();
    // With no row selected, edit and delete are disabled.
    QVERIFY(!page.EditButton()->isEnabled() && !page.DeleteButton()->isEnabled());

    // The machine is known: the editor opens straight away, without the picker.
    WhenShown<TChangeEditorFrm>([](TChangeEditorFrm& editor) {
        Type(editor.ReasonEdit(), QStringLiteral("忘了选项目"));
        editor.OkButton()->click();
    });
    page.ApplyButton()->click();
    QCOMPARE(Ids(page.Changes().Query()), (QList<int>{3, 6}));
    // No item was chosen, so the request is saved with FldIdx -1.
    QCOMPARE(ScalarInt("select count(*) from changes where Id=6 and AssetId=2 and FldIdx=-1"), 1);
    QCOMPARE(page.ApproveButton()->text(), QStringLiteral("批准"));
    page.ApproveButton()->click();
    // Approving a request without an item is refused with a message and sets no approver.
    QCOMPARE(m_messages->Texts(), QStringList{Info(QStringLiteral("无效的变更项目"))});
    QCOMPARE(ScalarInt("select count(*) from changes where Id=6 and Sanctionman is null"), 1);

    // Id -1 matches no machine: the page is empty, approve is disabled and apply opens no dialog.
    page.SetAssetId(-1);
    QVERIFY(page.Changes().Query().IsEmpty());
    QVERIFY(!page.ApproveButton()->isEnabled());
    ModalCloser closer;
    page.ApplyButton()->click();
    QCOMPARE(closer.Seen(), 0);
}

void tst_ChangeWindows::viewMenuHidesBars() {
    TChangeListFrm list;
    list.show();
    // The menu caption must include its mnemonic, since MenuEntry compares text exactly.
    QAction* toolBar = MenuEntry(list.MenuBar(), QStringLiteral("视图(&V)"), QStringLiteral("工具栏"));
    QAction* findBar = MenuEntry(list.MenuBar(), QStringLiteral("视图(&V)"), QStringLiteral("查找栏"));
    QVERIFY(toolBar && findBar);
    // Each entry toggles its bar; starting visible, one trigger hides it.
    findBar->trigger();
    QVERIFY(!list.SearchPanel()->isVisible());
    toolBar->trigger();
    QVERIFY(!list.ToolBar()->isVisible());
}

void tst_ChangeWindows::mainWindowCommandAndPage() {
    {
        TmainFrm main;
        main.show();
        AddChangeCommands(main);
        // AddChangeCommands registers the command under TMainSlot::ChangeList with the list's
        // title.
        QAction* command = main.Command(TMainSlot::ChangeList);
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("设备变更"));
        command->trigger();
        // The first trigger opens one child list window.
        QCOMPARE(main.Children().size(), 1);
        QVERIFY(qobject_cast<TChangeListFrm*>(main.Children().first()));
        command->trigger();  // brought forward, not opened twice
        QCOMPARE(main.Children().size(), 1);
        main.CloseChildren();
    }
    ProcessDeletes();
    {
        // A second registration must not add the asset panel page again.
        TmainFrm second;  // the page is registered once, however many main windows there are
        AddChangeCommands(second);
    }

    TAssetFra panel;
    const QStringList pages = panel.PageNames();
    // Exactly one "变更" page, at index 1 of the asset panel.
    QCOMPARE(pages.count(QStringLiteral("变更")), 1);
    QCOMPARE(pages.indexOf(QStringLiteral("变更")), 1);
    QVERIFY(qobject_cast<TAssetChangesFra*>(panel.Page(1)));

    CurrentOperator.LoginId = QStringLiteral("clerk");
    // Even with rights 102 and 130 listed, this clerk's panel gets no "变更" page.
    CurrentOperator.Rights = QStringLiteral(",102,130,");
    TAssetFra restricted;
    QVERIFY(!restricted.PageNames().contains(QStringLiteral("变更")));
}

LANYUE_ENGINE_TEST_MAIN(tst_ChangeWindows)
#include "tst_changewindows.moc"

/*
 * Drives the repair windows of the maintenance module the way an operator would, against a test
 * database that init refills with the repair fixture before every test. It covers the repair list
 * with its state filter, row colours, toolbar and grid menu, the asset picker that opens one
 * editor per chosen machine, the editor's finished box and input checks, the repair bill's
 * editing, stepping and deleting, the asset page's own repair list, and the main window's command.
 * Modal dialogs are answered by WhenShown callbacks registered before the action that opens them.
 * A MessageRecorder captures every message box, so tests can compare its texts and choose its
 * answer.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "RepairFixture.h"

#include "equipment/AssetPickerFrm.h"
#include "equipment/AstProfile.h"
#include "maintenance/AssetRepairsFra.h"
#include "maintenance/RepairBillFrm.h"
#include "maintenance/RepairCommands.h"
#include "maintenance/RepairEditorFrm.h"
#include "maintenance/RepairListFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/jtPopupMenu.h"
#include "ui/mainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace repairfixture;

namespace {

// Collects every row's Id and sorts the list, so comparisons do not depend on the query's row
// order. Rows holding 5, 2 and 4 give {2, 4, 5}, and an empty set gives an empty list.
QList<int> Ids(const DataSet& data) {
    QList<int> ids;
    const int id = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row) ids.append(data.ValueAt(row, id).toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Linear search for the row whose Id matches. Returns -1 when no row holds it.
int RowOf(const DataSet& data, int id) {
    const int field = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row)
        if (data.ValueAt(row, field).toInt() == id) return row;
    return -1;
}

// Runs the deferred deletes of windows closed inside the main window.
void ProcessDeletes() {
    // With nullptr as receiver, the posted DeferredDelete events of all objects are delivered, so
    // windows closed with deleteLater are destroyed here rather than after the database is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A separator action has an empty text, which is why the expected caption lists below contain
// empty strings.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions) captions.append(action->text());
    return captions;
}

// The text the recorder captures whenever a delete asks first. The leading carriage return and the
// trailing tabs are part of the compared text.
const QString kConfirmDelete = QStringLiteral("\r您确定要删除 当前记录 吗?\t\t");

} // namespace

class tst_RepairWindows : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init can open a new TestDatabase on it for every test.
    explicit tst_RepairWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void listOpensOnOpenRepairsInGreen();
    void addFinishedRepairsForSeveralMachines();
    void editorKeepsCompletionWhileBoxCleared();
    void unparsableCostKeepsEditorOpen();
    void billEditsStepsAndDeletes();
    void billOfMissingRepairSaysSo();
    void repairFinishedInBillStaysInList();
    void deleteNeedsRightAndConfirmation();
    void assetPageListsAddsAndDeletes();
    void mainWindowCommand();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

// The database must exist before Prepare and InsertRepairs write to it. Each test therefore starts
// from the same five repairs, whatever the previous test added or deleted.
void tst_RepairWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    accidentfixture::Prepare();
    InsertRepairs();
    m_messages = std::make_unique<MessageRecorder>();
}

// Undoes init in reverse order. The recorder goes first, then windows waiting for deletion are
// destroyed and KeyValue2's data set is closed, all before the database is released.
void tst_RepairWindows::cleanup() {
    m_messages.reset();
    ProcessDeletes();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// The list opens with an empty state filter on open repairs 2, 4 and 5, drawn in green (0x008000).
// State index 0 followed by a search gives finished repairs 1 and 3 in black.
void tst_RepairWindows::listOpensOnOpenRepairsInGreen() {
    TRepairListFrm list;
    QCOMPARE(Ids(list.Repairs().Query()), (QList<int>{2, 4, 5}));
    QCOMPARE(list.StateCombo()->currentText(), QString());
    // Accepting either a null or an empty string keeps the test independent of how the where
    // object stores an unset filter.
    QVERIFY(list.Where().IsFinishFld->IsNull() || list.Where().IsFinishFld->AsString().isEmpty());
    QCOMPARE(list.RowColor(0), QColor(0x00, 0x80, 0x00));
    QVERIFY(list.EditAction()->isEnabled() && list.DeleteAction()->isEnabled());
    QCOMPARE(Captions(list.ToolBar()->actions()), (QStringList{"添加", "修改", "删除", "隐藏", "", "返回"}));
    // The grid's menu opens on 隐藏 and ends with 修改 and 删除 after its own entries.
    const QList<QAction*> menu = list.Grid()->PopupMenuJt()->actions();
    QCOMPARE(menu.first(), list.HideAction());
    QCOMPARE(Captions(menu.mid(menu.size() - 3)), (QStringList{"", "修改", "删除"}));

    // setCurrentIndex does not emit activated, because Qt emits that signal only for user choices.
    // The test emits it by hand so the window's handler runs as it would for a real choice.
    list.StateCombo()->setCurrentIndex(0);  // 已完成
    Q_EMIT list.StateCombo()->activated(0);
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Repairs().Query()), (QList<int>{1, 3}));
    QCOMPARE(list.RowColor(0), QColor(Qt::black));

    list.ResetButton()->click();
    list.SearchButton()->click();
    // Reset clears the state filter, so this search returns all five repairs whatever their state.
    QCOMPARE(list.Repairs().Query().RecordCount(), 5);
    // Hiding removes only the current row from the loaded query: the window shows 4 rows while the
    // table still holds 5.
    list.HideAction()->trigger();
    QCOMPARE(list.Repairs().Query().RecordCount(), 4);
    QCOMPARE(ScalarInt("select count(*) from repairs"), 5);
}

// Repair 4 is current, so the picker should open on its machine, 3. The picker's callback then
// picks machines 2 and 1 in turn. Each OK opens one editor, which saves a new repair with id 6 or
// 7. Only the repair for machine 2 is finished.
void tst_RepairWindows::addFinishedRepairsForSeveralMachines() {
    TRepairListFrm list;
    QVERIFY(list.Repairs().Query().Locate("Id", 4));
    int picked = 0;
    bool pickerOnCurrent = false;
    // Registered before the trigger below, because the picker is modal and the test only regains
    // control inside this callback.
    WhenShown<TAssetPickerFrm>([&](TAssetPickerFrm& picker) {
        pickerOnCurrent = picker.Assets().IdFld->AsInteger() == 3;
        for (int machine : {2, 1}) {
            // One handler is registered before each OK click, since each click opens exactly one
            // editor. The checked defaults are operator sa, today's send date, an empty trouble
            // text, and an unchecked finished box with the cost disabled.
            WhenShown<TRepairEditorFrm>([&, machine](TRepairEditorFrm& editor) {
                QCOMPARE(editor.HandmanCombo()->currentText(), QStringLiteral("sa"));
                QCOMPARE(editor.SendDateEdit()->AsDate().toDate(), QDate::currentDate());
                QVERIFY(editor.TroubleMemo()->toPlainText().isEmpty());
                QVERIFY(!editor.FinishedBox()->isChecked() && !editor.CostEdit()->isEnabled());
                editor.TroubleMemo()->setPlainText(QStringLiteral("异响"));
                // Finishing only the first machine's repair gives one finished new row and one
                // open new row, so the colour checks below can tell them apart.
                if (machine == 2) {
                    editor.FinishedBox()->setChecked(true);
                    editor.RepairDateEdit()->SetAsDate(QDate(2026, 9, 2));
                    editor.CostEdit()->setText(QStringLiteral("120.5"));
                }
                editor.OkButton()->click();
                ++picked;
            });
            picker.Assets().Query().Locate("Id", machine);
            picker.OkButton()->click();
        }
        // Cancel ends the picker after both machines, and picked == 2 shows that both editors
        // reached OK.
        picker.CancelButton()->click();
    });
    list.AddAction()->trigger();
    QVERIFY(pickerOnCurrent);
    QCOMPARE(picked, 2);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The list held the three open repairs. Both new repairs are added to it, including the
    // finished 6, giving 3 + 2 = 5.
    QCOMPARE(list.Repairs().Query().RecordCount(), 5);
    // Ids 6 and 7 follow the fixture's highest id, 5, in the order the machines were picked.
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=6 and EqiId=2 and RepairCost=120.5 and "
                       "Handman='sa' and not RepairDate is null"),
             1);
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=7 and EqiId=1 and RepairDate is null"), 1);
    const DataSet& d = list.Repairs().Query();
    QCOMPARE(list.RowColor(RowOf(d, 6)), QColor(Qt::black));
    QCOMPARE(list.RowColor(RowOf(d, 7)), QColor(0x00, 0x80, 0x00));
}

// Unchecking the finished box disables and empties the finishing fields. Checking it again
// restores the values loaded from repair 1: factory, cost 12.5 and repair date 2026-01-08. Saving
// while unchecked passes a null date, empty texts and zero cost and hours. The send date and the
// trouble text keep their loaded values.
void tst_RepairWindows::editorKeepsCompletionWhileBoxCleared() {
    TRepairSet set;
    QVERIFY(set.OpenById(1));
    TRepairData saved;
    // The callback only copies what the editor hands over on OK, so the test can inspect the saved
    // data without reading the table.
    TRepairEditorFrm editor(1, set.GetData(), [&](const TAssetData&, const TRepairData& data) { saved = data; });
    QCOMPARE(editor.Profile()->item(0, 1)->text(), QStringLiteral("SB001"));
    QVERIFY(editor.FinishedBox()->isChecked());
    QCOMPARE(editor.FactoryCombo()->currentText(), QStringLiteral("机修厂"));
    QCOMPARE(editor.RepairDateEdit()->AsDate().toDate(), QDate(2026, 1, 8));
    editor.FinishedBox()->setChecked(false);
    QVERIFY(!editor.FactoryCombo()->isEnabled());
    QVERIFY(editor.FactoryCombo()->currentText().isEmpty() && editor.CostEdit()->text().isEmpty());
    editor.FinishedBox()->setChecked(true);
    QCOMPARE(editor.FactoryCombo()->currentText(), QStringLiteral("机修厂"));
    QCOMPARE(editor.CostEdit()->AsDouble(), 12.5);
    QCOMPARE(editor.RepairDateEdit()->AsDate().toDate(), QDate(2026, 1, 8));
    editor.FinishedBox()->setChecked(false);
    editor.OkButton()->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QVERIFY(saved.RepairDate.isNull());
    QVERIFY(saved.RepairFactory.isEmpty() && saved.Repairmans.isEmpty());
    QCOMPARE(saved.RepairCost, 0.0);
    QCOMPARE(saved.RepairHours, 0.0);
    QCOMPARE(saved.SendDate, QDate(2026, 1, 5));
    QCOMPARE(saved.Trouble, QStringLiteral("主轴异响"));
}

// An hours text that cannot be parsed blocks OK. The save callback is not called, the editor stays
// visible, and exactly one message is recorded.
void tst_RepairWindows::unparsableCostKeepsEditorOpen() {
    bool called = false;
    // The second argument appears as the editor's trouble text, as the next check confirms.
    TRepairEditorFrm editor(2, QStringLiteral("漏油"), [&](const TAssetData&, const TRepairData&) { called = true; });
    // Shown so that isVisible can tell whether OK closed it.
    editor.show();
    QCOMPARE(editor.TroubleMemo()->toPlainText(), QStringLiteral("漏油"));
    editor.FinishedBox()->setChecked(true);
    editor.HoursEdit()->setText(QStringLiteral("abc"));
    editor.OkButton()->click();
    QVERIFY(!called);
    QVERIFY(editor.isVisible());
    QCOMPARE(m_messages->Texts().size(), 1);
}

void tst_RepairWindows::billEditsStepsAndDeletes() {
    // A part use row tied to repair 2, so the delete at the end can be seen to remove that row as
    // well.
    DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty)values(1,2,1,2)");
    TRepairBillFrm bill;
    QVERIFY(bill.OpenKey(2));
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备维修单 2"));
    QCOMPARE(bill.NumberLabel()->text(), QStringLiteral("NO.2"));
    QCOMPARE(bill.Shown("AssetCode")->text(), QStringLiteral("SB001"));
    QVERIFY(bill.Shown("UseDeptPath")->text().contains(QStringLiteral("一车间")));
    QCOMPARE(bill.TroubleMemo()->toPlainText(), QStringLiteral("漏油"));

    WhenShown<TRepairEditorFrm>([](TRepairEditorFrm& editor) {
        editor.FinishedBox()->setChecked(true);
        editor.RepairDateEdit()->SetAsDate(QDate(2026, 3, 4));
        editor.OkButton()->click();
    });
    // Editing through the bill saves the finished state and date to the table and refreshes the
    // date the bill shows.
    bill.EditButton()->click();
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=2 and not RepairDate is null"), 1);
    // Only the first ten characters, the ISO date, are compared, so any time part in the shown
    // text is ignored.
    QCOMPARE(bill.Shown("RepairDate")->text().left(10), QDate(2026, 3, 4).toString(Qt::ISODate));
    // The doubled quote is SQL escaping for one apostrophe. The count shows that the remark, quote
    // included, came through the save unchanged.
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=2 and Remark='O''Neil 备注'"), 1);

    // Prior and next step through the same machine's repairs, 1, 2 and 5. The bill goes back from
    // 2 to 1, stays on 1, then moves forward through 2 to 5.
    bill.PriorButton()->click();
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备维修单 1"));
    bill.PriorButton()->click();  // the machine's first repair: nothing before it
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备维修单 1"));
    bill.NextButton()->click();
    bill.NextButton()->click();
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备维修单 5"));

    // Back to repair 2 before deleting. The bill is shown so that the check afterwards can see it
    // hide.
    bill.PriorButton()->click();
    bill.show();
    // The delete asks once. It then accepts and hides the bill, removing both the repair and its
    // part use row.
    bill.DeleteButton()->click();
    QCOMPARE(m_messages->Texts(), QStringList{kConfirmDelete});
    QVERIFY(!bill.isVisible());
    QCOMPARE(bill.result(), int(QDialog::Accepted));
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=2"), 0);
    QCOMPARE(ScalarInt("select count(*) from partuse"), 0);
}

// The list opens on the open repairs; one finished in its bill stays, shown as finished.
void tst_RepairWindows::repairFinishedInBillStaysInList() {
    // The bill's callback finishes repair 4 through its editor and then rejects the bill.
    // Afterwards the list still holds 4 as its current row, with the new date and a black row, and
    // no message was shown.
    TRepairListFrm list;
    QVERIFY(list.Repairs().Query().Locate("Id", 4));
    WhenShown<TRepairBillFrm>([](TRepairBillFrm& bill) {
        WhenShown<TRepairEditorFrm>([](TRepairEditorFrm& editor) {
            editor.FinishedBox()->setChecked(true);
            editor.RepairDateEdit()->SetAsDate(QDate(2026, 3, 4));
            editor.OkButton()->click();
        });
        bill.EditButton()->click();
        // Closing by reject shows that the list's refreshed row does not depend on the bill being
        // accepted.
        bill.reject();
    });
    list.EditAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=4 and not RepairDate is null"), 1);
    QCOMPARE(Ids(list.Repairs().Query()), (QList<int>{2, 4, 5}));
    QCOMPARE(list.Repairs().IdFld->AsInteger(), 4);
    QCOMPARE(list.Repairs().RepairDateFld->AsDateTime().date(), QDate(2026, 3, 4));
    QCOMPARE(list.RowColor(RowOf(list.Repairs().Query(), 4)), QColor(Qt::black));
    QVERIFY(m_messages->Texts().isEmpty());

    // A search of the open repairs leaves it out again.
    list.StateCombo()->setCurrentIndex(1);  // 未完成
    Q_EMIT list.StateCombo()->activated(1);
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Repairs().Query()), (QList<int>{2, 5}));
}

void tst_RepairWindows::billOfMissingRepairSaysSo() {
    // Id 42 matches no fixture repair. The only effect checked is the single not-found message.
    ShowRepairBill(42);
    QCOMPARE(m_messages->Texts(), QStringList{QStringLiteral("\r\n没有找到该维修记录\t")});
}

// Three stages. First, Cancel on the confirmation leaves all five repairs. Next, rights of ",132,"
// produce only the rights message and no confirmation. Finally, ",103," brings the confirmation
// back and removes repair 4 from both the table and the list.
void tst_RepairWindows::deleteNeedsRightAndConfirmation() {
    TRepairListFrm list;
    QVERIFY(list.Repairs().Query().Locate("Id", 4));
    m_messages->SetAnswer(QMessageBox::Cancel);
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{kConfirmDelete});
    QCOMPARE(ScalarInt("select count(*) from repairs"), 5);

    m_messages->Clear();
    m_messages->SetAnswer(QMessageBox::Ok);
    CurrentOperator.LoginId = QStringLiteral("clerk");
    CurrentOperator.Rights = QStringLiteral(",132,");
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(),
             QStringList{QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(103).\t")});
    QCOMPARE(ScalarInt("select count(*) from repairs"), 5);

    m_messages->Clear();
    CurrentOperator.Rights = QStringLiteral(",103,");
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{kConfirmDelete});
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=4"), 0);
    QCOMPARE(Ids(list.Repairs().Query()), (QList<int>{2, 5}));
}

// The page is filtered to machine 1's repairs 1, 2 and 5. Add opens the editor directly, with no
// picker, and saves repair 6 on machine 1. Deleting the current row, 5, asks once. A refresh
// reloads changed data while keeping the current row.
void tst_RepairWindows::assetPageListsAddsAndDeletes() {
    TAssetRepairsFra page;
    page.SetAssetId(1);
    QCOMPARE(Ids(page.Repairs().Query()), (QList<int>{1, 2, 5}));
    WhenShown<TRepairEditorFrm>([](TRepairEditorFrm& editor) {
        QVERIFY(editor.TroubleMemo()->toPlainText().isEmpty());
        editor.TroubleMemo()->setPlainText(QStringLiteral("异响"));
        editor.OkButton()->click();
    });
    page.AddButton()->click();
    QCOMPARE(Ids(page.Repairs().Query()), (QList<int>{1, 2, 5, 6}));
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=6 and EqiId=1"), 1);

    QVERIFY(page.Repairs().Query().Locate("Id", 5));
    page.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{kConfirmDelete});
    QCOMPARE(Ids(page.Repairs().Query()), (QList<int>{1, 2, 6}));
    // Changed directly in the table, so only a reload can bring the new trouble text into the
    // page. The refresh must also keep repair 2 as the current row.
    DB.ExecSQL("update repairs set Trouble='换油' where Id=2");
    QVERIFY(page.Repairs().Query().Locate("Id", 2));
    page.RefreshButton()->click();
    QCOMPARE(page.Repairs().IdFld->AsInteger(), 2);
    QCOMPARE(page.Repairs().RepairTroubleFld->AsString(), QStringLiteral("换油"));
}

// Registers the repair commands on a shown main window, triggers the repair list command and
// expects exactly one child, a repair list. CloseChildren closes it, and cleanup's deferred-delete
// flush destroys it.
void tst_RepairWindows::mainWindowCommand() {
    TmainFrm main;
    main.show();
    AddRepairCommands(main);
    QAction* command = main.Command(TMainSlot::RepairList);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("设备维修"));
    command->trigger();
    QCOMPARE(main.Children().size(), 1);
    QVERIFY(qobject_cast<TRepairListFrm*>(main.Children().first()));
    main.CloseChildren();
}

LANYUE_ENGINE_TEST_MAIN(tst_RepairWindows)
#include "tst_repairwindows.moc"

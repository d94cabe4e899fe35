/*
 * Tests the installation and repair list windows, their editors and pickers, the rights each
 * command checks, the main window entries, and the default grid layouts. A dialog that a command
 * opens is handled by a WhenShown callback, which is registered before the action is triggered and
 * fills in the fields and clicks OK. ModalCloser records and closes dialogs when a test wants them
 * dismissed. The MessageRecorder captures each message, and SetAnswer chooses the reply to a
 * confirmation. The fixture and database are rebuilt in init, like in the data tests.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "PartfixFixture.h"

#include "admin/CodeRightSet.h"
#include "equipment/AssetPickerFrm.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartfixCommands.h"
#include "spares/PartfixEditorFrm.h"
#include "spares/PartfixsReportFrm.h"
#include "spares/PartrepairEditorFrm.h"
#include "spares/PartrepairsReportFrm.h"
#include "spares/PrtProfile.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/mainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace partfixfixture;

namespace {

// Sends the text as one committed input-method event, so that Chinese text reaches the widget as
// if it had been entered through an input method.
void Type(QWidget* input, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// Returns the Id of every loaded row, sorted ascending, so that expectations don't depend on row
// order. An empty dataset gives an empty list.
QList<int> Ids(const DataSet& data) {
    QList<int> ids;
    const int id = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row) ids.append(data.ValueAt(row, id).toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Builds the refusal text shown when the operator lacks a right, with the right's number in
// brackets. For example, 146 yields "...联系(146).".
QString RightRefused(int right) {
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// The titles of the shown columns, in order.
QStringList ShownTitles(const TjtDBGrid* grid) {
    QStringList titles;
    for (int column : grid->Columns())
        if (grid->ColumnShown(column)) titles.append(grid->ColumnTitle(column));
    return titles;
}

// The confirmation text both delete commands show before deleting.
const QString kConfirmDelete = QStringLiteral("\r您确定要删除 当前记录 吗?\t\t");

} // namespace

class tst_PartfixWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_PartfixWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void fixListStartsWithToday();
    void fixListPickersNarrowBySelection();
    void addInstallationFromCurrentRow();
    void clearingRemovedEmptiesRemoval();
    void removalInputsFollowTheCheckBox();
    void fixEditorRefusesBadQuantity();
    void fixEditorHidesARestrictedModel();
    void deleteAsksFirst();
    void commandsCheckTheirRights_data();
    void commandsCheckTheirRights();
    void repairListStartsWithToday();
    void addRepairPicksPartFirst();
    void cancelledPickerAddsNothing();
    void editRepairShowsProfileAndSaves();
    void mainWindowEntries();
    void defaultLayoutsShowTheColumns();
    void listsDeclareWhatTheyPrint();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PartfixWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    m_messages = std::make_unique<MessageRecorder>();
}

// Posted DeferredDelete events are processed here so that windows scheduled for deletion during
// the test are destroyed while the database still exists.
void tst_PartfixWindows::cleanup() {
    m_messages.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// The list opens with its install-from date checked and set to today, so only rows 3 and 4 show.
// Reset unchecks that date, and Search then shows all rows. Return in the reason edit runs the
// search, and Escape clears the edit.
void tst_PartfixWindows::fixListStartsWithToday() {
    TPartfixsReportFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("备件安装"));
    QCOMPARE(list.Grid()->LayoutId(), 116);
    QCOMPARE(Ids(list.Partfixs().Query()), (QList<int>{3, 4}));
    QCOMPARE(list.FixFromEdit()->date(), QDate::currentDate());

    list.ResetButton()->click();
    QVERIFY(!list.FixFromEdit()->Checked());
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Partfixs().Query()), (QList<int>{1, 2, 3, 4}));

    list.ReasonEdit()->setFocus();
    Type(list.ReasonEdit(), QStringLiteral("磨损"));
    QTest::keyClick(list.ReasonEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list.Partfixs().Query()), QList<int>{1});
    QTest::keyClick(list.ReasonEdit(), Qt::Key_Escape);
    QVERIFY(list.ReasonEdit()->text().isEmpty());
    QVERIFY(m_messages->Texts().isEmpty());
}

// Each picker writes its choice into the list's edits, the part's S1 and the machine's code. The
// search then narrows to row 2, part 2 on machine 1.
void tst_PartfixWindows::fixListPickersNarrowBySelection() {
    TPartfixsReportFrm list;
    list.ResetButton()->click();
    WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) {
        picker.Parts().Query().Locate("Id", 2);
        picker.OkButton()->click();
    });
    list.PickPartClick();
    QCOMPARE(list.PartEdit()->text(), QStringLiteral("MF-01"));
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) {
        picker.Assets().Query().Locate("Id", 1);
        picker.OkButton()->click();
    });
    list.PickAssetClick();
    QCOMPARE(list.AssetEdit()->text(), QStringLiteral("SB001"));
    list.SearchClick();
    QCOMPARE(Ids(list.Partfixs().Query()), QList<int>{2});
}

// Pick list 114 supplies the names offered in the installer combo. Adding from row 4 prefills that
// row's machine and part, today's date and an hour field formatted with 时, with removal off. The
// saved row gets Id 5 and is added to the shown list, making 3 rows, even though its date is not
// today.
void tst_PartfixWindows::addInstallationFromCurrentRow() {
    PickLists.SetItems(114, {QStringLiteral("张三"), QStringLiteral("李四")});
    TPartfixsReportFrm list;
    QVERIFY(list.Partfixs().Query().Locate("Id", 4));
    QStringList shown;
    bool removedOff = false;
    WhenShown<TPartfixEditorFrm>([&](TPartfixEditorFrm& editor) {
        shown = QStringList{editor.AssetCodeEdit()->text(), editor.AssetNameEdit()->text(),
                            editor.PartS1Edit()->text(), editor.PartS2Edit()->text(),
                            editor.FixDateEdit()->date().toString(Qt::ISODate),
                            editor.FixHourEdit()->displayFormat()};
        removedOff = !editor.RemovedCheck()->isChecked() && !editor.ReasonEdit()->isEnabled();
        editor.FixDateEdit()->SetAsDate(QDate(2026, 9, 1));
        editor.FixHourEdit()->setTime(QTime(7, 0));
        editor.FixmanCombo()->setEditText(QStringLiteral("李四"));
        editor.QtyEdit()->setText("2");
        editor.OkButton()->click();
    });
    list.AddAction()->trigger();
    QCOMPARE(shown, (QStringList{"SB002", "铣床", "MF-01", "骨架油封", QDate::currentDate().toString(Qt::ISODate),
                                 "HH'时'"}));
    QVERIFY(removedOff);
    QCOMPARE(list.Partfixs().IdFld->AsInteger(), 5);
    QCOMPARE(list.Partfixs().Query().RecordCount(), 3);
    QCOMPARE(ScalarInt("select count(*) from partfixs where Id=5 and PartId=2 and EqiId=2 and Fixman='李四' "
                       "and FixQty=2 and Unfixtime is null"),
             1);
    ScratchSet.Open("select Fixtime from partfixs where Id=5");
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsDateTime(), At(QDate(2026, 9, 1), 7));
}

// The editor opened on row 1 shows that row's removal: checked, 李四, 磨损, 2026-03-02 at hour 9.
// Unchecking Removed and pressing OK nulls all three removal columns, and the running hours then
// run on to now.
void tst_PartfixWindows::clearingRemovedEmptiesRemoval() {
    TPartfixsReportFrm list;
    list.ResetButton()->click();
    list.SearchClick();
    QVERIFY(list.Partfixs().Query().Locate("Id", 1));
    QStringList shown;
    WhenShown<TPartfixEditorFrm>([&](TPartfixEditorFrm& editor) {
        shown = QStringList{editor.RemovedCheck()->isChecked() ? "卸载" : "",
                            editor.UnfixmanCombo()->currentText(), editor.ReasonEdit()->text(),
                            editor.UnfixDateEdit()->date().toString(Qt::ISODate),
                            QString::number(editor.UnfixHourEdit()->time().hour())};
        editor.RemovedCheck()->setChecked(false);
        editor.OkButton()->click();
    });
    list.EditAction()->trigger();
    QCOMPARE(shown, (QStringList{"卸载", "李四", "磨损", "2026-03-02", "9"}));
    QCOMPARE(ScalarInt("select count(*) from partfixs where Id=1 and Unfixtime is null and Unfixman is null "
                       "and UnfixReason is null"),
             1);
    QVERIFY(list.Partfixs().RuntimesFld->AsFloat() > 25);
}

void tst_PartfixWindows::removalInputsFollowTheCheckBox() {
    // An empty callback is enough when OK is never pressed. The removal inputs start disabled, and
    // the disabled reason edit is painted with the window colour.
    TPartfixEditorFrm editor(TAssetData{}, TPartData{}, TPartfixInput{}, {});
    QVERIFY(!editor.UnfixmanCombo()->isEnabled());
    QVERIFY(!editor.UnfixDateEdit()->isEnabled());
    QCOMPARE(editor.ReasonEdit()->palette().color(QPalette::Disabled, QPalette::Base),
             editor.palette().color(QPalette::Window));
    editor.RemovedCheck()->setChecked(true);
    QVERIFY(editor.UnfixmanCombo()->isEnabled() && editor.UnfixHourEdit()->isEnabled());
    QVERIFY(editor.ReasonEdit()->isEnabled());
    // Nothing is demanded: with no part or machine chosen OK still hands the input over.
    bool called = false;
    // No field is validated as required, so OK reaches the callback even with no machine, part or
    // time given.
    TPartfixEditorFrm empty(TAssetData{}, TPartData{}, TPartfixInput{}, [&](auto&, auto&, auto&) {
        called = true;
        return true;
    });
    empty.OkButton()->click();
    QVERIFY(called);
}

void tst_PartfixWindows::fixEditorRefusesBadQuantity() {
    int calls = 0;
    TPartfixEditorFrm editor(TAssetData{}, TPartData{}, TPartfixInput{}, [&](auto&, auto&, auto&) {
        ++calls;
        return true;
    });
    // show() is needed for isVisible to mean anything. The refused quantity shows one message,
    // skips the callback and leaves the editor open.
    editor.show();
    editor.QtyEdit()->setText("1.2.3");
    editor.OkButton()->click();
    QCOMPARE(m_messages->Texts(), QStringList{"\r\n\"1.2.3\" 不是有效的数字.\t"});
    QCOMPARE(calls, 0);
    QVERIFY(editor.isVisible());
}

// PartnoVisible decides whether the machine's model field is shown. Each editor is shown first so
// that isVisible reflects the setting. Restrictions is reset at the end because this class's
// cleanup does not reset it.
void tst_PartfixWindows::fixEditorHidesARestrictedModel() {
    TAssetData machine;
    machine.PartNo = QStringLiteral("CK6140");
    for (const bool visible : {true, false}) {
        Restrictions.PartnoVisible = visible;
        TPartfixEditorFrm editor(machine, TPartData{}, TPartfixInput{}, [](auto&, auto&, auto&) { return true; });
        editor.show();
        QCOMPARE(editor.AssetPartnoEdit()->isVisible(), visible);
    }
    Restrictions = TOperatorRestrictions();
}

// A Cancel answer leaves all 4 rows. An Ok answer deletes row 4 and leaves row 3 in today's list.
// The repair list also opens on today's repair only, and its delete, still answered Ok, removes it
// from both the table and the list.
void tst_PartfixWindows::deleteAsksFirst() {
    TPartfixsReportFrm list;
    QVERIFY(list.Partfixs().Query().Locate("Id", 4));
    m_messages->SetAnswer(QMessageBox::Cancel);
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{kConfirmDelete});
    QCOMPARE(ScalarInt("select count(*) from partfixs"), 4);
    m_messages->SetAnswer(QMessageBox::Ok);
    list.DeleteAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from partfixs where Id=4"), 0);
    QCOMPARE(Ids(list.Partfixs().Query()), QList<int>{3});

    TPartrepairsReportFrm repairs;
    QCOMPARE(Ids(repairs.Partrepairs().Query()), QList<int>{3});
    repairs.DeleteAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from partrepairs"), 2);
    QVERIFY(repairs.Partrepairs().Query().IsEmpty());
}

// The installation commands add, edit and delete need rights 145 to 147, and the repair commands
// need 148 to 150. The command index picks the action in that order.
void tst_PartfixWindows::commandsCheckTheirRights_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("right");
    const char* names[] = {"add", "edit", "delete"};
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("installations %s", names[i]) << "fix" << i << 145 + i;
        QTest::addRow("repairs %s", names[i]) << "repair" << i << 148 + i;
    }
}

void tst_PartfixWindows::commandsCheckTheirRights() {
    QFETCH(QString, window);
    QFETCH(int, command);
    QFETCH(int, right);
    CurrentOperator.LoginId = QStringLiteral("clerk");
    // Rights is a comma-delimited list, so removing "N," drops exactly one right. For right 146 it
    // leaves ",145,147,148,149,150,".
    CurrentOperator.Rights = QStringLiteral(",145,146,147,148,149,150,").replace(QString::number(right) + ",", "");
    TPartfixsReportFrm fixes;
    TPartrepairsReportFrm repairs;
    ModalCloser closer;
    m_messages->SetAnswer(QMessageBox::Ok);
    // Both windows are built for every row, and only the action chosen by the row is triggered.
    const QList<QAction*> actions = window == u"fix"
        ? QList<QAction*>{fixes.AddAction(), fixes.EditAction(), fixes.DeleteAction()}
        : QList<QAction*>{repairs.AddAction(), repairs.EditAction(), repairs.DeleteAction()};
    actions[command]->trigger();
    // A refused command opens no dialog, shows only the refusal and changes neither table.
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(m_messages->Texts(), QStringList{RightRefused(right)});
    QCOMPARE(ScalarInt("select count(*) from partfixs"), 4);
    QCOMPARE(ScalarInt("select count(*) from partrepairs"), 3);
}

// The repair list opens on today's repair only and uses grid layout 114. The repairman filter
// matches whole names, giving repairs 2 and 3.
void tst_PartfixWindows::repairListStartsWithToday() {
    TPartrepairsReportFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("备件维修"));
    QCOMPARE(list.Grid()->LayoutId(), 114);
    QCOMPARE(Ids(list.Partrepairs().Query()), QList<int>{3});
    list.ResetButton()->click();
    list.RepairmanCombo()->setEditText(QStringLiteral("李四"));
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Partrepairs().Query()), (QList<int>{2, 3}));
}

// Adding a repair first opens the part picker, placed on the current row's part 1. Picking part 2
// then opens an editor dated today with empty trouble and repairer fields. After OK no modal
// dialog remains, and the new row carries part 2's S1.
void tst_PartfixWindows::addRepairPicksPartFirst() {
    TPartrepairsReportFrm list;
    bool pickerOnCurrent = false;
    WhenShown<TPartPickerFrm>([&](TPartPickerFrm& picker) {
        pickerOnCurrent = picker.Parts().Query().FieldByName("Id").AsInteger() == 1;
        picker.Parts().Query().Locate("Id", 2);
        picker.OkButton()->click();
    });
    QStringList shown;
    WhenShown<TPartrepairEditorFrm>([&](TPartrepairEditorFrm& editor) {
        shown = QStringList{editor.DateEdit()->date().toString(Qt::ISODate), editor.TroublesMemo()->toPlainText(),
                            editor.RepairmanCombo()->currentText()};
        editor.DateEdit()->SetAsDate(QDate(2026, 10, 2));
        editor.TroublesMemo()->setPlainText(QStringLiteral("老化"));
        QTest::keyClicks(editor.CostMoneyEdit(), "88.5");
        editor.OkButton()->click();
    });
    list.AddAction()->trigger();
    QVERIFY(pickerOnCurrent);
    QCOMPARE(shown, (QStringList{QDate::currentDate().toString(Qt::ISODate), "", ""}));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(list.Partrepairs().IdFld->AsInteger(), 4);
    QCOMPARE(list.Partrepairs().Query().FieldByName("PartS1").AsString(), QStringLiteral("MF-01"));
    QCOMPARE(ScalarInt("select count(*) from partrepairs where Id=4 and PartId=2 and Troubles='老化' and "
                       "CostMoney=88.5"),
             1);
}

// ModalCloser dismisses the part picker without a choice, so no editor opens and the table and
// list keep their rows.
void tst_PartfixWindows::cancelledPickerAddsNothing() {
    TPartrepairsReportFrm list;
    ModalCloser closer;
    list.AddAction()->trigger();
    QCOMPARE(closer.Opened(), QStringList{"TPartPickerFrm"});
    QCOMPARE(ScalarInt("select count(*) from partrepairs"), 3);
    QCOMPARE(list.Partrepairs().Query().RecordCount(), 1);
}

// The first OK with the cost time "x" is refused with a message and leaves the editor open. The
// second OK with "3" saves the row, keeping the other loaded values such as the notes.
void tst_PartfixWindows::editRepairShowsProfileAndSaves() {
    TPartrepairsReportFrm list;
    list.ResetButton()->click();
    list.SearchClick();
    QVERIFY(list.Partrepairs().Query().Locate("Id", 1));
    QStringList shown;
    WhenShown<TPartrepairEditorFrm>([&](TPartrepairEditorFrm& editor) {
        shown = QStringList{editor.Profile()->item(0, 1) ? editor.Profile()->item(0, 1)->text() : QString(),
                            editor.DateEdit()->date().toString(Qt::ISODate), editor.DetailsMemo()->toPlainText(),
                            editor.CostTimeEdit()->text(), editor.NotesEdit()->text()};
        editor.CostTimeEdit()->setText("x");
        editor.OkButton()->click();  // refused: stays open
        editor.CostTimeEdit()->setText("3");
        editor.OkButton()->click();
    });
    list.EditAction()->trigger();
    // The profile text is only checked for being non-empty, so the first element is skipped here.
    QCOMPARE(shown.mid(1), (QStringList{"2026-02-01", "更换滚珠", "2.5", "返修"}));
    QVERIFY(!shown.first().isEmpty());
    QCOMPARE(m_messages->Texts(), QStringList{"\r\n\"x\" 不是有效的数字.\t"});
    QCOMPARE(ScalarInt("select count(*) from partrepairs where Id=1 and CostTime=3 and Notes='返修'"), 1);
}

// AddPartfixCommands adds both commands with their captions to the main window and its navigation
// list. Triggering each command opens one child window, the installation list first. The children
// are closed before the main window is destroyed.
void tst_PartfixWindows::mainWindowEntries() {
    TmainFrm main;
    AddPartfixCommands(main);
    for (auto [slot, caption] : {std::pair{TMainSlot::PartFix, QStringLiteral("备件安装")},
                                 std::pair{TMainSlot::PartRepair, QStringLiteral("备件维修")}}) {
        QAction* command = main.Command(slot);
        QVERIFY(command);
        QCOMPARE(command->text(), caption);
        QVERIFY(main.NavigationList()->Captions().contains(caption));
        command->trigger();
    }
    QCOMPARE(main.Children().size(), 2);
    QVERIFY(qobject_cast<TPartfixsReportFrm*>(main.Children().constFirst()));
    main.CloseChildren();
}

// Only the count of shown columns and the presence of each title are checked, not their order.
void tst_PartfixWindows::defaultLayoutsShowTheColumns() {
    // A new database ships the layouts of both lists.
    TPartfixsReportFrm fixes;
    const QStringList fixTitles = ShownTitles(fixes.Grid());
    QCOMPARE(fixTitles.size(), 16);
    for (const char* title : {"Id", "安装时间", "安装人", "数量", "拆卸时间", "拆卸人", "拆卸原因", "运行台时", "备注",
                              "设备编号", "设备名称", "型号规格"})
        QVERIFY2(fixTitles.contains(QString::fromUtf8(title)), title);
    TPartrepairsReportFrm repairs;
    const QStringList repairTitles = ShownTitles(repairs.Grid());
    QCOMPARE(repairTitles.size(), 11);
    for (const char* title : {"维修日期", "故障描述", "维修描述", "维修人", "维修工时", "维修费用", "备注"})
        QVERIFY2(repairTitles.contains(QString::fromUtf8(title)), title);
}

// Printing declares a report group plus the list's query and its Where dataset, in that order.
// RightOf returns the right number tied to an action. The toolbar texts are compared in order,
// with separators skipped.
void tst_PartfixWindows::listsDeclareWhatTheyPrint() {
    TPartfixsReportFrm fixes;
    QCOMPARE(fixes.Printing().Group, 111);
    QCOMPARE(fixes.Printing().DataSets,
             (QList<DataSet*>{&fixes.Partfixs().Query(), &fixes.Where().DataSet()}));
    TPartrepairsReportFrm repairs;
    QCOMPARE(repairs.Printing().Group, 112);
    QCOMPARE(repairs.Printing().DataSets,
             (QList<DataSet*>{&repairs.Partrepairs().Query(), &repairs.Where().DataSet()}));
    // Both keep their rights on the commands and their bars in order.
    QCOMPARE(fixes.RightOf(fixes.DeleteAction()), 147);
    QCOMPARE(repairs.RightOf(repairs.AddAction()), 148);
    QStringList bar;
    for (QAction* action : repairs.ToolBar()->actions())
        if (!action->isSeparator()) bar.append(action->text());
    QCOMPARE(bar, (QStringList{"添加", "修改", "删除", "返回"}));
}

LANYUE_ENGINE_TEST_MAIN(tst_PartfixWindows)
#include "tst_partfixwindows.moc"

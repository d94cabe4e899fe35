/*
 * Drives the parts purchase bill windows through their widgets against a fresh test database,
 * checking both what the widgets show and what lands in the partin and partindl tables. init
 * rebuilds the schema for each test, fills two pick lists, loads operator "sa" and inserts two
 * parts, while a MessageRecorder answers message boxes with Ok unless a test sets another answer.
 * A dialog opened by an action is driven by a WhenShown handler registered before that action is
 * triggered. Handlers for nested dialogs are registered inside the outer handler, before the click
 * that opens them. The helpers insert rows directly, so each test starts from a known bill state.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartinArriveFrm.h"
#include "spares/PartinBillFrm.h"
#include "spares/PartinCommands.h"
#include "spares/PartinEditorFrm.h"
#include "spares/PartinReceEditorFrm.h"
#include "spares/PartinSearchBar.h"
#include "spares/PartinbillReportFrm.h"
#include "spares/PartindlEditorFrm.h"
#include "spares/PartinstailReportFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/Printing.h"
#include "ui/mainFrm.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Inserts a part with S3 fixed to 'M8'; S1 is the code that the line editor and search bar show,
// and S2 is the name that the grid shows.
void Part(int id, const QString& s1, const QString& s2) {
    DB.ExecSQL("insert into parts(Id,S1,S2,S3)values(:Id,:S1,:S2,'M8')",
               {DBParam("Id", id), DBParam("S1", s1), DBParam("S2", s2)});
}

// Inserts a bill header at midnight of the given day with Incode 'SG'. inout is 1 or -1, the two
// values the editor's direction combo stores. State 0 is unconfirmed, and 1 is what confirming
// writes.
void Bill(int id, const QDate& date, int inout, int state = 0) {
    DB.ExecSQL("insert into partin(Id,Indate,Inout,Incode,Stateid)values(:Id,:D,:O,'SG',:S)",
               {DBParam("Id", id), DBParam("D", QDateTime(date, QTime(0, 0))),
                DBParam("O", inout), DBParam("S", state)});
}

// Inserts a bill line: dlId is its own key, inId the bill it belongs to, qty the planned quantity
// and qtyA the arrived quantity.
void Line(int dlId, int inId, int partId, double qty, double qtyA) {
    DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(:D,:I,:P,:Q,:A)",
               {DBParam("D", dlId), DBParam("I", inId), DBParam("P", partId),
                DBParam("Q", qty), DBParam("A", qtyA)});
}

// Delivers the whole text as one committed input-method event rather than as key presses; the
// widget inserts it at its cursor.
void Type(QWidget* input, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// Collects a column as ints by row index and sorts them, so comparisons do not depend on the
// query's order.
QList<int> Column(const DataSet& data, const char* name) {
    QList<int> values;
    const int field = data.FieldByName(QString::fromLatin1(name)).Index();
    for (int row = 0; row < data.RecordCount(); ++row)
        values.append(data.ValueAt(row, field).toInt());
    std::sort(values.begin(), values.end());
    return values;
}

// Reads one value of a line straight from the database rather than from the window's query. The
// column name and id are formatted into the SQL text, so only fixed column names fit here, and
// integer columns such as PartId come back as floats.
double LineValue(int dlId, const char* column) {
    TRecordSet set;
    set.Open(QStringLiteral("select %1 from partindl where dlId=%2")
                 .arg(QString::fromLatin1(column))
                 .arg(dlId));
    return set.DataSet().Fields(0).AsFloat();
}

} // namespace

// One private slot per scenario, with init and cleanup running around each one.
class tst_PartinWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_PartinWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void newBillInAnEmptyDatabase();
    void newBillNeedsItsRight();
    void missingBillClosesTheWindow();
    void addLinesRefusesAPartTwice();
    void editLineMayChangeThePart();
    void arrivalReplacesTheArrivedQuantity();
    void confirmFreezesUntilWithdrawn();
    void deleteBillTakesItsLines();
    void priorAndNextStopAtTheEnds();
    void detailListingOpensOnWhatIsInTransit();
    void detailListingColoursAndNewBill();
    void billQueryStartsThisMonth();
    void mainWindowEntries();
    void windowsDeclareWhatTheyPrint();
    void billPrintsOnceInstalled();

private:
    // Database engine handed to the constructor; init uses it for each new TestDatabase.
    TestEngine m_engine;
    // Recreated in init and released in cleanup, so each test starts on a new database.
    std::unique_ptr<TestDatabase> m_db;
    // Answers message boxes and keeps their texts; Last() is the most recent text, which the tests
    // search for expected wording.
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PartinWindows::init() {
    // Builds the schema on a new database, closes KeyValue2's data set, puts two items in each of
    // lists 114 and 116 and resets AppLabels. It then adds parts 1 and 2, which the pickers below
    // select.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    KeyValue2.DataSet().Close();
    PickLists.SetItems(114, {"张三", "李四"});
    PickLists.SetItems(116, {"常规", "急件"});
    CurrentOperator.Load("sa");
    AppLabels = TAppLabels();
    Part(1, "ZC-A1", "深沟球轴承");
    Part(2, "MF-01", "骨架油封");
    m_messages = std::make_unique<MessageRecorder>(QMessageBox::Ok);
}

void tst_PartinWindows::cleanup() {
    m_messages.reset();
    m_db.reset();
}

void tst_PartinWindows::newBillInAnEmptyDatabase() {
    TPartinBillFrm window;
    // With no bill loaded, the grid and the edit and withdraw actions are off, and only New is on.
    QVERIFY(!window.Grid()->isEnabled());
    QVERIFY(!window.EditAction()->isEnabled());
    QVERIFY(!window.WithdrawAction()->isEnabled());
    QVERIFY(window.NewAction()->isEnabled());
    // The header editor opens with defaults: an empty code, today's date, the first of two
    // directions, the current operator as handler and two types.
    WhenShown<TPartinEditorFrm>([](TPartinEditorFrm& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("备件申购"));
        QVERIFY(editor.CodeEdit()->text().isEmpty());
        QCOMPARE(editor.DateEdit()->date(), QDate::currentDate());
        QCOMPARE(editor.InoutCombo()->count(), 2);
        QCOMPARE(editor.InoutCombo()->currentText(), QStringLiteral("增加"));
        QCOMPARE(editor.HandmanCombo()->currentText(), QStringLiteral("sa"));
        QCOMPARE(editor.TypeCombo()->count(), 2);
        QTest::keyClicks(editor.CodeEdit(), "SG-7");
        // Index 1 is the direction stored as -1, as the checks after the trigger confirm.
        editor.InoutCombo()->setCurrentIndex(1);
        Type(editor.NotesMemo(), "月度申购");
        editor.OkButton()->click();
    });
    // Ok in the editor inserts bill 1, the first id in an empty table, and the window then shows
    // that id in its title and number label.
    window.NewAction()->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("备件申购单 1"));
    QCOMPARE(window.NumberLabel()->text(), QStringLiteral("NO.1"));
    QCOMPARE(window.Bill().InoutTextFld->AsString(), QStringLiteral("减少"));
    QCOMPARE(ScalarInt("select Inout from partin where Id=1"), -1);
    QCOMPARE(ScalarInt("select count(*) from partin where Incode='SG-7' and Billman='sa'"), 1);
    // Once an unconfirmed bill is loaded, every editing action is on, while withdraw stays off
    // because nothing has been confirmed.
    for (QAction* open : {window.EditAction(), window.DeleteAction(), window.LineAddAction(),
                          window.ArriveAction(), window.ConfirmAction()})
        QVERIFY(open->isEnabled());
    QVERIFY(!window.WithdrawAction()->isEnabled());
    QVERIFY(window.Grid()->isEnabled());

    // Changing the header keeps the window on the same bill.
    WhenShown<TPartinEditorFrm>([](TPartinEditorFrm& editor) {
        QCOMPARE(editor.CodeEdit()->text(), QStringLiteral("SG-7"));
        QCOMPARE(editor.InoutCombo()->currentText(), QStringLiteral("减少"));
        // Back to index 0 turns Inout from -1 into 1 on the same row and refreshes the window's
        // header field.
        editor.InoutCombo()->setCurrentIndex(0);
        editor.OkButton()->click();
    });
    window.EditAction()->trigger();
    QCOMPARE(ScalarInt("select Inout from partin where Id=1"), 1);
    QCOMPARE(window.Bill().InoutTextFld->AsString(), QStringLiteral("增加"));
}

void tst_PartinWindows::newBillNeedsItsRight() {
    CurrentOperator.LoginId = "clerk";
    // Rights is a comma-wrapped list; ',122,' lacks 125, the number the refusal message names.
    CurrentOperator.Rights = ",122,";
    TPartinBillFrm window;
    ModalCloser closer;
    window.NewAction()->trigger();
    // No dialog opens at all: the right is checked before the editor is shown, and no row is
    // written.
    QCOMPARE(closer.Seen(), 0);
    QVERIFY(m_messages->Last().contains(QStringLiteral("(125)")));
    QCOMPARE(ScalarInt("select count(*) from partin"), 0);
}

void tst_PartinWindows::missingBillClosesTheWindow() {
    // For an unknown id, OpenPartinBill returns no window and puts the id in its message.
    QVERIFY(!OpenPartinBill(42));
    QVERIFY(m_messages->Last().contains(QStringLiteral("没有找到该记录42")));
}

void tst_PartinWindows::addLinesRefusesAPartTwice() {
    // The bill already holds a line for part 1, so choosing part 1 again must be refused.
    Bill(1, QDate(2026, 3, 1), 1);
    Line(1, 1, 1, 3, 0);
    TPartinBillFrm window;
    QVERIFY(window.LoadBill(1));
    WhenShown<TPartPickerFrm>([this](TPartPickerFrm& picker) {
        QCOMPARE(picker.windowTitle(), QStringLiteral("请选择备件"));
        picker.Parts().Query().Locate("Id", 1);
        picker.OkButton()->click();
        QVERIFY(m_messages->Last().contains(QStringLiteral("您已经选择了该备件, 请重新选择.")));
        // The refusal keeps the picker open for another choice.
        QVERIFY(picker.isVisible());
        // Registered before the next Ok, so it handles the line editor that choosing part 2 opens.
        // When adding, the part is already fixed, so the part button is hidden and the quantity
        // starts at 0.
        WhenShown<TPartindlEditorFrm>([](TPartindlEditorFrm& editor) {
            QCOMPARE(editor.PartEdit(0)->text(), QStringLiteral("MF-01"));
            QCOMPARE(editor.QtyEdit()->text(), QStringLiteral("0"));
            QVERIFY(!editor.PartButton()->isVisibleTo(&editor));
            editor.QtyEdit()->selectAll();
            QTest::keyClicks(editor.QtyEdit(), "6.5");
            editor.OkButton()->click();
        });
        picker.Parts().Query().Locate("Id", 2);
        picker.OkButton()->click();
        // After a line is added the picker stays open for more; Cancel is what ends the loop.
        QVERIFY(picker.isVisible());
        picker.CancelButton()->click();
    });
    window.LineAddAction()->trigger();
    QCOMPARE(window.Lines().Query().RecordCount(), 2);
    QVERIFY(window.Lines().Query().Locate("PartId", 2));
    // QtyR is planned minus arrived: 6.5 - 0 = 6.5.
    QCOMPARE(window.Lines().QtyRFld->AsFloat(), 6.5);
    const int dlId = window.Lines().dlIdFld->AsInteger();
    QCOMPARE(dlId, 2);
    QCOMPARE(LineValue(dlId, "Qty"), 6.5);
    QCOMPARE(LineValue(dlId, "QtyA"), 0.0);
}

void tst_PartinWindows::editLineMayChangeThePart() {
    Bill(1, QDate(2026, 3, 1), 1);
    // The line has 3 planned and 1 arrived.
    Line(1, 1, 1, 3, 1);
    TPartinBillFrm window;
    window.LoadBill(1);
    WhenShown<TPartindlEditorFrm>([](TPartindlEditorFrm& editor) {
        // Editing a line with a planned quantity shows the part button. Picking part 2 there swaps
        // the part while keeping the arrived 1.
        QVERIFY(editor.PartButton()->isVisibleTo(&editor));
        WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) {
            picker.Parts().Query().Locate("Id", 2);
            picker.OkButton()->click();
        });
        editor.PartButton()->click();
        QCOMPARE(editor.PartEdit(0)->text(), QStringLiteral("MF-01"));
        Type(editor.NoteEdit(), "换型号");
        editor.OkButton()->click();
    });
    window.LineEditAction()->trigger();
    QCOMPARE(LineValue(1, "PartId"), 2.0);
    QCOMPARE(LineValue(1, "QtyA"), 1.0);
    // The lines query is read again, so the joined part name follows the change.
    QCOMPARE(window.Lines().Query().FieldByName("PartS2").AsString(), QStringLiteral("骨架油封"));

    // A line planned at 0 offers no other part.
    DB.ExecSQL("update partindl set Qty=0");
    // Reloading is needed for the window to see the direct update.
    window.LoadBill(1);
    WhenShown<TPartindlEditorFrm>([](TPartindlEditorFrm& editor) {
        QVERIFY(!editor.PartButton()->isVisibleTo(&editor));
        editor.CancelButton()->click();
    });
    window.LineEditAction()->trigger();
}

void tst_PartinWindows::arrivalReplacesTheArrivedQuantity() {
    Bill(1, QDate(2026, 3, 1), 1);
    Line(1, 1, 1, 10, 0);
    TPartinBillFrm window;
    window.LoadBill(1);
    // Each arrival replaces QtyA rather than adding to it. After 4, 10 and 12 the line holds 12,
    // not 26, and more than the planned 10 is accepted, giving QtyR 10 - 12 = -2.
    for (const char* typed : {"4", "10", "12"}) {
        WhenShown<TPartinArriveFrm>([typed](TPartinArriveFrm& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("到货入库"));
            dialog.QtyEdit()->selectAll();
            QTest::keyClicks(dialog.QtyEdit(), typed);
            dialog.OkButton()->click();
        });
        window.ArriveAction()->trigger();
        const double arrived = QString::fromLatin1(typed).toDouble();
        QCOMPARE(LineValue(1, "QtyA"), arrived);
        QCOMPARE(window.Lines().QtyRFld->AsFloat(), 10 - arrived);
    }
    // The arrival dialog starts from what has arrived; text is refused and nothing written.
    WhenShown<TPartinArriveFrm>([](TPartinArriveFrm& dialog) {
        QCOMPARE(dialog.QtyEdit()->AsDouble(), 12.0);
        dialog.QtyEdit()->setText("abc");
        dialog.OkButton()->click();
        QVERIFY(dialog.isVisible());
        dialog.CancelButton()->click();
    });
    window.ArriveAction()->trigger();
    QCOMPARE(LineValue(1, "QtyA"), 12.0);
}

void tst_PartinWindows::confirmFreezesUntilWithdrawn() {
    Bill(1, QDate(2026, 3, 1), 1);
    Line(1, 1, 1, 10, 0);
    TPartinBillFrm window;
    window.LoadBill(1);
    // Taken a second early so that the later check does not depend on the stored time keeping
    // fractions of a second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The confirm dialog defaults to the operator and today; the typed name replaces the operator.
    WhenShown<TPartinReceEditorFrm>([](TPartinReceEditorFrm& dialog) {
        QCOMPARE(dialog.ManEdit()->text(), QStringLiteral("sa"));
        QCOMPARE(dialog.DateEdit()->date(), QDate::currentDate());
        dialog.ManEdit()->clear();
        Type(dialog.ManEdit(), "王五");
        dialog.OkButton()->click();
    });
    window.ConfirmAction()->trigger();
    // Confirming sets Stateid to 1 and records who confirmed and when on the header.
    QCOMPARE(ScalarInt("select Stateid from partin where Id=1"), 1);
    QCOMPARE(window.Bill().RecemanFld->AsString(), QStringLiteral("王五"));
    QVERIFY(window.Bill().RecedateFld->AsDateTime() >= before);
    // A confirmed bill is frozen: every editing action, arrival and confirm itself are off,
    // leaving only withdraw.
    for (QAction* frozen : {window.EditAction(), window.DeleteAction(), window.LineAddAction(),
                            window.LineEditAction(), window.LineDeleteAction(),
                            window.ArriveAction(), window.ConfirmAction()})
        QVERIFY(!frozen->isEnabled());
    QVERIFY(window.WithdrawAction()->isEnabled());
    // Triggering the disabled arrival action opens no dialog.
    ModalCloser closer;
    window.ArriveAction()->trigger();
    QCOMPARE(closer.Seen(), 0);

    // Withdraw asks first. The recorder's Ok lets it reset Stateid to 0, clear Receman and
    // Recedate, and turn the editing actions back on.
    window.WithdrawAction()->trigger();
    QVERIFY(m_messages->Last().contains(QStringLiteral("您确定要撤消吗?")));
    QCOMPARE(ScalarInt("select Stateid from partin where Id=1"), 0);
    QCOMPARE(ScalarInt("select count(*) from partin where Receman is null and Recedate is null"), 1);
    QVERIFY(window.ArriveAction()->isEnabled());
    QVERIFY(!window.WithdrawAction()->isEnabled());
}

void tst_PartinWindows::deleteBillTakesItsLines() {
    Bill(1, QDate(2026, 3, 1), 1);
    Bill(2, QDate(2026, 3, 2), 1);
    Line(1, 1, 1, 10, 0);
    Line(2, 1, 2, 1, 0);
    Line(3, 2, 1, 5, 0);
    // Kept on the heap and watched through a QPointer, because deleting the bill must close and
    // destroy the window.
    auto* window = new TPartinBillFrm;
    QPointer<TPartinBillFrm> alive(window);
    window->show();
    window->LoadBill(1);

    // Refused: nothing goes.
    m_messages->SetAnswer(QMessageBox::Cancel);
    window->LineDeleteAction()->trigger();
    window->DeleteAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from partindl"), 3);
    QVERIFY(window->isVisible());

    m_messages->SetAnswer(QMessageBox::Ok);
    // With Ok, the line delete removes the current line of bill 1, leaving one of its two.
    window->LineDeleteAction()->trigger();
    QCOMPARE(window->Lines().Query().RecordCount(), 1);
    QCOMPARE(ScalarInt("select count(*) from partindl where InId=1"), 1);
    window->DeleteAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from partin"), 1);
    QCOMPARE(ScalarInt("select count(*) from partindl"), 1);
    // The window goes away through the event loop, so the check retries while events are
    // processed.
    QTRY_VERIFY(alive.isNull());
}

void tst_PartinWindows::priorAndNextStopAtTheEnds() {
    for (const int id : {3, 6, 8}) Bill(id, QDate(2026, 3, 1), 1);
    TPartinBillFrm empty;
    // From a window with no bill, Prior lands on the lowest id 3 and Next on the highest id 8.
    empty.PriorAction()->trigger();
    QCOMPARE(empty.Bill().IdFld->AsInteger(), 3);
    TPartinBillFrm last;
    last.NextAction()->trigger();
    QCOMPARE(last.Bill().IdFld->AsInteger(), 8);
    // At either end the move stays put and shows no message: Next at 8 stays on 8, and Prior walks
    // 8, 6, 3 and then stays on 3.
    last.NextAction()->trigger();
    QCOMPARE(last.windowTitle(), QStringLiteral("备件申购单 8"));
    last.PriorAction()->trigger();
    last.PriorAction()->trigger();
    QCOMPARE(last.NumberLabel()->text(), QStringLiteral("NO.3"));
    last.PriorAction()->trigger();
    QCOMPARE(last.Bill().IdFld->AsInteger(), 3);
    QVERIFY(m_messages->Requests().isEmpty());
}

void tst_PartinWindows::detailListingOpensOnWhatIsInTransit() {
    Bill(1, QDate(2026, 3, 1), 1);
    Bill(2, QDate(2026, 3, 2), -1);
    Line(1, 1, 1, 10, 4);
    Line(2, 1, 2, 5, 5);
    Line(3, 2, 1, 2, 3);
    TPartinstailReportFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("备件申购明细"));
    QCOMPARE(Column(list.Lines().Query(), "dlId"), (QList<int>{1, 3}));
    list.SearchBar()->SearchButton()->click();
    QCOMPARE(Column(list.Lines().Query(), "dlId"), (QList<int>{1, 2, 3}));

    list.show();
    // Index 2 keeps only lines of decreasing bills, and Return in the code edit runs the search
    // just as the button does.
    list.SearchBar()->InoutCombo()->setCurrentIndex(2); // "减少"
    QTest::keyClick(list.SearchBar()->CodeEdit(), Qt::Key_Return);
    QCOMPARE(Column(list.Lines().Query(), "dlId"), QList<int>{3});
    list.SearchBar()->InoutCombo()->setCurrentIndex(1); // "增加"
    list.SearchBar()->SearchButton()->click();
    QCOMPARE(Column(list.Lines().Query(), "dlId"), (QList<int>{1, 2}));

    // The part button fills the part edit with the picked part's code, and the next search is
    // narrowed to that part's lines.
    WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) {
        picker.Parts().Query().Locate("Id", 2);
        picker.OkButton()->click();
    });
    list.SearchBar()->PartButton()->click();
    QCOMPARE(list.SearchBar()->PartEdit()->text(), QStringLiteral("MF-01"));
    list.SearchBar()->SearchButton()->click();
    QCOMPARE(Column(list.Lines().Query(), "dlId"), QList<int>{2});

    // Escape in the code edit clears the part and puts the direction back to index 0.
    QTest::keyClick(list.SearchBar()->CodeEdit(), Qt::Key_Escape);
    QVERIFY(list.SearchBar()->PartEdit()->text().isEmpty());
    QCOMPARE(list.SearchBar()->InoutCombo()->currentIndex(), 0);
    // A keyword containing an apostrophe still yields an open, empty query rather than a failed
    // one.
    Type(list.SearchBar()->KeywordEdit(), "O'Brien");
    list.SearchBar()->SearchButton()->click();
    QVERIFY(list.Lines().Query().Active());
    QVERIFY(list.Lines().Query().IsEmpty());
}

void tst_PartinWindows::detailListingColoursAndNewBill() {
    Bill(1, QDate(2026, 3, 1), 1);
    Line(1, 1, 1, 10, 4);
    Line(2, 1, 2, 5, 5);
    Line(3, 1, 3, 2, 3);
    Part(3, "LS-03", "螺栓");
    TPartinstailReportFrm list;
    list.SearchBar()->SearchButton()->click();
    DataSet& data = list.Lines().Query();
    // RowColor takes a zero-based row while RecNo is one-based, hence the minus one.
    const auto colourOf = [&](int dlId) {
        data.Locate("dlId", dlId);
        return list.RowColor(data.RecNo() - 1);
    };
    // Partly arrived is green, fully arrived is black and over-arrived is dark red.
    QCOMPARE(colourOf(1), QColor(0, 128, 0));
    QCOMPARE(colourOf(2), QColor(Qt::black));
    QCOMPARE(colourOf(3), QColor(128, 0, 0));

    WhenShown<TPartinEditorFrm>([](TPartinEditorFrm& editor) {
        QTest::keyClicks(editor.CodeEdit(), "NEW");
        editor.OkButton()->click();
    });
    // New in the listing creates bill 2 after the existing bill 1 and opens it in its own
    // top-level bill window, found below by scanning the top-level widgets.
    list.NewAction()->trigger();
    QCOMPARE(ScalarInt("select count(*) from partin where Id=2 and Incode='NEW'"), 1);
    TPartinBillFrm* opened = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* bill = qobject_cast<TPartinBillFrm*>(top)) opened = bill;
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), QStringLiteral("备件申购单 2"));
    opened->close();
}

void tst_PartinWindows::billQueryStartsThisMonth() {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Bill 1 falls on the day before the first of this month, bill 2 on the first and bill 3
    // today. The default lower bound keeps 2 and 3, so the bound is inclusive.
    Bill(1, first.addDays(-1), 1);
    Bill(2, first, 1);
    Bill(3, today, -1);
    TPartinbillReportFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("备件申购单查询"));
    QCOMPARE(list.SearchBar()->DateFromEdit()->date(), first);
    QCOMPARE(Column(list.Bills().Query(), "Id"), (QList<int>{2, 3}));
    // Clearing the date removes the lower bound, which brings in bill 1.
    list.SearchBar()->DateFromEdit()->SetAsDate(QVariant());
    list.SearchBar()->SearchButton()->click();
    QCOMPARE(Column(list.Bills().Query(), "Id"), (QList<int>{1, 2, 3}));

    list.Bills().Query().Locate("Id", 3);
    // Opens the bill on the current row of the query in its own window, which is closed at the
    // end.
    TPartinBillFrm* bill = OpenPartinBill(list.Bills().IdFld->AsInteger());
    QVERIFY(bill);
    QCOMPARE(bill->windowTitle(), QStringLiteral("备件申购单 3"));
    bill->close();
}

void tst_PartinWindows::mainWindowEntries() {
    TmainFrm main;
    // Both commands are registered on the main window, but only the listing gets a navigation
    // caption of its own.
    AddPartinCommands(main);
    QAction* bill = main.Command(TMainSlot::PartinBill);
    QAction* listing = main.Command(TMainSlot::Partinstail);
    QVERIFY(bill && listing);
    QCOMPARE(bill->text(), QStringLiteral("申购单"));
    QCOMPARE(listing->text(), QStringLiteral("备件申购"));
    QVERIFY(main.NavigationList()->Captions().contains(QStringLiteral("备件申购")));
    QVERIFY(!main.NavigationList()->Captions().contains(QStringLiteral("申购单")));
    const int entries = main.NavigationList()->count();
    // Each trigger opens a new bill window with its own entry, even with no bill loaded, giving
    // two child windows.
    bill->trigger();
    QCOMPARE(main.NavigationList()->count(), entries + 1);
    bill->trigger(); // another window without a bill, with its own entry
    QCOMPARE(main.NavigationList()->count(), entries + 2);
    QCOMPARE(main.Children().size(), 2);
    // An entry names the bill its window shows now.
    Bill(1, QDate(2026, 3, 1), 1);
    Bill(2, QDate(2026, 3, 2), 1);
    // Loading bill 1 and then bill 2 into the first window leaves only the caption for 2.
    auto* first = qobject_cast<TPartinBillFrm*>(main.Children().constFirst());
    QVERIFY(first && first->LoadBill(1));
    QVERIFY(first->LoadBill(2));
    QVERIFY(main.NavigationList()->Captions().contains(QStringLiteral("备件申购单 2")));
    QVERIFY(!main.NavigationList()->Captions().contains(QStringLiteral("备件申购单 1")));
    listing->trigger();
    // The listing command opens the detail report as the last child.
    QVERIFY(qobject_cast<TPartinstailReportFrm*>(main.Children().constLast()));
    main.CloseChildren();
}

void tst_PartinWindows::windowsDeclareWhatTheyPrint() {
    TPartinbillReportFrm bills;
    // Both listings print under group 130 with their result query and their condition row. The
    // bill prints under group 129 with its header and then its lines.
    QCOMPARE(bills.Printing().Group, 130);
    QCOMPARE(bills.Printing().DataSets, (QList<DataSet*>{&bills.Bills().Query(), &bills.Where().DataSet()}));
    TPartinstailReportFrm lines;
    QCOMPARE(lines.Printing().Group, 130);
    QCOMPARE(lines.Printing().DataSets, (QList<DataSet*>{&lines.Lines().Query(), &lines.Where().DataSet()}));
    TPartinBillFrm bill;
    QCOMPARE(bill.Printing().Group, 129);
    QCOMPARE(bill.Printing().DataSets, (QList<DataSet*>{&bill.Bill().Query(), &bill.Lines().Query()}));
    // Without the report library the bars stay as they were; the listings show no menu bar.
    QVERIFY(!bill.ToolBar()->actions().contains(bill.PrintAction()));
    QVERIFY(bills.MenuBar()->isHidden() && lines.MenuBar()->isHidden());
}

void tst_PartinWindows::billPrintsOnceInstalled() {
    Bill(4, QDate(2026, 3, 1), 1);
    QList<int> printed;
    // The handler is set only while the window is built, and that is when the print action is
    // placed on the tool bar, between Next and Close.
    TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
        printed.append(declaration.Group);
        printed.append(declaration.DataSets.at(0)->FieldByName("Id").AsInteger());
    });
    TPartinBillFrm bill;
    TPrinting::SetHandler({});
    QVERIFY(bill.LoadBill(4));
    const QList<QAction*> bar = bill.ToolBar()->actions();
    QVERIFY(bar.indexOf(bill.PrintAction()) > bar.indexOf(bill.NextAction()));
    QVERIFY(bar.indexOf(bill.PrintAction()) < bar.indexOf(bill.CloseAction()));
    // Set again for the trigger: the handler in place when printing runs receives the declaration,
    // here group 129 and Id 4 from the header, the first data set.
    TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
        printed.append(declaration.Group);
        printed.append(declaration.DataSets.at(0)->FieldByName("Id").AsInteger());
    });
    bill.PrintAction()->trigger();
    TPrinting::SetHandler({});
    // Exactly one call was recorded: the first handler was in place only during construction and
    // was never called.
    QCOMPARE(printed, (QList<int>{129, 4}));
}

LANYUE_ENGINE_TEST_MAIN(tst_PartinWindows)
#include "tst_partinwindows.moc"

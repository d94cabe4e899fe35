/*
 * Tests the windows that record spare parts used by maintenance work: the repair and care bills'
 * parts lines, the usage listing and its main menu entry. init opens a new TestDatabase, runs the
 * fixture's Prepare and adds stock and work with InsertWork. It also clears operator restrictions
 * and starts the MessageRecorder the tests read. Modal pickers and editors are answered by
 * WhenShown callbacks registered before the click that opens them, nested when one dialog opens
 * another.
 */
#include "../spares/PartfixFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/CodeRightSet.h"
#include "admin/Options.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/SystatuSet.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/RepairBillFrm.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartuseEditorFrm.h"
#include "spares/PartuseLines.h"
#include "spares/PartustailReportFrm.h"
#include "spares/Partotal.h"
#include "spares/SparesCommands.h"
#include "ui/PubFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/mainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace partfixfixture;

using BillFactory = std::function<TBillFrm*()>;
// Lets QFETCH carry a bill factory, so billLinesMoveStock runs once for each bill kind.
Q_DECLARE_METATYPE(BillFactory)

namespace {

// Parts 1 and 2 with 10 arrived each; repairs 1 and 2 of machine 1 and care record 1 of
// machine 2, all done today.
void InsertWork() {
    // One timestamp for all the work, so every bill falls in the current month.
    const TDBParameters now{DBParam("d", QDateTime::currentDateTime())};
    DB.ExecSQL("delete from partfixs");
    // One arrival with a line of 10 for each of parts 1 and 2, so Stock starts at 10 for both.
    DB.ExecSQL("insert into partin(Id,Indate,Inout,Stateid)values(1,'2026-01-05',1,1)");
    for (int part = 1; part <= 2; ++part)
        DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(:Id,1,:P,10,10)",
                   {DBParam("Id", part), DBParam("P", part)});
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Handman,Trouble)values(1,1,:d,'张三','主轴异响')", now);
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Handman,Trouble)values(2,1,:d,'张三','漏油')", now);
    DB.ExecSQL("insert into careitems(ciId,ciAssetId,ciCarename,ciFixedays)values(1,2,'换油',30)");
    DB.ExecSQL("insert into carecords(crId,crAssetId,crItemId,crCaredate,crCareman,crCaretents)"
               "values(1,2,1,:d,'李四','换油封')", now);
}

// billColumn, RepairId or CarecordId, picks the bill the line belongs to. It is put into the SQL
// text itself, not bound as a parameter.
void InsertUsage(int id, const char* billColumn, int billKey, int partId, double qty) {
    DB.ExecSQL(QStringLiteral("insert into partuse(dlId,%1,PartId,Qty)values(:Id,:Bill,:P,:Q)")
                   .arg(QString::fromLatin1(billColumn)),
               {DBParam("Id", id), DBParam("Bill", billKey), DBParam("P", partId), DBParam("Q", qty)});
}

// The tests trace this total from the arrived 10 down by the quantities used.
double Stock(int partId) {
    TPartotal totals;
    return totals.Total(partId, 3);
}

// The picker's next pick, made once it shows.
void PickNext(TPartPickerFrm& picker, int partId) {
    QVERIFY(picker.Parts().Query().Locate("Id", partId));
    picker.OkButton()->click();
}

void TypeQty(TPartuseEditorFrm& editor, const char* qty) {
    // Selecting first makes the typed text replace the editor's initial 0 instead of adding to it.
    editor.QtyEdit()->selectAll();
    QTest::keyClicks(editor.QtyEdit(), qty);
}

// The columns a grid shows: those its shipped layout names.
int ShownColumns(const TjtDBGrid& grid) {
    int shown = 0;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        shown += grid.isColumnHidden(column) ? 0 : 1;
    return shown;
}

// UseItem of every row, sorted and joined by commas so row order does not matter; two repair lines
// and one care line give 保养,维修,维修.
QString Kinds(DataSet& rows) {
    QStringList kinds;
    for (rows.First(); !rows.Eof(); rows.Next()) kinds << rows.FieldByName("UseItem").AsString();
    kinds.sort();
    return kinds.join(u',');
}

} // namespace

class tst_PartuseWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_PartuseWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void billLinesMoveStock_data();
    void billLinesMoveStock();
    void linesFollowTheBillShown();
    void listingOpensOnThisMonth();
    void listingSearchesByKind_data();
    void listingSearchesByKind();
    void listingOpensTheRowsBill_data();
    void listingOpensTheRowsBill();
    void menuEntryOpensTheListing();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    // Made anew in each init, so a test reads only its own messages.
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PartuseWindows::initTestCase() {
    InstallPartuseLines();
    InstallMaintenanceBills();
}

void tst_PartuseWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    InsertWork();
    // Cleared so no restriction left by another test limits the windows.
    Restrictions = TOperatorRestrictions();
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_PartuseWindows::cleanup() {
    m_messages.reset();
    // Closed before m_db is reset, and after the recorder is gone.
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_PartuseWindows::billLinesMoveStock_data() {
    QTest::addColumn<BillFactory>("make");
    QTest::addColumn<QString>("billColumn");
    QTest::addColumn<int>("reportGroup");
    // 128 and 127 are the report groups each bill's Printing must use.
    QTest::newRow("设备维修单") << BillFactory([] { return new TRepairBillFrm; }) << "RepairId" << 128;
    QTest::newRow("设备保养单") << BillFactory([] { return new TCarecordBillFrm; }) << "CarecordId" << 127;
}

void tst_PartuseWindows::billLinesMoveStock() {
    QFETCH(BillFactory, make);
    QFETCH(QString, billColumn);
    QFETCH(int, reportGroup);
    std::unique_ptr<TBillFrm> bill(make());
    // Repair 1 and care record 1 from InsertWork start without lines, so 更改 is disabled.
    QVERIFY(bill->OpenKey(1));
    QVERIFY(bill->Lines());
    QCOMPARE(ShownColumns(*bill->Lines()), 5);
    QVERIFY(bill->LineAddButton()->isEnabled());
    QVERIFY(!bill->LineChangeButton()->isEnabled());
    QCOMPARE(bill->Printing().Group, reportGroup);
    QCOMPARE(bill->Printing().DataSets.size(), 2);
    // The second report data set is the lines grid's own set.
    QCOMPARE(bill->Printing().DataSets.at(1), bill->Lines()->DataSet());

    // Two parts picked one after the other; the first picked again is refused.
    WhenShown<TPartPickerFrm>([this](TPartPickerFrm& picker) {
        WhenShown<TPartuseEditorFrm>([](TPartuseEditorFrm& editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("备件消耗"));
            QStringList labels;
            for (const QLabel* label : editor.findChildren<QLabel*>()) labels << label->text();
            QVERIFY(labels.contains(QStringLiteral("数量")));
            QVERIFY(!labels.contains(QStringLiteral("计划数量")));
            QCOMPARE(editor.QtyEdit()->text(), QStringLiteral("0"));
            QVERIFY(!editor.PartButton()->isVisibleTo(&editor));
            TypeQty(editor, "3");
            editor.OkButton()->click();
        });
        PickNext(picker, 1);
        QVERIFY(picker.isVisible());
        PickNext(picker, 1);
        QVERIFY(m_messages->Last().contains(QStringLiteral("您已经选择了该备件, 请重新选择.")));
        WhenShown<TPartuseEditorFrm>([](TPartuseEditorFrm& editor) {
            TypeQty(editor, "1.5");
            editor.OkButton()->click();
        });
        PickNext(picker, 2);
        picker.CancelButton()->click();
    });
    bill->LineAddButton()->click();
    QCOMPARE(bill->Lines()->DataSet()->RecordCount(), 2);
    QCOMPARE(Stock(1), 7.0);
    QCOMPARE(Stock(2), 8.5);
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from partuse where %1=1").arg(billColumn)), 2);
    QVERIFY(bill->LineChangeButton()->isEnabled());

    // 更改: another quantity on part 2's line; then "..." moves part 1's line onto part 2.
    bill->Lines()->DataSet()->Locate("PartId", 2);
    WhenShown<TPartuseEditorFrm>([](TPartuseEditorFrm& editor) {
        QCOMPARE(editor.PartEdit(0)->text(), QStringLiteral("MF-01"));
        TypeQty(editor, "4");
        editor.OkButton()->click();
    });
    bill->LineChangeButton()->click();
    QCOMPARE(Stock(2), 6.0);
    // Moving part 1's line of 3 onto part 2 gives part 1 its 3 back, making 10, and takes 3 more
    // from part 2, making 6-3=3.
    bill->Lines()->DataSet()->Locate("PartId", 1);
    WhenShown<TPartuseEditorFrm>([](TPartuseEditorFrm& editor) {
        QVERIFY(editor.PartButton()->isVisibleTo(&editor));
        WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) { PickNext(picker, 2); });
        editor.PartButton()->click();
        QCOMPARE(editor.PartEdit(0)->text(), QStringLiteral("MF-01"));
        editor.OkButton()->click();
    });
    bill->LineChangeButton()->click();
    QCOMPARE(Stock(1), 10.0);
    QCOMPARE(Stock(2), 3.0);

    // 删除 of that line asks first; refused, nothing goes.
    m_messages->SetAnswer(QMessageBox::Cancel);
    bill->LineRemoveButton()->click();
    QCOMPARE(Stock(2), 3.0);
    QVERIFY(m_messages->Last().contains(QStringLiteral("您确定要删除 当前记录 吗?")));
    m_messages->SetAnswer(QMessageBox::Ok);
    bill->LineRemoveButton()->click();
    QCOMPARE(bill->Lines()->DataSet()->RecordCount(), 1);
    QCOMPARE(Stock(2), 6.0);
}

void tst_PartuseWindows::linesFollowTheBillShown() {
    // Part 1 on repair 1 and part 2 on care record 1; the repair bill shows only its own line.
    InsertUsage(1, "RepairId", 1, 1, 2);
    InsertUsage(2, "CarecordId", 1, 2, 1);
    TRepairBillFrm bill;
    QVERIFY(bill.OpenKey(1));
    QCOMPARE(bill.Lines()->DataSet()->RecordCount(), 1);
    QVERIFY(bill.LineChangeButton()->isEnabled());
    // Repair 2 has no lines, so both line buttons go disabled; going back shows part 1's line
    // again.
    bill.NextButton()->click();
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备维修单 2"));
    QCOMPARE(bill.Lines()->DataSet()->RecordCount(), 0);
    QVERIFY(!bill.LineChangeButton()->isEnabled());
    QVERIFY(!bill.LineRemoveButton()->isEnabled());
    bill.PriorButton()->click();
    QCOMPARE(bill.Lines()->DataSet()->RecordCount(), 1);
    QCOMPARE(bill.Lines()->DataSet()->FieldByName("PartId").AsInteger(), 1);
}

void tst_PartuseWindows::listingOpensOnThisMonth() {
    InsertUsage(1, "RepairId", 1, 1, 2);
    InsertUsage(2, "CarecordId", 1, 2, 1);
    // Last month's repair is not listed at first.
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Trouble)values(3,1,:d,'旧')",
               {DBParam("d", QDateTime::currentDateTime().addMonths(-1).addDays(-1))});
    InsertUsage(3, "RepairId", 3, 2, 1);
    TPartustailReportFrm window;
    QCOMPARE(window.windowTitle(), QStringLiteral("备件消耗明细"));
    QCOMPARE(window.KindCombo()->currentText(), QStringLiteral("全部"));
    QCOMPARE(window.KindCombo()->count(), 3);
    const QDate today = QDate::currentDate();
    QCOMPARE(window.Where().UseDate1Fld->AsDateTime().date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(window.Usage().Query().RecordCount(), 2);
    QCOMPARE(ShownColumns(*window.Grid()), 14);
    QCOMPARE(window.Printing().Group, 131);
    QCOMPARE(window.Printing().DataSets.size(), 2);
    // The second report data set is the search conditions, not a second list of rows.
    QCOMPARE(window.Printing().DataSets.at(1), &window.Where().DataSet());

    window.ResetClick();
    QCOMPARE(window.KindCombo()->currentText(), QStringLiteral("全部"));
    window.SearchClick();
    QCOMPARE(window.Usage().Query().RecordCount(), 3);
}

void tst_PartuseWindows::listingSearchesByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("listed");
    QTest::newRow("全部") << "全部" << "保养,维修,维修";
    QTest::newRow("保养") << "保养" << "保养";
    QTest::newRow("维修") << "维修" << "维修,维修";
}

void tst_PartuseWindows::listingSearchesByKind() {
    QFETCH(QString, kind);
    QFETCH(QString, listed);
    InsertUsage(1, "RepairId", 1, 1, 2);
    InsertUsage(2, "RepairId", 2, 1, 1);
    InsertUsage(3, "CarecordId", 1, 2, 1);
    TPartustailReportFrm window;
    // Chosen as the user does: the list starts on "全部".
    for (int i = window.KindCombo()->findText(kind); i > 0; --i)
        QTest::keyClick(window.KindCombo(), Qt::Key_Down);
    QCOMPARE(window.KindCombo()->currentText(), kind);
    window.SearchButton()->click();
    QCOMPARE(Kinds(window.Usage().Query()), listed);
}

void tst_PartuseWindows::listingOpensTheRowsBill_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("opens");
    QTest::newRow("保养") << "保养" << "设备保养单 1";
    QTest::newRow("维修") << "维修" << "设备维修单 2";
}

void tst_PartuseWindows::listingOpensTheRowsBill() {
    QFETCH(QString, kind);
    QFETCH(QString, opens);
    // The 维修 row belongs to repair 2 and the 保养 row to care record 1, so each opens the bill
    // titled with that number.
    InsertUsage(1, "RepairId", 2, 1, 2);
    InsertUsage(2, "CarecordId", 1, 2, 1);
    TPartustailReportFrm window;
    QVERIFY(window.Usage().Query().Locate("UseItem", kind));
    QString shown;
    // Catches either bill kind, keeps its title and closes it.
    WhenShown<TBillFrm>([&shown](TBillFrm& bill) {
        shown = bill.windowTitle();
        bill.CloseButton()->click();
    });
    window.OpenAction()->trigger();
    QCOMPARE(shown, opens);
}

void tst_PartuseWindows::menuEntryOpensTheListing() {
    std::unique_ptr<TPubFrm> pub;
    // A TPubFrm is made only when none exists, and the unique_ptr destroys it at the end of the
    // test.
    if (!TPubFrm::Instance()) pub = std::make_unique<TPubFrm>();
    Options().Reload();
    SystatuSet.Load();
    TmainFrm main;
    AddEquipmentCommands(main);
    AddMaintenanceCommands(main);
    AddSparesCommands(main);
    // Equipment, maintenance and spares commands are all added. Triggering the usage entry must
    // open exactly one child window, the listing.
    QAction* command = main.Command(TMainSlot::Partustail);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("备件消耗明细"));
    command->trigger();
    QCOMPARE(main.Children().size(), 1);
    QVERIFY(qobject_cast<TPartustailReportFrm*>(main.Children().first()));
}

LANYUE_ENGINE_TEST_MAIN(tst_PartuseWindows)
#include "tst_partusewindows.moc"

/*
 * Checks part-usage lines attached to repairs and care records: saving, changing and deleting a
 * line moves stock, HasPart reports a part per record, and the union listing filters through a
 * where set. init prepares the fixture, empties partfixs, inserts received stock plus one repair
 * and one care record, and clears operator restrictions; cleanup clears them again and closes
 * KeyValue2's data set before dropping the database. AddUsage adds the three lines most tests rely
 * on, and Stock reads totals back through TPartotal.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "PartfixFixture.h"

#include "admin/CodeRightSet.h"
#include "spares/Partotal.h"
#include "spares/PartuseSet.h"
#include "spares/PartuseUnionSet.h"
#include "spares/PartuseWhere.h"

using namespace partfixfixture;

namespace {

// Parts 1 and 2 each with 10 arrived; machine 1 (一车间) and 2 (生产部); repair 1 of machine 1
// sent 2026-05-03 by 张三, care record 1 of machine 2 done 2026-05-10 by 李四.
void InsertWork() {
    DB.ExecSQL("insert into partin(Id,Indate,Inout,Stateid)values(1,'2026-01-05',1,1)");
    for (int part = 1; part <= 2; ++part)
        DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(:Id,1,:P,10,10)",
                   {DBParam("Id", part), DBParam("P", part)});
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,RepairDate,Handman,Trouble)"
               "values(1,1,:S,:R,'张三','主轴异响')",
               {DBParam("S", At(QDate(2026, 5, 3), 9)), DBParam("R", At(QDate(2026, 5, 4), 17))});
    DB.ExecSQL("insert into carecords(crId,crAssetId,crCaredate,crCareman,crCaretents)"
               "values(1,2,:D,'李四','换油封')",
               {DBParam("D", At(QDate(2026, 5, 10), 14))});
}

// Each part starts at 10, so after AddUsage part 1 reads 10 − 2 − 1 = 7 and part 2 reads 10 − 3 =
// 7.
double Stock(int partId) {
    TPartotal totals;
    return totals.Total(partId, 3);
}

// Only Id and S1 are filled; any Id other than 1 gets MF-01.
TPartData Part(int id) {
    TPartData part;
    part.Id = id;
    part.S1 = id == 1 ? QStringLiteral("ZC-A1") : QStringLiteral("MF-01");
    return part;
}

// One entry per row, kind plus part code such as 维修ZC-A1, sorted so the comparison ignores row
// order.
QString Listed(TPartuseWhere& where) {
    TPartuseUnionSet set;
    set.Search(where);
    QStringList rows;
    DataSet& d = set.Query();
    for (d.First(); !d.Eof(); d.Next())
        rows << d.FieldByName("UseItem").AsString() + d.FieldByName("PartS1").AsString();
    rows.sort();
    return rows.join(u',');
}

} // namespace

class tst_PartuseData : public QObject {
    Q_OBJECT
public:
    explicit tst_PartuseData(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void linesMoveStock();
    void aPartIsUsedOncePerRecord();
    void lineDeletedMeanwhileStaysListed();
    void listingFinds_data();
    void listingFinds();
    void listingNamesEachKindsColumns();

private:
    void AddUsage();
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PartuseData::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    // Emptied so that the only rows in the table are the ones a test adds itself.
    DB.ExecSQL("delete from partfixs");
    InsertWork();
    // Reset because listingFinds sets a department condition that would otherwise hide rows in
    // later tests.
    Restrictions = TOperatorRestrictions();
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_PartuseData::cleanup() {
    Restrictions = TOperatorRestrictions();
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// Repair 1 uses 2 of part 1; care record 1 uses 3 of part 2 and 1 of part 1.
void tst_PartuseData::AddUsage() {
    TPartuseSet repair;
    repair.OpenByRepair(1);
    QVERIFY(repair.Save(true, Part(1), 2, QStringLiteral("主轴")));
    TPartuseSet care;
    care.OpenByCarecord(1);
    QVERIFY(care.Save(true, Part(2), 3, QString()));
    QVERIFY(care.Save(true, Part(1), 1, QString()));
}

void tst_PartuseData::linesMoveStock() {
    AddUsage();
    QCOMPARE(Stock(1), 7.0);
    QCOMPARE(Stock(2), 7.0);
    QCOMPARE(ScalarInt("select count(*) from partuse where RepairId=1 and CarecordId is null"), 1);
    QCOMPARE(ScalarInt("select count(*) from partuse where CarecordId=1 and RepairId is null"), 2);

    TPartuseSet care;
    // Returns the row count; the part 2 line (MF-01) comes first.
    QCOMPARE(care.OpenByCarecord(1), 2);
    QCOMPARE(care.Query().FieldByName("PartS1").AsString(), QStringLiteral("MF-01"));
    // Raising that line from 3 to 5 takes part 2 down to 10 − 5 = 5; switching the next line from
    // part 1 to part 2 gives part 1 back its 1 (8) and takes 1 more from part 2 (4).
    QVERIFY(care.Save(false, Part(2), 5, QStringLiteral("多换两个")));
    QCOMPARE(Stock(2), 5.0);
    care.Query().Next();
    QVERIFY(care.Save(false, Part(2), 1, QString()));  // "..." on a line: another part
    QCOMPARE(Stock(1), 8.0);
    QCOMPARE(Stock(2), 4.0);
    care.Query().First();
    // Deleting the first line returns its 5, so part 2 goes to 9, and no message is raised.
    QVERIFY(care.Delete());
    QCOMPARE(Stock(2), 9.0);
    QCOMPARE(care.Query().RecordCount(), 1);
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_PartuseData::aPartIsUsedOncePerRecord() {
    AddUsage();
    TPartuseSet care;
    care.OpenByCarecord(1);
    QVERIFY(care.HasPart(1));
    QVERIFY(care.HasPart(2));
    TPartuseSet repair;
    repair.OpenByRepair(1);
    QVERIFY(repair.HasPart(1));
    QVERIFY(!repair.HasPart(2));
}

void tst_PartuseData::lineDeletedMeanwhileStaysListed() {
    AddUsage();
    TPartuseSet repair;
    repair.OpenByRepair(1);
    // The row goes behind the open data set, so Delete fails and the line stays listed.
    DB.ExecSQL("delete from partuse where RepairId=1");
    QVERIFY(!repair.Delete());
    QCOMPARE(repair.Query().RecordCount(), 1);
}

void tst_PartuseData::listingFinds_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("found");
    // Every row sets at most one where field; with none set, all three lines are listed.
    const QString all = QStringLiteral("保养MF-01,保养ZC-A1,维修ZC-A1");
    QTest::newRow("nothing set") << "" << QVariant() << all;
    QTest::newRow("part") << "PartId" << QVariant(1) << "保养ZC-A1,维修ZC-A1";
    QTest::newRow("machine") << "AssetId" << QVariant(2) << "保养MF-01,保养ZC-A1";
    QTest::newRow("kind 维修") << "UseItem" << QVariant("维修") << "维修ZC-A1";
    QTest::newRow("kind 保养") << "UseItem" << QVariant("保养") << "保养MF-01,保养ZC-A1";
    QTest::newRow("kind 全部") << "UseItem" << QVariant("全部") << all;
    // From the care day drops the earlier repair line, and until the send day keeps only the
    // repair line.
    QTest::newRow("from the care day") << "UseDate1" << QVariant(QDateTime(QDate(2026, 5, 10), QTime()))
                                       << "保养MF-01,保养ZC-A1";
    QTest::newRow("until the send day") << "UseDate2" << QVariant(QDateTime(QDate(2026, 5, 3), QTime()))
                                        << "维修ZC-A1";
    QTest::newRow("operator of the repair") << "Useman" << QVariant("张三") << "维修ZC-A1";
    QTest::newRow("operator of the care") << "Useman" << QVariant("李四") << "保养MF-01,保养ZC-A1";
    // "00" matches the departments of both machines as a prefix, "0000" only the repair machine's.
    QTest::newRow("department and below") << "UseDeptId" << QVariant("00") << all;
    QTest::newRow("department") << "UseDeptId" << QVariant("0000") << "维修ZC-A1";
}

void tst_PartuseData::listingFinds() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, found);
    AddUsage();
    TPartuseWhere where;
    if (!field.isEmpty()) where.DataSet().FieldByName(field).SetValue(value);
    QCOMPARE(Listed(where), found);
    // Appended to the listing's condition, it hides the care lines whatever the where field holds.
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId like '0000%'");
    QVERIFY(!Listed(where).contains(QStringLiteral("保养")));  // machine 2 is not the operator's
}

void tst_PartuseData::listingNamesEachKindsColumns() {
    AddUsage();
    TPartuseWhere where;
    where.UseItemFld->SetAsString(QStringLiteral("维修"));
    TPartuseUnionSet set;
    // Search returns the row count; for repair lines UseDate is the send time, UseDate2 the repair
    // time and UseContent the trouble.
    QCOMPARE(set.Search(where), 1);
    const DataSet& d = set.Query();
    QCOMPARE(d.FieldByName("Useman").AsString(), QStringLiteral("张三"));
    QCOMPARE(d.FieldByName("UseDate").AsDateTime(), At(QDate(2026, 5, 3), 9));
    QCOMPARE(d.FieldByName("UseDate2").AsDateTime(), At(QDate(2026, 5, 4), 17));
    QCOMPARE(d.FieldByName("UseContent").AsString(), QStringLiteral("主轴异响"));
    QCOMPARE(d.FieldByName("Qty").AsFloat(), 2.0);
    QCOMPARE(d.FieldByName("dlNote").AsString(), QStringLiteral("主轴"));
    QCOMPARE(d.FieldByName("AssetCode").AsString(), QStringLiteral("SB001"));
    QCOMPARE(d.FieldByName("UseDeptId").DisplayLabel().isEmpty(), false);
    where.UseItemFld->SetAsString(QStringLiteral("保养"));
    QCOMPARE(set.Search(where), 2);
    // Care lines carry no second date, so UseDate2 is null.
    QVERIFY(set.Query().FieldByName("UseDate2").IsNull());
    QCOMPARE(set.Query().FieldByName("Useman").AsString(), QStringLiteral("李四"));
}

LANYUE_ENGINE_TEST_MAIN(tst_PartuseData)

#include "tst_partusedata.moc"

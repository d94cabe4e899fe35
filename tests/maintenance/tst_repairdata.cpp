/*
 * Tests TRepairSet, the data set behind repair records, against a fresh database filled with
 * fixture repairs: searching with TRepairWhere conditions, opening by Id with the machine's fields
 * joined in, saving new and existing repairs, failing saves, deleting together with part-use
 * lines, and moving to the prior and next repair of the same machine. Search conditions are
 * written as "Field=value" strings into the where data set; results are compared as sorted Id
 * lists or by counting rows with ScalarInt. init and cleanup rebuild the database and the message
 * recorder around every test.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "RepairFixture.h"

#include "data/RecordSet.h"
#include "equipment/AssetsSet.h"
#include "maintenance/RepairSet.h"
#include "platform/Exceptions.h"

using namespace repairfixture;

namespace {

// Splits each entry at its first '=', so the value may itself hold '=' signs: "Handman=a' or
// 'x'='x" sets Handman to "a' or 'x'='x".
void Assign(DataSet& where, const QStringList& assignments) {
    for (const QString& a : assignments) {
        const qsizetype eq = a.indexOf(u'=');
        where.FieldByName(a.left(eq)).SetAsString(a.mid(eq + 1));
    }
}

// The Ids of the rows, sorted: the search has no order of its own.
QList<int> Ids(const DataSet& data) {
    QList<int> ids;
    for (int row = 0; row < data.RecordCount(); ++row)
        ids.append(data.ValueAt(row, data.FieldByName("Id").Index()).toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Opens the machine in a set of its own and returns its data by value, since the set goes away on
// return.
TAssetData Machine(int id) {
    TAssetsSet set;
    set.OpenById(id);
    return set.AssetData();
}

// The inputs a repair editor would fill; a null QVariant for the repair date stands for a repair
// not yet done.
TRepairData Typed(const QDate& sent, const QVariant& repaired) {
    TRepairData data;
    data.SendDate = sent;
    data.Trouble = QStringLiteral("异响");
    data.Handman = QStringLiteral("张三");
    data.RepairDate = repaired;
    data.RepairFactory = QStringLiteral("机修厂");
    data.Repairmans = QStringLiteral("老王");
    data.RepairCost = 99.5;
    data.RepairHours = 4;
    return data;
}

} // namespace

class tst_RepairData : public QObject {
    Q_OBJECT
public:
    explicit tst_RepairData(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void searchConditions_data();
    void searchConditions();
    void searchJoinsTheMachine();
    void firstRepairGetsKeyOne();
    void saveInsertsUpdatesAndReopens();
    void refusedSaveReachesTheCaller();
    void deleteRemovesPartLines();
    void priorAndNextStayOnTheMachine();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_RepairData::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    accidentfixture::Prepare();
    InsertRepairs();
    m_messages = std::make_unique<MessageRecorder>();
}

// No windows are built here, so no deferred deletes need flushing before the database goes.
void tst_RepairData::cleanup() {
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_RepairData::searchConditions_data() {
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QList<int>>("ids");
    // An empty where lists all five fixture repairs.
    QTest::newRow("none") << QStringList() << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("open") << QStringList{"IsFinish=未完成"} << QList<int>{2, 4, 5};
    QTest::newRow("finished") << QStringList{"IsFinish=已完成"} << QList<int>{1, 3};
    // "全  部", with two spaces, applies no finish filter.
    QTest::newRow("all") << QStringList{"IsFinish=全  部"} << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("report date range")
        << QStringList{"SendDate1=2026-03-01", "SendDate2=2026-12-30"} << QList<int>{2, 3, 5};
    // The to-date covers repairs on that day itself.
    QTest::newRow("repair date to takes its day") << QStringList{"RepairDate2=2026-01-08"} << QList<int>{1};
    QTest::newRow("repair date from") << QStringList{"RepairDate1=2026-01-09"} << QList<int>{3};
    QTest::newRow("kind part") << QStringList{"RepairClass=大"} << QList<int>{1, 4};
    QTest::newRow("unit") << QStringList{"RepairFactory=厂家"} << QList<int>{3};
    QTest::newRow("reporter") << QStringList{"Handman=王五"} << QList<int>{2, 5};
    QTest::newRow("approver") << QStringList{"Sanctionman=李四"} << QList<int>{1, 3};
    // The keyword is looked for in the fault, the repair details and the remarks, one row each.
    QTest::newRow("keyword in the fault") << QStringList{"Keyword=漏油"} << QList<int>{2};
    QTest::newRow("keyword in the repair") << QStringList{"Keyword=电机"} << QList<int>{3};
    // An apostrophe in the value still matches the remarks, so the value is quoted or bound rather
    // than pasted in raw.
    QTest::newRow("keyword in the remarks") << QStringList{"Keyword=O'Neil"} << QList<int>{2};
    // The classic always-true text finds nothing, so the value cannot change the statement's
    // logic.
    QTest::newRow("apostrophe cannot extend the statement")
        << QStringList{"Handman=a' or 'x'='x"} << QList<int>{};
    QTest::newRow("machine") << QStringList{"AssetId=1"} << QList<int>{1, 2, 5};
    QTest::newRow("repair") << QStringList{"Id=3"} << QList<int>{3};
    QTest::newRow("machine code part") << QStringList{"AssetCode=XY"} << QList<int>{4};
    // Department "00" also finds repairs of machines in departments below it.
    QTest::newRow("department and below") << QStringList{"UseDeptId=00"} << QList<int>{1, 2, 4, 5};
}

void tst_RepairData::searchConditions() {
    QFETCH(QStringList, conditions);
    QFETCH(QList<int>, ids);
    // Each data row starts from a fresh where and a fresh set.
    TRepairWhere where;
    Assign(where.DataSet(), conditions);
    TRepairSet set;
    set.Search(where);
    QCOMPARE(Ids(set.Query()), ids);
}

void tst_RepairData::searchJoinsTheMachine() {
    TRepairSet set;
    QVERIFY(set.OpenById(3));
    // Opening by Id joins the machine's code, department path and class into the repair row.
    const DataSet& d = set.Query();
    QCOMPARE(d.FieldByName("AssetCode").AsString(), QStringLiteral("SB002"));
    QVERIFY(d.FieldByName("UseDeptPath").AsString().endsWith(QStringLiteral("后勤部")));
    QCOMPARE(d.FieldByName("AssetClassA").AsString(), QStringLiteral("金切"));
    const TRepairData data = set.GetData();
    QCOMPARE(data.SendDate, QDate(2026, 6, 15));
    QCOMPARE(data.RepairDate.toDate(), QDate(2026, 6, 30));
    QCOMPARE(data.RepairDetails, QStringLiteral("电机烧毁"));
    QCOMPARE(data.RepairCost, 12.5);
    QCOMPARE(set.GetAssetData().Code, QStringLiteral("SB002"));
    // An unknown or negative Id returns false and leaves the set empty.
    QVERIFY(!set.OpenById(99));
    QVERIFY(!set.OpenById(-1));
    QCOMPARE(set.Query().RecordCount(), 0);
}

void tst_RepairData::firstRepairGetsKeyOne() {
    // With no repairs left, the key lookup finds no maximum and the first new key becomes 1.
    DB.ExecSQL("delete from repairs");
    TRepairSet set;
    set.OpenById(-1);
    QVERIFY(set.Save(true, Machine(2), Typed(QDate(2026, 2, 1), QVariant())));
    QCOMPARE(set.IdFld->AsInteger(), 1);
    // After the save the set is back in Browse with the new row current.
    QCOMPARE(set.Query().State(), DataSetState::Browse);
    // A null repair date is stored as SQL null.
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=1 and EqiId=2 and RepairDate is null"), 1);
}

void tst_RepairData::saveInsertsUpdatesAndReopens() {
    TRepairSet set;
    set.OpenById(-1);
    // Five fixture repairs, so the new key is 6; the machine's code is joined into the saved row.
    QVERIFY(set.Save(true, Machine(3), Typed(QDate(2026, 7, 1), QDate(2026, 7, 3))));
    QCOMPARE(set.IdFld->AsInteger(), 6);
    QCOMPARE(set.Query().FieldByName("AssetCode").AsString(), QStringLiteral("XY001"));
    TRepairSet reread;
    QVERIFY(reread.OpenById(6));
    TRepairData data = reread.GetData();
    QCOMPARE(data.RepairDate.toDate(), QDate(2026, 7, 3));
    QCOMPARE(reread.RepairDateFld->AsDateTime(), QDateTime(QDate(2026, 7, 3), QTime(0, 0)));
    QCOMPARE(data.Repairmans, QStringLiteral("老王"));
    QCOMPARE(data.RepairHours, 4.0);

    // Reopened: no repair date, the editor's emptied completion inputs.
    data.RepairDate = QVariant();
    data.RepairFactory.clear();
    data.Repairmans.clear();
    data.RepairCost = 0;
    data.RepairHours = 0;
    // Saving with false updates the existing row in place.
    QVERIFY(reread.Save(false, reread.GetAssetData(), data));
    // coalesce accepts the cleared text fields stored either as null or as empty strings.
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=6 and RepairDate is null and RepairCost=0 and "
                       "RepairHours=0 and coalesce(RepairFactory,'')='' and coalesce(Repairmans,'')=''"),
             1);
    TRepairWhere open;
    open.IsFinishFld->SetAsString(QStringLiteral("未完成"));
    set.Search(open);
    // With its repair date removed, the repair counts as unfinished again.
    QVERIFY(Ids(set.Query()).contains(6));

    DB.ExecSQL("delete from repairs where Id=6");
    // Updating a row that is gone from the database returns false and leaves the set in Browse.
    QVERIFY(!reread.Save(false, reread.GetAssetData(), data));
    QCOMPARE(reread.Query().State(), DataSetState::Browse);
}

// The editor shows a refused statement itself and stays open, so the set cancels the row and
// hands the error on without a message of its own.
void tst_RepairData::refusedSaveReachesTheCaller() {
    TRepairSet set;
    QVERIFY(set.OpenById(2));
    const TAssetData machine = Machine(3);
    // Renaming the table makes every statement on repairs fail.
    DB.ExecSQL("alter table repairs rename to repairs_gone");
    const TRepairData typed = Typed(QDate(2026, 7, 1), QVariant());
    for (const bool isNew : {true, false}) {
        QVERIFY_THROWS_EXCEPTION(Exception, set.Save(isNew, machine, typed));
        // Both paths cancel: the set keeps repair 2 unchanged, its trouble and joined machine code
        // included.
        QCOMPARE(set.Query().State(), DataSetState::Browse);
        QCOMPARE(set.Query().RecordCount(), 1);
        QCOMPARE(set.RepairTroubleFld->AsString(), QStringLiteral("漏油"));
        QCOMPARE(set.Query().FieldByName("AssetCode").AsString(), QStringLiteral("SB001"));
    }
    // Only the new key's lookup, an open, has shown its statement.
    QCOMPARE(m_messages->Texts().size(), 1);
    QVERIFY(m_messages->Last().contains(QStringLiteral("select max(Id) from repairs")));
}

void tst_RepairData::deleteRemovesPartLines() {
    for (int line = 1; line <= 3; ++line)
        DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty)values(:dlId,:RepairId,1,2)",
                   {DBParam("dlId", line), DBParam("RepairId", line == 3 ? 1 : 2)});
    TRepairSet set;
    QVERIFY(set.OpenById(2));
    QVERIFY(set.Delete());
    QCOMPARE(set.Query().RecordCount(), 0);
    QCOMPARE(ScalarInt("select count(*) from repairs where Id=2"), 0);
    QCOMPARE(ScalarInt("select count(*) from partuse"), 1);

    // A repair gone from the database keeps the row in memory and nothing else is touched.
    QVERIFY(set.OpenById(1));
    DB.ExecSQL("delete from repairs where Id=1");
    // Delete returns false and the in-memory row stays.
    QVERIFY(!set.Delete());
    QCOMPARE(set.Query().RecordCount(), 1);
    QCOMPARE(ScalarInt("select count(*) from partuse where RepairId=1"), 1);
}

void tst_RepairData::priorAndNextStayOnTheMachine() {
    TRepairSet set;
    QVERIFY(set.OpenById(2));
    // Repairs 1, 2 and 5 belong to machine 1, so repair 2's neighbours are 1 and 5.
    QCOMPARE(set.PriorId(), 1);
    QCOMPARE(set.NextId(), 5);
    QVERIFY(set.OpenById(1));
    // The first repair of a machine has no prior, reported as 0.
    QCOMPARE(set.PriorId(), 0);
    set.OpenById(-1);
    QCOMPARE(set.PriorId(), 1);
    QCOMPARE(set.NextId(), 5);
}

LANYUE_ENGINE_TEST_MAIN(tst_RepairData)
#include "tst_repairdata.moc"

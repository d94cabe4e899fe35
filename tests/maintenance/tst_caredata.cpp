/*
 * Drives the maintenance data layer against a fresh test database for each test. Item sets, record
 * sets and their condition rows are searched, inserted, updated and deleted, and each result is
 * checked both through the sets' fields and by direct SQL counts. init builds the database, calls
 * Prepare and starts the message recorder; cleanup undoes them in reverse and closes KeyValue2's
 * data set while the database still exists. Most tests seed rows through the fixture's InsertCare
 * or InsertEquipment/InsertItem/InsertRecord. They then assert on key order, on the item's
 * last-record link ciLastCareId, and on the next due date derived from it.
 */
#include "CareFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "data/RecordSet.h"
#include "equipment/AssetsSet.h"
#include "maintenance/CareitemSet.h"
#include "maintenance/CarecordSet.h"

using namespace carefixture;

namespace {

// "Name=value" pairs put into the condition row.
void Assign(DataSet& where, const QStringList& assignments) {
    for (const QString& a : assignments) {
        // Each entry is split at its first '=', so the value may hold more '=' signs. For example
        // "ciCareitem=x' or 'a'='a" sets field ciCareitem to "x' or 'a'='a".
        const qsizetype eq = a.indexOf(u'=');
        where.FieldByName(a.left(eq)).SetAsString(a.mid(eq + 1));
    }
}

// The keys of the rows in the order the search gave them.
QList<int> Keys(const DataSet& data, const char* keyField) {
    QList<int> keys;
    // The field index is looked up once and rows are read by number, so the list keeps the search
    // order unsorted. The window tests' helper sorts instead.
    const int key = data.FieldByName(QString::fromLatin1(keyField)).Index();
    for (int row = 0; row < data.RecordCount(); ++row) keys.append(data.ValueAt(row, key).toInt());
    return keys;
}

// Opens the asset row with this id and returns its data, which the insert paths hand to
// SetAssetData or Save.
TAssetData Machine(int id) {
    TAssetsSet set;
    set.OpenById(id);
    return set.AssetData();
}

// Searches items by id alone and returns the found row's computed next due date. It is null for an
// item without records or without a period, as nextDueDate shows.
QVariant NextDue(int itemId) {
    TCareitemSet items;
    TCareitemWhere where;
    where.ciIdFld->SetAsInteger(itemId);
    items.Search(where);
    return items.NextCaredateFld->Value();
}

} // namespace

// Each slot runs between init and cleanup on a database built for the engine given to the
// constructor.
class tst_CareData : public QObject {
    Q_OBJECT
public:
    explicit tst_CareData(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void firstKeysAreOne();
    void nextDueDate_data();
    void nextDueDate();
    void dueConditionSelectsExactlyTheDueItems();
    void itemSearch_data();
    void itemSearch();
    void recordSearch_data();
    void recordSearch();
    void earlierRecordAddedLaterBecomesLast();
    void lastCareFromItemRowIsUpdated();
    void deletingAnItemTakesItsRecordsAndParts();
    void deletingARecordTakesItsPartsAndMovesTheLast();
    void priorAndNextStayOnTheMachine();
    void recordOfDeletedItemIsRefused();
    void writesOfVanishedRowsReportFailure();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

// Prepare runs only once the test database exists, and the recorder is created after it, so the
// recorder starts with the test's own steps.
void tst_CareData::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    m_messages = std::make_unique<MessageRecorder>();
}

// Teardown mirrors init in reverse, so KeyValue2's data set is closed before the database is
// released.
void tst_CareData::cleanup() {
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// On empty tables the first item and the first record both get key 1, and every later insert moves
// the item's last-record link forward.
void tst_CareData::firstKeysAreOne() {
    InsertEquipment(1, "SB001", "车床", "0000", "金切");
    TCareitemSet items;
    TCareitemWhere where;
    where.ciAssetIdFld->SetAsInteger(1);
    items.Search(where);
    DataSet& data = items.Query();
    // The row is appended to the open data set before Insert and posted after it, the order every
    // insert in these tests follows.
    data.Append();
    items.SetAssetData(Machine(1));
    TCareitemData item;
    item.ciAssetId = 1;
    item.ciCarename = QStringLiteral("日常保养");
    item.ciFixedays = 30;
    items.SetData(item);
    QVERIFY(items.Insert());
    data.Post();
    QCOMPARE(items.ciIdFld->AsInteger(), 1);
    // A new item has no record yet, so its last-care link stays null.
    QCOMPARE(ScalarInt("select count(*) from careitems where ciLastCareId is null"), 1);

    data.Edit();
    TCarecordData record;
    record.crCaredate = QDate(2026, 3, 1);
    record.crCareman = QStringLiteral("张三");
    items.SetLastCare(record);
    // AddCarecord, called inside the item's own edit, writes record 1 and links it. Next due is 1
    // March plus the 30-day period, which is 31 March.
    QVERIFY(items.AddCarecord());
    data.Post();
    QCOMPARE(items.ciLastCareIdFld->AsInteger(), 1);
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=1"), 1);
    QCOMPARE(items.NextCaredateFld->AsDateTime().date(), QDate(2026, 3, 31));

    TCarecordSet records;
    records.Search(where);
    records.Query().Append();
    records.SetAssetData(Machine(1));
    // SetData is called first with the item's data and then with the record's, so the record
    // carries the item and also its own date and person.
    records.SetData(items.GetData());
    TCarecordData second;
    // 2 April at 15:30 plus 30 days gives 2 May, and the due date comes out at midnight.
    second.crCaredate = QDateTime(QDate(2026, 4, 2), QTime(15, 30));
    records.SetData(second);
    QVERIFY(records.Insert());
    records.Query().Post();
    // The second record gets key 2 and takes over the item's last-care link.
    QCOMPARE(records.crIdFld->AsInteger(), 2);
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=1"), 2);
    // The editors keep the day only.
    QCOMPARE(NextDue(1).toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
}

// Next due is the last care date plus the period in days. 2028 is a leap year, so 28 February plus
// 2 days gives 1 March, across the 29th. A null period gives a null date.
void tst_CareData::nextDueDate_data() {
    QTest::addColumn<QDate>("cared");
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QDate>("due");
    QTest::newRow("30 days after 1 March") << QDate(2026, 3, 1) << QVariant(30) << QDate(2026, 3, 31);
    QTest::newRow("period 0 is the same day") << QDate(2026, 3, 1) << QVariant(0) << QDate(2026, 3, 1);
    QTest::newRow("across the year end") << QDate(2026, 12, 20) << QVariant(15) << QDate(2027, 1, 4);
    QTest::newRow("across February") << QDate(2028, 2, 28) << QVariant(2) << QDate(2028, 3, 1);
    QTest::newRow("no period") << QDate(2026, 3, 1) << QVariant() << QDate();
}

void tst_CareData::nextDueDate() {
    QFETCH(QDate, cared);
    QFETCH(QVariant, days);
    QFETCH(QDate, due);
    InsertEquipment(1, "SB001", "车床", "0000", "金切");
    InsertItem(1, 1, "日常保养", "润滑", 1.0, days, 1);
    InsertItem(2, 1, "一级保养", "清洁", 1.0, 30);  // never maintained
    InsertRecord(1, 1, 1, cared, "张三", "");
    QCOMPARE(NextDue(1).toDate(), due);
    // An item without any record has no due date, even with a 30-day period.
    QVERIFY(NextDue(2).isNull());

    TCareitemSet items;
    TCareitemWhere where;
    // The condition is tried on the due day and on the day before it. Item 1 is found only on its
    // due day, and never-maintained item 2 is never found. Without a period the search uses the
    // care date and finds nothing.
    for (int offset : {0, -1}) {
        where.NextCaredateFld->SetAsDateTime(QDateTime((due.isValid() ? due : cared).addDays(offset), QTime(0, 0)));
        items.Search(where);
        const QList<int> expected = due.isValid() && offset == 0 ? QList<int>{1} : QList<int>{};
        QCOMPARE(Keys(items.Query(), "ciId"), expected);
    }
}

void tst_CareData::dueConditionSelectsExactlyTheDueItems() {
    InsertCare();
    TCareitemSet items;
    TCareitemWhere where;
    // An empty condition row returns all five seeded items, and CareHinted narrows them to 1, 2
    // and 5.
    items.Search(where);
    QCOMPARE(Keys(items.Query(), "ciId").size(), 5);
    where.CareHintedFld->SetAsBoolean(true);
    items.Search(where);
    QList<int> due = Keys(items.Query(), "ciId");
    // Sorted because only the set of due items is compared, not their order.
    std::sort(due.begin(), due.end());
    QCOMPARE(due, (QList<int>{1, 2, 5}));
    where.Clear();
    QVERIFY(where.CareHintedFld->IsNull());
}

// Each row gives "field=value" conditions and the sorted item keys expected. Fields ending in 1
// and 2 are the lower and upper bounds of a range.
void tst_CareData::itemSearch_data() {
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("none, by machine") << QStringList() << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("item") << QStringList{"ciId=3"} << QList<int>{3};
    QTest::newRow("machine") << QStringList{"ciAssetId=2"} << QList<int>{3, 4};
    QTest::newRow("name part") << QStringList{"ciCarename=日常"} << QList<int>{1, 4};
    // Values holding quotes are matched as text: O'Neil finds its item and the OR-shaped value
    // finds nothing.
    QTest::newRow("name with an apostrophe") << QStringList{"ciCarename=O'Neil"} << QList<int>{5};
    QTest::newRow("quote cannot widen the search") << QStringList{"ciCareitem=x' or 'a'='a"} << QList<int>{};
    QTest::newRow("hours range") << QStringList{"ciPlanhours1=2", "ciPlanhours2=4"} << QList<int>{1, 2};
    QTest::newRow("period range") << QStringList{"ciFixedays1=5", "ciFixedays2=10"} << QList<int>{3, 4, 5};
    QTest::newRow("last care person") << QStringList{"crCareman=张三"} << QList<int>{2};
    QTest::newRow("machine code part") << QStringList{"AssetCode=SB"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("machine name") << QStringList{"AssetName=锅"} << QList<int>{5};
    QTest::newRow("class level") << QStringList{"AssetClassA=金切"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("department and below") << QStringList{"UseDeptId=00"} << QList<int>{1, 2, 5};
    QTest::newRow("fix place") << QStringList{"AssetFixplace=一号"} << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("last care within 10 days")
        << QStringList{"crCaredate1=" + DaysAgo(10).toString(Qt::ISODate)} << QList<int>{2, 3, 5};
    // Dates stay relative to today through DaysAgo, so the bounds and the expected keys hold on
    // any run date.
    QTest::newRow("last care up to 3 days ago, that day included")
        << QStringList{"crCaredate2=" + DaysAgo(3).toString(Qt::ISODate)} << QList<int>{1, 3, 5};
}

void tst_CareData::itemSearch() {
    QFETCH(QStringList, conditions);
    QFETCH(QList<int>, ids);
    InsertCare();
    TCareitemSet items;
    TCareitemWhere where;
    Assign(where.DataSet(), conditions);
    items.Search(where);
    QList<int> found = Keys(items.Query(), "ciId");
    // Rows must come ordered by machine, and item keys are sorted only for the comparison.
    const QList<int> machines = Keys(items.Query(), "ciAssetId");
    QVERIFY(std::is_sorted(machines.begin(), machines.end()));
    std::sort(found.begin(), found.end());
    QCOMPARE(found, ids);
    // No condition, including the quoted ones, may raise a message.
    QVERIFY(m_messages->Texts().isEmpty());
}

// Record keys are compared in search order. With no condition that order is by date: 1, 2, 5, 4,
// 3.
void tst_CareData::recordSearch_data() {
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("none, by date") << QStringList() << QList<int>{1, 2, 5, 4, 3};
    QTest::newRow("record") << QStringList{"Id=4"} << QList<int>{4};
    QTest::newRow("item") << QStringList{"ciId=1"} << QList<int>{1, 2};
    QTest::newRow("machine") << QStringList{"ciAssetId=1"} << QList<int>{1, 2, 3};
    QTest::newRow("keyword in the work done") << QStringList{"Keyword=润滑"} << QList<int>{1, 2};
    QTest::newRow("keyword with an apostrophe") << QStringList{"Keyword=a'b"} << QList<int>{};
    QTest::newRow("person") << QStringList{"crCareman=李四"} << QList<int>{2, 5};
    // Both bounds count as whole days: records dated from 40 through 5 days ago.
    QTest::newRow("date range, whole days")
        << QStringList{"crCaredate1=" + DaysAgo(40).toString(Qt::ISODate),
                       "crCaredate2=" + DaysAgo(5).toString(Qt::ISODate)}
        << QList<int>{2, 5};
}

void tst_CareData::recordSearch() {
    QFETCH(QStringList, conditions);
    QFETCH(QList<int>, ids);
    InsertCare();
    TCarecordSet records;
    TCarecordWhere where;
    Assign(where.DataSet(), conditions);
    records.Search(where);
    // Unsorted on purpose, so the order of the search result is tested too.
    QCOMPARE(Keys(records.Query(), "crId"), ids);
}

// A record dated 100 days ago, added after item 1's existing records, still becomes its last care.
// Its next due date is 70 days ago, because 100 minus the 30-day period is 70.
void tst_CareData::earlierRecordAddedLaterBecomesLast() {
    InsertCare();
    TCarecordSet records;
    TCarecordWhere where;
    where.ciIdFld->SetAsInteger(1);
    records.Search(where);
    records.Query().Append();
    records.SetAssetData(Machine(1));
    TCareitemSet items;
    TCareitemWhere itemWhere;
    itemWhere.ciIdFld->SetAsInteger(1);
    items.Search(itemWhere);
    // The item's data goes in before the record's own date and person.
    records.SetData(items.GetData());
    TCarecordData early;
    early.crCaredate = DaysAgo(100);
    early.crCareman = QStringLiteral("赵六");
    records.SetData(early);
    QVERIFY(records.Insert());
    records.Query().Post();
    // Five records exist, so the new one gets key 6.
    QCOMPARE(records.crIdFld->AsInteger(), 6);
    QCOMPARE(NextDue(1).toDate(), DaysAgo(70));
    items.Search(itemWhere);
    QCOMPARE(items.GetLastCare().crCareman, QStringLiteral("赵六"));
}

// Editing item 3's last record through the item row reaches carecords row 4. Moving its date to 20
// days ago gives a next due date 10 days ago, so the period is 10 days. Its item 3 and machine 2
// stay unchanged.
void tst_CareData::lastCareFromItemRowIsUpdated() {
    InsertCare();
    TCareitemSet items;
    TCareitemWhere where;
    where.ciIdFld->SetAsInteger(3);
    items.Search(where);
    items.Query().Edit();
    TCarecordData last = items.GetLastCare();
    QCOMPARE(last.crId, 4);
    last.crCaredate = DaysAgo(20);
    last.crCaretents = QStringLiteral("更换密封");
    items.SetLastCare(last);
    QVERIFY(items.UpdateLastCarecord());
    items.Query().Post();
    QCOMPARE(items.NextCaredateFld->AsDateTime().date(), DaysAgo(10));
    TCarecordSet records;
    TCarecordWhere byId;
    byId.IdFld->SetAsInteger(4);
    // Search returns the number of rows found, 1 for a single key.
    QCOMPARE(records.Search(byId), 1);
    QCOMPARE(records.GetData().crCaretents, QStringLiteral("更换密封"));
    QCOMPARE(records.crCaredateFld->AsDateTime().date(), DaysAgo(20));
    QCOMPARE(records.crItemIdFld->AsInteger(), 3);
    QCOMPARE(records.crAssetIdFld->AsInteger(), 2);
}

void tst_CareData::deletingAnItemTakesItsRecordsAndParts() {
    InsertCare();
    // Part use is hung on record 2, which belongs to item 1, and on record 4, which belongs to
    // item 3.
    DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(1,2,7,1)");
    DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(2,4,7,1)");
    TCareitemSet items;
    TCareitemWhere where;
    items.Search(where);
    QVERIFY(items.Query().Locate("ciId", 1));
    // Deleting item 1 removes its records 1 and 2 (5 − 2 = 3 left) and record 2's part use, but
    // leaves record 4's.
    QVERIFY(items.Delete());
    // The row also leaves the open data set: 5 items become 4.
    QCOMPARE(items.Query().RecordCount(), 4);
    QCOMPARE(ScalarInt("select count(*) from careitems where ciId=1"), 0);
    QCOMPARE(ScalarInt("select count(*) from carecords where crItemId=1"), 0);
    QCOMPARE(ScalarInt("select count(*) from carecords"), 3);
    QCOMPARE(ScalarInt("select count(*) from partuse"), 1);
}

void tst_CareData::deletingARecordTakesItsPartsAndMovesTheLast() {
    InsertCare();
    DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(1,2,7,1)");
    DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(2,1,7,1)");
    TCarecordSet records;
    TCarecordWhere where;
    records.Search(where);
    QVERIFY(records.Query().Locate("crId", 2));
    // Record 2 is item 1's last. Deleting it drops its part use and moves the link back to record
    // 1, whose date plus 30 days gives a due date 40 days ago.
    QVERIFY(records.Delete());
    QCOMPARE(ScalarInt("select count(*) from partuse"), 1);
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=1"), 1);
    QCOMPARE(NextDue(1).toDate(), DaysAgo(40));

    // Deleting a record that is not the last one leaves the item's last record alone.
    QVERIFY(records.Query().Locate("crId", 4));
    // Points item 3's link at record 3, so record 4, although it belongs to item 3, is no longer
    // its last.
    DB.ExecSQL("update careitems set ciLastCareId=3 where ciId=3");
    QVERIFY(records.Delete());
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=3"), 3);
}

void tst_CareData::priorAndNextStayOnTheMachine() {
    InsertCare();
    TCarecordSet records;
    QCOMPARE(records.PriorId(), 1);  // closed: the first and last record of all
    QCOMPARE(records.NextId(), 5);
    TCarecordWhere where;
    where.IdFld->SetAsInteger(1);
    // Record 1 is machine 1's first, so there is no prior (0) and the next is 2. Record 3 is its
    // last, so the next is 0 even though record 4 exists, because record 4 belongs to machine 2.
    records.Search(where);
    QCOMPARE(records.PriorId(), 0);
    QCOMPARE(records.NextId(), 2);
    where.IdFld->SetAsInteger(3);
    records.Search(where);
    QCOMPARE(records.PriorId(), 2);
    QCOMPARE(records.NextId(), 0);
}

void tst_CareData::writesOfVanishedRowsReportFailure() {
    InsertCare();
    TCareitemSet items;
    TCareitemWhere where;
    items.Search(where);
    QVERIFY(items.Query().Locate("ciId", 4));
    // The row is removed behind the open data set, which still shows it.
    DB.ExecSQL("delete from careitems where ciId=4");
    items.Query().Edit();
    // A plain update of the vanished row returns false rather than throwing.
    QVERIFY(!items.Update());
    items.Query().Cancel();
    items.Query().Edit();
    TCarecordData record;
    record.crCaredate = QDate::currentDate();
    items.SetLastCare(record);
    // The item that should name the record is gone: nothing is written.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, items.AddCarecord());
    QCOMPARE(ScalarInt("select count(*) from carecords where crItemId=4"), 0);
    items.Query().Cancel();
    // Delete also returns false, and the row stays in the open set.
    QVERIFY(!items.Delete());
    QCOMPARE(items.Query().RecordCount(), 5);
}

// 确定 on a record of an item deleted at another workstation, twice, through either set: each
// time a message, no record left behind, the item's last care untouched.
void tst_CareData::recordOfDeletedItemIsRefused() {
    InsertCare();
    TCareitemSet items;
    TCareitemWhere where;
    where.ciIdFld->SetAsInteger(1);
    items.Search(where);
    // The item's data is taken before the item is deleted, for records.Save to use.
    const TCareitemData item = items.GetData();
    TCarecordSet records;
    TCarecordWhere recordWhere;
    recordWhere.ciIdFld->SetAsInteger(1);
    records.Search(recordWhere);
    const int before = ScalarInt("select count(*) from carecords");
    const int shown = records.Query().RecordCount();
    DB.ExecSQL("delete from careitems where ciId=1");
    TCarecordData record;
    record.crCaredate = QDate::currentDate();
    record.crCareman = QStringLiteral("赵六");
    // Each press goes through both sets, so two presses give the four messages counted below.
    for (int press = 0; press < 2; ++press) {
        QVERIFY(!items.SaveLastCare(true, Machine(1), record));
        QVERIFY(!records.Save(true, Machine(1), item, record));
    }
    QCOMPARE(m_messages->Texts().size(), 4);
    for (const QString& text : m_messages->Texts())
        QVERIFY2(text.contains(QStringLiteral("已被其他用户删除")), qPrintable(text));
    m_messages->Clear();
    QCOMPARE(ScalarInt("select count(*) from carecords"), before);
    // The open record set gains no row either.
    QCOMPARE(records.Query().RecordCount(), shown);
}

LANYUE_ENGINE_TEST_MAIN(tst_CareData)
#include "tst_caredata.moc"

/*
 * Checks that the operator restrictions narrow what each maintenance list, statistic, bill step
 * and window shows, and that they keep a machine's model and maker hidden wherever those would
 * appear. InsertRecords spreads repairs, accidents, changes, care items and care records over
 * machines 1 to 3. Lists and Leaks map a data row's name to a callback that builds its place fresh
 * and reports what it shows. Each test runs its callback once unrestricted, proving that the check
 * sees something, then calls Restrict and runs it again. cleanup resets the global restrictions,
 * so every row starts unrestricted.
 */
#include "CareFixture.h"
#include "ChangeFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "RepairFixture.h"

#include "admin/KeyValue.h"
#include "maintenance/AccidentCountSet.h"
#include "maintenance/AccidentCountWhere.h"
#include "maintenance/AccidentSet.h"
#include "maintenance/AccidentWhere.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/CarecordSet.h"
#include "maintenance/CareitemPickerFrm.h"
#include "maintenance/CareitemSet.h"
#include "maintenance/CareitemWhere.h"
#include "maintenance/ChangeWhere.h"
#include "maintenance/ChangesSet.h"
#include "maintenance/RepairBillFrm.h"
#include "maintenance/RepairListFrm.h"
#include "maintenance/RepairSet.h"
#include "maintenance/RepairWhere.h"
#include "ui/jtDBGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace {

// The operator of these tests sees the SB machines of 后勤部 (01): SB002 alone; neither their
// model nor their maker.
void Restrict() {
    // These settings are global. Every set or window that a callback creates afterwards sees them
    // until cleanup resets Restrictions.
    Restrictions.CodePrefix = QStringLiteral("SB");
    // The leading " and" lets the condition be appended to an existing where clause. '01%' matches
    // every UseDeptId that starts with 01.
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId like '01%'");
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
}

// Repairs 3, accidents 3, changes 3, care items 3 and 4 and care record 4 are SB002's.
void InsertRecords() {
    repairfixture::InsertRepairs();
    // Gives every machine a maker, so the maker check has text to find while columns are visible.
    DB.ExecSQL("update equipments set Manufactory='沈阳机床'");
    using accidentfixture::At;
    accidentfixture::InsertAccident({1, 1, At(1, 5), "一车间", "一般", "操作失误", 100.0, "", "", ""});
    accidentfixture::InsertAccident({2, 1, At(3, 1), "一车间", "重大", "设备缺陷", 2500.5, "", "", ""});
    accidentfixture::InsertAccident({3, 2, At(6, 15), "后勤部", "一般", "操作失误", 50.0, "", "", ""});
    accidentfixture::InsertAccident({4, 3, At(12, 31), "动力科", "一般", "设备缺陷", 0.0, "", "", ""});
    // Accident 5 leaves several fields null, yet it still counts in the unrestricted total of 5.
    accidentfixture::InsertAccident({5, 3, At(12, 31), QVariant(), "轻微", QVariant(), QVariant(), "", "", ""});
    // Change n belongs to machine n, so each of the three machines has exactly one change.
    for (int id = 1; id <= 3; ++id)
        changefixture::InsertChange({id, id, QDate(2026, 1, id), "调拨", 1, "设备状况", "在用", "停用", "在用",
                                     "停用", "张三", "sa", QVariant(), ""});
    carefixture::InsertItem(1, 1, "日常保养", "润滑", 2.0, 30, 1);
    carefixture::InsertItem(2, 1, "一级保养", "清洁", 4.0, 0);
    carefixture::InsertItem(3, 2, "二级保养", "拆检", 8.0, 10, 4);
    carefixture::InsertItem(4, 2, "日常保养", "点检", QVariant(), 7);
    carefixture::InsertItem(5, 3, "水质保养", "水质", 1.5, 5, 5);
    // The care records have ids 1, 4 and 5, one for each machine. Unrestricted bill steps
    // therefore give 1,5, while the only record of machine 2 gives 4,4.
    carefixture::InsertRecord(1, 1, 1, carefixture::DaysAgo(70), "张三", "加注润滑油");
    carefixture::InsertRecord(4, 2, 3, carefixture::DaysAgo(3), "王五", "拆检主轴");
    carefixture::InsertRecord(5, 3, 5, carefixture::DaysAgo(5), "李四", "化验水质");
}

// The distinct values of one column, sorted and joined.
QString Distinct(const DataSet& data, const char* name) {
    // Keeps each value's first occurrence, then sorts the values as strings and joins them with
    // commas. Values 2, 1, 2, 3 give "1,2,3", and an empty set gives an empty string.
    QStringList values;
    const int column = data.FieldByName(QString::fromLatin1(name)).Index();
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QString value = data.ValueAt(row, column).toString();
        if (!values.contains(value)) values.append(value);
    }
    values.sort();
    return values.join(u',');
}

// Prior and next of a set with no row open: where its bill steps to from nothing.
template <class Set>
QString Steps(Set& set) {
    // Formats both ids into one "prior,next" string, so a single comparison covers both
    // directions.
    return QStringLiteral("%1,%2").arg(set.PriorId()).arg(set.NextId());
}

// What each list shows of the machines: their ids, or what it counts of them.
const QHash<QString, std::function<QString()>>& Lists() {
    // Built once, on first use. Each callback creates its own where object, set or window, so
    // every call queries the database under the restrictions in force at that moment.
    static const QHash<QString, std::function<QString()>> lists{
        {QStringLiteral("repairs"),
         [] {
             TRepairWhere where;
             TRepairSet set;
             // The default where object adds no filter of its own: the unrestricted run sees all
             // three machines, so any narrowing must come from Restrictions.
             set.Search(where);
             return Distinct(set.Query(), "AssetId");
         }},
        {QStringLiteral("accidents"),
         [] {
             TAccidentWhere where;
             TAccidentSet set;
             set.Search(where);
             return Distinct(set.Query(), "AssetId");
         }},
        {QStringLiteral("changes"),
         [] {
             TChangeWhere where;
             TChangesSet set;
             set.Search(where);
             return Distinct(set.Query(), "AssetId");
         }},
        {QStringLiteral("care items"),
         [] {
             TCareitemWhere where;
             TCareitemSet set;
             set.Search(where);
             return Distinct(set.Query(), "ciAssetId");
         }},
        {QStringLiteral("care records"),
         [] {
             // The care record set is searched with a care item where object.
             TCareitemWhere where;
             TCarecordSet set;
             set.Search(where);
             return Distinct(set.Query(), "crAssetId");
         }},
        {QStringLiteral("accident statistics"),
         [] {
             TAccidentCountWhere where;
             TAccidentCountSet counts;
             // Counts the accidents, then reads the quantity field of the last row. The data rows
             // expect 5 unrestricted and 1 restricted, the single accident of machine 2.
             counts.Count(where);
             counts.DataSet().Last();
             return counts.TqtyFld->AsString();
         }},
        {QStringLiteral("repair bill steps"),
         [] {
             TRepairSet set;
             return Steps(set);
         }},
        {QStringLiteral("care record bill steps"),
         [] {
             TCarecordSet set;
             return Steps(set);
         }},
        {QStringLiteral("repair list window"),
         [] {
             TRepairListFrm list;
             // Reset followed by a search clears the window's open-only starting filter, so
             // finished repairs are included too.
             list.ResetButton()->click();
             list.SearchButton()->click();
             return Distinct(list.Repairs().Query(), "AssetId");
         }},
    };
    return lists;
}

// The model and maker a bill's header shows.
QStringList ModelAndMaker(const TBillFrm& bill) {
    QStringList shown;
    for (const char* name : {"AssetPartno", "AssetManufactory"})
        if (const QLineEdit* edit = bill.Shown(QString::fromLatin1(name))) shown.append(edit->text());
    return shown;
}

// The machine's model and maker as each place shows them: titles of shown columns, texts.
const QHash<QString, std::function<QStringList()>>& Leaks() {
    static const QHash<QString, std::function<QStringList()>> leaks{
        {QStringLiteral("repair list grid"),
         [] {
             TRepairListFrm list;
             QStringList shown;
             for (const char* name : {"AssetPartno", "AssetManufactory"}) {
                 // The name is reported only when the grid's Columns() contains that column's
                 // index.
                 const int column = list.Grid()->ColumnOf(QString::fromLatin1(name));
                 if (list.Grid()->Columns().contains(column)) shown.append(QString::fromLatin1(name));
             }
             return shown;
         }},
        {QStringLiteral("repair bill"),
         [] {
             TRepairBillFrm bill;
             bill.OpenKey(3);
             return ModelAndMaker(bill);
         }},
        {QStringLiteral("care record bill"),
         [] {
             TCarecordBillFrm bill;
             bill.OpenKey(4);
             return ModelAndMaker(bill);
         }},
        {QStringLiteral("care item picker"),
         [] {
             // The header's text is searched for the model and maker strings, so the check does
             // not depend on how the header lays them out.
             TCareitemPickerFrm picker(2, 3, {});
             QStringList shown;
             for (const QString& text : {QStringLiteral("C6140"), QStringLiteral("沈阳机床")})
                 if (picker.Header()->text().contains(text)) shown.append(text);
             return shown;
         }},
    };
    return leaks;
}

} // namespace

class tst_RestrictedLists : public QObject {
    Q_OBJECT
public:
    explicit tst_RestrictedLists(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void listsShowOnlyAllowedMachines_data();
    void listsShowOnlyAllowedMachines();
    void hiddenColumnsStayHidden_data();
    void hiddenColumnsStayHidden();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_RestrictedLists::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    accidentfixture::Prepare();
    InsertRecords();
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_RestrictedLists::cleanup() {
    // Must run before the next test. Its first call of shown() expects the unrestricted result,
    // which the global restrictions would otherwise still narrow.
    Restrictions = TOperatorRestrictions();
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// Each row names a Lists() key with its restricted and unrestricted results. Machine 2 is the only
// one the restrictions let through.
void tst_RestrictedLists::listsShowOnlyAllowedMachines_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("restricted");
    QTest::addColumn<QString>("everyone");
    QTest::newRow("repairs") << "repairs" << "2" << "1,2,3";
    QTest::newRow("accidents") << "accidents" << "2" << "1,2,3";
    QTest::newRow("changes") << "changes" << "2" << "1,2,3";
    QTest::newRow("care items") << "care items" << "2" << "1,2,3";
    QTest::newRow("care records") << "care records" << "2" << "1,2,3";
    QTest::newRow("accident statistics: accidents counted") << "accident statistics" << "1" << "5";
    QTest::newRow("repair bill: first and last repair") << "repair bill steps" << "3,3" << "1,5";
    QTest::newRow("care record bill: first and last record") << "care record bill steps" << "4,4" << "1,5";
    QTest::newRow("repair list window") << "repair list window" << "2" << "1,2,3";
}

void tst_RestrictedLists::listsShowOnlyAllowedMachines() {
    QFETCH(QString, list);
    QFETCH(QString, restricted);
    QFETCH(QString, everyone);
    // value() returns an empty function for an unknown key, and calling that throws
    // std::bad_function_call. A row name must therefore match a key exactly.
    const std::function<QString()> shown = Lists().value(list);
    QCOMPARE(shown(), everyone);
    Restrict();
    QCOMPARE(shown(), restricted);
    // Narrowing happens silently: neither run records any message box.
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_RestrictedLists::hiddenColumnsStayHidden_data() {
    QTest::addColumn<QString>("place");
    for (const char* place : {"repair list grid", "repair bill", "care record bill", "care item picker"})
        QTest::newRow(place) << QString::fromLatin1(place);
}

// What the place shows with every column visible proves that the check sees it.
void tst_RestrictedLists::hiddenColumnsStayHidden() {
    QFETCH(QString, place);
    const std::function<QStringList()> leaks = Leaks().value(place);
    QVERIFY(!leaks().isEmpty());
    Restrict();
    // Once restricted, no place may show either the column names or the texts.
    QCOMPARE(leaks(), QStringList());
}

LANYUE_ENGINE_TEST_MAIN(tst_RestrictedLists)
#include "tst_restrictedlists.moc"

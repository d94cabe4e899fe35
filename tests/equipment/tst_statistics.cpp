/*
 * Covers the equipment statistics. A count set groups the rows of an open asset ledger by a
 * column's display label, giving a count per group and sums of the value columns. A statistics
 * window shows those groups as a label list, a grid with a count footer, and a pie chart. Every
 * case gets a fresh database seeded with ten machines, opens the ledger with OpenByWhere, and
 * hands its query over through SetSourceSet before calling Count or choosing a label. The helpers
 * flatten results into "label:value" strings so a whole grouping is compared in one go.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetsSet.h"
#include "equipment/CustomStatFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/EqiCountSet.h"
#include "equipment/SystatuSet.h"
#include "ui/jtDBGrid.h"

#include <QChart>
#include <QLegend>
#include <QListWidget>
#include <QPieSeries>
#include <QTabWidget>

namespace {

// Ten machines: six in use, four idle, one without a place; values and Float9 to sum.
void TenMachines() {
    // Ids run 1 to 10, so ids 1–6 are 在用 and 7–10 are 闲置. Only id 3 has a null FixPlace.
    // OriginalValue is 1000×id, so the six in use total 21000, and each Float9 of 0.5 adds up to
    // 3.0 over six rows.
    for (int id = 1; id <= 10; ++id)
        DB.ExecSQL("insert into equipments(Id,Code,EqiName,Status,FixPlace,OriginalValue,Float9)"
                   "values(:Id,:Code,'车床',:Status,:Place,:Value,:F9)",
                   {DBParam("Id", id), DBParam("Code", QStringLiteral("SB%1").arg(id)),
                    DBParam("Status", id <= 6 ? "在用" : "闲置"), DBParam("Place", id == 3 ? QVariant() : "一号厂房"),
                    DBParam("Value", 1000.0 * id), DBParam("F9", 0.5)});
}

// Places P1..Pn beside the ten machines' 一号厂房 and empty place, place Pk holding k machines.
void MachinesInPlaces(int places) {
    // Ids continue from 11 so they never collide with the ten base machines. Place Pk receives k
    // machines, so n places add n(n+1)/2 rows; for example, 25 places add 325.
    int id = 10;
    for (int place = 1; place <= places; ++place)
        for (int machine = 0; machine < place; ++machine) {
            ++id;
            DB.ExecSQL("insert into equipments(Id,Code,Status,FixPlace)values(:Id,:Code,'在用',:Place)",
                       {DBParam("Id", id), DBParam("Code", QStringLiteral("SB%1").arg(id)),
                        DBParam("Place", QStringLiteral("P%1").arg(place))});
        }
}

// Finds the list item whose text matches the label exactly and makes its row current, which is how
// a user switches grouping. The label must be present, because first() is called on the search
// result without a check.
void Choose(TCustomStatFrm& window, const QString& label) {
    QListWidget& labels = *window.Labels();
    labels.setCurrentRow(labels.row(labels.findItems(label, Qt::MatchExactly).first()));
}

// An empty result means the chart has no series yet, which is how the cases tell that the pie has
// not been built. Otherwise the first series is read as a pie and each slice becomes
// "label:value".
QStringList Slices(const QChart& chart) {
    QStringList slices;
    if (chart.series().isEmpty()) return slices;
    for (const QPieSlice* slice : qobject_cast<QPieSeries*>(chart.series().first())->slices())
        slices.append(slice->label() + u':' + QString::number(slice->value()));
    return slices;
}

// Reads column 0 (the group text) and column 1 (the count) of each record by index through
// ValueAt, in the order the count set holds them.
QStringList Rows(const TCustomCountSet& counts) {
    QStringList rows;
    const DataSet& d = counts.DataSet();
    for (int row = 0; row < d.RecordCount(); ++row)
        rows.append(d.ValueAt(row, 0).toString() + u':' + d.ValueAt(row, 1).toString());
    return rows;
}

} // namespace

// Each private slot is a QtTest case. init and cleanup run around every one, so no case sees
// another's rows, restrictions or labels.
class tst_Statistics : public QObject {
    Q_OBJECT
public:
    explicit tst_Statistics(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void groupsCountsAndSums_data();
    void groupsCountsAndSums();
    void countsARowBeingEditedAsShown();
    void hiddenColumnsAreNeitherOfferedNorSummed();
    void windowShowsListChartAndFooter();
    void startsOnDepartmentOrClass_data();
    void startsOnDepartmentOrClass();
    void groupsByDepartment_data();
    void groupsByDepartment();
    void groupsDatesAsTheListShowsThem_data();
    void groupsDatesAsTheListShowsThem();
    void chartIsMadeWhenItsPageShows();
    void chartKeepsTheLargestAndSumsTheRest_data();
    void chartKeepsTheLargestAndSumsTheRest();
    void ledgerKeepsItsRowAndChecksTheRight();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

// The schema must exist before departments, statuses and the "sa" operator are loaded from it.
// Restrictions and AppLabels are reset to defaults so a case that hides values does not leak into
// the next one.
void tst_Statistics::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    DeptSet.LoadAll();
    SystatuSet.Load();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    TenMachines();
    m_messages = std::make_unique<MessageRecorder>();
}

// Releases in reverse order of creation: the message recorder first, then the database.
void tst_Statistics::cleanup() {
    m_messages.reset();
    m_db.reset();
}

// The same expected groups must come out whether SummedGroups is 4096, above any group count here,
// or 1. The row names say which way the sums are reached.
void tst_Statistics::groupsCountsAndSums_data() {
    QTest::addColumn<int>("summedGroups");
    QTest::newRow("summed in the first pass") << 4096;
    QTest::newRow("summed group by group") << 1;
}

void tst_Statistics::groupsCountsAndSums() {
    QFETCH(int, summedGroups);
    TAssetsSet set;
    set.OpenByWhere();
    TEqiCountSet counts;
    counts.SummedGroups = size_t(summedGroups);
    counts.SetSourceSet(&set.Query());
    // Count takes the column's display label, not its field name.
    counts.Count("设备状况");
    QCOMPARE(Rows(counts), (QStringList{"在用:6", "闲置:4"}));
    QCOMPARE(counts.ItemField->DisplayLabel(), QStringLiteral("设备状况"));
    DataSet& d = counts.DataSet();
    d.First();
    // The 在用 group is ids 1–6: Fnd sums 1000+2000+…+6000 = 21000, and Float9 sums 6 × 0.5 = 3.0.
    QCOMPARE(d.FieldByName("Fnd").AsFloat(), 21000.0);
    QCOMPARE(d.FieldByName("Float9").AsFloat(), 3.0);
    counts.Count("安装地点");
    // Nine machines share 一号厂房. The null place of id 3 forms its own group with empty text, shown
    // as ":1".
    QCOMPARE(Rows(counts), (QStringList{"一号厂房:9", ":1"}));
    // A label that matches no column leaves the previous grouping in place rather than clearing
    // it.
    counts.Count("没有这一栏");
    QCOMPARE(Rows(counts), (QStringList{"一号厂房:9", ":1"}));

    set.Query().SetFilter("Status = '闲置'");  // only the rows the list shows are counted
    set.Query().SetFiltered(true);
    // With the filter on, only ids 7–10 remain, so a single group of four is expected.
    counts.Count("设备状况");
    QCOMPARE(Rows(counts), QStringList{"闲置:4"});
}

// The machine being edited in the ledger counts with the values the ledger shows for it.
void tst_Statistics::countsARowBeingEditedAsShown() {
    TAssetsSet set;
    set.OpenByWhere();
    DataSet& ledger = set.Query();
    ledger.First();
    QCOMPARE(ledger.FieldByName("Code").AsString(), QStringLiteral("SB1"));
    // SB1 is put into edit and changed to 闲置 with value 100, but it is never posted, so the
    // database still holds 在用 and 1000.
    ledger.Edit();
    ledger.FieldByName("Status").SetValue(QStringLiteral("闲置"));
    ledger.FieldByName("OriginalValue").SetValue(100.0);
    TEqiCountSet counts;
    counts.SetSourceSet(&ledger);
    counts.Count("设备状况");
    // 闲置 becomes the four idle machines plus SB1. Fnd for that group is 7000+8000+9000+10000+100 =
    // 34100, and 在用 keeps ids 2–6, giving 2000+…+6000 = 20000.
    QCOMPARE(Rows(counts), (QStringList{"闲置:5", "在用:5"}));
    DataSet& d = counts.DataSet();
    d.First();
    QCOMPARE(d.FieldByName("Fnd").AsFloat(), 34100.0);
    d.Last();
    QCOMPARE(d.FieldByName("Fnd").AsFloat(), 20000.0);
}

// A value the operator may not see is neither a group nor a sum: "金额" would add it up for him.
void tst_Statistics::hiddenColumnsAreNeitherOfferedNorSummed() {
    // The restriction is set before the set is opened and linked, so it applies when the labels
    // are offered.
    Restrictions.ValueVisible = false;
    TAssetsSet set;
    set.OpenByWhere();
    TEqiCountSet counts;
    counts.SetSourceSet(&set.Query());
    QStringList labels;
    counts.GroupLabels(labels);
    QVERIFY(!labels.contains("设备原值"));
    QVERIFY(!labels.contains("备注"));
    QCOMPARE(labels.first(), QStringLiteral("ID"));
    counts.Count("设备状况");
    QCOMPARE(Rows(counts), (QStringList{"在用:6", "闲置:4"}));
    // With values hidden there is no Fnd sum column, yet Float9 is still summed (3.0 for the six
    // in use).
    QVERIFY(!counts.DataSet().FindField("Fnd"));
    counts.DataSet().First();
    for (int i = 0; i < counts.DataSet().FieldCount(); ++i)
        QVERIFY(counts.DataSet().Fields(i).DisplayLabel() != u"金额");
    QCOMPARE(counts.DataSet().FieldByName("Float9").AsFloat(), 3.0);
}

void tst_Statistics::windowShowsListChartAndFooter() {
    TAssetsSet set;
    set.OpenByWhere();
    // The window is created with new and is not owned here; it is closed at the end.
    auto* window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    QCOMPARE(window->windowTitle(), QStringLiteral("设备统计"));
    // With no departments loaded the window still starts on 使用部门.
    QCOMPARE(window->Labels()->currentItem()->text(), QStringLiteral("使用部门"));
    Choose(*window, "设备状况");
    // The footer of the Cnt column shows the total over all groups: 6 + 4 = 10.
    QCOMPARE(window->Grid()->FooterText("Cnt"), QStringLiteral("10"));
    QCOMPARE(window->Chart()->title(), QStringLiteral("设备状况"));
    // Page 0 holds the chart; making it current is what builds the pie.
    window->Pages()->setCurrentIndex(0);
    auto* pie = qobject_cast<QPieSeries*>(window->Chart()->series().first());
    QCOMPARE(pie->count(), 2);
    QCOMPARE(pie->slices().first()->value(), 6.0);
    window->close();
}

// Each row hides ledger fields before the window is built. The window is expected to start on the
// first of UseDeptPath, ClassA and ClassB that is still visible.
void tst_Statistics::startsOnDepartmentOrClass_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("start");
    QTest::newRow("department shown") << QStringList{} << "UseDeptPath";
    QTest::newRow("department hidden") << QStringList{"UseDeptPath"} << "ClassA";
    QTest::newRow("first class hidden too") << QStringList{"UseDeptPath", "ClassA"} << "ClassB";
}

void tst_Statistics::startsOnDepartmentOrClass() {
    QFETCH(QStringList, hidden);
    QFETCH(QString, start);
    TAssetsSet set;
    set.OpenByWhere();
    for (const QString& name : hidden) set.Query().FieldByName(name).SetVisible(false);
    auto* window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    // The expected label is read from the field itself, so the case does not depend on how
    // AppLabels names it.
    const QString label = set.Query().FieldByName(start).DisplayLabel();
    QVERIFY(!label.isEmpty());
    QCOMPARE(window->Labels()->currentItem()->text(), label);
    QCOMPARE(window->Counts().ItemField->DisplayLabel(), label);
    window->close();
}

void tst_Statistics::groupsByDepartment_data() {
    groupsCountsAndSums_data();
}

// The department is looked up per group, not per machine; the groups are those of the names.
void tst_Statistics::groupsByDepartment() {
    QFETCH(int, summedGroups);
    // Ids 5–10 go to department 02 and ids 2 and 3 to 01. Ids 1 and 4 keep no department and form
    // the empty group.
    DB.ExecSQL("insert into department(Code,Name)values('01','一车间')");
    DB.ExecSQL("insert into department(Code,Name)values('02','二车间')");
    DB.ExecSQL("update equipments set UseDeptId='02' where Id>4");
    DB.ExecSQL("update equipments set UseDeptId='01' where Id in (2,3)");
    // Reloaded after the inserts so GetPath can resolve the new codes.
    DeptSet.LoadAll();
    TAssetsSet set;
    set.OpenByWhere();
    TEqiCountSet counts;
    counts.SummedGroups = size_t(summedGroups);
    counts.SetSourceSet(&set.Query());
    counts.Count("使用部门");
    const QString first = DeptSet.GetPath("01");
    const QString second = DeptSet.GetPath("02");
    QVERIFY(!first.isEmpty() && first != second);
    // The empty group holds ids 1 and 4, so its Fnd is 1000+4000 = 5000. Department 02 holds ids
    // 5–10, so its Fnd is 5000+…+10000 = 45000 and its Float9 is 6 × 0.5 = 3.0.
    QCOMPARE(Rows(counts), (QStringList{":2", first + ":2", second + ":6"}));
    counts.DataSet().First();
    QCOMPARE(counts.DataSet().FieldByName("Fnd").AsFloat(), 5000.0);
    counts.DataSet().Last();
    QCOMPARE(counts.DataSet().FieldByName("Fnd").AsFloat(), 45000.0);
    QCOMPARE(counts.DataSet().FieldByName("Float9").AsFloat(), 3.0);
}

// Ids 1–5 are bought at midnight, ids 6–8 at 10:30, and ids 9–10 have no date. With no format, a
// midnight value shows as the day alone, so the two times make separate groups. With a day or
// month format they merge into eight.
void tst_Statistics::groupsDatesAsTheListShowsThem_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("no display format: the day, and the time when there is one")
        << "" << QStringList{"2015-01-01:5", "2015-01-01 10:30:00:3", ":2"};
    QTest::newRow("the day: one group") << "yyyy-MM-dd" << QStringList{"2015-01-01:8", ":2"};
    QTest::newRow("the month in words") << "yyyy年M月" << QStringList{"2015年1月:8", ":2"};
}

// A date column groups by its display text, as the list shows it, never by ISO text.
void tst_Statistics::groupsDatesAsTheListShowsThem() {
    QFETCH(QString, format);
    QFETCH(QStringList, rows);
    DB.ExecSQL("update equipments set BuyDate=:Day where Id<=5",
               {DBParam("Day", QDateTime(QDate(2015, 1, 1), QTime(0, 0)))});
    DB.ExecSQL("update equipments set BuyDate=:Time where Id between 6 and 8",
               {DBParam("Time", QDateTime(QDate(2015, 1, 1), QTime(10, 30)))});
    TAssetsSet set;
    set.OpenByWhere();
    // An empty format string, as in the first row, means the field has no display format.
    set.Query().FieldByName("BuyDate").SetDisplayFormat(format);
    TEqiCountSet counts;
    counts.SetSourceSet(&set.Query());
    counts.Count("购置日期");
    QCOMPARE(Rows(counts), rows);
}

void tst_Statistics::chartIsMadeWhenItsPageShows() {
    TAssetsSet set;
    set.OpenByWhere();
    auto* window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    // On open the chart page has not been shown, so there is no series yet. The count set has
    // still grouped by 使用部门: with no departments loaded, all ten machines fall into one empty
    // group.
    QVERIFY(window->Chart()->series().isEmpty());
    QCOMPARE(window->Counts().DataSet().RecordCount(), 1);
    window->Pages()->setCurrentIndex(0);
    QCOMPARE(Slices(*window->Chart()), QStringList{":10"});
    Choose(*window, "设备状况");
    QCOMPARE(Slices(*window->Chart()), (QStringList{"在用:6", "闲置:4"}));
    QCOMPARE(window->Chart()->series().size(), 1);
    // While another page is current, a new label only updates the chart title. Going back to page
    // 0 builds one slice, with a legend marker, for each of the ten ids.
    window->Pages()->setCurrentIndex(1);
    Choose(*window, "ID");
    QVERIFY(window->Chart()->series().isEmpty());
    QCOMPARE(window->Chart()->title(), QStringLiteral("ID"));
    window->Pages()->setCurrentIndex(0);
    QCOMPARE(Slices(*window->Chart()).size(), 10);
    QCOMPARE(window->Chart()->legend()->markers().size(), 10);
    window->close();
}

// Two places give 4 groups. Eighteen places give exactly 20 groups, all kept. Twenty-five places
// give 27 groups: the 19 largest are kept (P25–P10, 一号厂房, P9, P8), and the rest fold into 其他 =
// P7+…+P1 (28) plus the empty place (1) = 29.
void tst_Statistics::chartKeepsTheLargestAndSumsTheRest_data() {
    QTest::addColumn<int>("places");
    QTest::addColumn<QStringList>("slices");
    QTest::newRow("all fit") << 2 << QStringList{"一号厂房:9", ":1", "P1:1", "P2:2"};
    QStringList exact{"一号厂房:9", ":1"};
    for (int place = 1; place <= 18; ++place) exact.append(QStringLiteral("P%1:%1").arg(place));
    QTest::newRow("exactly twenty") << 18 << exact;
    QStringList largest;
    for (int place = 25; place >= 10; --place) largest.append(QStringLiteral("P%1:%1").arg(place));
    largest << "一号厂房:9" << "P9:9" << "P8:8" << "其他:29";
    QTest::newRow("the rest as one") << 25 << largest;
}

void tst_Statistics::chartKeepsTheLargestAndSumsTheRest() {
    QFETCH(int, places);
    QFETCH(QStringList, slices);
    MachinesInPlaces(places);
    TAssetsSet set;
    set.OpenByWhere();
    auto* window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    window->Pages()->setCurrentIndex(0);
    Choose(*window, "安装地点");
    // The count set holds every place plus 一号厂房 and the empty place; only the chart trims them.
    QCOMPARE(window->Counts().DataSet().RecordCount(), places + 2);
    QCOMPARE(Slices(*window->Chart()), slices);
    QVERIFY(slices.size() <= TCustomStatFrm::MaxSlices);
    QCOMPARE(window->Chart()->legend()->markers().size(), slices.size());
    auto* pie = qobject_cast<QPieSeries*>(window->Chart()->series().first());
    // The slices add up to every ledger row, so folding loses no machine; for 25 places that is 10
    // + 325 = 335.
    QCOMPARE(pie->sum(), double(set.Query().RecordCount()));
    window->close();
}

// The ledger's current row is set to 7. The handler registered with WhenShown runs when the
// statistics window appears, switches it to the last label and closes it.
void tst_Statistics::ledgerKeepsItsRowAndChecksTheRight() {
    TAssetListFrm list;
    list.Assets().Query().SetRecNo(7);
    WhenShown<TEqiStatFrm>([](TEqiStatFrm& window) {
        window.Labels()->setCurrentRow(window.Labels()->count() - 1);
        window.close();
    });
    list.StatAction()->trigger();
    QCOMPARE(list.Assets().Query().RecNo(), 7);

    // The operator is switched to a clerk with the rights string ",10004,". The action must then
    // show no modal window at all and only record the refusal message ending in (109).
    CurrentOperator.LoginId = "clerk";
    CurrentOperator.Rights = ",10004,";
    ModalCloser closer;
    list.StatAction()->trigger();
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(m_messages->Last().trimmed(), QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(109)."));
}

LANYUE_ENGINE_TEST_MAIN(tst_Statistics)
#include "tst_statistics.moc"

// The maintenance items whose care is due (the 保养点 window opens on them) with 100,000
// machines, 60,000 items and 200,000 care records on the real schema, timed against a bare
// QSqlQuery loop reading every column of the set's own statement in the same run: the open
// through the set, and the whole window shown.
//
//   bench_due_items [rows] [sqlite|postgresql]   (postgresql needs LANYUE_TEST_PG)

#include "LedgerBench.h"

#include "maintenance/CareitemListFrm.h"
#include "maintenance/CareitemSet.h"
#include "maintenance/CareitemWhere.h"
#include "platform/sql/SqlEngine.h"

#include <QApplication>

#include <random>
#include <vector>

namespace {

constexpr int kItems = 60000;
constexpr int kRecords = 200000;

const QString kNames[] = {QStringLiteral("数控车床"), QStringLiteral("立式铣床"),
                          QStringLiteral("摇臂钻床"), QStringLiteral("平面磨床"),
                          QStringLiteral("加工中心"), QStringLiteral("空压机")};
const QString kCares[] = {QStringLiteral("导轨润滑"), QStringLiteral("更换机油"),
                          QStringLiteral("清洗滤网"), QStringLiteral("紧固检查")};
const int kPeriods[] = {7, 30, 90, 180, 365, 730};

void FillMachines(int rows, std::mt19937& rng) {
    TPreparedSql insert = DB.Prepare(QStringLiteral(
        "insert into equipments(Id,Code,EqiName,PartNo,Manufactory,Status,UseDeptId,FixPlace,BuyDate)"
        "values(:Id,:Code,:Name,:PartNo,:Factory,'在用',:Dept,'一号厂房',:Buy)"));
    for (int id = 1; id <= rows; ++id)
        insert.Exec({id, QStringLiteral("SB%1").arg(id, 6, 10, QChar(u'0')),
                     QString(kNames[rng() % 6] + QString::number(rng() % 1000)),
                     QStringLiteral("CK%1").arg(rng() % 9000), QStringLiteral("沈阳机床厂"),
                     QStringLiteral("%1").arg(rng() % 20, 2, 10, QChar(u'0')),
                     QDateTime(QDate(2000, 1, 1).addDays(rng() % 9000), QTime())});
}

// Each item's records go back a few years; its last one lies within the last 400 days, so that
// the short periods are due and the long ones mostly are not.
void FillCare(int machines, std::mt19937& rng) {
    const QDateTime today(QDate::currentDate(), QTime(8, 0));
    std::vector<int> assets(kItems + 1);
    std::vector<int> lastCare(kItems + 1, 0);
    for (int item = 1; item <= kItems; ++item) assets[item] = 1 + int(rng() % unsigned(machines));
    TPreparedSql record = DB.Prepare(QStringLiteral(
        "insert into carecords(crId,crAssetId,crItemId,crCaredate,crCareman,crCaretents,crCaremarks)"
        "values(:Id,:Asset,:Item,:Date,'张工','按规程保养','正常')"));
    for (int id = 1; id <= kRecords; ++id) {
        const int item = 1 + (id - 1) % kItems;
        const int back = (kRecords - id) / kItems * 400 + int(rng() % 400);
        record.Exec({id, assets[item], item, today.addDays(-back).addSecs(int(rng() % 36000))});
        lastCare[item] = id;
    }
    TPreparedSql insert = DB.Prepare(QStringLiteral(
        "insert into careitems(ciId,ciAssetId,ciCarename,ciCareitem,ciPlanhours,ciFixedays,ciCareworks,"
        "ciLastCareId)values(:Id,:Asset,:Name,:Item,:Hours,:Days,'停机后进行',:Last)"));
    for (int item = 1; item <= kItems; ++item)
        insert.Exec({item, assets[item], kCares[rng() % 4], QStringLiteral("项目%1").arg(rng() % 50),
                     double(rng() % 16) / 2.0, kPeriods[rng() % 6], lastCare[item]});
}

void Fill(int rows) {
    std::mt19937 rng(7);
    DB.BeginTrans();
    FillMachines(rows, rng);
    FillCare(rows, rng);
    DB.CommitTrans();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::unique_ptr<TLedgerBench> bench = PrepareLedgerBench(argc, argv, Fill);
    if (!bench) return 1;

    TCareitemWhere where;
    where.CareHintedFld->SetAsBoolean(true);
    // What the engine is sent: on PostgreSQL the program's DateDiff is rewritten.
    const QString sql = DB.Engine().Adapt(TCareitemSet().SearchSql(where)).text;
    int due = 0;
    const double raw = BestOf3([&] { due = ReadEveryColumn(sql); });
    std::printf("%d of %d items due\n", due, kItems);
    ReportRatio("open the due items (TCareitemSet)", BestOf3([] {
               TCareitemWhere due;
               due.CareHintedFld->SetAsBoolean(true);
               TCareitemSet set;
               set.Search(due);
           }), raw, 1.3);
    ReportRatio("open the due-items window", BestOf3(ShowWindow<TCareitemListFrm>), raw, 1.5);
    return 0;
}

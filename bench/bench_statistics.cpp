// The equipment statistics on 100,000 machines, each grouping against a plain QHash loop over
// the same rows' decoded values in the same run: the list regrouped by 使用部门, 设备状况, a class
// and ID, then the chart page shown (a fixed cost, whatever the number of rows), and the memory
// the window adds with the largest grouping shown.
//
//   bench_statistics [rows] [sqlite|postgresql]   (postgresql needs LANYUE_TEST_PG)

#include "LedgerBench.h"
#include "TestDatabase.h"

#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AssetsSet.h"
#include "equipment/CustomStatFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"
#include "ui/jtDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// The fill draws from these three, so grouping by 设备状况 yields at most three groups.
const QString kStatuses[] = {QStringLiteral("在用"), QStringLiteral("闲置"),
                             QStringLiteral("维修")};
// Plain looks up each entry by name, so every one must be a field of the list's query; Fill writes
// only OriginalValue, Weight and Float1, and the rest keep whatever the table gives them.
const char* const kSums[] = {"OriginalValue", "DurableYears", "Weight",       "Power",
                             "Jcoefficient",  "Dcoefficient", "Rcoefficient", "Float1",
                             "Float2",        "Float3",       "Float4",       "Float5",
                             "Float6",        "Float7",       "Float8",       "Float9"};

// Department codes are "00" to "19" (d = 3 gives code "03", name 车间3), and each machine's
// UseDeptId is drawn from the same twenty, so 使用部门 has at most twenty groups.
void Fill(int rows) {
    DB.ExecSQL("delete from department");
    for (int d = 0; d < 20; ++d)
        DB.ExecSQL("insert into department(Code,Name)values(:C,:N)",
                   {DBParam("C", QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'))),
                    DBParam("N", QStringLiteral("车间%1").arg(d))});
    // A fixed seed gives every run the same rows, so timings from separate runs compare.
    std::mt19937 rng(7);
    // One transaction around all the inserts, so the rows are committed once rather than once
    // each.
    DB.BeginTrans();
    for (int id = 1; id <= rows; ++id)
        DB.ExecSQL("insert into "
                   "equipments(Id,Code,EqiName,ClassA,Status,UseDeptId,OriginalValue,Weight,Float1)"
                   "values(:Id,:Code,'数控车床',:Class,:Status,:Dept,:Value,:Weight,:F1)",
                   {DBParam("Id", id),
                    DBParam("Code", QStringLiteral("SB%1").arg(id, 6, 10, QChar(u'0'))),
                    DBParam("Class", QStringLiteral("类别%1").arg(rng() % 40)),
                    DBParam("Status", kStatuses[rng() % 3]),
                    DBParam("Dept", QStringLiteral("%1").arg(rng() % 20, 2, 10, QChar(u'0'))),
                    DBParam("Value", double(rng() % 10000000) / 100.0),
                    DBParam("Weight", double(rng() % 5000)), DBParam("F1", 1.5)});
    DB.CommitTrans();
}

// One run in milliseconds, unlike BestOf3; the callers take the minimum over their own rounds.
double Timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The kernel gives VmRSS in kB: "VmRSS:   204800 kB" becomes "204800 kB" after mid(6) and
// trimming, whose first word 204800 / 1024 gives 200 MB. Where the file cannot be opened, it
// returns 0, and the memory figure then reads 0.
double RssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// What the statistics do, written plainly: per distinct text the count and the sixteen sums.
struct Plain {
    // The grouping column's text for each row, decoded once here, so that Group times only the
    // hashing and summing.
    std::vector<QString> items;
    // One vector per kSums entry, indexed by row: sums[i][row].
    std::vector<std::vector<double>> sums;

    Plain(const DataSet& data, const QString& column) {
        const int field = data.FieldByName(column).Index();
        for (int row = 0; row < data.RecordCount(); ++row)
            items.push_back(data.ValueAt(row, field).toString());
        for (const char* name : kSums) {
            const int sum = data.FieldByName(QString::fromLatin1(name)).Index();
            std::vector<double> values;
            for (int row = 0; row < data.RecordCount(); ++row)
                values.push_back(data.ValueAt(row, sum).toDouble());
            sums.push_back(std::move(values));
        }
    }

    // Each new text gets the next dense index, and totals is one flat array with sums.size()
    // values per group. With sixteen sums, group 2's fourth sum is totals[2 * 16 + 3] =
    // totals[35]. Returns the number of distinct texts; the totals are dropped once the work is
    // done.
    size_t Group() const {
        QHash<QString, size_t> index;
        std::vector<int> counts;
        std::vector<double> totals;
        for (size_t row = 0; row < items.size(); ++row) {
            auto found = index.constFind(items[row]);
            if (found == index.cend()) {
                found = index.insert(items[row], counts.size());
                counts.push_back(0);
                // Adds one zeroed row of totals per new group, so the index computed below stays
                // in range.
                totals.resize(totals.size() + sums.size(), 0.0);
            }
            ++counts[*found];
            for (size_t i = 0; i < sums.size(); ++i)
                totals[*found * sums.size() + i] += sums[i][row];
        }
        return counts.size();
    }
};

// Picks the grouping by its exact label and lets pending events run, so a time taken around this
// call covers the work that the selection sets off.
void Choose(TCustomStatFrm& window, const QString& label) {
    window.Labels()->setCurrentRow(
        window.Labels()->row(window.Labels()->findItems(label, Qt::MatchExactly).first()));
    QApplication::processEvents();
}

// Page 0 is the chart page, as main times it.
void ShowPage(TCustomStatFrm& window, int page) {
    window.Pages()->setCurrentIndex(page);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::unique_ptr<TLedgerBench> bench = PrepareLedgerBench(argc, argv, Fill);
    if (!bench) return 1;

    TAssetsSet set;
    set.OpenByWhere();
    DataSet& data = set.Query();
    // The class grouping is matched by the field's own display label, not by a fixed text.
    const QString classLabel = data.FieldByName(QStringLiteral("ClassA")).DisplayLabel();
    const std::pair<QString, QString> groupings[] = {
        {QStringLiteral("使用部门"), QStringLiteral("UseDeptPath")},
        {QStringLiteral("设备状况"), QStringLiteral("Status")},
        {classLabel, QStringLiteral("ClassA")},
        {QStringLiteral("ID"), QStringLiteral("Id")}};
    // The baselines are decoded before any timing, so their decoding cost stays out of the ratio.
    std::vector<Plain> plains;
    for (const auto& grouping : groupings)
        plains.emplace_back(data, grouping.second);
    // The statistics open from the ledger, whose grid is on screen: its fonts and style are loaded.
    TjtDBGrid ledger;
    ledger.SetDataSet(&data);
    ledger.show();
    QApplication::processEvents();
    // Read after the ledger grid is shown, so the grid's own memory is not counted as the
    // window's.
    const double before = RssMb();
    auto* window = new TEqiStatFrm;
    window->resize(1000, 700);
    // Covers binding the rows, showing the window and its first paint.
    const double open = Timed([&] {
        window->SetSourceSet(&data);
        window->show();
        QApplication::processEvents();
    });
    std::printf("open the window on %-10s %8.1f ms\n",
                qPrintable(window->Labels()->currentItem()->text()), open);
    // Measured before the timed rounds, whose baseline loops would leave their own garbage in the
    // heap.
    Choose(*window, QStringLiteral("ID"));
    ShowPage(*window, 0);
    // Id differs on every row, so grouping by ID gives one group per machine, the largest
    // grouping; the chart is shown before the reading.
    const double added = RssMb() - before;
    // Back to page 1, so each round's chart timing switches to page 0 afresh.
    ShowPage(*window, 1);

    for (size_t g = 0; g < plains.size(); ++g) {
        const QString& label = groupings[g].first;
        const Plain& plain = plains[g];
        // The times start at 1e300, so the first round's value always becomes the minimum; the
        // best of three rounds is kept.
        double groups = 0, list = 1e300, chart = 1e300, loop = 1e300;
        for (int round = 0; round < 3; ++round) {
            // Switching to another grouping first makes choosing the label a real change of row in
            // every round, rather than reselecting the row that is already current.
            Choose(*window, QStringLiteral("出厂日期"));
            list = std::min(list, Timed([&] { Choose(*window, label); }));
            chart = std::min(chart, Timed([&] { ShowPage(*window, 0); }));
            ShowPage(*window, 1);
            // groups keeps Plain's count of distinct texts for the report line.
            loop = std::min(loop, Timed([&] { groups = double(plain.Group()); }));
        }
        // The ratio sets the list alone against the plain loop; the chart time is printed beside
        // it but left out.
        std::printf("group by %-10s %7.0f groups  list %7.1f ms + chart %5.1f ms  plain %7.1f ms  "
                    "ratio %5.2f  (aim <= 3)\n",
                    qPrintable(label), groups, list, chart, loop, list / loop);
    }
    std::printf(
        "memory the window adds, grouped by ID with the chart shown: %.1f MB  (aim <= 50)\n",
        added);
    window->close();
    return 0;
}

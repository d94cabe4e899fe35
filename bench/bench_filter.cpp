// Date work over 100,000 rows, each against its baseline in the same run: the data set's
// filter BuyDate >= '2015-01-01' against a plain loop over the decoded dates (and, apart, the
// first such filter, which also reads the dates out of the rows), and SQLite's
// DateDiff in a select against the same select without it.
//
//   bench_filter [rows]

#include "platform/dataset/DataSet.h"
#include "platform/sql/SqliteEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// The best of some rounds, each after an untimed reset.
double Best(const std::function<void()>& reset, const std::function<void()>& work,
            int rounds = 5) {
    // best starts far above any real time, so the first round always replaces it; with the default
    // five rounds only the fastest round counts, and one slow round cannot skew the result.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        // The reset runs before the timer starts, so undoing the previous round's work, such as
        // turning a filter off, is never part of the time.
        reset();
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided by 1e6 give milliseconds with fractions, e.g. 2,500,000 ns becomes
        // 2.5 ms.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void Report(const char* what, double measured, double plain, double aim) {
    // The ratio is measured over plain: 3.0 ms against a plain 2.0 ms prints 1.50, within an aim
    // of 2.
    std::printf("%-44s %8.1f ms  plain %8.1f ms  ratio %5.2f  (aim <= %g)\n", what, measured,
                plain, measured / plain, aim);
}

// Dates as the database hands them over: text, a third with a time of day.
std::vector<QString> DateTexts(int rows) {
    // A fixed seed gives the same dates on every run, so runs with the same row count work on
    // identical data.
    std::mt19937 rng(7);
    std::vector<QString> texts;
    texts.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        // Days 0 to 8999 after 2000-01-01 run to mid-2024; 2015-01-01 is day 5479, so the filter
        // below keeps roughly (9000 - 5479) / 9000, about 39% of the rows.
        const QDate day = QDate(2000, 1, 1).addDays(rng() % 9000);
        QString text = day.toString(u"yyyy-MM-dd");
        const unsigned seconds = rng() % 86400;
        // Rows 0, 3, 6 and so on get a time from seconds, e.g. 45296 s gives 12:34:56; the others
        // carry midnight, so every text has the same layout.
        text += r % 3 == 0 ? QStringLiteral(" %1:%2:%3")
                                 .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral(" 00:00:00");
        texts.push_back(text);
    }
    return texts;
}

void BenchFilter(const std::vector<QString>& texts) {
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"));
    ds.AddField(FieldKind::DateTime, QStringLiteral("BuyDate"));
    ds.BeginLoad();
    std::vector<QVariant> row(2);
    for (size_t r = 0; r < texts.size(); ++r) {
        // BuyDate goes in as the raw text, so the data set itself has to decode it.
        row = {qint64(r), texts[r]};
        ds.LoadRow(row);
    }
    ds.EndLoad();

    // The plain loop compares the decoded dates as numbers, the cheapest faithful form.
    std::vector<qint64> decoded;
    // Decoding happens here, before any timing, so the plain loop times only the comparisons.
    for (const QString& text : texts) {
        qint64 packed = 0;
        Field::PackText(text, &packed);
        decoded.push_back(packed);
    }
    qint64 from = 0;
    // The bound is packed by the same PackText as the rows, so both sides of >= are in one form.
    Field::PackText(u"2015-01-01", &from);
    size_t kept = 0;
    // The reset is empty because each round builds its own vector of kept rows.
    const double plain = Best([] {}, [&] {
        std::vector<int> rows;
        for (size_t r = 0; r < decoded.size(); ++r)
            if (decoded[r] >= from) rows.push_back(int(r));
        kept = rows.size();
    });
    // Timed once and outside Best, since any repeat would no longer include reading the column.
    QElapsedTimer once;
    once.start();
    ds.SetFilter(QStringLiteral("BuyDate >= '2015-01-01'"));
    ds.SetFiltered(true);
    std::printf("the first filter on BuyDate also reads the column out of the rows: %.1f ms\n",
                double(once.nsecsElapsed()) / 1e6);
    // Each round's reset turns the filter off untimed, so every timed round sets and applies it
    // anew.
    const double filter = Best([&] { ds.SetFiltered(false); }, [&] {
        ds.SetFilter(QStringLiteral("BuyDate >= '2015-01-01'"));
        ds.SetFiltered(true);
    });
    // A count that differs from the plain loop's is printed, but the timing is still reported.
    if (size_t(ds.RecordCount()) != kept) std::printf("filter kept %d rows, plain %zu\n",
                                                      ds.RecordCount(), kept);
    Report("filter BuyDate >= '2015-01-01'", filter, plain, 2);
}

// Returns the best time in ms; summing the first value and the second's text length forces each
// value to be fetched and converted, and the -1 test keeps the sum in use.
double ReadAll(QSqlDatabase& db, const QString& sql) {
    return Best([] {}, [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) std::printf("%s\n", qPrintable(q.lastError().text()));
        qint64 sum = 0;
        while (q.next()) sum += q.value(0).toLongLong() + q.value(1).toString().size();
        if (sum == -1) std::printf("unreachable\n");
    });
}

void BenchDateDiff(const std::vector<QString>& texts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QFile file(path);
    // The empty file must exist before the engine opens it; if it cannot be created the DateDiff
    // bench is skipped without a message.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.close();
    const SqliteEngine engine;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(engine.DriverName(), QStringLiteral("bench"));
        QString error;
        if (!engine.Open(db, QStringLiteral("Data Source=") + path, &error)) {
            std::printf("%s\n", qPrintable(error));
            return;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table t (Id integer, CareDate datetime)"));
        // One transaction around every insert, so SQLite does not commit each row on its own.
        db.transaction();
        q.prepare(QStringLiteral("insert into t values (?, ?)"));
        for (size_t r = 0; r < texts.size(); ++r) {
            q.addBindValue(qint64(r));
            q.addBindValue(texts[r]);
            q.exec();
        }
        db.commit();
        const double plain = ReadAll(db, QStringLiteral("select Id, CareDate from t"));
        const double diff =
            ReadAll(db, QStringLiteral("select DateDiff('d', CareDate, Now()), CareDate from t"));
        Report("select DateDiff('d', CareDate, Now())", diff, plain, 1.3);
        // Both conditions keep (nearly) every row, so the same rows are read.
        const double plainWhere =
            ReadAll(db, QStringLiteral("select Id, CareDate from t where Id + 1 > 3"));
        const double where = ReadAll(db, QStringLiteral("select Id, CareDate from t where "
                                                        "DateDiff('d', CareDate, Now()) + 1 > 3"));
        Report("where DateDiff('d', CareDate, Now()) + 1 > n", where, plainWhere, 1.3);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which std::max raises to 1 row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    std::printf("%d rows\n", rows);
    // One set of texts feeds both benches, so both work on the same dates.
    const std::vector<QString> texts = DateTexts(rows);
    BenchFilter(texts);
    BenchDateDiff(texts);
    return 0;
}

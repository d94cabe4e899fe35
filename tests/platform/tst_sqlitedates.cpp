/*
 * Checks DataSet filters and the SQLite functions DateDiff, Now and GetDate against a table of
 * dates near the 2015 clock changes. initTestCase switches TZ to Europe/Berlin, opens a new SQLite
 * file and fills table t; cleanupTestCase closes the connection and restores TZ, so the tests run
 * in that zone. Filter cases run each condition twice, once as SQL through SqlIds and once through
 * DataSet on the loaded rows, and expect the same ids from both. DateDiff and Now cases query the
 * connection directly.
 */
#include "SqliteFile.h"

#include "platform/dataset/DataSet.h"
#include "platform/sql/QueryLoader.h"
#include "platform/sql/SqliteEngine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

// Dates around Berlin's daylight-saving changes (2015-03-29 02:00 skipped, 2015-10-25 02:00
// repeated) and at midnight: the in-memory filter must pick the rows SQL picks, and DateDiff
// must count wall-clock time, whatever the machine's zone makes of those moments.
class tst_SqliteDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void filterAgreesWithSql_data();
    void filterAgreesWithSql();
    void dateDiffCountsWallClock_data();
    void dateDiffCountsWallClock();
    void nowIsLocalWallClock();
    void nowIsReadAgainOnEachRun();
    void dateDiffIntervalMayChange();

private:
    QList<int> SqlIds(const QString& where);

    QTemporaryDir m_dir;
    // Null when TZ was unset, so cleanup can tell unset from set-empty.
    QByteArray m_oldTz;
    QSqlDatabase m_db;
    SqliteEngine m_engine;
};

void tst_SqliteDates::initTestCase() {
    m_oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library reread TZ; without it the earlier zone would stay in effect for
    // local-time conversions.
    tzset();
    QVERIFY(m_dir.isValid());
    const QString error = OpenNewSqliteFile(m_engine, m_dir, u"dates"_s, m_db);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QSqlQuery q(m_db);
    QVERIFY(q.exec(u"create table t (Id integer, BuyDate datetime)"_s));
    // Row 3 falls in spring's skipped hour, row 5 in autumn's repeated hour, row 8 is null, and
    // rows 9 and 10 straddle new year by one second.
    const char* const rows[] = {"1, '2015-03-28 23:59:59'", "2, '2015-03-29 00:00:00'",
                                "3, '2015-03-29 02:30:00'", "4, '2015-03-29 03:00:00'",
                                "5, '2015-10-25 02:30:00'", "6, '2015-10-25 00:00:00'",
                                "7, '2015-10-26 00:00:00'", "8, null",
                                "9, '2014-12-31 23:59:59'", "10, '2015-01-01 00:00:00'"};
    for (const char* row : rows)
        QVERIFY2(q.exec(u"insert into t values ("_s + QLatin1String(row) + u')'),
                 qPrintable(q.lastError().text()));
}

void tst_SqliteDates::cleanupTestCase() {
    m_db.close();
    // The handle is dropped before removeDatabase, which otherwise warns that the connection is
    // still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"dates"_s);
    if (m_oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", m_oldTz);
    tzset();
}

QList<int> tst_SqliteDates::SqlIds(const QString& where) {
    QSqlQuery q(m_db);
    // Ordering by Id lets results compare directly with the expected lists; a SQL error stops the
    // whole run.
    if (!q.exec(u"select Id from t where "_s + where + u" order by Id"_s))
        qFatal("%s", qPrintable(q.lastError().text()));
    QList<int> ids;
    while (q.next()) ids.append(q.value(0).toInt());
    return ids;
}

void tst_SqliteDates::filterAgreesWithSql_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QList<int>>("ids");

    // Text dates compare as strings in SQLite, so the where column spells out full timestamps,
    // while the filter column may use shorter forms, here a bare date taken as midnight.
    QTest::newRow("from new year's midnight")
        << u"BuyDate >= '2015-01-01'"_s << u"BuyDate >= '2015-01-01 00:00:00'"_s
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 10};
    // The slashed, unpadded 2015/3/29 must be read as 29 March at midnight, leaving rows 1, 9 and
    // 10 before it.
    QTest::newRow("before the change day's midnight")
        << u"BuyDate < '2015/3/29'"_s << u"BuyDate < '2015-03-29 00:00:00'"_s
        << QList<int>{1, 9, 10};
    // Dates between # signs are accepted too.
    QTest::newRow("exactly midnight") << u"BuyDate = #2015-03-29#"_s
                                      << u"BuyDate = '2015-03-29 00:00:00'"_s << QList<int>{2};
    QTest::newRow("hour skipped in spring")
        << u"BuyDate >= '2015-03-29' and BuyDate < '2015-03-29 03:00'"_s
        << u"BuyDate >= '2015-03-29 00:00:00' and BuyDate < '2015-03-29 03:00:00'"_s
        << QList<int>{2, 3};
    // Row 3's 02:30 never occurred that day in Berlin, yet it matches as written rather than
    // shifting to 03:30.
    QTest::newRow("equal to a skipped time")
        << u"BuyDate = '2015-03-29 02:30'"_s << u"BuyDate = '2015-03-29 02:30:00'"_s
        << QList<int>{3};
    // Row 5 matches by its written time although 02:30 occurred twice that night.
    QTest::newRow("hour repeated in autumn")
        << u"BuyDate > '2015-10-25 02:00' and BuyDate < '2015-10-25 03:00'"_s
        << u"BuyDate > '2015-10-25 02:00:00' and BuyDate < '2015-10-25 03:00:00'"_s
        << QList<int>{5};
    // Row 6 at midnight matches through <=, while row 5 at 02:30 and row 7 fall after the bound.
    QTest::newRow("up to the autumn change day")
        << u"BuyDate <= '2015-10-25'"_s << u"BuyDate <= '2015-10-25 00:00:00'"_s
        << QList<int>{1, 2, 3, 4, 6, 9, 10};
    // Row 8's null satisfies neither the condition nor its negation.
    QTest::newRow("not leaves nulls out")
        << u"not BuyDate >= '2015-03-29'"_s << u"not BuyDate >= '2015-03-29 00:00:00'"_s
        << QList<int>{1, 9, 10};
    QTest::newRow("a second before midnight")
        << u"BuyDate <> '2014-12-31 23:59:59' and BuyDate < '2015-01-01 00:00:01'"_s
        << u"BuyDate <> '2014-12-31 23:59:59' and BuyDate < '2015-01-01 00:00:01'"_s
        << QList<int>{10};
}

void tst_SqliteDates::filterAgreesWithSql() {
    QFETCH(QString, filter);
    QFETCH(QString, where);
    QFETCH(QList<int>, ids);

    // SQLite's own answer is checked first, so a wrong expected list shows up before the filter is
    // blamed.
    QCOMPARE(SqlIds(where), ids);
    QSqlQuery q(m_db);
    QVERIFY(q.exec(u"select Id, BuyDate from t order by Id"_s));
    DataSet ds;
    LoadQuery(q, ds, m_engine, true);
    // Column 1 must load as a DateTime field, so the filter compares dates rather than text.
    QCOMPARE(ds.Fields(1).Kind(), FieldKind::DateTime);
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    QList<int> matched;
    // With filtering on, RecordCount and ValueAt cover only matching rows, still in Id order.
    for (int row = 0; row < ds.RecordCount(); ++row) matched.append(ds.ValueAt(row, 0).toInt());
    QCOMPARE(matched, ids);
}

void tst_SqliteDates::dateDiffCountsWallClock_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char* name, const char* interval, const char* from,
                        const char* to, const QVariant& expected) {
        QTest::newRow(name) << QString::fromLatin1(interval) << QString::fromLatin1(from)
                            << QString::fromLatin1(to) << expected;
    };
    // The spring day loses an hour, yet 00:00 to 04:00 counts 4 hours; autumn's extra hour
    // likewise doesn't raise the count to 5.
    row("hours across the skipped hour", "h", "2015-03-29 00:00:00", "2015-03-29 04:00:00", 4);
    // "hh" and "h" name the same interval; the same 02:30 to 04:00 stretch gives 2 in hours and 90
    // in minutes.
    row("hours from a skipped time", "hh", "2015-03-29 02:30:00", "2015-03-29 04:00:00", 2);
    row("minutes from a skipped time", "n", "2015-03-29 02:30:00", "2015-03-29 04:00:00", 90);
    row("hours across the repeated hour", "h", "2015-10-25 00:00:00", "2015-10-25 04:00:00", 4);
    row("days across the skipped hour", "d", "2015-03-28 12:00:00", "2015-03-29 12:00:00", 1);
    row("days across the repeated hour", "d", "2015-10-24 23:30:00", "2015-10-25 23:30:00", 1);
    // A bare date stands for midnight.
    row("days from midnight", "d", "2015-03-29", "2015-03-30 00:00:00", 1);
    // Days count calendar boundaries crossed: one second across midnight is 1 day, while 00:00 to
    // 23:59:59 of one day is 0.
    row("day boundary a second apart", "d", "2015-03-28 23:59:59", "2015-03-29", 1);
    row("same day", "day", "2015-03-29 00:00:00", "2015-03-29 23:59:59", 0);
    // Backwards spans count negative: 26 October back to noon on the 24th is -2.
    row("days backwards", "d", "2015-10-26", "2015-10-24 12:00:00", -2);
    row("seconds over midnight", "s", "2014-12-31 23:59:59", "2015-01-01 00:00:00", 1);
    // Months and years count boundaries too, so one second over new year is 1 of each.
    row("months over new year", "m", "2014-12-31 23:59:59", "2015-01-01", 1);
    row("years over new year", "yyyy", "2014-12-31 23:59:59", "2015-01-01", 1);
    // 13 days 23 hours gives 2 weeks, and 10 days backwards gives -1.
    row("weeks", "ww", "2015-03-22 12:00:00", "2015-04-05 11:00:00", 2);
    row("weeks backwards truncate", "ww", "2015-04-05", "2015-03-26", -1);
    // Both dates are trimmed and may use slashes without zero padding.
    row("slashed date", "d", "2015/3/28", " 2015-03-29 ", 1);
    row("interval in capitals and spaces", " DD ", "2015-03-28", "2015-03-30", 2);
    // The fraction puts 01:59:59.900 in the second before 02:00:00, so 0.1 s counts as 1.
    row("fraction of a second", "s", "2015-03-29 01:59:59.900", "2015-03-29 02:00:00", 1);
    // Null or unparseable input yields null rather than an error.
    row("null date", "d", "", "2015-03-29", QVariant());
    row("not a date", "d", "abc", "2015-03-29", QVariant());
}

void tst_SqliteDates::dateDiffCountsWallClock() {
    QFETCH(QString, interval);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QVariant, expected);

    QSqlQuery q(m_db);
    q.prepare(u"select DateDiff(?, ?, ?)"_s);
    q.addBindValue(interval);
    // An empty from in the data is bound as SQL null.
    q.addBindValue(from.isEmpty() ? QVariant() : QVariant(from));
    q.addBindValue(to);
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    // Nullness is compared first, since a null's toLongLong is 0 and would hide a missing value.
    QCOMPARE(q.value(0).isNull(), expected.isNull());
    if (!expected.isNull()) QCOMPARE(q.value(0).toLongLong(), expected.toLongLong());
}

void tst_SqliteDates::nowIsLocalWallClock() {
    // One second of slack, because Now() is text with whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QSqlQuery q(m_db);
    QVERIFY(q.exec(u"select Now(), DateDiff('s', Now(), GetDate())"_s) && q.next());
    const QDateTime now = QDateTime::fromString(q.value(0).toString(), u"yyyy-MM-dd hh:mm:ss"_s);
    QVERIFY2(now >= before && now <= QDateTime::currentDateTime(), qPrintable(q.value(0).toString()));
    // Now() and GetDate() may fall 0 or 1 second apart.
    QVERIFY(q.value(1).toLongLong() >= 0 && q.value(1).toLongLong() <= 1);
}

// Now() is one value per statement run; a statement kept prepared must not keep the last run's.
void tst_SqliteDates::nowIsReadAgainOnEachRun() {
    QSqlQuery q(m_db);
    QVERIFY(q.prepare(u"select Now(), DateDiff('s', '2015-01-01', GetDate())"_s));
    QVERIFY(q.exec() && q.next());
    const QString first = q.value(0).toString();
    const qint64 firstSeconds = q.value(1).toLongLong();
    // Waiting over a second makes the seconds-resolution text change; fixed-width yyyy-MM-dd
    // hh:mm:ss text sorts in time order, so > works on the strings.
    QTest::qWait(1100);
    QVERIFY(q.exec() && q.next());
    QVERIFY2(q.value(0).toString() > first, qPrintable(q.value(0).toString()));
    QVERIFY(q.value(1).toLongLong() > firstSeconds);
}

// The interval is kept per statement: one taken from a column or a new binding must still count.
void tst_SqliteDates::dateDiffIntervalMayChange() {
    QSqlQuery q(m_db);
    // The interval comes from each row in turn: 2014-12-31 23:00 to 2015-03-01 is 60 days (1 + 31
    // + 28), 3 months (December to March), 1 year and 1417 hours (60 * 24 - 23).
    QVERIFY(q.exec(u"select DateDiff(u, '2014-12-31 23:00:00', '2015-03-01') from (select 'd' as u, "
                   "1 as k union all select 'm', 2 union all select 'yyyy', 3 union all select 'h', 4) "
                   "order by k"_s));
    QList<qint64> counted;
    while (q.next()) counted.append(q.value(0).toLongLong());
    QCOMPARE(counted, (QList<qint64>{60, 3, 1, 1417}));

    QVERIFY(q.prepare(u"select DateDiff(?, '2015-01-01', '2015-03-01')"_s));
    // Rebinding one prepared statement: 1 January to 1 March gives 59 days, 2 months and 8 weeks,
    // while "xx" names no interval and the run must fail, which -1 marks.
    for (const auto& [interval, expected] : {std::pair{"d", 59}, {"m", 2}, {"ww", 8}, {"xx", -1}}) {
        q.addBindValue(QString::fromLatin1(interval));
        // A failed exec skips next(), so ran is false.
        const bool ran = q.exec() && q.next();
        QCOMPARE(ran, expected >= 0);
        if (ran) QCOMPARE(q.value(0).toLongLong(), qint64(expected));
    }
}

QTEST_GUILESS_MAIN(tst_SqliteDates)
#include "tst_sqlitedates.moc"

/*
 * Checks that rows loaded through SqliteEngine's own reading of the statement match, field by
 * field, the rows loaded through DriverRows<SqliteEngine>, which goes through the Qt SQL driver's
 * values. initTestCase fills one table in which each row stores a different form of value under
 * every declared column type. Every test reads that table through Load, which runs the select
 * forward-only and hands the query to LoadQuery with the engine under test. The matching tests
 * compare the two DataSets with FirstDifference. The failure tests expect both engines to throw
 * EDatabaseError.
 */
#include "DriverRows.h"
#include "SqliteFile.h"

#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "platform/sql/QueryLoader.h"
#include "platform/sql/SqliteEngine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// SQLite keeps any value in any column: each row puts another stored form under the declared
// types, so that every conversion a field makes is met.
const char* const kRows[] = {
    "1, 7, 2.5, '2015-03-29 02:30:00', '数控车床', 'A', x'00ff', 3",
    "2, null, null, null, null, null, null, null",
    "3, '', '', '', '', '', x'', ''",
    "4, '12', '2.25', '2015-01-01', 'abc', '长文本 😀 emoji', 'text in a blob', 4.5",
    "5, 2.75, 3, '2015-01-01T08:00:00', 12, 3.5, 7, '5'",
    "6, -3, 0, '2015-10-25 00:00:00', cast(x'ff41' as text), x'e4b8ad', 8.5, null",
    "7, 9223372036854775807, -0.0, '2000-02-29 23:59:59', 'a''b', cast(x'c0' as text), 1, 1e300",
    // Values their fields cannot take.
    "100, 'abc', 'x', 'not a date', '', '', null, 'n'",
};

} // namespace

// Rows read straight from SQLite's statement must come out as the Qt driver's values make them.
class tst_SqliteRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rowsAsTheDriverGivesThem_data();
    void rowsAsTheDriverGivesThem();
    void unreadableValueFailsAsThroughTheDriver_data();
    void unreadableValueFailsAsThroughTheDriver();
    void failureWhileReadingIsRaised();

private:
    void Load(const SqlEngine& engine, const QString& select, DataSet& data);

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    SqliteEngine m_engine;
};

void tst_SqliteRows::initTestCase() {
    QVERIFY(m_dir.isValid());
    // OpenNewSqliteFile returns an error text that is empty on success, and it gets the name
    // "rows", the same name cleanupTestCase removes.
    const QString error = OpenNewSqliteFile(m_engine, m_dir, u"rows"_s, m_db);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QSqlQuery q(m_db);
    // The column order matches the order of values in every kRows entry: Id first, then one column
    // for each declared type.
    QVERIFY(q.exec(u"create table t (Id integer, I integer, F double precision, D datetime, "
                   "S varchar(20), M text, B blob, N numeric)"_s));
    // Each entry is pasted into the insert text as it is, so SQLite itself parses its literals,
    // blobs and casts; a failure reports the driver's error text.
    for (const char* row : kRows)
        QVERIFY2(q.exec(u"insert into t values(%1)"_s.arg(QString::fromUtf8(row))),
                 qPrintable(q.lastError().text()));
}

void tst_SqliteRows::cleanupTestCase() {
    // The handle is dropped first, because removeDatabase warns and leaves the connection in use
    // while any QSqlDatabase copy still refers to it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"rows"_s);
}

void tst_SqliteRows::Load(const SqlEngine& engine, const QString& select, DataSet& data) {
    QSqlQuery query(m_db);
    // Forward-only lets the query step through the result without keeping rows for moving back.
    query.setForwardOnly(true);
    QVERIFY2(query.exec(select), qPrintable(query.lastError().text()));
    // Only the engine argument differs between the two loads in a test, so any difference between
    // them comes from how each engine takes values from the query.
    LoadQuery(query, data, engine, true);
}

void tst_SqliteRows::rowsAsTheDriverGivesThem_data() {
    QTest::addColumn<QString>("select");
    // Id 100 is left out here because its values cannot be read; the failure tests select it on
    // its own.
    QTest::newRow("every form") << u"select * from t where Id < 100 order by Id"_s;
    QTest::newRow("one row") << u"select * from t where Id = 4"_s;
    // An empty result must come out the same from both engines.
    QTest::newRow("no row") << u"select * from t where Id < 0"_s;
    // Computed columns have no declared type, so their values depend only on what SQLite returns
    // for each expression; the descending order reverses the rows.
    QTest::newRow("expressions") << u"select Id, S || M as SM, I + 1 as I1, max(F, 1) as MF "
                                    "from t where Id < 100 order by Id desc"_s;
}

void tst_SqliteRows::rowsAsTheDriverGivesThem() {
    QFETCH(QString, select);
    DataSet direct, driver;
    Load(m_engine, select, direct);
    Load(DriverRows<SqliteEngine>(), select, driver);
    const QString difference = FirstDifference(direct, driver);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Column 5 is M, and its text holds a character outside the basic plane. The two loads could
    // agree while both mangling it, so this case also checks the value itself.
    if (select.contains(u"Id = 4"))
        QCOMPARE(direct.ValueAt(0, 5).toString(), u"长文本 😀 emoji"_s);
}

void tst_SqliteRows::unreadableValueFailsAsThroughTheDriver_data() {
    QTest::addColumn<QString>("column");
    QTest::newRow("text in an integer") << u"I"_s;
    QTest::newRow("text in a double") << u"F"_s;
    QTest::newRow("text in a numeric") << u"N"_s;
    QTest::newRow("text in a date") << u"D"_s;
}

void tst_SqliteRows::unreadableValueFailsAsThroughTheDriver() {
    QFETCH(QString, column);
    // Only Id 100 holds the values that the fields cannot take. Id is selected alongside it, so
    // the bad column is the second field.
    const QString select = u"select Id, %1 from t where Id = 100"_s.arg(column);
    const DriverRows<SqliteEngine> driverRows;
    // Both engines must fail the same way, so the check runs once with each.
    for (const SqlEngine* engine : std::initializer_list<const SqlEngine*>{&m_engine, &driverRows}) {
        DataSet data;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Load(*engine, select, data));
    }
}

// A row that fails in the middle of the result (no sort, so rows come as they are read) is an
// error, not the end of the rows.
void tst_SqliteRows::failureWhileReadingIsRaised() {
    const DriverRows<SqliteEngine> driverRows;
    for (const SqlEngine* engine : std::initializer_list<const SqlEngine*>{&m_engine, &driverRows}) {
        DataSet data;
        // datediff fails only for the row with Id 4, so earlier rows may load before the error,
        // and the error must still reach the caller.
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError,
            Load(*engine,
                 u"select Id, datediff(case when Id = 4 then 'bogus' else 'day' end, "
                 "'2015-01-01', '2015-01-02') as Days from t"_s,
                 data));
        // After the failure the DataSet must not be left open holding the rows read before it.
        QVERIFY(!data.Active());
    }
}

// QTEST_GUILESS_MAIN builds a main that runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SqliteRows)
#include "tst_sqliterows.moc"

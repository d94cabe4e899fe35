/*
 * Checks, on each test engine, that LoadQuery fills a DataSet the same way whether it is given the
 * engine the database uses or DriverRows over PostgresEngine or SqliteEngine. init opens a
 * TestDatabase and FillTable creates the kinds table, with one column for each entry of kColumns
 * and four rows of edge values. Each data row loads one select both ways, and FirstDifference must
 * find nothing.
 */
#include "DriverRows.h"
#include "EngineTest.h"

#include "platform/dataset/DataSet.h"
#include "platform/sql/PostgresEngine.h"
#include "platform/sql/QueryLoader.h"
#include "platform/sql/SqliteEngine.h"

#include <QSqlQuery>

namespace {

// Each column has the same name in both engines; only the timestamp and binary types are spelled
// differently.
const char* const kColumns[][3] = {
    // name, PostgreSQL type, SQLite type
    {"I2", "smallint", "smallint"},       {"I8", "bigint", "bigint"},
    {"F4", "real", "real"},               {"F8", "double precision", "double precision"},
    {"N", "numeric(18,4)", "numeric(18,4)"}, {"T", "text", "text"},
    {"V", "varchar(20)", "varchar(20)"},  {"C", "char(6)", "char(6)"},
    {"D", "timestamp", "datetime"},       {"B", "boolean", "boolean"},
    {"Y", "bytea", "blob"},
};

// Id comes first; each row lists Id and then one value per column in kColumns order except Y, so
// row[i] pairs with names[i], and Y is bound separately as bytes.
void FillTable(TestEngine engine) {
    QStringList columns{QStringLiteral("Id integer primary key")};
    QStringList names{QStringLiteral("Id")}, markers{QStringLiteral(":Id")};
    for (const auto& column : kColumns) {
        columns.append(QStringLiteral("%1 %2").arg(
            QLatin1String(column[0]),
            QLatin1String(engine == TestEngine::PostgreSQL ? column[1] : column[2])));
        names.append(QLatin1String(column[0]));
        markers.append(u':' + QLatin1String(column[0]));
    }
    DB.ExecSQL(QStringLiteral("create table kinds (%1)").arg(columns.join(u',')));
    const QString insert = QStringLiteral("insert into kinds(%1)values(%2)")
                               .arg(names.join(u','), markers.join(u','));
    // 02:30 on 29 March 2015 does not exist in zones that began summer time that night.
    const QDateTime day(QDate(2015, 3, 29), QTime(2, 30));
    // Row 1 holds the largest values, a character outside the BMP and a quote; row 2 is all nulls;
    // row 3 holds zeros, negative zero, empty strings and a leap day; row 4 holds negative
    // extremes, 3000 characters of text and milliseconds.
    const QList<QVariantList> rows{
        {1, 7, Q_INT64_C(9223372036854775807), 2.5, 1234567.125, 12.3456,
         QStringLiteral("数控车床 😀"), QStringLiteral("A'B"), QStringLiteral("ab"), day, true},
        {2, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {3, 0, 0, -0.0, 0.0, 0, QString(""), QString(""), QString(""),
         QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59)), false},
        {4, -32768, -Q_INT64_C(9223372036854775807), -1e-5, -1e300, -99999999.9999,
         QString(3000, u'注'), QStringLiteral("长文本"), QStringLiteral("中文"),
         QDateTime(QDate(2015, 1, 1), QTime(8, 0, 0, 123)), true},
    };
    for (const QVariantList& row : rows) {
        TDBParameters params;
        for (int i = 0; i < row.size(); ++i) params.append(DBParam(names[i], row[i]));
        // The explicit length of 4 keeps the leading NUL, and the bytes also hold 0xff, a quote
        // and a backslash; the other rows get an empty array.
        const QByteArray photo = row[0].toInt() == 1 ? QByteArray("\x00\xff'\\", 4) : QByteArray();
        DB.ExecSQL(insert, params, {xDBParam(QStringLiteral("Y"), photo)});
    }
}

} // namespace

// Rows read from the engine's own result must come out as the Qt driver's values make them.
class tst_DriverRows : public QObject {
    Q_OBJECT
public:
    explicit tst_DriverRows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void rowsAsTheDriverGivesThem_data();
    void rowsAsTheDriverGivesThem();

private:
    void Load(const SqlEngine& engine, const QString& select, DataSet& data);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_DriverRows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    FillTable(m_engine);
}

void tst_DriverRows::cleanup() {
    m_db.reset();
}

void tst_DriverRows::Load(const SqlEngine& engine, const QString& select, DataSet& data) {
    QSqlQuery query = DB.OpenQuery(select, {});
    LoadQuery(query, data, engine, true);
}

void tst_DriverRows::rowsAsTheDriverGivesThem_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<bool>("serverOnly");
    QTest::newRow("every type") << "select * from kinds order by Id" << false;
    QTest::newRow("one row") << "select * from kinds where Id = 4" << false;
    QTest::newRow("no row") << "select * from kinds where Id < 0" << false;
    // Computed columns, which have no declared table type.
    QTest::newRow("expressions") << "select Id, T || V as TV, I2 + 1 as I, F8 * 2 as F, "
                                    "N / 3 as N3 from kinds order by Id desc"
                                 << false;
    QTest::newRow("special doubles")
        << "select Id, cast('NaN' as double precision) as X, cast('-Infinity' as double "
           "precision) as Y, cast('NaN' as numeric) as Z, 1e-10 as W from kinds"
        << true;
}

void tst_DriverRows::rowsAsTheDriverGivesThem() {
    QFETCH(QString, select);
    QFETCH(bool, serverOnly);
    // The casts use PostgreSQL's literal text for NaN and -Infinity.
    if (serverOnly && m_engine != TestEngine::PostgreSQL) QSKIP("the server's own literals");
    DataSet direct, driver;
    Load(DB.Engine(), select, direct);
    // The same select is loaded again through the wrapper for the engine in use, and the two
    // DataSets must match.
    if (m_engine == TestEngine::PostgreSQL) Load(DriverRows<PostgresEngine>(), select, driver);
    else Load(DriverRows<SqliteEngine>(), select, driver);
    const QString difference = FirstDifference(direct, driver);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

LANYUE_ENGINE_TEST_MAIN(tst_DriverRows)
#include "tst_driverrows.moc"

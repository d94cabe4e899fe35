/*
 * Tests TPreparedSql, taken from DB.Prepare, against a new items table on each engine. It covers
 * parameter listing, repeated runs, error classification, value-count checks, reuse after
 * reconnecting and, for SQLite, a busy file. init opens a TestDatabase and creates the table,
 * cleanup releases the TestDatabase, and Count reads the row total that shows what ran.
 */
#include "EngineTest.h"

#include "data/Database.h"
#include "data/RecordSet.h"
#include "platform/Exceptions.h"

namespace {

// Six named parameters; their order here is the order in which Exec takes values.
const QString kInsert = QStringLiteral(
    "insert into items(Id, Code, Qty, Flag, BuyDate, Notes)values(:Id, :Code, :Qty, :Flag, "
    ":BuyDate, :Notes)");

// The date column is timestamp on PostgreSQL and datetime on SQLite.
QString ItemsTable(TestEngine engine) {
    const bool pg = engine == TestEngine::PostgreSQL;
    return QStringLiteral("create table items (Id integer primary key, Code varchar(20), "
                          "Qty double precision, Flag boolean, BuyDate %1, Notes text)")
        .arg(pg ? "timestamp" : "datetime");
}

int Count() {
    return ScalarInt(QStringLiteral("select count(*) from items"));
}

} // namespace

class tst_PreparedSql : public QObject {
    Q_OBJECT
public:
    explicit tst_PreparedSql(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void parametersAreListedInOrder();
    void rowsRunWithTheirOwnValues_data();
    void rowsRunWithTheirOwnValues();
    void errorsAreClassifiedAndTheStatementStaysUsable();
    void wrongValueCountFailsBeforeRunning();
    void reconnectPreparesAgain();
    void busyFileIsWaitedForThenRefused();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_PreparedSql::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    DB.ExecSQL(ItemsTable(m_engine));
}

void tst_PreparedSql::cleanup() {
    m_db.reset();
}

void tst_PreparedSql::parametersAreListedInOrder() {
    const TPreparedSql insert = DB.Prepare(kInsert);
    QCOMPARE(insert.Parameters(), QStringList({"Id", "Code", "Qty", "Flag", "BuyDate", "Notes"}));
    // Lookup ignores case and gives the zero-based position; an unknown name gives -1.
    QCOMPARE(insert.IndexOf(QStringLiteral("buydate")), 4);
    QCOMPARE(insert.IndexOf(QStringLiteral("Name")), -1);
}

void tst_PreparedSql::rowsRunWithTheirOwnValues_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QDateTime>("buyDate");
    QTest::addColumn<QString>("notes");
    QTest::newRow("values") << "A'1" << QVariant(2.5) << true
                            << QDateTime(QDate(2024, 3, 15), QTime(8, 30)) << "甲乙";
    QTest::newRow("nulls") << QString() << QVariant() << false << QDateTime() << QString();
}

// Each run binds afresh: the rows before keep their values, nothing of them leaks into the next.
void tst_PreparedSql::rowsRunWithTheirOwnValues() {
    QFETCH(QString, code);
    QFETCH(QVariant, qty);
    QFETCH(bool, flag);
    QFETCH(QDateTime, buyDate);
    QFETCH(QString, notes);
    TPreparedSql insert = DB.Prepare(kInsert);
    // An invalid date and null strings are turned into null QVariants, so the rows must read back
    // as nulls.
    const QVariant date = buyDate.isValid() ? QVariant(buyDate) : QVariant();
    const QVariant text = notes.isNull() ? QVariant() : QVariant(notes);
    const QVariant key = code.isNull() ? QVariant() : QVariant(code);
    // One transaction covers all 200 runs and is committed before counting.
    TransactionGuard transaction(DB);
    // Row 1 differs in every field, its flag negated too, so a value left over from it would show
    // in row 200, and row 1 must keep its own values.
    QCOMPARE(insert.Exec({1, "first", 9.0, !flag, QDateTime(QDate(2000, 1, 1), QTime()), "x"}), 1);
    for (int id = 2; id <= 200; ++id) QCOMPARE(insert.Exec({id, key, qty, flag, date, text}), 1);
    transaction.Commit();
    QCOMPARE(Count(), 200);
    ScratchSet.Open(QStringLiteral("select Code, Qty, Flag, BuyDate, Notes from items where Id=1"));
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsString(), QStringLiteral("first"));
    QCOMPARE(ScratchSet.DataSet().Fields(1).AsFloat(), 9.0);
    ScratchSet.Open(QStringLiteral("select Code, Qty, Flag, BuyDate, Notes from items where Id=200"));
    const DataSet& row = ScratchSet.DataSet();
    QCOMPARE(row.Fields(0).Value().isNull(), code.isNull());
    QCOMPARE(row.Fields(0).AsString(), code);
    QCOMPARE(row.Fields(1).Value().isNull(), !qty.isValid());
    QCOMPARE(row.Fields(1).AsFloat(), qty.toDouble());
    QCOMPARE(row.Fields(2).AsBoolean(), flag);
    QCOMPARE(row.Fields(3).AsDateTime(), buyDate);
    QCOMPARE(row.Fields(4).AsString(), notes);
}

void tst_PreparedSql::errorsAreClassifiedAndTheStatementStaysUsable() {
    TPreparedSql insert = DB.Prepare(kInsert);
    QCOMPARE(insert.Exec({1, "A", 1.0, true, QVariant(), QVariant()}), 1);
    try {
        insert.Exec({1, "B", 1.0, true, QVariant(), QVariant()});
        QFAIL("a duplicate key was inserted");
    } catch (const EDatabaseError& e) {
        // The error is classified as a duplicate key and keeps both the driver's text and the
        // statement's SQL.
        QVERIFY(e.DuplicateKey());
        QVERIFY(!e.DriverMessage().isEmpty());
        QCOMPARE(e.SqlText(), kInsert);
    }
    // The same statement still runs after the failure, and a count of 2 shows the failed run added
    // no row.
    QCOMPARE(insert.Exec({2, "B", 1.0, true, QVariant(), QVariant()}), 1);
    QCOMPARE(Count(), 2);
}

void tst_PreparedSql::wrongValueCountFailsBeforeRunning() {
    TPreparedSql insert = DB.Prepare(kInsert);
    try {
        // Two values for six parameters are refused with the SQL in the message, and the count of
        // 0 shows nothing ran.
        insert.Exec({1, "A"});
        QFAIL("two values ran a statement of six parameters");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.Message().contains(kInsert), qPrintable(e.Message()));
    }
    QCOMPARE(Count(), 0);
}

void tst_PreparedSql::reconnectPreparesAgain() {
    TPreparedSql insert = DB.Prepare(kInsert);
    QCOMPARE(insert.Exec({1, "A", 1.0, true, QVariant(), QVariant()}), 1);
    // The statement was prepared on the old connection, so it must work again on the new one.
    DB.SetConnected(false);
    DB.SetConnected(true);
    QCOMPARE(insert.Exec({2, "B", 1.0, true, QVariant(), QVariant()}), 1);
    QCOMPARE(Count(), 2);
}

// Another workstation holds the file's write lock: the run waits its bounded time, then says so.
void tst_PreparedSql::busyFileIsWaitedForThenRefused() {
    if (m_engine != TestEngine::SQLite) QSKIP("a server lets both insert");
    TDatabase other;
    QVERIFY(other.Connect(m_db->ConnectionString()));
    TPreparedSql insert = DB.Prepare(kInsert);
    // A short wait makes the refusal come quickly.
    DB.SetBusyWait(200);
    other.BeginTrans();
    try {
        insert.Exec({1, "A", 1.0, true, QVariant(), QVariant()});
        QFAIL("the insert ran while another connection held the write lock");
    } catch (const EDatabaseError& e) {
        // The reason is Busy, and the message carries the busy text.
        QCOMPARE(e.Why(), EDatabaseErrorReason::Busy);
        QVERIFY2(e.Message().contains(QStringLiteral("数据库正忙")), qPrintable(e.Message()));
    }
    // Once the other connection rolls back, the same statement inserts.
    other.RollbackTrans();
    QCOMPARE(insert.Exec({1, "A", 1.0, true, QVariant(), QVariant()}), 1);
    QCOMPARE(Count(), 1);
}

LANYUE_ENGINE_TEST_MAIN(tst_PreparedSql)
#include "tst_preparedsql.moc"

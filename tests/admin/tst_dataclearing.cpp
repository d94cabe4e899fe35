/*
 * Checks the clearing of business data and of everything, each test function on a fresh database:
 * the exact delete statements, which tables end up empty, and that a failing delete leaves every
 * other table as it was. init builds the schema and fills every table before each test, and
 * cleanup drops the database, so no rows carry over between tests.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "TableRows.h"

#include "admin/DataClearing.h"
#include "data/Schema.h"
#include "platform/Exceptions.h"

using namespace TableRows;

namespace {

// Tables the business scope clears, in the order its delete statements must come;
// statementsInOrder compares this list exactly.
const QStringList kBusiness = {QStringLiteral("partuse"),   QStringLiteral("changes"),
                               QStringLiteral("repairs"),   QStringLiteral("carecords"),
                               QStringLiteral("accidents"), QStringLiteral("careitems"),
                               QStringLiteral("partfixs"),  QStringLiteral("partrepairs"),
                               QStringLiteral("partindl"),  QStringLiteral("partin")};
// Tables the everything scope clears in addition. Only their count is checked, and that parts is
// the last one deleted.
const QStringList kBaseData = {QStringLiteral("coderight"),  QStringLiteral("department"),
                               QStringLiteral("eqievents"),  QStringLiteral("equiplogsdl"),
                               QStringLiteral("equiplogs"),  QStringLiteral("accessories"),
                               QStringLiteral("eqimages"),   QStringLiteral("eqifile"),
                               QStringLiteral("equipments"), QStringLiteral("parts")};

} // namespace

class tst_DataClearing : public QObject {
    Q_OBJECT
public:
    explicit tst_DataClearing(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void statementsInOrder();
    void keepsWhatTheScopeKeeps_data();
    void keepsWhatTheScopeKeeps();
    void failingDeleteRollsBackEverything_data();
    void failingDeleteRollsBackEverything();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_DataClearing::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // Filled twice so that each table the scope keeps has rows; keepsWhatTheScopeKeeps checks this
    // before comparing.
    FillEveryTable(7);
    FillEveryTable(8);
}

void tst_DataClearing::cleanup() {
    m_db.reset();
}

void tst_DataClearing::statementsInOrder() {
    QStringList business;
    for (const QString& table : kBusiness)
        business << QStringLiteral("delete from ") + table;
    QCOMPARE(ClearingStatements(TClearScope::Business), business);
    const QStringList all = ClearingStatements(TClearScope::Everything);
    QCOMPARE(all.mid(0, business.size()), business);
    // The operator delete sits at index business.size()+1, one place after the first base-data
    // statement, and spares the sa login.
    QCOMPARE(all.at(business.size() + 1),
             QStringLiteral("delete from operator where LoginId<>'sa'"));
    // With 10 business and 10 base tables this is 21; the operator statement is the one extra.
    QCOMPARE(all.size(), business.size() + kBaseData.size() + 1);
}

void tst_DataClearing::keepsWhatTheScopeKeeps_data() {
    QTest::addColumn<int>("scope");
    QTest::newRow("business data") << int(TClearScope::Business);
    QTest::newRow("everything") << int(TClearScope::Everything);
}

void tst_DataClearing::keepsWhatTheScopeKeeps() {
    QFETCH(int, scope);
    const bool everything = TClearScope(scope) == TClearScope::Everything;
    const auto before = AllRows();
    ClearData(TClearScope(scope));
    const auto after = AllRows();
    for (const QString& table : SchemaTables()) {
        const bool cleared = kBusiness.contains(table) || (everything && kBaseData.contains(table));
        // Operator is in neither list. Under everything, only the row whose first field is sa
        // survives; under business, it falls to the unchanged branch.
        if (table == u"operator" && everything) {
            QCOMPARE(after[table].size(), 1);
            QVERIFY(after[table].first().startsWith(QStringLiteral("sa|")));
        } else if (cleared) {
            QVERIFY2(after[table].isEmpty(), qPrintable(table));
        } else {
            // An empty table would let the comparison below pass trivially.
            QVERIFY2(!before[table].isEmpty(), qPrintable(table));
            QCOMPARE(after[table], before[table]);
        }
    }
}

void tst_DataClearing::failingDeleteRollsBackEverything_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("lastTable");
    QTest::newRow("business data") << int(TClearScope::Business) << "partin";
    QTest::newRow("everything") << int(TClearScope::Everything) << "parts";
}

void tst_DataClearing::failingDeleteRollsBackEverything() {
    QFETCH(int, scope);
    QFETCH(QString, lastTable);
    // The last delete of the run fails: every one before it has to be undone.
    Exec(QStringLiteral("alter table %1 rename to gone").arg(lastTable));
    // lastTable, the last table the scope deletes, was renamed so that its delete fails. The
    // snapshot leaves it out, as it no longer exists under that name.
    const auto before = AllRowsExcept(lastTable);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ClearData(TClearScope(scope)));
    // No transaction may stay open after the failure.
    QVERIFY(!DB.InTransaction());
    QCOMPARE(AllRowsExcept(lastTable), before);
}

LANYUE_ENGINE_TEST_MAIN(tst_DataClearing)
#include "tst_dataclearing.moc"

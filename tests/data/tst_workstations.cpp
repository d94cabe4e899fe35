/*
 * Makes sure that saving rows through TQuerySet's shared save step works when several users edit
 * the same table. init creates an items table with 20 rows for every test, and cleanup drops the
 * database. Some tests launch this same binary several times in workstation mode. Each copy
 * connects to the test database, reads its rows, prints "ready", waits for "go", saves in a loop
 * and prints its counts. RunWorkstations starts these copies, releases them together and adds up
 * their counts. The other tests hold two ItemsSet views in one process to check refused, reloaded,
 * deleted, busy and disconnected saves.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "data/QuerySet.h"
#include "data/RecordSet.h"
#include "platform/Exceptions.h"

#include <QProcess>

namespace {

// %1 is the date column's type, filled in init as datetime for SQLite and timestamp otherwise.
const QString kItems = QStringLiteral("create table items (Id integer primary key, Code varchar(20), "
                                      "Name varchar(50), Qty double precision, BuyDate %1)");
const QString kUpdate =
    QStringLiteral("update items set Code=:Code, Name=:Name, Qty=:Qty, BuyDate=:BuyDate where Id=:Id");
const QString kInsert = QStringLiteral(
    "insert into items(Id, Code, Name, Qty, BuyDate)values(:Id, :Code, :Name, :Qty, :BuyDate)");
const QString kGone = QStringLiteral("该记录已被删除");
const int kRows = 20;

// A record set saving through the shared save step, as every window's set does.
class ItemsSet : public TQuerySet {
public:
    explicit ItemsSet(TDatabase* db = nullptr) : TQuerySet(db) {}
    void OpenAll() { Open(QStringLiteral("select * from items order by Id")); }
    Field& F(const char* name) { return Query().FieldByName(QString::fromLatin1(name)); }
    // Hands SaveRow the edit to apply, a writer that inserts new rows through InsertWithKey or
    // updates by Id, and the message to show when the row no longer exists; the four listed fields
    // are the parameters.
    bool Save(bool isNew, const std::function<void()>& fill) {
        return SaveRow(isNew, fill, [this, isNew] {
            const TDBParameters params =
                FieldParams({{"Code", "Code"}, {"Name", "Name"}, {"Qty", "Qty"}, {"BuyDate", "BuyDate"}});
            return isNew ? InsertWithKey(QStringLiteral("items"), F("Id"), kInsert, params)
                         : ExecForKey(kUpdate, F("Id"), params);
        }, kGone);
    }
    // Returns whether a row with that Id was found; the caller saves whichever row is current.
    bool GotoId(int id) { return Query().Locate(QStringLiteral("Id"), id); }
};

// For example, NameOf(3, 17) is "name3-17" and NameOf(3, 17, "name2") is "name23-17".
QString NameOf(int id, int round, const QString& role = QStringLiteral("name")) {
    return QStringLiteral("%1%2-%3").arg(role).arg(id).arg(round);
}

// The other workstation: "--workstation <role> <connection string> <saves>". Roles: "name",
// "name2" and "qty" edit the rows they opened at the start (stale ever after), "add" appends.
// Prints "attempted failed conflicts".
int Workstation(int argc, char* argv[]) {
    // Returns -1 unless the arguments ask for a workstation, 2 if it cannot connect and 3 if
    // standard input closes before the go line.
    if (argc < 5 || qstrcmp(argv[1], "--workstation") != 0) return -1;
    const QString role = QString::fromUtf8(argv[2]);
    if (!DB.Connect(QString::fromUtf8(argv[3]))) return 2;
    const int saves = QByteArray(argv[4]).toInt();
    MessageRecorder messages;
    ItemsSet set;
    set.OpenAll();
    // Every workstation has read its rows before any of them writes.
    std::printf("ready\n");
    std::fflush(stdout);
    // Any line from the parent starts the saves; its text is not checked.
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    int failed = 0;
    int conflicts = 0;
    for (int round = 0; round < saves; ++round) {
        // Rows are taken in turn: round 0 edits row 1, round 19 row 20 and round 20 row 1 again.
        const int id = round % kRows + 1;
        bool saved;
        if (role == u"add") {
            // Fills only Code, as "N" plus the round; the key comes from InsertWithKey.
            saved = set.Save(true, [&] { set.F("Code").SetAsString(QStringLiteral("N%1").arg(round)); });
        } else {
            set.GotoId(id);
            saved = set.Save(false, [&] {
                if (role == u"qty") set.F("Qty").SetAsFloat(round);
                else set.F("Name").SetAsString(NameOf(id, round, role));
            });
        }
        if (saved) continue;
        // A refused save whose message says the row was changed by another user counts as a
        // conflict; every other refusal counts as a failure.
        if (messages.Last().contains(QStringLiteral("已被其他用户修改"))) ++conflicts;
        else ++failed;
    }
    std::printf("%d %d %d\n", saves, failed, conflicts);
    // The recorded messages go to stderr so the parent can show them when something failed.
    for (const QString& text : messages.Texts()) std::fprintf(stderr, "%s\n", qPrintable(text));
    return 0;
}

struct Outcome {
    int attempted = 0;
    int failed = 0;
    int conflicts = 0;
};

} // namespace

class tst_Workstations : public QObject {
    Q_OBJECT
public:
    explicit tst_Workstations(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void threeWorkstationsSaveAtOnce();
    void sameColumnEditorsAreToldNotOverwritten();
    void changedColumnsOnlyAreWritten();
    void rowChangedMeanwhileIsRefusedAndReloaded();
    void rowDeletedMeanwhileIsGone();
    void savedValuesCompareAsStored();
    void busyFileGivesChineseMessageAndKeepsTheEdit();
    void refusedListStaysUsable();
    void lostServerConnectionIsSaidOnceAndReconnects();

private:
    void SeedItems();
    Outcome RunWorkstations(const QList<std::pair<QString, int>>& roles);
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_Workstations::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    DB.ExecSQL(kItems.arg(m_engine == TestEngine::SQLite ? "datetime" : "timestamp"));
    SeedItems();
}

void tst_Workstations::cleanup() {
    m_db.reset();
}

void tst_Workstations::SeedItems() {
    for (int id = 1; id <= kRows; ++id)
        DB.ExecSQL(kInsert, {DBParam("Id", id), DBParam("Code", QStringLiteral("SB%1").arg(id)),
                             DBParam("Name", QStringLiteral("旧%1").arg(id)), DBParam("Qty", 0),
                             DBParam("BuyDate", QVariant())});
}

// Starts one copy of this binary per role, waits up to a minute for each "ready" and then sends
// "go" to all of them so their saves overlap. Each copy then gets up to five minutes to finish. A
// missed handshake, a timeout, a nonzero exit or output that is not three numbers returns an empty
// Outcome, whose zero attempted count fails the caller.
Outcome tst_Workstations::RunWorkstations(const QList<std::pair<QString, int>>& roles) {
    QList<QProcess*> processes;
    for (const auto& [role, saves] : roles) {
        auto* process = new QProcess(this);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--workstation", role, m_db->ConnectionString(), QString::number(saves)});
        processes.append(process);
    }
    for (QProcess* process : processes)
        if (!process->waitForReadyRead(60000) || process->readLine() != "ready\n") return {};
    for (QProcess* process : processes) process->write("go\n");
    Outcome total;
    for (QProcess* process : processes) {
        if (!process->waitForFinished(300000) || process->exitCode() != 0) return {};
        const QStringList figures = QString::fromUtf8(process->readAllStandardOutput()).trimmed().split(u' ');
        if (figures.size() != 3) return {};
        total.attempted += figures[0].toInt();
        total.failed += figures[1].toInt();
        total.conflicts += figures[2].toInt();
        // stderr is printed only for workstations that reported failures.
        if (figures[1].toInt() != 0) qWarning("%s", process->readAllStandardError().constData());
    }
    qInfo("saves attempted %d, failed %d, conflicts reported %d", total.attempted, total.failed, total.conflicts);
    return total;
}

// Two editors holding stale rows and one adder, 1,000 saves in all: none fails, and neither
// editor undoes the other's column.
void tst_Workstations::threeWorkstationsSaveAtOnce() {
    const Outcome total = RunWorkstations({{"name", 400}, {"qty", 400}, {"add", 200}});
    QCOMPARE(total.attempted, 1000);
    QCOMPARE(total.failed, 0);
    QCOMPARE(total.conflicts, 0);
    // Each of the 200 additions must appear, on top of the 20 seeded rows.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from items")), kRows + 200);
    ItemsSet check;
    check.OpenAll();
    for (int id = 1; id <= kRows; ++id) {
        QVERIFY(check.GotoId(id));
        // The last of 400 rounds to touch row id is 380 + id - 1, for example 380 for row 1 and
        // 399 for row 20. Both Name and Qty must hold that round, so neither editor wrote back the
        // other's stale column.
        const int lastRound = 400 - kRows + id - 1;
        QCOMPARE(check.F("Name").AsString(), NameOf(id, lastRound));
        QCOMPARE(check.F("Qty").AsFloat(), double(lastRound));
    }
}

// Two editors of the same column on stale rows: a save that would overwrite the other's
// value is reported and the row read again, so the next save of that row goes through.
void tst_Workstations::sameColumnEditorsAreToldNotOverwritten() {
    const Outcome total = RunWorkstations({{"name", 500}, {"name2", 500}});
    QCOMPARE(total.attempted, 1000);
    QCOMPARE(total.failed, 0);
    // Conflicts are refused and reloaded rather than counted as failures; there must be at least
    // one.
    QVERIFY(total.conflicts > 0);
    // "name%" matches the values of both editors, so every row ends up written by one of them.
    const int written = ScalarInt(QStringLiteral("select count(*) from items where Name like 'name%'"));
    QCOMPARE(written, kRows);
}

void tst_Workstations::changedColumnsOnlyAreWritten() {
    ItemsSet a;
    ItemsSet b;
    a.OpenAll();
    b.OpenAll();
    // Both views sit on row 1; a changes Name and b changes Code, and b's stale Name must not undo
    // a's change.
    QVERIFY(a.Save(false, [&] { a.F("Name").SetAsString("安装在二车间"); }));
    QVERIFY(b.Save(false, [&] { b.F("Code").SetAsString("SB-改"); }));
    ItemsSet check;
    check.OpenAll();
    QCOMPARE(check.F("Name").AsString(), QStringLiteral("安装在二车间"));
    QCOMPARE(check.F("Code").AsString(), QStringLiteral("SB-改"));
}

void tst_Workstations::rowChangedMeanwhileIsRefusedAndReloaded() {
    MessageRecorder messages;
    ItemsSet a;
    ItemsSet b;
    a.OpenAll();
    b.OpenAll();
    QVERIFY(a.Save(false, [&] { a.F("Name").SetAsString("甲改的"); }));
    // b still holds the old Name, so its save is refused with one message, and b is reloaded with
    // a's value and leaves edit mode.
    QVERIFY(!b.Save(false, [&] { b.F("Name").SetAsString("乙改的"); }));
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY2(messages.Last().contains(QStringLiteral("此记录已被其他用户修改")), qPrintable(messages.Last()));
    QCOMPARE(b.F("Name").AsString(), QStringLiteral("甲改的"));
    QVERIFY(!b.Query().Editing());
    ScratchSet.Open(QStringLiteral("select Name from items where Id=1"));
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsString(), QStringLiteral("甲改的"));
    // Once reloaded, b's next save goes through.
    QVERIFY(b.Save(false, [&] { b.F("Name").SetAsString("乙再改"); }));
    ScratchSet.Open(QStringLiteral("select Name from items where Id=1"));
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsString(), QStringLiteral("乙再改"));
}

void tst_Workstations::rowDeletedMeanwhileIsGone() {
    MessageRecorder messages;
    ItemsSet a;
    a.OpenAll();
    DB.ExecSQL(QStringLiteral("delete from items where Id=1"));
    QVERIFY(!a.Save(false, [&] { a.F("Name").SetAsString("x"); }));
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY(messages.Last().contains(kGone));
    // The refused save must not create the row again, so 19 rows remain.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from items")), kRows - 1);
}

// A time kept to the millisecond in memory and to the second in the file, a row saved
// twice: the second save is no conflict.
void tst_Workstations::savedValuesCompareAsStored() {
    ItemsSet a;
    a.OpenAll();
    // The milliseconds are kept in memory but not in the file; the second save must compare the
    // stored value and find no conflict.
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 30, 15, 678));
    QVERIFY(a.Save(false, [&] { a.F("BuyDate").SetAsDateTime(when); }));
    QVERIFY(a.Save(false, [&] { a.F("Name").SetAsString("再存一次"); }));
    QVERIFY(a.Save(false, [&] { a.F("BuyDate").Clear(); }));
    ItemsSet check;
    check.OpenAll();
    QCOMPARE(check.F("Name").AsString(), QStringLiteral("再存一次"));
    QVERIFY(check.F("BuyDate").IsNull());
}

void tst_Workstations::busyFileGivesChineseMessageAndKeepsTheEdit() {
    if (m_engine != TestEngine::SQLite) QSKIP("a server has no busy file");
    TDatabase other;
    QVERIFY(other.Connect(m_db->ConnectionString()));
    other.BeginTrans();
    other.ExecSQL(QStringLiteral("update items set Qty=1 where Id=2"));
    MessageRecorder messages;
    // A 500 ms busy wait makes the save give up quickly while the other connection's transaction
    // holds the write lock.
    DB.SetBusyWait(500);
    ItemsSet a;
    a.OpenAll();
    QVERIFY(!a.Save(false, [&] { a.F("Name").SetAsString("等一等"); }));
    // Restored before the checks, so a failing check cannot leave the short wait in place for
    // later tests.
    DB.SetBusyWait(15000);
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY2(messages.Last().contains(QStringLiteral("数据库正忙")), qPrintable(messages.Last()));
    // The busy message must not include the SQL text.
    QVERIFY2(!messages.Last().contains(QStringLiteral("update")), qPrintable(messages.Last()));
    QVERIFY(!DB.InTransaction());
    other.RollbackTrans();
    // After the other transaction rolls back, the same edit saves.
    QVERIFY(a.Save(false, [&] { a.F("Name").SetAsString("等一等"); }));
}

void tst_Workstations::refusedListStaysUsable() {
    MessageRecorder messages;
    ItemsSet set;
    // Id is declared before Open, and the failed Open must leave the set active with no rows.
    set.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("编号"));
    QVERIFY_THROWS_EXCEPTION(EAbort, set.Open(QStringLiteral("select Id from items where nosuch=1")));
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY(messages.Last().contains(QStringLiteral("SQL语句错误")));
    QVERIFY(set.Query().Active());
    QCOMPARE(set.Query().RecordCount(), 0);
    DB.ExecSQL(QStringLiteral("alter table items add nosuch integer"));
    DB.ExecSQL(QStringLiteral("update items set nosuch=1 where Id<=3"));
    // Refresh runs the same statement again, which now finds the three marked rows without another
    // message.
    set.Refresh();
    QCOMPARE(set.Query().RecordCount(), 3);
    QCOMPARE(messages.Requests().size(), 1);
}

void tst_Workstations::lostServerConnectionIsSaidOnceAndReconnects() {
    if (m_engine != TestEngine::PostgreSQL) QSKIP("an embedded file has no server connection to lose");
    // Ends the server process of the backend pid the query reports, using a separate admin
    // connection.
    const auto terminate = [&] {
        const int pid = ScalarInt(QStringLiteral("select pg_backend_pid()"));
        TDatabase admin;
        QVERIFY(admin.Connect(m_db->ConnectionString()));
        admin.Execute(QStringLiteral("select pg_terminate_backend(:Pid)"), {DBParam("Pid", pid)});
    };
    MessageRecorder messages;
    ItemsSet set;
    set.OpenAll();
    terminate();
    // A connection lost while idle is restored during Refresh without any message.
    set.Refresh();
    QCOMPARE(set.Query().RecordCount(), kRows);
    QVERIFY(messages.Requests().isEmpty());
    terminate();
    // Losing it during a save refuses that save with exactly one message.
    QVERIFY(!set.Save(false, [&] { set.F("Name").SetAsString("断线时"); }));
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY2(messages.Last().contains(QStringLiteral("连接已中断")), qPrintable(messages.Last()));
    // The next save reconnects and succeeds, and no second message appears.
    QVERIFY(set.Save(false, [&] { set.F("Name").SetAsString("重连后"); }));
    set.Refresh();
    QCOMPARE(set.F("Name").AsString(), QStringLiteral("重连后"));
    QCOMPARE(messages.Requests().size(), 1);
}

LANYUE_ENGINE_TEST_MAIN_WITH_ROLE(tst_Workstations, Workstation)

#include "tst_workstations.moc"

/*
 * Qt Test cases for backup and restore on one engine: each case starts from a fresh database with
 * one seed-7 row in every table and an empty temporary folder for backup files. Whole-table
 * snapshots from TableRows are taken before BackupTo and compared after RestoreFrom, with
 * ChangeData in between, so a restore that did nothing would fail the comparison. Failure cases
 * check the message of the thrown Exception, that the connection is still up, and that no table
 * changed. The remaining cases cover the automatic backup plan: the days on which AutoBackup
 * writes a file, how the folder is stored, and the default folder.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "OldSchema.h"
#include "TableRows.h"

#include "admin/Backup.h"
#include "admin/SchemaUpgrade.h"
#include "data/Schema.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace TableRows;

class tst_Backup : public QObject {
    Q_OBJECT
public:
    explicit tst_Backup(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void restoreGivesBackTheBackedUpRows();
    void restoredOlderBackupIsUpgraded();
    void backupOverwritesAnEarlierOne();
    void backupIntoAMissingFolderFails();
    void foreignFileChangesNothing_data();
    void foreignFileChangesNothing();
    void failedRestoreChangesNothing();
    void backupIgnoresUncommittedWrites();
    void planRunsOnItsDays_data();
    void planRunsOnItsDays();
    void directoryIsStoredWithSeparator_data();
    void directoryIsStoredWithSeparator();
    void emptyDirectoryMeansDefaultFolder();

private:
    QString File(const QString& name) const { return m_files->filePath(name); }
    void ChangeData();

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_files;
};

void tst_Backup::initTestCase() {
    // The PostgreSQL runs need the client tools; scripts/setup installs them.
    if (m_engine != TestEngine::PostgreSQL) return;
    // Exits the whole process before any case runs, with status 77, the skip status of the
    // Automake test protocol.
    for (const char* tool : {"pg_dump", "pg_restore"}) {
        if (FindPgTool(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("SKIP: %s is not installed (package postgresql-client)\n", tool);
            std::exit(77);
        }
    }
}

void tst_Backup::init() {
    // A new folder per case, created before the database; QTemporaryDir removes the previous one
    // when replaced.
    m_files = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    FillEveryTable(7);
}

void tst_Backup::cleanup() {
    m_db.reset();
}

// Deletes, updates and inserts in different tables, so a restore has to undo each kind of change.
void tst_Backup::ChangeData() {
    Exec(QStringLiteral("delete from equipments"));
    Exec(QStringLiteral("update company set companyname='changed'"));
    AddRow(QStringLiteral("parts"), 8);
    AddRow(QStringLiteral("operator"), 8);
}

void tst_Backup::restoreGivesBackTheBackedUpRows() {
    const auto before = AllRows();
    BackupTo(File(QStringLiteral("one.bak")));
    ChangeData();
    QVERIFY(AllRows() != before);
    RestoreFrom(File(QStringLiteral("one.bak")));
    QVERIFY(DB.Connected());
    QCOMPARE(AllRows(), before);
    // The safety copy of the replaced database is gone once the restore succeeded.
    if (m_engine == TestEngine::SQLite) {
        const QStringList left = QFileInfo(DB.GetDataSource())
                                     .absoluteDir()
                                     .entryList({QStringLiteral("*before-restore*")});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    }
}

// A backup from before password digests brings back the narrow password column; what a login
// then stores must fit all the same.
void tst_Backup::restoredOlderBackupIsUpgraded() {
    // The database is made old, backed up, then upgraded, so the backup holds the old table shape
    // while the live database holds the new one.
    MakeOperatorTableOld(m_engine);
    const auto before = AllRows();
    BackupTo(File(QStringLiteral("old.bak")));
    UpgradeSchema(DB);
    RestoreFrom(File(QStringLiteral("old.bak")));
    QCOMPARE(AllRows(), before);
    // After the restore the upgrade must be in force again: the lower-case login index is back and
    // unique, and the password column is 200 wide on PostgreSQL, or unbounded (0) on SQLite.
    const QString index = LowerLoginIndex(m_engine);
    QVERIFY2(index.contains(QStringLiteral("unique")), qPrintable(index));
    QVERIFY(PasswordWidth(m_engine) == 0 || PasswordWidth(m_engine) == 200);
}

void tst_Backup::backupOverwritesAnEarlierOne() {
    const QString file = File(QStringLiteral("twice.bak"));
    BackupTo(file);
    ChangeData();
    const auto changed = AllRows();
    BackupTo(file);
    AddRow(QStringLiteral("parts"), 9);
    // The restore gives the second state, dropping the seed-9 row added after it, and the folder
    // holds only that one file with nothing left over.
    RestoreFrom(file);
    QCOMPARE(AllRows(), changed);
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("twice.bak")});
}

void tst_Backup::backupIntoAMissingFolderFails() {
    // The backup must fail with its message, create no file and keep the connection open.
    const QString file = File(QStringLiteral("missing/one.bak"));
    try {
        BackupTo(file);
        QFAIL("a backup into a missing folder reported success");
    } catch (const Exception& e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral(
                     "备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.")),
                 qPrintable(e.Message()));
    }
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(DB.Connected());
}

void tst_Backup::foreignFileChangesNothing_data() {
    // Each row is a file RestoreFrom must reject: plain text, an empty file, a short byte string
    // named as a dump header, and a real SQLite database without the program's tables.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("otherDatabase");
    QTest::newRow("text file") << QByteArray("not a backup\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("a dump's header only") << QByteArray("PGDMP\x01\x0e\x00", 8) << false;
    QTest::newRow("SQLite database without our tables") << QByteArray() << true;
}

void tst_Backup::foreignFileChangesNothing() {
    QFETCH(QByteArray, content);
    QFETCH(bool, otherDatabase);
    const QString file = File(QStringLiteral("foreign.bak"));
    QFile::remove(file);
    if (otherDatabase) {
        // A database of someone else's: one table that is not ours.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("create table equipments (Id integer)")));
        other.close();
        // The handle is released before removeDatabase, which warns if the connection is still in
        // use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const auto before = AllRows();
    try {
        RestoreFrom(file);
        QFAIL("a foreign file was restored");
    } catch (const Exception& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("不是本系统数据库的备份")),
                 qPrintable(e.Message()));
        // The message must also name the file that was refused.
        QVERIFY(e.Message().contains(file));
    }
    QVERIFY(DB.Connected());
    QCOMPARE(AllRows(), before);
}

void tst_Backup::failedRestoreChangesNothing() {
    const QString file = File(QStringLiteral("failing.bak"));
    BackupTo(file);
    ChangeData();
    QString why;
    if (m_engine == TestEngine::SQLite) {
        // A damaged file is found out before anything is touched.
        QFile damaged(file);
        QVERIFY(damaged.resize(damaged.size() * 2 / 3));
        why = QStringLiteral("不是本系统数据库的备份");
    } else {
        // The server refuses to drop a table that something of the user's depends on.
        Exec(QStringLiteral("create view blocker as select * from equipments"));
        why = QStringLiteral("blocker");
    }
    // Taken after ChangeData and the blocker view, so the check is that the failed restore left
    // the live data as it was, not the backup's.
    const auto before = AllRows();
    try {
        RestoreFrom(file);
        QFAIL("a failing restore reported success");
    } catch (const Exception& e) {
        QVERIFY2(e.Message().contains(why), qPrintable(e.Message()));
    }
    QVERIFY(DB.Connected());
    QCOMPARE(AllRows(), before);
}

void tst_Backup::backupIgnoresUncommittedWrites() {
    const auto committed = AllRows();
    TDatabase writer;
    // A second connection holds an open transaction with an inserted row while BackupTo runs; the
    // backup must hold only committed rows, so the restore after the commit removes that row
    // again.
    QVERIFY(writer.Connect(m_db->ConnectionString()));
    writer.BeginTrans();
    writer.ExecSQL(QStringLiteral("insert into parts (Id, S1) values (555, 'mid-write')"));
    const QString file = File(QStringLiteral("busy.bak"));
    BackupTo(file);
    writer.CommitTrans();
    writer.SetConnected(false);
    // On SQLite the copy is also opened on its own and must pass integrity_check, showing it was
    // taken consistently while another connection was writing.
    if (m_engine == TestEngine::SQLite) {
        QSqlDatabase copy =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        copy.setDatabaseName(file);
        QVERIFY(copy.open());
        QSqlQuery check(copy);
        QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        check = QSqlQuery();
        copy.close();
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    }
    RestoreFrom(file);
    QCOMPARE(AllRows(), committed);
}

void tst_Backup::planRunsOnItsDays_data() {
    // Plan types: 0 never, 1 every exit, 2 Mondays, 3 the first of the month; any other number
    // writes nothing. The days are a Monday the 8th, the Tuesday after it, and the first and
    // second of a month whose first is a Thursday.
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("written");
    const QDate monday(2024, 1, 8), tuesday(2024, 1, 9), first(2024, 2, 1), second(2024, 2, 2);
    QTest::newRow("never") << 0 << monday << false;
    QTest::newRow("every exit, a Tuesday") << 1 << tuesday << true;
    QTest::newRow("Mondays, a Tuesday") << 2 << tuesday << false;
    QTest::newRow("Mondays, a Monday") << 2 << monday << true;
    QTest::newRow("Mondays, the first on a Thursday") << 2 << first << false;
    QTest::newRow("first of month, the first") << 3 << first << true;
    QTest::newRow("first of month, the second") << 3 << second << false;
    QTest::newRow("first of month, a Monday the 8th") << 3 << monday << false;
    QTest::newRow("unknown plan") << 4 << monday << false;
}

void tst_Backup::planRunsOnItsDays() {
    QFETCH(int, typeId);
    QFETCH(QDate, day);
    QFETCH(bool, written);
    QTemporaryDir dir;
    // A fresh folder per row, so the list holds only what this AutoBackup wrote, named bak plus
    // the day as yyyyMMdd.
    SaveBackupPlan(typeId, dir.path());
    AutoBackup(day);
    const QString expected =
        QStringLiteral("bak%1.bak").arg(day.toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             written ? QStringList{expected} : QStringList{});
    if (!written) return;
    // That day's file is a backup of the database, and a second exit overwrites it.
    ChangeData();
    const auto changed = AllRows();
    // A second run on the same day replaces the file; the restore shows it holds the changed
    // state, not the first.
    AutoBackup(day);
    AddRow(QStringLiteral("parts"), 9);
    RestoreFrom(dir.filePath(expected));
    QCOMPARE(AllRows(), changed);
}

void tst_Backup::directoryIsStoredWithSeparator_data() {
    // The folder is stored with a trailing '/' added when missing, so an empty entry becomes "/"
    // and a relative one stays relative.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("without separator") << "/srv/backups"
                                       << "/srv/backups/";
    QTest::newRow("with separator") << "/srv/backups/"
                                    << "/srv/backups/";
    QTest::newRow("empty") << ""
                           << "/";
    QTest::newRow("relative") << "bk"
                              << "bk/";
}

void tst_Backup::directoryIsStoredWithSeparator() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Exec(QStringLiteral("delete from %1 where typeid<>0").arg(Table(QStringLiteral("backup"))));
    SaveBackupPlan(2, typed);
    const TBackupPlan plan = ReadBackupPlan();
    QCOMPARE(plan.TypeId, 2);
    QCOMPARE(plan.BackDir, stored);
    // AutoBackupFile appends bak, the day as yyyyMMdd and .bak to the stored folder.
    QCOMPARE(AutoBackupFile(plan.BackDir, QDate(2024, 1, 5)),
             stored + QStringLiteral("bak20240105.bak"));
}

void tst_Backup::emptyDirectoryMeansDefaultFolder() {
    QTemporaryDir home;
    qputenv("LANYUE_HOME", home.path().toUtf8());
    // With an empty folder AutoBackup writes into the backup subfolder of the home named by the
    // environment variable, which is unset again right after.
    Exec(QStringLiteral("update %1 set typeid=1, backdir=''").arg(Table(QStringLiteral("backup"))));
    AutoBackup(QDate(2024, 1, 5));
    qunsetenv("LANYUE_HOME");
    QCOMPARE(DefaultBackupDir().endsWith(QStringLiteral("/backup/")), true);
    QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("backup/bak20240105.bak"))));
}

LANYUE_ENGINE_TEST_MAIN(tst_Backup)
#include "tst_backup.moc"

/*
 * Backs up and restores the program's database, choosing the path by engine: SQLite is copied
 * through VACUUM INTO and restored by copying the file over the data file, while PostgreSQL goes
 * through pg_dump and pg_restore run as child processes. Backups are written under a temporary
 * name and renamed over the target. A restore first checks that the file holds every schema table,
 * and afterwards the schema is upgraded. A plan stored in the backup table decides on which days
 * AutoBackup writes a dated file.
 */
#include "Backup.h"

#include "SchemaUpgrade.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/Exceptions.h"
#include "platform/sql/SqlEngine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <filesystem>

namespace {

// kNotOurs takes the chosen file's path through %1; these messages may carry a detail on a second
// line through WithDetail.
const QString kBackupFailed =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
const QString kRestoreFailed = QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
const QString kNotOurs = QStringLiteral("所选文件不是本系统数据库的备份,数据没有任何改动:\r\n%1");

// An empty detail gives the bare message; otherwise the detail follows on a new line after CRLF.
QString WithDetail(const QString& message, const QString& detail) {
    return detail.isEmpty() ? message : message + QStringLiteral("\r\n") + detail;
}

// Moves the finished file over the target in one step, so a failed backup never leaves a
// half-written file under the target's name.
void ReplaceFile(const QString& from, const QString& to, const QString& failure) {
    // The error_code form of rename reports failure without throwing, so it can be turned into the
    // program's Exception after the part file is removed.
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (error) {
        QFile::remove(from);
        throw Exception(WithDetail(failure, QString::fromStdString(error.message())));
    }
}

// Throws EAbort when no connection can be made; AutoBackup passes EAbort over without a message.
void EnsureConnected() {
    DB.SetConnected(true);
    if (!DB.Connected()) throw EAbort();
}

// Single quotes are doubled so the file name is one SQL string literal: a'b.db becomes 'a''b.db'.
QString SqlText(const QString& text) {
    return QStringLiteral("'") + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// VACUUM INTO reads one snapshot of the open connection: a copy that writers cannot tear.
void VacuumInto(const QString& file, const QString& failure) {
    EnsureConnected();
    const QString part = file + QStringLiteral(".part");
    // A leftover part file is removed first, because SQLite refuses VACUUM INTO a file that
    // already exists with content.
    QFile::remove(part);
    QSqlQuery query(DB.Connection());
    if (!query.exec(QStringLiteral("VACUUM INTO ") + SqlText(part))) {
        QFile::remove(part);
        throw Exception(WithDetail(failure, query.lastError().text()));
    }
    ReplaceFile(part, file, failure);
}

// Extra tables are allowed, and names are compared in lower case. An empty set, which is what any
// unreadable file gives, fails as long as the schema lists at least one table.
bool HoldsOurTables(const QSet<QString>& tables) {
    for (const QString& table : SchemaTables())
        if (!tables.contains(table.toLower())) return false;
    return true;
}

QSet<QString> SqliteTables(const QString& file) {
    QFile header(file);
    if (!header.open(QIODevice::ReadOnly) || header.read(16) != QByteArray("SQLite format 3\0", 16))
        return {};
    header.close();
    QSet<QString> tables;
    const QString name = QStringLiteral("lanyue-restore-check");
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(file);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (check.open()) {
            QSqlQuery query(check);
            const bool sound = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
                               query.value(0).toString() == u"ok";
            if (sound &&
                query.exec(QStringLiteral("select name from sqlite_master where type='table'")))
                while (query.next())
                    tables.insert(query.value(0).toString().toLower());
            check.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

// QFile::copy does not overwrite, so a stale part is removed first. The copy then lands under the
// target's name by rename. Returns empty on success, or the error text.
QString CopyFileOver(const QString& from, const QString& to) {
    const QString part = to + QStringLiteral(".restoring");
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part)) return source.errorString();
    std::error_code error;
    std::filesystem::rename(part.toStdString(), to.toStdString(), error);
    if (error) QFile::remove(part);
    return error ? QString::fromStdString(error.message()) : QString();
}

void RestoreSqlite(const QString& file) {
    if (!HoldsOurTables(SqliteTables(file))) throw Exception(kNotOurs.arg(file));
    const QFileInfo current(DB.GetDataSource());
    // The safety copy sits beside the data file as <base>-before-restore-yyyyMMddhhmmss.db.
    const QString keep = current.absoluteDir().filePath(
        current.completeBaseName() + QStringLiteral("-before-restore-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
        QStringLiteral(".db"));
    // Taken while still connected, because VacuumInto reads through the open connection.
    VacuumInto(keep, kRestoreFailed);
    // Disconnects before the data file is overwritten underneath the connection.
    DB.SetConnected(false);
    const QString copyError = CopyFileOver(file, current.absoluteFilePath());
    if (copyError.isEmpty()) DB.SetConnected(true);
    // Success needs the copy, a fresh connection and a complete schema; only then is the safety
    // copy deleted.
    if (copyError.isEmpty() && DB.Connected() && InspectSchema(DB) == SchemaState::Complete) {
        QFile::remove(keep);
        return;
    }
    // Otherwise the safety copy is copied back and the connection reopened. The message carries
    // the copy error, which is empty when the copy worked but the schema check failed.
    DB.SetConnected(false);
    CopyFileOver(keep, current.absoluteFilePath());
    DB.SetConnected(true);
    throw Exception(WithDetail(kRestoreFailed, copyError));
}

// Shows the busy cursor while a tool runs.
class BusyCursor {
public:
    // The cursor is set only when a QGuiApplication exists, and the destructor restores only what
    // was set.
    BusyCursor()
        : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (m_shown) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_shown;
};

QString ConnectionValue(const char* key) {
    return SqlEngine::ConnectionValue(DB.ConnectionString(), QString::fromLatin1(key));
}

// Runs a PostgreSQL client tool against the connected server; the password goes through the
// environment so that no process list shows it. Returns what the tool printed.
QString RunPgTool(const QString& tool, QStringList arguments, const QString& failure) {
    const QString program = FindPgTool(tool);
    if (program.isEmpty())
        throw Exception(
            WithDetail(failure, QStringLiteral("找不到 %1, 请安装 postgresql-client.").arg(tool)));
    const QString port = ConnectionValue("Port");
    // Without a port in the connection string, 5432 is used. --no-password makes the tool fail
    // rather than wait at a prompt.
    arguments << QStringLiteral("--host=") + ConnectionValue("Data Source")
              << QStringLiteral("--port=") + (port.isEmpty() ? QStringLiteral("5432") : port)
              << QStringLiteral("--username=") + ConnectionValue("User ID")
              << QStringLiteral("--no-password");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), ConnectionValue("Password"));
    QProcess process;
    process.setProcessEnvironment(environment);
    BusyCursor busy;
    process.start(program, arguments);
    if (!process.waitForStarted()) throw Exception(WithDetail(failure, process.errorString()));
    // Polls every 100 ms, handling non-input events, so windows repaint while the user cannot act.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The failure text prefers what the tool wrote to stderr, falling back to QProcess's own
    // error.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Exception(WithDetail(failure, errors.isEmpty() ? process.errorString() : errors));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString DatabaseArgument() {
    return QStringLiteral("--dbname=") + ConnectionValue("Initial Catalog");
}

// Dumps in pg_dump's custom format to a part file; on any failure the part is removed and the
// exception passed on.
void BackupPostgres(const QString& file) {
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        RunPgTool(QStringLiteral("pg_dump"),
                  {QStringLiteral("--format=custom"), QStringLiteral("--file=") + part,
                   DatabaseArgument()},
                  kBackupFailed);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    ReplaceFile(part, file, kBackupFailed);
}

QSet<QString> DumpTables(const QString& file) {
    QFile header(file);
    // "PGDMP" opens a custom-format dump; anything else, or a failed listing, gives an empty set
    // and so reads as not ours.
    if (!header.open(QIODevice::ReadOnly) || header.read(5) != "PGDMP") return {};
    header.close();
    QString listing;
    try {
        listing = RunPgTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file},
                            kNotOurs.arg(file));
    } catch (const Exception&) {
        return {};
    }
    // In a listing line such as "215; 1259 16386 TABLE public equipments postgres", the capture is
    // "equipments".
    static const QRegularExpression entry(QStringLiteral("\\bTABLE \\S+ (\\S+) "));
    QSet<QString> tables;
    for (auto match = entry.globalMatch(listing); match.hasNext();)
        tables.insert(match.next().captured(1).toLower());
    return tables;
}

// One transaction on the server: a failing restore leaves the database as it was.
void RestorePostgres(const QString& file) {
    if (!HoldsOurTables(DumpTables(file))) throw Exception(kNotOurs.arg(file));
    // The program's connection is closed while the tool drops and recreates the tables, and it is
    // reopened whether the restore succeeds or throws.
    DB.SetConnected(false);
    try {
        RunPgTool(QStringLiteral("pg_restore"),
                  {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                   QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                   QStringLiteral("--no-privileges"), DatabaseArgument(), file},
                  QStringLiteral("恢复失败:"));
    } catch (...) {
        DB.SetConnected(true);
        throw;
    }
    DB.SetConnected(true);
}

} // namespace

// PATH is searched first, then /usr/lib/postgresql/<version>/bin, with the directory names taken
// in reversed name order, so 16 is tried before 15.
QString FindPgTool(const QString& tool) {
    const QString onPath = QStandardPaths::findExecutable(tool);
    if (!onPath.isEmpty()) return onPath;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found =
        versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : found) {
        const QString path = versions.filePath(version + QStringLiteral("/bin/") + tool);
        if (QFileInfo(path).isExecutable()) return path;
    }
    return {};
}

// The trailing slash lets AutoBackupFile append the file name directly.
QString NormalizeBackupDir(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString DefaultBackupDir() {
    return NormalizeBackupDir(QDir(DataDir()).filePath(QStringLiteral("backup")));
}

// Reads only the first row; an empty table gives a default-constructed plan.
TBackupPlan ReadBackupPlan() {
    TRecordSet set;
    set.Open(QStringLiteral("select * from [backup]"));
    TBackupPlan plan;
    if (set.DataSet().IsEmpty()) return plan;
    plan.TypeId = set.DataSet().FieldByName(QStringLiteral("TypeId")).AsInteger();
    plan.BackDir = set.DataSet().FieldByName(QStringLiteral("BackDir")).AsString();
    return plan;
}

void SaveBackupPlan(int typeId, const QString& backDir) {
    DB.ExecSQL(QStringLiteral("update [backup] set TypeId=:TypeId, BackDir=:BackDir"),
               {DBParam(QStringLiteral("TypeId"), typeId),
                DBParam(QStringLiteral("BackDir"), NormalizeBackupDir(backDir))});
}

// The file is named bak followed by the day as yyyyMMdd and .bak, so a second backup on the same
// day replaces the first.
QString AutoBackupFile(const QString& backDir, const QDate& day) {
    return backDir + QStringLiteral("bak") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".bak");
}

// Any type id other than the three listed plans means never.
bool BackupDue(int typeId, const QDate& day) {
    switch (typeId) {
    case TBackupPlan::EveryExit:
        return true;
    case TBackupPlan::EveryMonday:
        return day.dayOfWeek() == Qt::Monday;
    case TBackupPlan::FirstOfMonth:
        return day.day() == 1;
    default:
        return false;
    }
}

void BackupTo(const QString& fileName) {
    if (DB.IsSqlServer())
        BackupPostgres(fileName);
    else
        VacuumInto(fileName, kBackupFailed);
}

void RestoreFrom(const QString& fileName) {
    if (DB.IsSqlServer())
        RestorePostgres(fileName);
    else
        RestoreSqlite(fileName);
    // A backup made by an earlier version comes back with the tables of that version.
    UpgradeSchema(DB);
}

// A missing connection passes silently; any other Exception is shown to the user rather than
// thrown out of the exit path.
void AutoBackup(const QDate& today) {
    try {
        const TBackupPlan plan = ReadBackupPlan();
        if (!BackupDue(plan.TypeId, today)) return;
        const QString dir = plan.BackDir.isEmpty() ? DefaultBackupDir() : plan.BackDir;
        QDir().mkpath(dir);
        BackupTo(AutoBackupFile(dir, today));
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowError(e);
    }
}

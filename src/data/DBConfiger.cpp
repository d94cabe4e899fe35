/*
 * Loads the database settings from cfg.ini in the data directory into public fields, writes them
 * back, and turns them into the connection string the program connects with. Save stores each
 * field and then a ConnStr built from them, which GetConnectionString returns later for a server
 * or a chosen file. The default database and the remote service are instead worked out afresh on
 * each call. Passwords, the file path and ConnStr pass through Scramble both when stored and when
 * read. DatabaseFileProblem and ConnectionProblem check the settings and a SQLite file before any
 * connection is tried.
 */
#include "DBConfiger.h"

#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/Format.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/sql/SqlEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

namespace {

// Section holding every connection setting; only the last login id is kept elsewhere, under Login.
const QString kDb = QStringLiteral("db");

// Format fills the placeholders in order: server, port, database, user, password.
const char kServerTemplate[] =
    "Provider=PostgreSQL;Data Source=%s;Port=%s;Initial Catalog=%s;User ID=%s;Password=%s;";
const char kFileTemplate[] = "Provider=SQLite;Data Source=%s;";

// Counterpart of WriteScrambled for the same key: the stored bytes pass through Scramble and are
// decoded as UTF-8.
QString ReadScrambled(const IniFile& ini, const QString& key) {
    return QString::fromUtf8(Scramble(ini.ReadBytes(kDb, key)));
}

void WriteScrambled(IniFile& ini, const QString& key, const QString& value) {
    ini.WriteBytes(kDb, key, Scramble(value.toUtf8()));
}

// The reply's lines as a line list sees them: \r\n, \n and \r all end a line, and a final
// line break does not start another line.
QStringList ReplyLines(const QByteArray& body) {
    QString text = QString::fromUtf8(body);
    // For a body "a\r\nb\r\n" the endings become "a\nb\n", the chop leaves "a\nb" and the split
    // gives ["a", "b"]; an empty body gives an empty list, not a list with one empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// SQLite's result codes for a file that is no database and for a damaged one.
bool DamagedFileError(const QSqlError& error) {
    return error.nativeErrorCode() == u"26" || error.nativeErrorCode() == u"11";
}

// Reads the catalogue through a connection of its own that cannot write; only a damaged
// file counts: a file busy with another workstation's write is waited for, then let through.
bool CatalogueReadable(const QString& path) {
    // A connection name of its own, so the check never touches the program's connection.
    const QString name = QStringLiteral("lanyue-file-check");
    bool readable = true;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(path);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // When the file cannot be opened, readable stays true; only damage the query reports
        // counts.
        if (check.open()) {
            QSqlQuery query(check);
            // Any failure other than the two damage codes, a busy timeout for one, still counts as
            // readable.
            readable = query.exec(QStringLiteral("select count(*) from sqlite_master")) ||
                       !DamagedFileError(query.lastError());
            check.close();
        }
    }
    // Runs after the block has destroyed the handle, because Qt keeps a connection and warns while
    // a QSqlDatabase on that name still exists.
    QSqlDatabase::removeDatabase(name);
    return readable;
}

} // namespace

QString DatabaseFileProblem(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly)) return {};
    // A SQLite database begins with this 16-byte header, terminating zero included; a file shorter
    // than 16 bytes fails the comparison.
    const bool sqlite = file.read(16) == QByteArray("SQLite format 3\0", 16);
    file.close();
    // A matching header is not enough: the catalogue read catches files that are damaged beyond
    // it.
    if (sqlite && CatalogueReadable(path)) return {};
    return QStringLiteral("不是本系统的数据库文件或文件已损坏:\r\n%1").arg(QDir::toNativeSeparators(path));
}

TDBConfiger::TDBConfiger()
    : m_ini(std::make_unique<IniFile>(QDir(DataDir()).filePath(QStringLiteral("cfg.ini")))) {
    // Absent keys give empty strings, except for the port (5432, PostgreSQL's usual port), the
    // provider (server) and use default (true).
    mssqlServer = m_ini->ReadString(kDb, QStringLiteral("mssqlServer"));
    mssqlPort = m_ini->ReadInteger(kDb, QStringLiteral("mssqlPort"), 5432);
    mssqlDb = m_ini->ReadString(kDb, QStringLiteral("mssqlDb"));
    mssqlUser = m_ini->ReadString(kDb, QStringLiteral("mssqlUser"));
    mssqlPw = ReadScrambled(*m_ini, QStringLiteral("mssqlPw"));
    jetfile = ReadScrambled(*m_ini, QStringLiteral("jetfile"));
    jetUser = m_ini->ReadString(kDb, QStringLiteral("jetUser"));
    jetPw = ReadScrambled(*m_ini, QStringLiteral("jetPw"));
    dipUrl = m_ini->ReadString(kDb, QStringLiteral("dipUrl"));
    dipUser = m_ini->ReadString(kDb, QStringLiteral("dipUser"));
    providerIdx = m_ini->ReadInteger(kDb, QStringLiteral("providerIdx"), ServerProvider);
    defaultCon = m_ini->ReadBool(kDb, QStringLiteral("defaultCon"), true);
}

TDBConfiger::~TDBConfiger() = default;

QString TDBConfiger::FileName() const {
    return m_ini->FileName();
}

// Each field is written to the key the constructor reads it from, so a Save followed by a new
// TDBConfiger gets the same values back.
void TDBConfiger::Save() {
    m_ini->WriteString(kDb, QStringLiteral("mssqlServer"), mssqlServer);
    m_ini->WriteInteger(kDb, QStringLiteral("mssqlPort"), mssqlPort);
    m_ini->WriteString(kDb, QStringLiteral("mssqlDb"), mssqlDb);
    m_ini->WriteString(kDb, QStringLiteral("mssqlUser"), mssqlUser);
    WriteScrambled(*m_ini, QStringLiteral("mssqlPw"), mssqlPw);
    WriteScrambled(*m_ini, QStringLiteral("jetfile"), jetfile);
    m_ini->WriteString(kDb, QStringLiteral("jetUser"), jetUser);
    WriteScrambled(*m_ini, QStringLiteral("jetPw"), jetPw);
    m_ini->WriteString(kDb, QStringLiteral("dipUrl"), dipUrl);
    m_ini->WriteString(kDb, QStringLiteral("dipUser"), dipUser);
    m_ini->WriteInteger(kDb, QStringLiteral("providerIdx"), providerIdx);
    m_ini->WriteBool(kDb, QStringLiteral("defaultCon"), defaultCon);

    // For server db1, port 5432 and database d, the server template gives
    // "Provider=PostgreSQL;Data Source=db1;Port=5432;Initial Catalog=d;..." with the user and
    // password after it.
    QString connStr;
    if (providerIdx == ServerProvider)
        connStr = Format(kServerTemplate, {mssqlServer, QString::number(mssqlPort), mssqlDb,
                                           mssqlUser, mssqlPw});
    else if (providerIdx == FileProvider)
        // The chosen file also when use default is set: the default is only ever derived.
        connStr = Format(kFileTemplate, {jetfile});
    // Written even when empty, so for DipProvider or any other index ConnStr is cleared.
    WriteScrambled(*m_ini, QStringLiteral("ConnStr"), connStr);
}

QString TDBConfiger::GetConnectionString() const {
    // Use default takes priority over the stored ConnStr and ignores jetfile; the path is rebuilt
    // on every call.
    if (UsesDefaultDatabase()) return Format(kFileTemplate, {DefaultDatabasePath()});
    if (providerIdx == DipProvider) return AskDipService();
    return ReadScrambled(*m_ini, QStringLiteral("ConnStr"));
}

QString TDBConfiger::DefaultDatabasePath() {
    // For an executable named app, this is app.db in the data directory.
    return QDir(DataDir()).filePath(ExecutableBaseName() + QStringLiteral(".db"));
}

bool TDBConfiger::UsesDefaultDatabase() const {
    return providerIdx == FileProvider && defaultCon;
}

QString TDBConfiger::ConnectionProblem(const QString& connectionString) const {
    const QFileInfo settings(FileName());
    QFile file(FileName());
    // A settings file that does not exist is no problem, because the constructor then ran on
    // defaults.
    if (settings.exists() && (!settings.isFile() || !file.open(QIODevice::ReadOnly)))
        return QStringLiteral("无法读取配置文件 %1").arg(QDir::toNativeSeparators(FileName()));
    // The range check depends on the enum values 0, 1 and 2 being consecutive.
    if (providerIdx < ServerProvider || providerIdx > DipProvider)
        return QStringLiteral("配置文件中的数据库类型(providerIdx=%1)无法识别.").arg(providerIdx);
    // Only a SQLite string names a file worth checking; a server string goes straight to the
    // driver.
    if (SqlEngine::ConnectionValue(connectionString, QStringLiteral("Provider")) != u"SQLite") return {};
    return DatabaseFileProblem(SqlEngine::ConnectionValue(connectionString, QStringLiteral("Data Source")));
}

QString TDBConfiger::ReadLastLoginId() const {
    return m_ini->ReadString(QStringLiteral("Login"), QStringLiteral("LastLoginId"));
}

void TDBConfiger::WriteLastLoginId(const QString& loginId) {
    m_ini->WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"), loginId);
}

QString TDBConfiger::AskDipService() const {
    // Only the user name is percent-encoded, so spaces or & in it cannot break the query; dipUrl
    // is used as stored.
    const QUrl url(Format("%s?user=%s",
                          {dipUrl, QString::fromLatin1(QUrl::toPercentEncoding(dipUser))}));
    QByteArray body;
    // A failed request tells the user, whereas a reply with other than five lines returns empty
    // without a message.
    if (!HttpGet(url, m_serviceTimeoutMs, &body)) {
        ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
        return QString();
    }
    const QStringList lines = ReplyLines(body);
    if (lines.size() != 5) return QString();
    // Lines: server, port, login, password, database.
    return Format(kServerTemplate, {lines[0], lines[1], lines[4], lines[2], lines[3]});
}

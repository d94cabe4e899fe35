/*
 * Tests TDBConfiger against a cfg.ini in a temporary home directory that init makes anew for each
 * test function and data row and cleanup removes. Each test either sets fields and calls Save, or
 * writes the file itself with WriteCfg or IniFile, and then reads it through a new TDBConfiger,
 * because a configer takes its values from the file when it is constructed. The service tests
 * point dipUrl at a local ReplyServer and catch shown messages with MessageRecorder. The
 * file-problem tests build real and damaged SQLite files through the QSQLITE driver.
 */
#include "MessageRecorder.h"
#include "ReplyServer.h"

#include "data/DBConfiger.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The exact text, with its leading CR LF and trailing tab, that each service failure must show
// once; it is compared whole, so a change to the shown message must also be made here.
const QString kServiceFailed = QStringLiteral("\r\n无法获得DIP连接信息,请检查网络是否畅通.\t");

// Builds the expected server connection string with its fields in the fixed order server, port,
// catalog, user, password, so ServerString("db", "5432", "eqi", "u", "p") gives
// Provider=PostgreSQL;Data Source=db;Port=5432;Initial Catalog=eqi;User ID=u;Password=p;.
QString ServerString(const QString& server, const QString& port, const QString& db,
                     const QString& user, const QString& password) {
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                          "User ID=%4;Password=%5;")
        .arg(server, port, db, user, password);
}

// Builds the expected string for a database file; the path goes in as given, blanks and non-ASCII
// characters included.
QString FileString(const QString& file) {
    return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file);
}

} // namespace

class tst_DBConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void noFile();
    void roundTrip_data();
    void roundTrip();
    void fileLayout();
    void readValues_data();
    void readValues();
    void connectionString_data();
    void connectionString();
    void savedConnectionString_data();
    void savedConnectionString();
    void otherLinesSurvive();
    void dipService_data();
    void dipService();
    void dipServiceFailure_data();
    void dipServiceFailure();
    void databaseFileProblem_data();
    void databaseFileProblem();
    void problemsOfTheSettings();

private:
    // noFile checks that this path is cfg.ini directly under the temporary home, so the data
    // directory follows the environment variable set in init.
    QString CfgPath() const { return QDir(DataDir()).filePath(QStringLiteral("cfg.ini")); }
    QByteArray CfgBytes() const;
    void WriteCfg(const QByteArray& bytes) const;

    // Owns the temporary home. init replaces it and cleanup releases it, so every test and data
    // row starts with no cfg.ini.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_DBConfig::initTestCase() {
    // Runs once before all test functions, unlike init, which runs before each data row.
    RefuseUnexpectedMessages();
}

void tst_DBConfig::init() {
    // A new directory for every test and row, so a file saved by one case is never read by the
    // next.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Every path the configer derives, cfg.ini and the default database file, lands in this
    // directory; QFile::encodeName gives the path in the local 8-bit encoding the environment
    // takes.
    qputenv("LANYUE_HOME", QFile::encodeName(m_home->path()));
}

void tst_DBConfig::cleanup() {
    // The variable is unset first, and only then is the directory deleted along with its
    // QTemporaryDir.
    qunsetenv("LANYUE_HOME");
    m_home.reset();
}

// Returns an empty array when the file cannot be opened, so a missing file reads as no bytes.
QByteArray tst_DBConfig::CfgBytes() const {
    QFile file(CfgPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file with the given bytes and bypasses IniFile, so tests control case, blanks
// and line endings exactly; a failed open returns from this helper only.
void tst_DBConfig::WriteCfg(const QByteArray& bytes) const {
    QFile file(CfgPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Without cfg.ini a configer holds its defaults: provider 0, port 5432, default database on, smart
// connect off, every text field and the last login id empty, and a null connection string.
void tst_DBConfig::noFile() {
    TDBConfiger c;
    QCOMPARE(c.FileName(), QDir(m_home->path()).filePath(QStringLiteral("cfg.ini")));
    QCOMPARE(c.providerIdx, 0);
    QCOMPARE(c.mssqlPort, 5432);
    QVERIFY(c.defaultCon);
    QVERIFY(!c.smartConnect);
    for (const QString& text : {c.mssqlServer, c.mssqlDb, c.mssqlUser, c.mssqlPw, c.jetfile,
                                c.jetUser, c.jetPw, c.dipUrl, c.dipUser, c.ReadLastLoginId()})
        QVERIFY(text.isEmpty());
    QCOMPARE(c.GetConnectionString(), QString());
    QVERIFY(!QFile::exists(CfgPath()));  // reading never creates the file
}

// Rows cover plain ASCII, non-ASCII paths with blanks, quotes and blanks at both ends, separator
// characters, and empty text; each must come back unchanged.
void tst_DBConfig::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::newRow("plain") << "db.lanyue.local" << "s3cret";
    QTest::newRow("chinese") << "/数据/设备 台账/澜岳.db" << "密码123";
    QTest::newRow("blanks and quotes at the ends") << " \"x\" " << "\"quoted\"";
    QTest::newRow("scrambles to a leading blank") << "server;a=b" << ")secret";
    QTest::newRow("empty") << "" << "";
}

void tst_DBConfig::roundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, secret);
    {
        TDBConfiger c;
        c.mssqlServer = text;
        c.mssqlPort = 6543;
        c.mssqlDb = text + QStringLiteral("db");
        c.mssqlUser = text;
        c.mssqlPw = secret;
        c.jetfile = text;
        c.jetUser = QStringLiteral("管理员");
        c.jetPw = secret + secret;
        c.dipUrl = QStringLiteral("http://dip.example/lanyue");
        c.dipUser = text;
        c.providerIdx = 1;
        c.defaultCon = false;
        c.Save();
    }
    // A fresh instance, so every value checked below must have gone through the file that Save
    // wrote.
    const TDBConfiger c;
    QCOMPARE(c.mssqlServer, text);
    QCOMPARE(c.mssqlPort, 6543);
    QCOMPARE(c.mssqlDb, text + QStringLiteral("db"));
    QCOMPARE(c.mssqlUser, text);
    QCOMPARE(c.mssqlPw, secret);
    QCOMPARE(c.jetfile, text);
    QCOMPARE(c.jetUser, QStringLiteral("管理员"));
    QCOMPARE(c.jetPw, secret + secret);
    QCOMPARE(c.dipUrl, QStringLiteral("http://dip.example/lanyue"));
    QCOMPARE(c.dipUser, text);
    QCOMPARE(c.providerIdx, 1);
    QCOMPARE(c.defaultCon, false);
}

void tst_DBConfig::fileLayout() {
    const QString password = QStringLiteral("Pg-密码-2024");
    const QString file = QStringLiteral("/srv/澜岳/设备台账.db");
    const QString filePassword = QStringLiteral("jet-secret");
    TDBConfiger c;
    c.mssqlServer = QStringLiteral("pg.lanyue.local");
    c.mssqlPort = 6543;
    c.mssqlPw = password;
    c.jetfile = file;
    c.jetPw = filePassword;
    c.Save();
    // The raw file must not hold the passwords, the database file path or the connection string as
    // plain UTF-8, while the reread string still equals connStr, so these values are stored in a
    // form that reads back to the original.
    const QByteArray bytes = CfgBytes();
    // mssqlDb and mssqlUser were left empty, so the expected string has empty Initial Catalog and
    // User ID parts.
    const QString connStr =
        ServerString(QStringLiteral("pg.lanyue.local"), QStringLiteral("6543"), {}, {}, password);
    for (const QString& secret : {password, file, filePassword, connStr})
        QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
    QCOMPARE(TDBConfiger().GetConnectionString(), connStr);

    // Splitting on LF leaves the section header first and, because the file ends with a line
    // break, an empty last element.
    QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("[db]"));
    QCOMPARE(lines.takeLast(), QByteArray());
    QByteArrayList keys;
    // Each remaining line is key=value; the section must hold exactly these thirteen keys in this
    // order, ending with ConnStr.
    for (const QByteArray& line : lines) keys.append(line.left(line.indexOf('=')));
    QCOMPARE(keys, QByteArrayList({"mssqlServer", "mssqlPort", "mssqlDb", "mssqlUser", "mssqlPw",
                                   "jetfile", "jetUser", "jetPw", "dipUrl", "dipUser",
                                   "providerIdx", "defaultCon", "ConnStr"}));
    // Server, port, provider and the default flag stay readable; defaultCon is written as 1
    // because its default of true was never changed.
    QVERIFY(lines.contains("mssqlServer=pg.lanyue.local"));
    QVERIFY(lines.contains("mssqlPort=6543"));
    QVERIFY(lines.contains("providerIdx=0"));
    QVERIFY(lines.contains("defaultCon=1"));
}

// Text that is not a number, an empty value or an unknown word gives the defaults 5432, 0 and
// true; False reads as false; section and key names match in any case, with blanks trimmed and CR
// LF endings; keys under [dbx] or [Login] are ignored, so a name that only starts with db does not
// count.
void tst_DBConfig::readValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("useDefault");
    QTest::newRow("numbers and 0")
        << QByteArray("[db]\nmssqlPort=6000\nproviderIdx=2\ndefaultCon=0\n") << 6000 << 2 << false;
    QTest::newRow("not numbers read as defaults")
        << QByteArray("[db]\nmssqlPort=54x\nproviderIdx=\ndefaultCon=ja\n") << 5432 << 0 << true;
    QTest::newRow("boolean words") << QByteArray("[db]\ndefaultCon=False\n") << 5432 << 0 << false;
    QTest::newRow("names in any case, blanks around")
        << QByteArray("[DB]\r\n MSSQLPORT = 7000 \r\nProviderIdx=1\r\nDEFAULTCON=true\r\n") << 7000
        << 1 << true;
    QTest::newRow("keys of another section")
        << QByteArray("[dbx]\nmssqlPort=6000\n[Login]\nproviderIdx=1\n") << 5432 << 0 << true;
}

void tst_DBConfig::readValues() {
    QFETCH(QByteArray, content);
    WriteCfg(content);
    const TDBConfiger c;
    // QTEST compares each read value with the column of that name in the current row.
    QTEST(c.mssqlPort, "port");
    QTEST(c.providerIdx, "provider");
    QTEST(c.defaultCon, "useDefault");
}

// Only provider 1 with defaultCon set ignores the stored ConnStr; provider 0 keeps the stored
// string even when defaultCon is true.
void tst_DBConfig::connectionString_data() {
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<bool>("expectDefault");
    QTest::newRow("server uses the stored string") << 0 << true << false;
    QTest::newRow("chosen file uses the stored string") << 1 << false << false;
    QTest::newRow("default file whatever is stored") << 1 << true << true;
}

void tst_DBConfig::connectionString() {
    QFETCH(int, provider);
    QFETCH(bool, useDefault);
    QFETCH(bool, expectDefault);
    // The stored string and jetfile name two different files, so the result shows which one was
    // used; with the default database neither is used, and the path is lanyue.db in the home
    // directory.
    const QString stored = FileString(QStringLiteral("/elsewhere/old.db"));
    {
        // IniFile writes the keys directly, ConnStr already scrambled, so no Save rebuilds the
        // string from the fields; the scope ends the IniFile before the configer reads the file.
        IniFile ini(CfgPath());
        ini.WriteInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), provider);
        ini.WriteBool(QStringLiteral("db"), QStringLiteral("defaultCon"), useDefault);
        ini.WriteBytes(QStringLiteral("db"), QStringLiteral("jetfile"),
                       Scramble(QByteArray("/elsewhere/other.db")));
        ini.WriteBytes(QStringLiteral("db"), QStringLiteral("ConnStr"), Scramble(stored.toUtf8()));
    }
    TDBConfiger c;
    const QString defaultFile = QDir(m_home->path()).filePath(QStringLiteral("lanyue.db"));
    QCOMPARE(TDBConfiger::DefaultDatabasePath(), defaultFile);
    QCOMPARE(c.UsesDefaultDatabase(), expectDefault);
    // Otherwise the stored string comes back word for word and is not rebuilt from jetfile.
    QCOMPARE(c.GetConnectionString(), expectDefault ? FileString(defaultFile) : stored);
}

// Save rebuilds ConnStr from the fields of the chosen provider: the server string with port 6543,
// the file string from jetfile alone with jetUser and jetPw left out, the chosen file even while
// defaultCon is set, and an empty value for provider 2.
void tst_DBConfig::savedConnectionString_data() {
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<QString>("stored");
    const QString server = ServerString(QStringLiteral("pg.lanyue.local"), QStringLiteral("6543"),
                                        QStringLiteral("设备"), QStringLiteral("admin"),
                                        QStringLiteral("s3cret"));
    QTest::newRow("server") << 0 << true << server;
    QTest::newRow("chosen file") << 1 << false << FileString(QStringLiteral("/数据/台账.db"));
    QTest::newRow("default file stores the chosen one")
        << 1 << true << FileString(QStringLiteral("/数据/台账.db"));
    QTest::newRow("remote service stores nothing") << 2 << false << QString();
}

void tst_DBConfig::savedConnectionString() {
    QFETCH(int, provider);
    QFETCH(bool, useDefault);
    QFETCH(QString, stored);
    // An old ConnStr is written first, so each row can tell a rewritten value, the empty one
    // included, from one left in place.
    IniFile ini(CfgPath());
    ini.WriteBytes(QStringLiteral("db"), QStringLiteral("ConnStr"),
                   Scramble(QByteArray("Provider=SQLite;Data Source=/old.db;")));
    {
        TDBConfiger c;
        c.mssqlServer = QStringLiteral("pg.lanyue.local");
        c.mssqlPort = 6543;
        c.mssqlDb = QStringLiteral("设备");
        c.mssqlUser = QStringLiteral("admin");
        c.mssqlPw = QStringLiteral("s3cret");
        c.jetfile = QStringLiteral("/数据/台账.db");
        c.jetUser = QStringLiteral("ignored");
        c.jetPw = QStringLiteral("ignored too");
        c.dipUrl = QStringLiteral("http://127.0.0.1:1/dip");
        c.providerIdx = provider;
        c.defaultCon = useDefault;
        c.Save();
    }
    bool found = false;
    const QByteArray raw = ini.ReadBytes(QStringLiteral("db"), QStringLiteral("ConnStr"), &found);
    // Even the empty value must be written as a key.
    QVERIFY(found);
    // Applying Scramble to the stored bytes gives the plain text back; the tests use the same call
    // to write scrambled values.
    QCOMPARE(QString::fromUtf8(Scramble(raw)), stored);
    // The default-database and service configurations do not return the stored string, so only the
    // other rows read it back.
    if (provider != TDBConfiger::DipProvider && !useDefault)
        QCOMPARE(TDBConfiger().GetConnectionString(), stored);
}

void tst_DBConfig::otherLinesSurvive() {
    // The file has a comment line, a [Login] section, CR LF endings and the section spelled [DB].
    const QByteArray head = "; 澜岳设备管理系统\r\n[Login]\r\nLastLoginId=管理员\r\n\r\n[DB]\r\n";
    const QByteArray tail = "\r\n[other]\r\nmssqlServer=not mine\r\n";
    // The existing key is in capitals and an unknown key Extra follows it; [other] also has an
    // mssqlServer, which must stay untouched.
    WriteCfg(head + "MSSQLSERVER=old\r\nExtra=keep me\r\n" + tail);
    {
        TDBConfiger c;
        QCOMPARE(c.mssqlServer, QStringLiteral("old"));
        c.mssqlServer = QStringLiteral("new");
        c.Save();
        // Called after Save on the same instance; it updates LastLoginId in [Login] and must keep
        // the [DB] lines that Save wrote.
        c.WriteLastLoginId(QStringLiteral("张三"));
    }
    const QByteArray bytes = CfgBytes();
    // Save changes MSSQLSERVER in place, keeping its case and position, keeps Extra, and adds the
    // keys it lacked after the existing lines, starting with mssqlPort.
    QVERIFY(bytes.startsWith("; 澜岳设备管理系统\r\n[Login]\r\nLastLoginId=张三\r\n\r\n[DB]\r\n"
                             "MSSQLSERVER=new\r\nExtra=keep me\r\nmssqlPort=5432\r\n"));
    const QString connStr = ServerString(QStringLiteral("new"), QStringLiteral("5432"), {}, {}, {});
    // ConnStr is the last key of the section, and the tail, including its blank line before
    // [other], is unchanged; every other field is empty, so the string holds only server new and
    // port 5432.
    const QByteArray ending = "\r\nConnStr=" + Scramble(connStr.toUtf8()) + "\r\n" + tail;
    QVERIFY(bytes.endsWith(ending));
    // Every LF belongs to a CR LF, so the added lines take the file's own line ending.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    const TDBConfiger c;
    QCOMPARE(c.mssqlServer, QStringLiteral("new"));
    QCOMPARE(c.ReadLastLoginId(), QStringLiteral("张三"));
}

// A reply is read as exactly five lines: server, port, user, password and catalog, in that order.
// A final line break and CR LF endings are accepted; four lines, six lines or an empty reply give
// an empty string.
void tst_DBConfig::dipService_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");
    const QString pg = ServerString(QStringLiteral("pg.example"), QStringLiteral("6543"),
                                    QStringLiteral("澜岳"), QStringLiteral("dip"),
                                    QStringLiteral("pw"));
    QTest::newRow("five lines") << QByteArray("pg.example\n6543\ndip\npw\n澜岳") << pg;
    QTest::newRow("five lines, final line break") << QByteArray("pg.example\n6543\ndip\npw\n澜岳\n")
                                                  << pg;
    QTest::newRow("five lines, CR LF") << QByteArray("pg.example\r\n6543\r\ndip\r\npw\r\n澜岳\r\n")
                                       << pg;
    QTest::newRow("four lines") << QByteArray("pg.example\n6543\ndip\npw\n") << QString();
    QTest::newRow("six lines") << QByteArray("pg.example\n6543\ndip\npw\n澜岳\nmore\n") << QString();
    QTest::newRow("empty reply") << QByteArray() << QString();
}

void tst_DBConfig::dipService() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);
    // The local server answers with HTTP 200 and the row's body.
    ReplyServer server(HttpResponse("200 OK", reply));
    TDBConfiger c;
    c.providerIdx = TDBConfiger::DipProvider;
    c.dipUrl = QStringLiteral("http://127.0.0.1:%1/lanyue/dip").arg(server.Port());
    c.dipUser = QStringLiteral("张三 x");
    MessageRecorder messages;
    QCOMPARE(c.GetConnectionString(), expected);
    // A malformed reply shows no message; only a failure to reach the service does, as
    // dipServiceFailure checks.
    QCOMPARE(messages.Texts(), QStringList());
    // dipUser goes in the user query item after the configured path, percent-encoded as UTF-8,
    // with the blank sent as %20.
    QCOMPARE(server.RequestLine(),
             QByteArray("GET /lanyue/dip?user=%E5%BC%A0%E4%B8%89%20x HTTP/1.1"));
}

// The three ways covered are nobody listening, a 500 answer whose body would otherwise be a valid
// five lines, and no answer at all.
void tst_DBConfig::dipServiceFailure_data() {
    QTest::addColumn<QByteArray>("response");  // null: nobody listens
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("connection refused") << QByteArray() << false << false;
    QTest::newRow("HTTP error") << HttpResponse("500 Internal Server Error", "a\nb\nc\nd\ne\n")
                                << true << false;
    QTest::newRow("never answers") << QByteArray() << true << true;
}

void tst_DBConfig::dipServiceFailure() {
    QFETCH(QByteArray, response);
    QFETCH(bool, listening);
    QFETCH(bool, timesOut);
    ReplyServer server(response);
    TDBConfiger c;
    c.providerIdx = TDBConfiger::DipProvider;
    c.dipUrl = QStringLiteral("http://127.0.0.1:%1/dip").arg(server.Port());
    c.dipUser = QStringLiteral("sa");
    // Shortens the wait so that the row with no answer finishes in about 300 ms.
    c.SetServiceTimeout(300);
    // Closing the server after its port has been taken into the URL leaves a port where the
    // connection is refused.
    if (!listening) server.Close();
    MessageRecorder messages;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(c.GetConnectionString(), QString());
    // Well below the ten seconds the program allows; when nothing answers, about the 300 ms.
    const QByteArray ms = QByteArray::number(elapsed.elapsed());
    QVERIFY2(elapsed.elapsed() < 5000, ms);
    // At least 250 ms, which allows for timer slack, shows that the 300 ms timeout was waited out
    // and the call did not fail early.
    if (timesOut) QVERIFY2(elapsed.elapsed() >= 250, ms);
    // Every failure gives an empty string and exactly one message, kServiceFailed.
    QCOMPARE(messages.Texts(), QStringList{kServiceFailed});
}


// Only files that exist and are not empty are judged here: a missing file is left to connecting,
// and an empty one counts as a new database. Text, a file shorter than the header, a header naming
// format 2, and a real database overwritten with 200 bytes at offset 0 or 100 are all reported.
void tst_DBConfig::databaseFileProblem_data() {
    QTest::addColumn<QByteArray>("content");  // "sqlite" for a database with one table
    QTest::addColumn<int>("damageAt");          // where 200 bytes of 0xA5 go; -1 for none
    QTest::addColumn<bool>("problem");
    QTest::newRow("missing (said when connecting)") << QByteArray("<none>") << -1 << false;
    QTest::newRow("empty (a new database)") << QByteArray() << -1 << false;
    QTest::newRow("a database") << QByteArray("sqlite") << -1 << false;
    QTest::newRow("text") << QByteArray("Provider=SQLite;\r\n") << -1 << true;
    QTest::newRow("shorter than the header") << QByteArray("SQLite") << -1 << true;
    // The explicit length of 25 keeps the NUL and the bytes after it.
    QTest::newRow("an older format") << QByteArray("SQLite format 2\0 and more", 25) << -1 << true;
    QTest::newRow("a database with its header damaged") << QByteArray("sqlite") << 0 << true;
    // Offset 100 is just past SQLite's 100-byte file header, inside the first page, which holds
    // the schema.
    QTest::newRow("a database with its catalogue damaged") << QByteArray("sqlite") << 100 << true;
}

void tst_DBConfig::databaseFileProblem() {
    QFETCH(QByteArray, content);
    QFETCH(int, damageAt);
    QFETCH(bool, problem);
    // The path has a blank and non-ASCII characters, to test how the name is handled.
    const QString path = QDir(m_home->path()).filePath(QStringLiteral("设备 台账.db"));
    if (content == "sqlite") {
        {
            QSqlDatabase maker =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            maker.setDatabaseName(path);
            QVERIFY(maker.open());
            QVERIFY(QSqlQuery(maker).exec(QStringLiteral("create table t (x integer)")));
            maker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    } else if (content != "<none>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (damageAt >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(damageAt);
        file.write(QByteArray(200, char(0xA5)));
    }
    const QString expected =
        problem ? QStringLiteral("不是本系统的数据库文件或文件已损坏:\r\n") + QDir::toNativeSeparators(path)
                : QString();
    QCOMPARE(DatabaseFileProblem(path), expected);
}

// The settings find what they can before any driver is tried; the rest is left to connecting.
void tst_DBConfig::problemsOfTheSettings() {
    const QString server = ServerString("db", "5432", "eqi", "u", "p");
    QCOMPARE(TDBConfiger().ConnectionProblem(server), QString());  // no cfg.ini yet: a first start
    // An empty string, an unknown provider and a missing database file all pass, because those are
    // left to connecting.
    QCOMPARE(TDBConfiger().ConnectionProblem(QString()), QString());
    QCOMPARE(TDBConfiger().ConnectionProblem(QStringLiteral("Provider=Other;")), QString());
    QCOMPARE(TDBConfiger().ConnectionProblem(FileString(QStringLiteral("/nowhere/x.db"))), QString());
    // A 64-byte text file is not a database, so a file string naming it is reported, while the
    // same path given as a server name is not checked.
    const QString garbage = QDir(m_home->path()).filePath(QStringLiteral("x.db"));
    {
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'x'));
    }
    QVERIFY(TDBConfiger().ConnectionProblem(FileString(garbage)).startsWith(QStringLiteral("不是本系统")));
    QCOMPARE(TDBConfiger().ConnectionProblem(ServerString(garbage, "5432", "", "", "")), QString());

    // Provider values 3 and -1 are refused with a message that quotes the raw value, while 2 is
    // accepted; each check builds a new configer because the file is read at construction.
    WriteCfg("[db]\r\nproviderIdx=3\r\n");
    QCOMPARE(TDBConfiger().ConnectionProblem(server), QStringLiteral("配置文件中的数据库类型(providerIdx=3)无法识别."));
    WriteCfg("[db]\r\nproviderIdx=-1\r\n");
    QCOMPARE(TDBConfiger().ConnectionProblem(server), QStringLiteral("配置文件中的数据库类型(providerIdx=-1)无法识别."));
    WriteCfg("[db]\r\nproviderIdx=2\r\n");
    QCOMPARE(TDBConfiger().ConnectionProblem(server), QString());

    // A directory at the cfg.ini path makes the file exist but be unreadable, and this is reported
    // with the native path.
    QVERIFY(QFile::remove(CfgPath()));
    QVERIFY(QDir().mkpath(CfgPath()));
    QCOMPARE(TDBConfiger().ConnectionProblem(server),
             QStringLiteral("无法读取配置文件 ") + QDir::toNativeSeparators(CfgPath()));
}

QTEST_MAIN(tst_DBConfig)
#include "tst_dbconfig.moc"

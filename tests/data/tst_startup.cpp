/*
 * Runs the start-up connection step, ConnectAtStartup with a TDBConfigFrm, against the settings
 * each test writes and checks what the user would see. init gives every test a new temporary
 * folder in LANYUE_HOME, and cleanup disconnects the shared DB before removing it. Most tests
 * write cfg.ini through Configure or TDBConfiger, then record message boxes and modal dialogs.
 * They check whether start-up connected, which messages and dialogs appeared, and the state of the
 * schema. DefaultServerProbe points PGHOST at a counting socket so the bad-settings cases can show
 * that no PostgreSQL client looked for a server on its own.
 */
#include "ModalDialogs.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ReplyServer.h"

#include "data/DBConfigFrm.h"
#include "data/DBConfiger.h"
#include "data/DatabaseSetup.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/sql/SqlEngine.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Where a PostgreSQL client goes when nothing names a server: PGHOST points at a folder whose
// socket counts every connection and closes it at once, so a client that comes fails fast.
class DefaultServerProbe {
public:
    // Names the socket the way a PostgreSQL client names its default Unix socket for port 5432,
    // inside the temporary folder, and starts listening before PGHOST is set and the thread
    // starts, so any client that comes finds a live socket.
    DefaultServerProbe() {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral(".s.PGSQL.5432")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // address was value-initialised, so the byte after the copied path is already the
        // terminating zero.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Failing to bind or listen stops the whole run, because without the socket a count of
        // zero would prove nothing.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 8) != 0)
            qFatal("no socket at %s", path.constData());
        qputenv("PGHOST", QFile::encodeName(m_dir.path()));
        m_thread = std::thread([this] { Serve(); });
    }
    // Setting m_stop lets Serve leave its loop within one 20 ms poll; the socket is closed only
    // after the thread has joined, so accept never runs on a closed descriptor, and PGHOST is
    // removed so later tests use the normal default.
    ~DefaultServerProbe() {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
        qunsetenv("PGHOST");
    }
    int Connections() const { return m_connections; }

private:
    // Waits at most 20 ms at a time, so m_stop is seen soon after it is set; each client that
    // arrives is counted and closed at once.
    void Serve() {
        pollfd waiting{m_socket, POLLIN, 0};
        while (!m_stop) {
            // A timeout returns 0 and an error a negative value; both just go round again.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) continue;
            ++m_connections;
            ::close(client);
        }
    }

    // QTemporaryDir removes the folder, socket file included, when the probe is destroyed.
    QTemporaryDir m_dir;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    // Atomic because the Serve thread increments it while the test thread reads it through
    // Connections.
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// The kinds of broken configuration that badSettingsFailAsAFailedConnection builds, one per data
// row.
enum class BadSetting {
    NoProvider, UnknownProvider, UnreadableCfg, GarbageCfg, UnknownProviderIndex, GarbageFile,
    GarbageDefaultFile, DamagedFile
};

// The generator is seeded with 7 each time, so two calls of the same size give the same bytes and
// the garbage inputs repeat from run to run.
QByteArray RandomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& c : bytes) c = char(random.bounded(256));
    return bytes;
}

// Truncates any existing file; failing to open it or writing fewer bytes than asked stops the run.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write");
}

} // namespace

class tst_Startup : public QObject {
    Q_OBJECT
public:
    explicit tst_Startup(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartCreatesDefaultDatabase();
    void unreachableServerOpensDialog();
    void emptyDatabaseIsOfferedTheSchema_data();
    void emptyDatabaseIsOfferedTheSchema();
    void partialSchemaIsLeftAlone();
    void olderDatabaseGetsNewIndexes();
    void remoteServiceGivesWorkingConnection();
    void badSettingsFailAsAFailedConnection_data();
    void badSettingsFailAsAFailedConnection();

private:
    void Configure(const QString& connectionString);

    TestEngine m_engine;
    std::unique_ptr<QTemporaryDir> m_home;
};

// A fresh empty folder per test means no cfg.ini or database file from one test is left for the
// next.
void tst_Startup::init() {
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("LANYUE_HOME", QFile::encodeName(m_home->path()));
}

// DB is disconnected before the folder is deleted, so no database file inside it is still held
// open when it goes.
void tst_Startup::cleanup() {
    DB.SetConnected(false);
    qunsetenv("LANYUE_HOME");
    m_home.reset();
}

// Writes cfg.ini so that start-up tries the given database.
void tst_Startup::Configure(const QString& connectionString) {
    TDBConfiger settings;
    const auto value = [&](const char* key) {
        return SqlEngine::ConnectionValue(connectionString, QString::fromLatin1(key));
    };
    if (value("Provider") == u"SQLite") {
        settings.providerIdx = TDBConfiger::FileProvider;
        settings.defaultCon = false;
        settings.jetfile = value("Data Source");
    } else {
        settings.providerIdx = TDBConfiger::ServerProvider;
        settings.mssqlServer = value("Data Source");
        settings.mssqlPort = value("Port").toInt();
        settings.mssqlDb = value("Initial Catalog");
        settings.mssqlUser = value("User ID");
        settings.mssqlPw = value("Password");
    }
    settings.Save();
}

// With no cfg.ini at all, start-up must connect without any dialog or message, create lanyue.db in
// the data directory with the full schema and exactly one 'sa' operator, and leave settings that
// use the default database.
void tst_Startup::firstStartCreatesDefaultDatabase() {
    MessageRecorder messages;
    ModalCloser watcher;
    TDBConfigFrm dialog;
    QVERIFY(ConnectAtStartup(dialog));
    QCOMPARE(watcher.Seen(), 0);
    QVERIFY(messages.Requests().isEmpty());
    QVERIFY(QFile::exists(QDir(DataDir()).filePath("lanyue.db")));
    QCOMPARE(InspectSchema(DB), SchemaState::Complete);
    QCOMPARE(DB.GetProvider(), QStringLiteral("SQLite"));
    ScratchSet.Open("select count(*) from operator where LoginId='sa'");
    QCOMPARE(ScratchSet.DataSet().Fields(0).AsInteger(), 1);
    TDBConfiger settings;
    QVERIFY(settings.UsesDefaultDatabase());

    // A second start on the same folder must also connect silently.
    DB.SetConnected(false);
    TDBConfigFrm again;  // the second start finds the file and leaves it as it is
    QVERIFY(ConnectAtStartup(again));
    QVERIFY(messages.Requests().isEmpty());
}

void tst_Startup::unreachableServerOpensDialog() {
    // Listening and then closing gives a port that was free a moment ago and now has no listener,
    // so the connection is refused at once instead of timing out.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();  // nobody listens there now
    Configure(QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=%1;Initial Catalog=x;"
                             "User ID=u;Password=p;").arg(port));
    MessageRecorder messages;
    ModalCloser watcher;
    TDBConfigFrm dialog;
    // Failure shows exactly one message, starting with the failed-connection prefix, then the
    // connection dialog, and leaves DB disconnected.
    QVERIFY(!ConnectAtStartup(dialog));
    QCOMPARE(watcher.Seen(), 1);
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY(messages.Last().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")));
    QVERIFY(!DB.Connected());
}

void tst_Startup::emptyDatabaseIsOfferedTheSchema_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("created on OK") << true;
    QTest::newRow("nothing on Cancel") << false;
}

void tst_Startup::emptyDatabaseIsOfferedTheSchema() {
    QFETCH(bool, accept);
    // The new database is empty; DB is disconnected so start-up has to connect from cfg.ini
    // itself.
    TestDatabase empty(m_engine);
    DB.SetConnected(false);
    Configure(empty.ConnectionString());
    MessageRecorder messages(accept ? QMessageBox::Ok : QMessageBox::Cancel);
    ModalCloser watcher;
    TDBConfigFrm dialog;
    // OK creates the schema and start-up succeeds; Cancel fails start-up, and the connection
    // dialog then opens once.
    QCOMPARE(ConnectAtStartup(dialog), accept);
    QCOMPARE(messages.Requests().size(), 1);
    QCOMPARE(messages.Last(), QStringLiteral("\r数据库中还没有本系统的数据表，是否现在创建？"));
    QCOMPARE(watcher.Seen(), accept ? 0 : 1);
    // Reconnects so the Cancel case can confirm that no table was created.
    if (!accept) QVERIFY(DB.Connect(empty.ConnectionString()));
    QCOMPARE(InspectSchema(DB), accept ? SchemaState::Complete : SchemaState::Missing);
}

// With only one table missing, start-up connects without asking anything and leaves the schema
// Partial instead of completing it.
void tst_Startup::partialSchemaIsLeftAlone() {
    TestDatabase database(m_engine);
    CreateSchema(DB);
    DB.ExecSQL("drop table link");
    DB.SetConnected(false);
    Configure(database.ConnectionString());
    MessageRecorder messages;
    TDBConfigFrm dialog;
    QVERIFY(ConnectAtStartup(dialog));
    QVERIFY(messages.Requests().isEmpty());
    QCOMPARE(InspectSchema(DB), SchemaState::Partial);
}

// A database made before the script gained an index gets it when the program starts on it.
void tst_Startup::olderDatabaseGetsNewIndexes() {
    TestDatabase database(m_engine);
    CreateSchema(DB);
    DB.ExecSQL("drop index ix_equipments_classa_ci");
    DB.SetConnected(false);
    Configure(database.ConnectionString());
    MessageRecorder messages;
    TDBConfigFrm dialog;
    QVERIFY(ConnectAtStartup(dialog));
    QVERIFY(messages.Requests().isEmpty());
    // Each engine lists its indexes in its own catalogue; a count of 1 means start-up created the
    // dropped index again.
    const QString catalogue = m_engine == TestEngine::PostgreSQL
                                  ? QStringLiteral("select count(*) from pg_indexes where indexname=")
                                  : QStringLiteral("select count(*) from sqlite_master where name=");
    QCOMPARE(ScalarInt(catalogue + QStringLiteral("'ix_equipments_classa_ci'")), 1);
}

// The service's five lines describe the server this run uses; start-up connects with them.
void tst_Startup::remoteServiceGivesWorkingConnection() {
    if (m_engine != TestEngine::PostgreSQL) QSKIP("the remote service describes a server");
    TestDatabase database(m_engine);
    CreateSchema(DB);
    DB.SetConnected(false);
    const QString cs = database.ConnectionString();
    const auto value = [&](const char* key) { return SqlEngine::ConnectionValue(cs, QString::fromLatin1(key)); };
    // The reply body is host, port, user, password and database, in that order, separated by CRLF.
    const QByteArray lines = QStringList{value("Data Source"), value("Port"), value("User ID"),
                                         value("Password"), value("Initial Catalog")}.join("\r\n").toUtf8();
    ReplyServer service(HttpResponse("200 OK", lines + "\r\n"));
    TDBConfiger settings;
    settings.providerIdx = TDBConfiger::DipProvider;
    settings.dipUrl = QStringLiteral("http://127.0.0.1:%1/dip").arg(service.Port());
    settings.dipUser = QStringLiteral("张三");
    settings.Save();
    MessageRecorder messages;
    TDBConfigFrm dialog;
    QVERIFY(ConnectAtStartup(dialog));
    QVERIFY(messages.Requests().isEmpty());
    // The data source must be the one sent in the reply, which shows the connection was made from
    // the service's lines.
    QCOMPARE(DB.GetDataSource(), value("Data Source"));
    QCOMPARE(InspectSchema(DB), SchemaState::Complete);
}

void tst_Startup::badSettingsFailAsAFailedConnection_data() {
    QTest::addColumn<BadSetting>("setting");
    QTest::addColumn<QString>("reason");
    // %cfg, %file and %default stand for the paths in the data directory of the run.
    const QString noDatabase = QStringLiteral("不是本系统的数据库文件或文件已损坏:\r\n");
    QTest::newRow("no provider") << BadSetting::NoProvider << "连接参数中没有指定数据库类型(Provider).";
    QTest::newRow("another program's provider")
        << BadSetting::UnknownProvider << "不支持的数据库类型(Provider): Microsoft.Jet.OLEDB.4.0";
    QTest::newRow("cfg.ini cannot be read") << BadSetting::UnreadableCfg << "无法读取配置文件 %cfg";
    QTest::newRow("cfg.ini of random bytes")
        << BadSetting::GarbageCfg << "连接参数中没有指定数据库类型(Provider).";
    QTest::newRow("provider index of no kind")
        << BadSetting::UnknownProviderIndex << "配置文件中的数据库类型(providerIdx=7)无法识别.";
    QTest::newRow("database file of random bytes") << BadSetting::GarbageFile << noDatabase + "%file";
    QTest::newRow("default database of random bytes")
        << BadSetting::GarbageDefaultFile << noDatabase + "%default";
    QTest::newRow("database damaged past its header") << BadSetting::DamagedFile << noDatabase + "%file";
}

// Each is said once, in the words of a failed connection, before the connection dialog; no
// PostgreSQL client ever goes looking for a server of its own accord.
void tst_Startup::badSettingsFailAsAFailedConnection() {
    QFETCH(BadSetting, setting);
    QFETCH(QString, reason);
    // Created before any settings are written, so PGHOST points at the probe for the whole test.
    DefaultServerProbe probe;
    const QString cfg = QDir(DataDir()).filePath("cfg.ini");
    const QString file = QDir(DataDir()).filePath("data.db");
    // Paths appear in the message with native separators, so the placeholders are filled in the
    // same way.
    reason.replace("%cfg", QDir::toNativeSeparators(cfg))
        .replace("%file", QDir::toNativeSeparators(file))
        .replace("%default", QDir::toNativeSeparators(TDBConfiger::DefaultDatabasePath()));
    // Overwrites ConnStr in the db section of the cfg.ini that Configure has just written, leaving
    // its other keys in place.
    const auto storeConnStr = [&](const QByteArray& text) {
        IniFile(cfg).WriteBytes("db", "ConnStr", Scramble(text));
    };
    switch (setting) {
    case BadSetting::NoProvider:
        Configure(QStringLiteral("Provider=PostgreSQL;Data Source=;Port=5432;"));
        // An empty ConnStr carries no Provider, which gives the no-provider reason.
        storeConnStr(QByteArray());
        break;
    case BadSetting::UnknownProvider:
        Configure(QStringLiteral("Provider=PostgreSQL;Data Source=;Port=5432;"));
        storeConnStr("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=d:\\old\\eqi.mdb;");
        break;
    case BadSetting::UnreadableCfg:
        // A directory at cfg.ini's path exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(cfg));
        break;
    case BadSetting::GarbageCfg:
        // A file of random bytes yields no provider, so it fails with the same reason as an empty
        // ConnStr.
        WriteFile(cfg, RandomBytes(2048));
        break;
    case BadSetting::UnknownProviderIndex:
        Configure(QStringLiteral("Provider=PostgreSQL;Data Source=;Port=5432;Initial Catalog=x;"));
        // Only providerIdx is replaced, and the expected message quotes the 7.
        IniFile(cfg).WriteInteger("db", "providerIdx", 7);
        break;
    case BadSetting::GarbageFile:
        WriteFile(file, RandomBytes(8192));
        Configure(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file));
        break;
    case BadSetting::GarbageDefaultFile: {
        // The default database path is filled with garbage and the settings are told to use it.
        WriteFile(TDBConfiger::DefaultDatabasePath(), RandomBytes(8192));
        TDBConfiger settings;
        settings.providerIdx = TDBConfiger::FileProvider;
        settings.defaultCon = true;
        settings.Save();
        break;
    }
    case BadSetting::DamagedFile: {
        TDatabase maker;
        // An empty file lets Connect create a real database in it.
        WriteFile(file, QByteArray());
        QVERIFY(maker.Connect(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file)));
        CreateSchema(maker);
        // The maker is disconnected before the file is overwritten, so nothing open writes over
        // the damage.
        maker.SetConnected(false);
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(100);  // the catalogue's page, just after the file header
        damaged.write(RandomBytes(3000));
        damaged.close();
        Configure(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file));
        break;
    }
    }
    MessageRecorder messages;
    ModalCloser watcher;
    TDBConfigFrm dialog;
    QVERIFY(!ConnectAtStartup(dialog));
    // Exactly one message: the failed-connection prefix, the reason and a trailing tab.
    QCOMPARE(messages.Texts(), QStringList{"\r\n连接时失败,提示如下:\r\n" + reason + "\t"});
    QCOMPARE(watcher.Opened(), QStringList{"TDBConfigFrm"});
    QVERIFY(!DB.Connected());
    // Zero means no PostgreSQL client tried the default server during the failed start-up.
    QCOMPARE(probe.Connections(), 0);
}

LANYUE_ENGINE_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"

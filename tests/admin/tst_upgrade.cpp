/*
 * Checks how upgrade scripts run. The first line names an older database file in the program
 * directory; each later line runs as SQL in one transaction; a few lowercase prefixes at the very
 * start of a line mark comments, messages and confirmations. Each test gets a fresh schema, an
 * empty table upgt to count rows in, and a temporary directory passed to RunScript as the program
 * directory, with old.db holding three rows. MessageRecorder captures the boxes a run shows and
 * answers them, so a test can check the texts and choose OK or Cancel.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/UpgradeScript.h"
#include "admin/UpgradeSet.h"
#include "data/Schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The first line of each script; RunScript resolves it against the program directory.
const QString kOldFile = QStringLiteral("old.db");

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An older release's database: a SQLite file holding a table with the given values.
void WriteOldDatabase(const QString& path, const QList<int>& values) {
    // A connection name of its own leaves the default connection the tests use untouched.
    const QString name = QStringLiteral("old-release");
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery query(old);
        QVERIFY(query.exec(QStringLiteral("create table oldt (x integer)")));
        for (int value : values)
            QVERIFY(query.exec(QStringLiteral("insert into oldt values (%1)").arg(value)));
        old.close();
    }
    // The inner block destroys the connection and query handles first, since removeDatabase should
    // not be called while they are still in use.
    QSqlDatabase::removeDatabase(name);
}

QStringList AttachedDatabases() {
    QStringList names;
    QSqlQuery list(DB.Connection());
    list.exec(QStringLiteral("pragma database_list"));
    while (list.next()) names.append(list.value(1).toString());
    return names;
}

} // namespace

class tst_Upgrade : public QObject {
    Q_OBJECT
public:
    explicit tst_Upgrade(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void onlyFirstLineCommitsEmptyRun();
    void emptyScriptIsRefused();
    void missingOldDatabaseIsRefused();
    void lines_data();
    void lines();
    void dirIsReplaced_data();
    void dirIsReplaced();
    void progressCoversEveryLine();
    void attachCopiesOldRows_data();
    void attachCopiesOldRows();
    void setSavesFindsAndDeletes();

private:
    bool Run(const QString& body, const TScriptProgress& progress = {});
    bool Sqlite() const { return m_engine == TestEngine::SQLite; }

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    // Temporary directory passed to RunScript as the program directory; old.db lives there and
    // %dir points to it.
    std::unique_ptr<QTemporaryDir> m_programDir;
};

void tst_Upgrade::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    DB.Execute(QStringLiteral("create table upgt (x integer, s varchar(200))"));
    m_programDir = std::make_unique<QTemporaryDir>();
    WriteOldDatabase(m_programDir->filePath(kOldFile), {7, 8, 9});
}

void tst_Upgrade::cleanup() {
    m_db.reset();
    m_programDir.reset();
}

bool tst_Upgrade::Run(const QString& body, const TScriptProgress& progress) {
    // A null body gives a script of the file line alone; otherwise the lines are joined with CRLF.
    const QString script = body.isNull() ? kOldFile : kOldFile + QStringLiteral("\r\n") + body;
    return RunScript(script, progress, m_programDir->path());
}

void tst_Upgrade::onlyFirstLineCommitsEmptyRun() {
    MessageRecorder messages;
    QVERIFY(Run(QString()));
    QVERIFY(messages.Texts().isEmpty());
    // After an empty run no transaction may stay open, so the insert below stands on its own.
    QVERIFY(!DB.InTransaction());
    DB.Execute(QStringLiteral("insert into upgt (x) values (1)"));
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgt")), 1);
}

void tst_Upgrade::emptyScriptIsRefused() {
    MessageRecorder messages;
    QVERIFY(!RunScript(QStringLiteral(" \r\n "), {}, m_programDir->path()));
    QCOMPARE(messages.Texts(), QStringList{Text("升级文件为空白")});
}

void tst_Upgrade::missingOldDatabaseIsRefused() {
    if (!Sqlite()) QSKIP("only a SQLite script names a file");
    MessageRecorder messages;
    const QString script = QStringLiteral("gone.db\ninsert into upgt (x) values (1)");
    QVERIFY(!RunScript(script, {}, m_programDir->path()));
    const QString path = QDir::toNativeSeparators(m_programDir->filePath(QStringLiteral("gone.db")));
    // The message joins the fixed text with the native-separator path, and no line after the file
    // name runs.
    QCOMPARE(messages.Texts(), QStringList{Text("旧版数据库文件不存在:") + path});
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgt")), 0);
}

void tst_Upgrade::lines_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("answerOk");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("failing");
    const QString one = QStringLiteral("insert into upgt (x) values (1)");
    const QString two = QStringLiteral("insert into upgt (x) values (2)");
    const QString bad = QStringLiteral("insert into nosuch (x) values (3)");
    // Columns: the answer the recorder gives, the rows left in upgt, the message a line shows, and
    // the statement reported as failing, empty when nothing fails.
    QTest::newRow("statements") << one + "\n" + two << true << 2 << QString() << QString();
    QTest::newRow("comment and blank lines skipped")
        << one + "\n// a note\n   \n\n\t\n" + two << true << 2 << QString() << QString();
    // Only // in the first column marks a comment. Indented, it goes to the database as SQL and
    // fails, undoing the insert before it.
    QTest::newRow("indented // is a statement") << one + "\n  // a note" << true << 0 << QString()
                                                << "  // a note";
    // The msg: and cnf: prefixes must be lowercase and start the line; the text after them is
    // shown with CRLF in front.
    QTest::newRow("msg: shows the rest")
        << "msg:hello 你好\n" + one << true << 1 << Text("\r\nhello 你好") << QString();
    QTest::newRow("MSG: is a statement") << one + "\nMSG:hello" << true << 0 << QString() << "MSG:hello";
    QTest::newRow("indented msg: is a statement") << one + "\n msg:hello" << true << 0 << QString()
                                                  << " msg:hello";
    QTest::newRow("cnf: OK goes on") << one + "\ncnf:go on?\n" + two << true << 2 << Text("\r\ngo on?")
                                     << QString();
    // Cancel at the confirmation rolls back the first insert too and makes the run return false.
    QTest::newRow("cnf: Cancel rolls back") << one + "\ncnf:go on?\n" + two << false << 0
                                            << Text("\r\ngo on?") << QString();
    QTest::newRow("Cnf: is a statement") << one + "\nCnf:go on?" << true << 0 << QString() << "Cnf:go on?";
    // Two inserts have run before the bad line, yet none remains afterwards, and the insert after
    // it never runs.
    QTest::newRow("failing line rolls back all")
        << one + "\r\n" + two + "\r\n" + bad + "\r\n" + one << true << 0 << QString() << bad;
}

void tst_Upgrade::lines() {
    QFETCH(QString, body);
    QFETCH(bool, answerOk);
    QFETCH(int, rows);
    QFETCH(QString, shown);
    QFETCH(QString, failing);
    MessageRecorder messages(answerOk ? QMessageBox::Ok : QMessageBox::Cancel);
    // A run succeeds only when no confirmation was cancelled and no line failed.
    QCOMPARE(Run(body), answerOk && failing.isEmpty());
    QVERIFY(!DB.InTransaction());
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgt")), rows);
    QStringList expected;
    if (!shown.isEmpty()) expected.append(shown);
    // A failure adds one message after any shown by msg: or cnf: lines.
    QCOMPARE(messages.Texts().size(), expected.size() + (failing.isEmpty() ? 0 : 1));
    if (!shown.isEmpty()) QCOMPARE(messages.Texts().first(), shown);
    if (failing.isEmpty()) return;
    QVERIFY2(messages.Last().startsWith(Text("\r\n对不起! 数据库升级失败.详细如下:\r\n")),
             qPrintable(messages.Last()));
    // The failure message starts with a fixed heading and ends with the failing statement exactly
    // as written in the script, leading blanks included.
    QVERIFY(messages.Last().endsWith(Text("\r\n附当时语句是:") + failing));
    QCOMPARE(messages.Requests().last().icon, QMessageBox::Information);
}

void tst_Upgrade::dirIsReplaced_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("lower case") << "%dir/a";
    QTest::newRow("upper case") << "%DIR/a";
    QTest::newRow("mixed, twice") << "%Dir|%dIr";
}

void tst_Upgrade::dirIsReplaced() {
    QFETCH(QString, value);
    MessageRecorder messages;
    QVERIFY(Run(QStringLiteral("insert into upgt (x, s) values (1, '%1')").arg(value)));
    QSqlQuery stored(DB.Connection());
    QVERIFY(stored.exec(QStringLiteral("select s from upgt")) && stored.next());
    QString expected = value;
    // Every %dir, in any case, becomes the program directory path as given, without native
    // separators; '%Dir|%dIr' yields two copies joined by |.
    expected.replace(QStringLiteral("%dir"), m_programDir->path(), Qt::CaseInsensitive);
    QCOMPARE(stored.value(0).toString(), expected);
    QVERIFY(!expected.contains(u'%'));
}

void tst_Upgrade::progressCoversEveryLine() {
    MessageRecorder messages;
    QList<int> steps;
    int total = 0;
    QVERIFY(Run(QStringLiteral("// a\n\ninsert into upgt (x) values (1)"), [&](int line, int lines) {
        steps.append(line);
        total = lines;
    }));
    QCOMPARE(total, 4);
    QCOMPARE(steps, (QList<int>{0, 2, 3, 4}));
}

void tst_Upgrade::attachCopiesOldRows_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("rows");
    QTest::newRow("copied") << "detach database old" << true << 3;
    QTest::newRow("failing line") << "insert into nosuch select x from old.oldt" << false << 0;
}

void tst_Upgrade::attachCopiesOldRows() {
    if (!Sqlite()) QSKIP("attaching a file is SQLite's way to reach the older database");
    QFETCH(QString, last);
    QFETCH(bool, committed);
    QFETCH(int, rows);
    MessageRecorder messages;
    const QString body = QStringLiteral("attach database '%dir/old.db' as old\n"
                                        "insert into upgt (x) select x from old.oldt\n") + last;
    QVERIFY2(Run(body) == committed, qPrintable(messages.Last()));
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgt")), rows);
    // The three old rows are 7, 8 and 9, so a full copy sums to 24.
    QCOMPARE(ScalarInt(QStringLiteral("select sum(x) from upgt")), rows ? 24 : 0);
    QCOMPARE(messages.Texts().size(), committed ? 0 : 1);
    // Even when the failing line stops the run before its detach, the old file must not stay
    // attached afterwards.
    QCOMPARE(AttachedDatabases(), QStringList{QStringLiteral("main")});
}

void tst_Upgrade::setSavesFindsAndDeletes() {
    TUpgradeSet set;
    set.Open();
    for (const char* version : {"1.0", "2.0"}) {
        set.Query().Append();
        set.VersionFld->SetAsString(QString::fromLatin1(version));
        set.SqlTextFld->SetAsString(QStringLiteral("old.db\n// from ") + QString::fromLatin1(version));
        set.Query().Post();
    }
    QVERIFY(set.Save());
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgrade")), 2);

    TUpgradeSet reread;
    reread.Open();
    QVERIFY(reread.Find(QStringLiteral("1.0")));
    QCOMPARE(reread.SqlTextFld->AsString(), QStringLiteral("old.db\n// from 1.0"));
    QVERIFY(!reread.Find(QStringLiteral("3.0")));
    QVERIFY(reread.Find(QStringLiteral("1.0")));
    // MarkDeleted drops the row from the open set at once, leaving 2.0; the Save below writes the
    // delete together with the edit.
    reread.MarkDeleted();
    QCOMPARE(reread.Query().RecordCount(), 1);
    QVERIFY(reread.Find(QStringLiteral("2.0")));
    reread.Query().Edit();
    reread.VersionFld->SetAsString(QStringLiteral("2.1"));
    QVERIFY(reread.Save());

    TUpgradeSet last;
    last.Open();
    QCOMPARE(last.Query().RecordCount(), 1);
    QVERIFY(last.Find(QStringLiteral("2.1")));
    // The edit changed only the version; the script text stays the same.
    QCOMPARE(last.SqlTextFld->AsString(), QStringLiteral("old.db\n// from 2.0"));
}

LANYUE_ENGINE_TEST_MAIN(tst_Upgrade)
#include "tst_upgrade.moc"

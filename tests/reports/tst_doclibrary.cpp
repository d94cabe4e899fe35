/*
 * Exercises TDoc, a stored document with its title, note, source path and file content, and TLink,
 * a tool link with a file and parameters. Each test runs against a fresh schema in the database
 * for its engine. init builds a TestDatabase and the schema and swaps in an attachment opener that
 * only records paths, so opening a document writes its copy without starting anything. cleanup
 * puts the old opener back before dropping the directory and the database. The link tests likewise
 * replace the link runner with recording callbacks and restore it before checking.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "data/Schema.h"
#include "equipment/AttachmentFiles.h"
#include "platform/Exceptions.h"
#include "reports/Doc.h"
#include "reports/Link.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed makes the content the same on every run, so a failure can be repeated.
    QRandomGenerator generator(16);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // If the file cannot be opened nothing is written, but the path is still returned.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, which none of the non-empty test
    // contents equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int StoreDocument(const QString& path, const QString& title, const QString& note = QString()) {
    TDoc doc;
    doc.LoadFromFile(path);
    doc.Title = title;
    doc.Note = note;
    doc.Insert();
    // The new row's Id is read back as the highest Id in doc, which holds because only this test
    // inserts into the fresh table.
    return ScalarInt(QStringLiteral("select max(Id) from doc"));
}

} // namespace

// The document library and the tool links as they are stored, opened and started.
class tst_DocLibrary : public QObject {
    Q_OBJECT
public:
    explicit tst_DocLibrary(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void documentComesBackByteForByteUnderItsName();
    void titleAndNoteChangesKeepTheContent();
    void documentsWithOneTitleListedInOrder();
    void oversizedFileIsRefused();
    void goneDocumentStaysUnchanged();
    void linksStartByKind_data();
    void linksStartByKind();
    void linkThatStartsNothingSaysSo();
    void linkKeepsItsColumns();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_opened;
    TFileOpener m_previousOpener;
};

void tst_DocLibrary::init() {
    // Each test starts with a new database and schema, so tables begin empty.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    m_dir = std::make_unique<QTemporaryDir>();
    m_opened.clear();
    // The returned opener is kept so that cleanup can restore it. The lambda captures this, so it
    // must not be called after the test object is gone.
    m_previousOpener = SetAttachmentOpener([this](const QString& path) {
        m_opened.append(path);
        return true;
    });
}

void tst_DocLibrary::cleanup() {
    // The opener is restored first so that nothing later can reach the lambda.
    SetAttachmentOpener(m_previousOpener);
    m_dir.reset();
    m_db.reset();
}

void tst_DocLibrary::documentComesBackByteForByteUnderItsName() {
    // 2 * 1024 * 1024 = 2097152 bytes checks that a large blob comes back byte for byte.
    const QByteArray content = RandomBytes(2 * 1024 * 1024);
    const QString source = WriteFile(*m_dir, QStringLiteral("设备手册.pdf"), content);
    const int id = StoreDocument(source, QStringLiteral("设备手册"));
    QVERIFY(id > 0);

    TDoc doc;
    QVERIFY(doc.LoadFromDatabase(id));
    // Source keeps the path the file was loaded from.
    QCOMPARE(doc.Source, source);
    QVERIFY(doc.Content() == content);
    QVERIFY(doc.Open());
    // Open writes a copy named after the source file into GetTempDir and passes that path to the
    // opener.
    const QString copy = QDir(GetTempDir()).filePath(QStringLiteral("设备手册.pdf"));
    QCOMPARE(m_opened, QStringList{copy});
    QVERIFY(ReadFile(copy) == content);

    // A second open overwrites the earlier copy.
    {
        QFile stale(copy);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    QVERIFY(doc.Open());
    QVERIFY(ReadFile(copy) == content);
    const QString saved = m_dir->filePath(QStringLiteral("另存.pdf"));
    // SaveAs writes the stored content to a path the caller chooses.
    doc.SaveAs(saved);
    QVERIFY(ReadFile(saved) == content);
    // The copy lies in the temp dir, outside m_dir, so it has to be removed by hand.
    QFile::remove(copy);
}

void tst_DocLibrary::titleAndNoteChangesKeepTheContent() {
    const QByteArray content = RandomBytes(4096);
    const QString source = WriteFile(*m_dir, QStringLiteral("规程.doc"), content);
    const int id = StoreDocument(source, QStringLiteral("规程"), QStringLiteral("旧说明"));
    TDoc doc;
    QVERIFY(doc.LoadFromDatabase(id));
    doc.Title = QStringLiteral("操作规程");
    doc.Note = QStringLiteral("新说明");
    // Update changes the title and the note; the source and content must stay as they were stored.
    doc.Update();

    TDoc back;
    QVERIFY(back.LoadFromDatabase(id));
    QCOMPARE(back.Title, QStringLiteral("操作规程"));
    QCOMPARE(back.Note, QStringLiteral("新说明"));
    QCOMPARE(back.Source, source);
    QVERIFY(back.Content() == content);
}

void tst_DocLibrary::documentsWithOneTitleListedInOrder() {
    const QString first = WriteFile(*m_dir, QStringLiteral("a.txt"), "first");
    const QString second = WriteFile(*m_dir, QStringLiteral("b.txt"), "second");
    StoreDocument(first, QStringLiteral("图纸"), QStringLiteral("一号"));
    StoreDocument(second, QStringLiteral("图纸"), QStringLiteral("二号"));
    // Nothing is opened by hand here, because the set's DataSet already holds the rows. Two
    // documents with one title come back in insertion order.
    TDocSet docs;
    DataSet& data = docs.DataSet();
    QCOMPARE(data.RecordCount(), 2);
    QStringList listed;
    // The title, note and source of each row are joined so that one comparison checks all of them
    // in order.
    for (data.First(); !data.Eof(); data.Next())
        listed << docs.TitleFld->AsString() + docs.NoteFld->AsString() + docs.SourceFld->AsString();
    QCOMPARE(listed, (QStringList{QStringLiteral("图纸一号") + first, QStringLiteral("图纸二号") + second}));
    QCOMPARE(docs.TitleFld->DisplayLabel(), QStringLiteral("标题"));
    QCOMPARE(docs.NoteFld->DisplayLabel(), QStringLiteral("备注"));
}

void tst_DocLibrary::oversizedFileIsRefused() {
    const QString path = m_dir->filePath(QStringLiteral("huge.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize makes a file one byte over TDoc::MaxSize without writing any data.
    QVERIFY(file.resize(TDoc::MaxSize + 1));
    file.close();
    TDoc doc;
    QString message;
    try {
        doc.LoadFromFile(path);
    } catch (const Exception& e) {
        message = e.Message();
    }
    // The refusal is an Exception whose message names the 100 MB limit, and the doc keeps no
    // source and no content.
    QVERIFY(message.contains(QStringLiteral("100 MB")));
    QVERIFY(doc.Source.isEmpty());
    QVERIFY(doc.Content().isEmpty());
}

void tst_DocLibrary::goneDocumentStaysUnchanged() {
    TDoc doc;
    doc.Title = QStringLiteral("原样");
    // An Id with no row makes LoadFromDatabase return false and leaves Id at -1 and Title as it
    // was.
    QVERIFY(!doc.LoadFromDatabase(99));
    QCOMPARE(doc.Id, -1);
    QCOMPARE(doc.Title, QStringLiteral("原样"));
}

void tst_DocLibrary::linksStartByKind_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("started");
    // Only the exact upper-case web-file name opens Parameters as an address; any other file is
    // started as a program.
    QTest::newRow("web") << QStringLiteral("IEXPLORE.EXE") << QStringLiteral("https://example.com/a")
                         << QStringLiteral("https://example.com/a") << QStringList();
    // Parameters are split on whitespace, with a run of spaces counting once, and double quotes
    // keep my notes.txt as one argument without its quotes.
    QTest::newRow("program") << QStringLiteral("/usr/bin/gedit")
                             << QStringLiteral("-s \"my notes.txt\"  b") << QString()
                             << QStringList{QStringLiteral("/usr/bin/gedit"), QStringLiteral("-s"),
                                            QStringLiteral("my notes.txt"), QStringLiteral("b")};
    // The comparison with the web-file name is case-sensitive, so the lower-case name is started
    // with the address as its argument.
    QTest::newRow("lower-case web file is a program")
        << QStringLiteral("iexplore.exe") << QStringLiteral("http://x") << QString()
        << QStringList{QStringLiteral("iexplore.exe"), QStringLiteral("http://x")};
}

void tst_DocLibrary::linksStartByKind() {
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, opened);
    QFETCH(QStringList, started);
    QString url;
    QStringList start;
    // Both callbacks record what they receive and report success, so nothing is really opened or
    // started.
    const TLinkRunner previous = SetLinkRunner(
        {[&](const QUrl& u) { url = u.toString(); return true; },
         [&](const QString& program, const QStringList& arguments) {
             start = QStringList{program} + arguments;
             return true;
         }});
    TLink link;
    link.File = file;
    link.Parameters = parameters;
    const bool ran = link.Run();
    // The previous runner is restored before the checks, because a failing QVERIFY returns from
    // the test at once.
    SetLinkRunner(previous);
    QVERIFY(ran);
    QCOMPARE(url, opened);
    QCOMPARE(start, started);
}

void tst_DocLibrary::linkThatStartsNothingSaysSo() {
    // Both callbacks report failure, so Run has nothing it can start.
    const TLinkRunner previous =
        SetLinkRunner({[](const QUrl&) { return false; }, [](const QString&, const QStringList&) {
                           return false;
                       }});
    MessageRecorder messages;
    TLink link;
    link.File = QStringLiteral("/opt/none/tool");
    const bool ran = link.Run();
    SetLinkRunner(previous);
    QVERIFY(!ran);
    // Exactly one message names the file to say that nothing started.
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY(messages.Last().contains(QStringLiteral("/opt/none/tool")));
}

void tst_DocLibrary::linkKeepsItsColumns() {
    // The row is written with plain SQL rather than through TLink, so Load is checked on columns
    // that were set from outside.
    DB.ExecSQL(QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])"
                              "values(5,'旧','a','b','c')"));
    TLink link;
    QVERIFY(link.Load(ScalarInt(QStringLiteral("select max(Id) from link"))));
    QCOMPARE(link.GroupId, 5);
    link.Title = QStringLiteral("计划");
    // Update must keep GroupId 5 even though only Title changed, which the sum below checks.
    link.Update();
    TLink added;
    added.Title = QStringLiteral("新");
    added.File = TLink::WebFile;
    // The new link has no GroupId set, so it must add 0 to the sum.
    added.Insert();

    TLinkSet links;
    DataSet& data = links.DataSet();
    QStringList rows;
    for (data.First(); !data.Eof(); data.Next())
        rows << links.TitleFld->AsString() + links.FileFld->AsString();
    QCOMPARE(rows, (QStringList{QStringLiteral("计划a"), QStringLiteral("新IEXPLORE.EXE")}));
    QCOMPARE(ScalarInt(QStringLiteral("select sum(GroupId) from link")), 5);
    // The Id column is hidden in the listing.
    QVERIFY(!links.IdFld->Visible());
    link.Delete();
    // Refresh rereads the rows, so the deletion shows in the set.
    links.Refresh();
    QCOMPARE(links.DataSet().RecordCount(), 1);
}

LANYUE_ENGINE_TEST_MAIN(tst_DocLibrary)
#include "tst_doclibrary.moc"

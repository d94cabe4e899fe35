/*
 * Drives the document and tool-link windows directly. TToolEditorFrm and TDocEditorFrm validate
 * and save on accept, TDocsFrm and TToolsFrm list entries and act on the selection, and the main
 * window's tool and document menus are rebuilt from the stored rows. Each test gets a fresh
 * database and schema, loads the operator, and makes a TPubFrm only when none exists.
 * MessageRecorder catches messages instead of showing them. Modal windows are answered by
 * WhenShown, set up before the action that opens them. The document chooser, attachment opener and
 * link runner are swapped for recording ones and restored afterwards.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AttachmentFiles.h"
#include "reports/Doc.h"
#include "reports/DocEditorFrm.h"
#include "reports/DocsFrm.h"
#include "reports/Link.h"
#include "reports/ReportsCommands.h"
#include "reports/ToolEditorFrm.h"
#include "reports/ToolsFrm.h"
#include "ui/PubFrm.h"
#include "ui/mainFrm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Every validation message starts with this prompt, then has one line for each problem and ends
// with a period.
const QString kPrompt = QStringLiteral("请按以下提示完成各项内容:\t\r");
const QString kAddressProblem = QStringLiteral("\r\"网址\" 不能为空且应以 \"http://\" 开头");

// Finds a top-level menu by its text, mnemonic included, and returns nullptr when no title
// matches.
QMenu* TopMenu(const TmainFrm& main, const QString& title) {
    for (QAction* action : main.menuBar()->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// Separators and hidden actions are skipped, so only what the user sees is compared.
QStringList Titles(const QMenu* menu) {
    QStringList titles;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible()) titles.append(action->text());
    return titles;
}

QStringList ListTitles(const QListWidget* list) {
    QStringList titles;
    for (int row = 0; row < list->count(); ++row)
        titles << list->item(row)->text();
    return titles;
}

void AddLink(const QString& title, const QString& file, const QString& parameters) {
    TLink link;
    link.Title = title;
    link.File = file;
    link.Parameters = parameters;
    link.Insert();
}

// The link just added is the one with the highest Id, which holds in a fresh database.
int LastLinkId() {
    return ScalarInt(QStringLiteral("select max(Id) from link"));
}

} // namespace

// The managers and editors of the document library and the tool links, and the menus built
// from them.
class tst_DocWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_DocWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void webLinkAddresses_data();
    void webLinkAddresses();
    void problemsListedInOrder();
    void newLinkStartsAsWebLink();
    void linkChangedToProgramShowsAsDocumentKind();
    void documentEditorNeedsTitle();
    void editedEntryDeletedMeanwhileIsSaid();
    void managersNeedASelection();
    void addedDocumentIsListed();
    void menusRebuiltAfterEachManagerCloses();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_DocWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    CurrentOperator.Load("sa");
    // A TPubFrm is created only when none exists, and only one created here is owned and destroyed
    // in cleanup.
    if (!TPubFrm::Instance()) m_pub = std::make_unique<TPubFrm>();
}

void tst_DocWindows::cleanup() {
    // The window is destroyed while the database still exists.
    m_pub.reset();
    m_db.reset();
}

void tst_DocWindows::webLinkAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http") << QStringLiteral("http://www.example.com") << true;
    QTest::newRow("https") << QStringLiteral("https://example.com/x") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no scheme") << QStringLiteral("www.example.com") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << false;
    // The scheme check is case-sensitive, so an upper-case scheme is refused.
    QTest::newRow("upper case") << QStringLiteral("HTTP://example.com") << false;
}

void tst_DocWindows::webLinkAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    TLink link;
    TToolEditorFrm editor(link);
    editor.TitleEdit()->setText(QStringLiteral("厂网"));
    editor.UrlEdit()->setText(address);
    MessageRecorder messages;
    // accept validates first. A refused address leaves the result Rejected, shows one message and
    // stores nothing.
    editor.accept();
    QCOMPARE(editor.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!accepted) {
        QCOMPARE(messages.Texts(), QStringList{kPrompt + kAddressProblem + QStringLiteral(".")});
        QCOMPARE(ScalarInt(QStringLiteral("select count(*) from link")), 0);
        return;
    }
    QVERIFY(messages.Texts().isEmpty());
    TLink stored;
    QVERIFY(stored.Load(LastLinkId()));
    // A web link is stored with the web-file name as its file, the address in Parameters, and
    // group 0.
    QCOMPARE(stored.File, QStringLiteral("IEXPLORE.EXE"));
    QCOMPARE(stored.Parameters, address);
    QCOMPARE(stored.Title, QStringLiteral("厂网"));
    QCOMPARE(stored.GroupId, 0);
}

void tst_DocWindows::problemsListedInOrder() {
    TLink link;
    TToolEditorFrm editor(link);
    // With the file kind chosen the address is not checked. The two accepts show that problems
    // come in a fixed order with the title first, and that an empty file and a missing file give
    // different lines.
    editor.FileKind()->setChecked(true);
    MessageRecorder messages;
    editor.accept();
    editor.FileEdit()->setText(QStringLiteral("/no/such/program"));
    editor.accept();
    QCOMPARE(messages.Texts(),
             (QStringList{kPrompt + QStringLiteral("\r\"标题\" 不能为空\r\"文件地址\" 不能为空."),
                          kPrompt + QStringLiteral("\r\"标题\" 不能为空\r文件 /no/such/program 不存在.")}));
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from link")), 0);
}

void tst_DocWindows::newLinkStartsAsWebLink() {
    TLink link;
    TToolEditorFrm editor(link);
    // A new link starts as the web kind: the address is prefilled with the scheme, and the file
    // field holds the web-file name and is disabled.
    QVERIFY(editor.WebKind()->isChecked());
    QCOMPARE(editor.UrlEdit()->text(), QStringLiteral("http://"));
    QCOMPARE(editor.FileEdit()->text(), QStringLiteral("IEXPLORE.EXE"));
    QVERIFY(editor.UrlEdit()->isEnabled());
    QVERIFY(!editor.FileEdit()->isEnabled() && !editor.BrowseButton()->isEnabled());
    // Switching to the file kind swaps which edits are enabled and clears the file name.
    editor.FileKind()->setChecked(true);
    QVERIFY(!editor.UrlEdit()->isEnabled());
    QVERIFY(editor.FileEdit()->isEnabled() && editor.BrowseButton()->isEnabled());
    QCOMPARE(editor.FileEdit()->text(), QString());
}

void tst_DocWindows::linkChangedToProgramShowsAsDocumentKind() {
    AddLink(QStringLiteral("论坛"), QStringLiteral("IEXPLORE.EXE"), QStringLiteral("http://bbs"));
    TLink link;
    QVERIFY(link.Load(LastLinkId()));
    {
        TToolEditorFrm editor(link);
        QVERIFY(editor.WebKind()->isChecked());
        QCOMPARE(editor.UrlEdit()->text(), QStringLiteral("http://bbs"));
    }
    // Any file other than the web-file name makes the editor open in the file kind.
    link.File = QStringLiteral("/bin/sh");
    link.Update();
    TLink changed;
    QVERIFY(changed.Load(link.Id));
    TToolEditorFrm editor(changed);
    QVERIFY(editor.FileKind()->isChecked());
    QCOMPARE(editor.FileKind()->text(), QStringLiteral("文档或应用程序"));
    QCOMPARE(editor.FileEdit()->text(), QStringLiteral("/bin/sh"));
    QVERIFY(editor.FileEdit()->isEnabled() && !editor.UrlEdit()->isEnabled());
    MessageRecorder messages;
    // The file exists, so accept saves without a message, and the Parameters from the web link are
    // kept.
    editor.accept();
    QVERIFY(messages.Texts().isEmpty());
    TLink stored;
    QVERIFY(stored.Load(link.Id));
    QCOMPARE(stored.File, QStringLiteral("/bin/sh"));
    QCOMPARE(stored.Parameters, QStringLiteral("http://bbs"));
}

void tst_DocWindows::documentEditorNeedsTitle() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图.dwg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("drawing");
    file.close();
    TDoc doc;
    doc.LoadFromFile(path);
    // LoadFromFile gives the editor a source and content, but no title yet.
    TDocEditorFrm editor(doc);
    MessageRecorder messages;
    editor.accept();
    // The first accept fails on the empty title and writes no row; the same editor then saves once
    // the title is set.
    QCOMPARE(messages.Texts(), QStringList{kPrompt + QStringLiteral("\r\"标题\" 不能为空.")});
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from doc")), 0);
    editor.TitleEdit()->setText(QStringLiteral("总图"));
    editor.NoteEdit()->setText(QStringLiteral("车间布置"));
    editor.accept();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    TDoc stored;
    QVERIFY(stored.LoadFromDatabase(ScalarInt(QStringLiteral("select max(Id) from doc"))));
    // The saved row holds the typed title and note together with the source path and the file
    // bytes.
    QCOMPARE(stored.Title + stored.Note + stored.Source, QStringLiteral("总图车间布置") + path);
    QCOMPARE(stored.Content(), QByteArray("drawing"));
}

// A document or link deleted at another workstation while its editor was open: the save says
// so instead of pretending, and the editor stays open.
void tst_DocWindows::editedEntryDeletedMeanwhileIsSaid() {
    TDoc doc;
    // Ids 41 and 42 have no rows in the fresh database, so each save finds its entry gone.
    doc.Id = 41;
    TDocEditorFrm docEditor(doc);
    docEditor.TitleEdit()->setText(QStringLiteral("总图"));
    TLink link;
    link.Id = 42;
    link.Title = QStringLiteral("计算器");
    // The test program's own path gives the link a file that exists, so validation passes and only
    // the save itself fails.
    link.File = QCoreApplication::applicationFilePath();
    TToolEditorFrm linkEditor(link);
    MessageRecorder messages;
    docEditor.accept();
    linkEditor.accept();
    QCOMPARE(messages.Texts(), (QStringList{QStringLiteral("\r\n保存失败, 该文档已被删除.\t"),
                                            QStringLiteral("\r\n保存失败, 该工具链接已被删除.\t")}));
    // Both dialogs stay Rejected after the failed save.
    QCOMPARE(docEditor.result(), int(QDialog::Rejected));
    QCOMPARE(linkEditor.result(), int(QDialog::Rejected));
}

void tst_DocWindows::managersNeedASelection() {
    AddLink(QStringLiteral("计算"), QStringLiteral("/bin/sh"), QString());
    MessageRecorder messages;
    TDocsFrm docs;
    // With nothing selected, each of the four document buttons shows one message and does nothing
    // else.
    for (QPushButton* button : {docs.ChangeButton(), docs.DeleteButton(), docs.OpenButton(),
                                docs.SaveAsButton()})
        button->click();
    TToolsFrm tools;
    QCOMPARE(ListTitles(tools.LinkList()), QStringList{QStringLiteral("计算")});
    // The tool list has a row but none is current, so properties and delete also refuse, with
    // their own text, and the link stays.
    tools.PropertiesButton()->click();
    tools.DeleteButton()->click();
    const QString docText = QStringLiteral("\r\n请先从列表中选中一项.\t");
    const QString toolText = QStringLiteral("\r\n请先从列表中选中一个项目再操作.\t");
    QCOMPARE(messages.Texts(), (QStringList{docText, docText, docText, docText, toolText, toolText}));
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from link")), 1);
}

void tst_DocWindows::addedDocumentIsListed() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a");
    file.close();
    const TDocumentChooser previous =
        SetDocumentChooser([&](QWidget*, const QString&) { return path; });
    TDocsFrm docs;
    // The same title is added twice to show that both entries are listed.
    for (const QString& title : {QStringLiteral("规程"), QStringLiteral("规程")}) {
        // WhenShown is set up before the click because the editor opens modally and would block
        // the test.
        WhenShown<TDocEditorFrm>([title](TDocEditorFrm& editor) {
            editor.TitleEdit()->setText(title);
            editor.accept();
        });
        docs.AddButton()->click();
    }
    SetDocumentChooser(previous);
    QCOMPARE(ListTitles(docs.DocList()), (QStringList{QStringLiteral("规程"), QStringLiteral("规程")}));
    docs.DocList()->setCurrentRow(0);
    MessageRecorder messages;
    // Delete asks a question that names the title. The question is recorded and the delete goes
    // ahead, leaving one entry in the list and one row in the table.
    docs.DeleteButton()->click();
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r您确定要删除 规程 吗?\t\t")});
    QCOMPARE(docs.DocList()->count(), 1);
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from doc")), 1);
}

void tst_DocWindows::menusRebuiltAfterEachManagerCloses() {
    TmainFrm main;
    // AddReportsCommands adds the tool and document menus with their fixed entries.
    AddReportsCommands(main);
    QMenu* tools = TopMenu(main, QStringLiteral("工具(&T)"));
    QMenu* documents = TopMenu(main, QStringLiteral("文档(&D)"));
    const QStringList fixedTools{QStringLiteral("记事本"), QStringLiteral("计算器"),
                                 QStringLiteral("我的工具箱...")};
    QCOMPARE(Titles(tools), fixedTools);
    QCOMPARE(Titles(documents), QStringList{QStringLiteral("文档管理...")});

    AddLink(QStringLiteral("厂网"), QStringLiteral("IEXPLORE.EXE"), QStringLiteral("http://a"));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("手册.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("manual");
    file.close();
    TDoc doc;
    doc.LoadFromFile(source);
    doc.Title = QStringLiteral("手册");
    doc.Note = QStringLiteral("说明书");
    doc.Insert();
    // Storing a document does not change the menu on its own; the menu changes only after the
    // document manager closes.
    QCOMPARE(Titles(documents), QStringList{QStringLiteral("文档管理...")});
    // The manager is dismissed as soon as it shows, which is enough for the menu to be rebuilt.
    WhenShown<TDocsFrm>([](TDocsFrm& manager) { manager.reject(); });
    main.Command(TMainSlot::DocManager)->trigger();
    QCOMPARE(Titles(documents), (QStringList{QStringLiteral("文档管理..."), QStringLiteral("手册")}));
    // The document's entry comes last and shows its note as the tooltip.
    QCOMPARE(documents->actions().constLast()->toolTip(), QStringLiteral("说明书"));
    QStringList files;
    const TFileOpener opener = SetAttachmentOpener([&](const QString& path) {
        files << path;
        return true;
    });
    // Triggering the entry opens the document's copy in the temp dir through the opener.
    documents->actions().constLast()->trigger();
    SetAttachmentOpener(opener);
    QCOMPARE(files, QStringList{QDir(GetTempDir()).filePath(QStringLiteral("手册.txt"))});
    // The copy lies in the temp dir, outside any test directory, so it has to be removed by hand.
    QFile::remove(files.value(0));
    // The added link is not in the tools menu until the tools manager closes.
    QCOMPARE(Titles(tools), fixedTools);
    WhenShown<TToolsFrm>([](TToolsFrm& manager) { manager.reject(); });
    main.Command(TMainSlot::MyTools)->trigger();
    QCOMPARE(Titles(tools), fixedTools + QStringList{QStringLiteral("厂网")});

    QString opened;
    // Only the address callback is given, so opening a web link must not need the program
    // callback.
    const TLinkRunner previous = SetLinkRunner({[&](const QUrl& url) {
                                                    opened = url.toString();
                                                    return true;
                                                },
                                                {}});
    // The new link is last in the tools menu, and triggering it opens its address.
    tools->actions().constLast()->trigger();
    SetLinkRunner(previous);
    QCOMPARE(opened, QStringLiteral("http://a"));
}

LANYUE_ENGINE_TEST_MAIN(tst_DocWindows)
#include "tst_docwindows.moc"

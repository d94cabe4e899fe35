/*
 * Drives the template designer window TReportDesignerFrm against a scratch application database.
 * Bind seeds machines, opens them as data set d0 of a TProjRep and creates a template Id. Each
 * test then builds a designer over that job and works its editor, name tree, buttons, dialogs and
 * preview pane. File and page-setup dialogs are answered by WhenShown callbacks registered before
 * the click that opens them, and message boxes by MessageRecorder. Tests that check rendered text
 * build a TReportDocument from the same job input and lay it out before reading it. cleanup
 * releases the job before the query it is bound to, and both before the database.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "equipment/AssetsSet.h"
#include "reports/DefaultReports.h"
#include "reports/Rep.h"
#include "reports/ReportDesignerFrm.h"
#include "reports/ReportDocument.h"
#include "reports/ReportExport.h"
#include "reports/ReporterFrm.h"
#include "reports/TemplateHighlighter.h"
#include "ui/ADlgFrm.h"
#include "ui/HelpWindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTreeWidget>

#include <memory>
#include <optional>

// Lets TTemplateToken travel through QTest data columns and QFETCH, as highlighting_data needs.
Q_DECLARE_METATYPE(TTemplateToken)

namespace {

// Reads the stored text of one report row straight from the database. A missing row and an empty
// stored text both come back as an empty string, so a test can tell whether a save reached the
// table.
QString Content(int id) {
    ScratchSet.Open(QStringLiteral("select Fr3File from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    return ScratchSet.DataSet().IsEmpty() ? QString() : QString::fromUtf8(ScratchSet.DataSet().Fields(0).AsBytes());
}

// Inserts count machines with Ids 1..count, all in department 00 and all in one committed
// transaction. Codes are SB plus a five-digit zero-padded number, so i=2 gives SB00002; names are
// 车床 plus i.
void Machines(int count) {
    TransactionGuard transaction(DB);
    for (int i = 1; i <= count; ++i)
        DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,EqiName,PartNo,UseDeptId,Status)"
                                  "values(:Id,:Code,:Name,'C6140','00','在用')"),
                   {DBParam(QStringLiteral("Id"), i),
                    DBParam(QStringLiteral("Code"), QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0'))),
                    DBParam(QStringLiteral("Name"), QStringLiteral("车床%1").arg(i))});
    transaction.Commit();
}

// The token a line's character is coloured as: the last span over it.
std::optional<TTemplateToken> TokenAt(const QString& line, int position) {
    // Spans may overlap, as a field inside an attribute value does. Scanning all of them and
    // keeping the last match lets the later span win; a position under no span leaves the optional
    // empty.
    std::optional<TTemplateToken> token;
    for (const TTemplateSpan& span : TTemplateHighlighter::Spans(line))
        if (position >= span.Start && position < span.Start + span.Length) token = span.Token;
    return token;
}

// Picks the file in the next file dialog.
void ChooseFile(const QString& file, QStringList* filters = nullptr) {
    // The callback handles the next QFileDialog shown, which is the one the following button click
    // opens, so this must be called before that click. When filters is given it receives the
    // dialog's name filters, so a test can check them.
    WhenShown<QFileDialog>([file, filters](QFileDialog& dialog) {
        if (filters) *filters = dialog.nameFilters();
        // Typed as a user types it: selectFile() is lost while the dialog still reads its folder.
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
        else dialog.selectFile(file);
        static_cast<QDialog&>(dialog).accept();
    });
}

// The names of the page images the preview pane shows.
QStringList PreviewImages(const QTextBrowser& pane) {
    // Walks every fragment of every block and collects the names of those with an image format.
    // The tests count these as the pages the preview shows, so the list is empty when the pane
    // shows only text.
    QStringList names;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names.append(it.fragment().charFormat().toImageFormat().name());
    return names;
}

} // namespace

// The template designer: inserting names, writing, storing and opening templates, the page
// setup, the live preview and closing with unsaved changes.
class tst_ReportDesigner : public QObject {
    Q_OBJECT
public:
    explicit tst_ReportDesigner(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void highlighting_data();
    void highlighting();
    void doubleClickInsertsTheTag_data();
    void doubleClickInsertsTheTag();
    void hiddenColumnsAreNotOffered();
    void defaultTemplateHeadsTheTableWithTheShownLabels();
    void saveStoresTheTextUnderItsId();
    void saveAsThenOpenRoundTripsThroughAFile();
    void pageSetupRewritesThePageLine_data();
    void pageSetupRewritesThePageLine();
    void brokenTemplateIsSaidInThePreview();
    void previewShowsTheFirstPagesOfTheFirstRows();
    void emptyTemplateOpensEmpty();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();
    void helpPagesDescribeTheWindows_data();
    void helpPagesDescribeTheWindows();

private:
    // A job over the ledger's machines as d0, its template stored under an Id.
    void Bind(int machines, const QString& content = QString());

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
    // Owns the ledger query that m_rep is bound to as d0, so it must outlive m_rep.
    std::unique_ptr<TAssetsSet> m_assets;
    std::unique_ptr<TProjRep> m_rep;
    // Id of the template Bind creates; Content(m_id) reads what is stored under it.
    int m_id = 0;
};

// Each test starts from a fresh application database holding one department, code 00, which
// Machines assigns every machine to.
void tst_ReportDesigner::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    });
}

void tst_ReportDesigner::cleanup() {
    // F1 in helpPagesDescribeTheWindows leaves a help window singleton behind; deleting it means
    // the next test starts without one.
    if (THelpWindow* help = THelpWindow::Instance()) delete help;
    // Some tests switch column restrictions off; restoring the default keeps that from reaching
    // later tests.
    Restrictions = TOperatorRestrictions();
    // m_rep is bound to m_assets' query, so it is released first, and both go before the database
    // they read.
    m_rep.reset();
    m_assets.reset();
    m_db.reset();
}

// The order matters: the machines must exist before OpenByWhere reads the ledger, and the query is
// bound before the template is loaded. SetContent only changes the job's text in memory, which is
// why Content(m_id) stays empty until a save.
void tst_ReportDesigner::Bind(int machines, const QString& content) {
    Machines(machines);
    m_assets = std::make_unique<TAssetsSet>();
    m_assets->OpenByWhere();
    m_rep = std::make_unique<TProjRep>();
    m_rep->BindDataSets({&m_assets->Query()});
    // The new template goes into group 1 with the title 设备清单; the default list template puts that
    // title into its body.
    m_id = TRep::NewTemplate(QStringLiteral("设备清单"), 1);
    m_rep->LoadTemplate(m_id);
    m_rep->SetContent(content);
}

void tst_ReportDesigner::highlighting_data() {
    // Each row names a substring of line and the token that every character of it must be coloured
    // as. Rows sharing a line check different parts of it.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("part");
    QTest::addColumn<TTemplateToken>("token");
    using T = TTemplateToken;
    QTest::newRow("field") << "<td>{{Code}}</td>" << "{{Code}}" << T::Mustache;
    QTest::newRow("tag") << "<td>{{Code}}</td>" << "<td" << T::HtmlTag;
    QTest::newRow("closing tag") << "<td>{{Code}}</td>" << "</td" << T::HtmlTag;
    QTest::newRow("section") << "{{#d0}}<tr>" << "{{#d0}}" << T::MustacheSection;
    QTest::newRow("inverted") << "{{^First}}x{{/First}}" << "{{^First}}" << T::MustacheSection;
    QTest::newRow("section end") << "{{^First}}x{{/First}}" << "{{/First}}" << T::MustacheSection;
    QTest::newRow("page line") << "{{!page size=A4 orientation=portrait}}" << "size" << T::MustacheComment;
    QTest::newRow("unescaped") << "<b>{{{Photo}}}</b>" << "{{{Photo}}}" << T::Mustache;
    QTest::newRow("header marker") << "<!--header--><p>" << "<!--header-->" << T::Marker;
    QTest::newRow("footer end marker") << "x<!--/footer-->" << "<!--/footer-->" << T::Marker;
    QTest::newRow("comment") << "<!-- 备注 --><p>" << "<!-- 备注 -->" << T::HtmlComment;
    QTest::newRow("after a marker") << "<!--header--><p>" << "<p" << T::HtmlTag;
    QTest::newRow("attribute") << "<table border=\"1\">" << "border" << T::HtmlAttribute;
    QTest::newRow("value") << "<table border=\"1\">" << "\"1\"" << T::HtmlValue;
    // The braces sit inside an HtmlValue span. TokenAt keeps the last span that covers a
    // character, so this row holds only if the field span comes after the value span.
    QTest::newRow("field in a value") << "<img src=\"{{Photo}}\">" << "{{Photo}}" << T::Mustache;
}

void tst_ReportDesigner::highlighting() {
    QFETCH(QString, line);
    QFETCH(QString, part);
    QFETCH(TTemplateToken, token);
    // indexOf finds the first occurrence, so in the tag row '<td' matches the opening tag at 0 and
    // not the inside of '</td'.
    const int at = int(line.indexOf(part));
    QVERIFY(at >= 0);
    // Every character of the part must carry the token, not just its first; one stray span inside
    // the part fails the row.
    for (int i = at; i < at + part.size(); ++i) QCOMPARE(TokenAt(line, i), std::optional(token));
}

void tst_ReportDesigner::doubleClickInsertsTheTag_data() {
    // cursorAfter is the editor position after the insertion, with the cursor placed at 3, just
    // after <p>. For {{Code}} that is 3 + 8 = 11, for {{u_Company}} 3 + 13 = 16, and for
    // {{d0_count}} 3 + 12 = 15.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursorAfter");
    QTest::newRow("field") << "{{Code}}" << "<p>{{Code}}X</p>" << 11;
    QTest::newRow("variable") << "{{u_Company}}" << "<p>{{u_Company}}X</p>" << 16;
    QTest::newRow("count") << "{{d0_count}}" << "<p>{{d0_count}}X</p>" << 15;
    // A section waits for its content between its two ends.
    QTest::newRow("section") << "{{#d0}}\n{{/d0}}" << "<p>{{#d0}}\n{{/d0}}X</p>" << 11;
    // As in the section row, the cursor lands at the start of the second line. Here that is 3 + 13
    // for <!--header--> + 1 for the newline = 17; in the section row it is 3 + 7 + 1 = 11.
    QTest::newRow("header") << "<!--header-->\n<!--/header-->" << "<p><!--header-->\n<!--/header-->X</p>" << 17;
}

void tst_ReportDesigner::doubleClickInsertsTheTag() {
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QFETCH(int, cursorAfter);
    // One machine is enough for the name tree to list d0's fields. The text <p>X</p> gives the
    // cursor a place between <p> and X.
    Bind(1, QStringLiteral("<p>X</p>"));
    TReportDesignerFrm designer(*m_rep);
    QTextCursor cursor = designer.Editor()->textCursor();
    cursor.setPosition(3);
    designer.Editor()->setTextCursor(cursor);
    // NameItem looks an entry up by the text it inserts and gives null when the tree does not
    // offer it.
    QTreeWidgetItem* item = designer.NameItem(tag);
    QVERIFY(item);
    // Emitting the tree's signal directly runs the same handler a double click would, without the
    // window being shown.
    Q_EMIT designer.Names()->itemDoubleClicked(item, 0);
    QCOMPARE(designer.Editor()->toPlainText(), expected);
    QCOMPARE(designer.Editor()->textCursor().position(), cursorAfter);
    // An insertion counts as an edit, so the designer must report unsaved changes.
    QVERIFY(designer.IsModified());
}

void tst_ReportDesigner::hiddenColumnsAreNotOffered() {
    // Set before Bind and before the designer is built, so both the query and the name tree see
    // the restriction.
    Restrictions.PartnoVisible = false;
    Bind(1);
    TReportDesignerFrm designer(*m_rep);
    // Fields stand under their data set with the labels the grid shows.
    QTreeWidgetItem* code = designer.NameItem(QStringLiteral("{{Code}}"));
    QVERIFY(code);
    // The parent node's caption names the data set by its bound name, d0.
    QCOMPARE(code->parent()->text(0), QStringLiteral("数据集 d0"));
    QCOMPARE(code->text(1), m_assets->Query().FieldByName("Code").DisplayLabel());
    // PartNo is a ledger field, but with PartnoVisible off the tree leaves it out.
    QVERIFY(!designer.NameItem(QStringLiteral("{{PartNo}}")));
    // Job variables are offered whatever the data set holds; each missing variable is reported by
    // its name.
    for (const char* variable : {"u_Company", "u_Tel", "u_Fax", "u_Address", "u_Zip", "u_Operator", "PrintDate"})
        QVERIFY2(designer.NameItem(QStringLiteral("{{%1}}").arg(QString::fromLatin1(variable))), variable);
}

void tst_ReportDesigner::defaultTemplateHeadsTheTableWithTheShownLabels() {
    // Three machines give a header row plus three data rows, hence four table rows below. The old
    // text must be wholly replaced.
    Bind(3, QStringLiteral("<p>旧的</p>"));
    const DataSet& data = m_assets->Query();
    // Shown fields are field indexes in the order the grid shows them, EqiName first. The
    // generated header follows that order after the 序号 column.
    m_rep->SetShownFields(QStringLiteral("d0"), {data.FieldByName("EqiName").Index(), data.FieldByName("Code").Index()});
    TReportDesignerFrm designer(*m_rep);
    designer.Button(QStringLiteral("默认模板"))->click();
    const QString text = designer.Editor()->toPlainText();
    QVERIFY(!text.contains(QStringLiteral("旧的")));
    QVERIFY(text.contains(QStringLiteral("{{EqiName}}")));
    // Renders the generated text with the designer's own job input, so the checks see what
    // printing would.
    TReportDocument report(text, m_rep->Input());
    report.Layout();
    const QList<QStringList> rows = ReportTableRows(report);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{QStringLiteral("序号"), data.FieldByName("EqiName").DisplayLabel(),
                                   data.FieldByName("Code").DisplayLabel()}));
    // rows[0] is the header, so rows[2] is the second machine: its row number, its name and its
    // code.
    QCOMPARE(rows[2], (QStringList{"2", "车床2", "SB00002"}));
    // The title comes from the template that Bind created.
    QVERIFY(report.Body().toPlainText().contains(QStringLiteral("设备清单")));
    QVERIFY(designer.IsModified());
    // The replaced text comes back with one undo.
    designer.Editor()->undo();
    QCOMPARE(designer.Editor()->toPlainText(), QStringLiteral("<p>旧的</p>"));
}

void tst_ReportDesigner::saveStoresTheTextUnderItsId() {
    Bind(1, QStringLiteral("<p>旧的</p>"));
    // A second template shows that the save writes only under the designer's own Id, leaving the
    // other row's stored text empty.
    const int other = TRep::NewTemplate(QStringLiteral("别的"), 1);
    TReportDesignerFrm designer(*m_rep);
    designer.Editor()->moveCursor(QTextCursor::End);
    // The text is appended at the end, so the stored text is the old text followed directly by the
    // new one.
    designer.Editor()->insertPlainText(QStringLiteral("<p>{{u_Company}}</p>"));
    designer.Button(QStringLiteral("保存"))->click();
    QCOMPARE(Content(m_id), QStringLiteral("<p>旧的</p><p>{{u_Company}}</p>"));
    QCOMPARE(Content(other), QString());
    QVERIFY(!designer.IsModified());
    QVERIFY(designer.Status()->text().startsWith(QStringLiteral("已保存")));
}

void tst_ReportDesigner::saveAsThenOpenRoundTripsThroughAFile() {
    // The page line makes the round trip cover the page setup as well as the body.
    const QString text = QStringLiteral("{{!page size=A5 orientation=portrait margins=10,10,10,10}}\n<p>设备 {{Code}}</p>");
    Bind(1, text);
    QTemporaryDir dir;
    TReportDesignerFrm designer(*m_rep);
    QStringList filters;
    // The name is given without an extension. The check below expects the designer to add .lrt,
    // matching the first filter.
    ChooseFile(dir.filePath(QStringLiteral("卡片")), &filters);
    designer.Button(QStringLiteral("另存为..."))->click();
    QCOMPARE(filters, (QStringList{QStringLiteral("报表模板 (*.lrt)"), QStringLiteral("所有文件 (*)")}));
    const QString file = dir.filePath(QStringLiteral("卡片.lrt"));
    QVERIFY(QFile::exists(file));

    // Overwrites the editor, so that a successful open shows up as the original text coming back.
    designer.Editor()->setPlainText(QStringLiteral("<p>别的</p>"));
    ChooseFile(file);
    designer.Button(QStringLiteral("打开..."))->click();
    QCOMPARE(designer.Editor()->toPlainText(), text);
    // What was opened is not in the database yet.
    QVERIFY(designer.IsModified());
    QCOMPARE(Content(m_id), QString());
}

void tst_ReportDesigner::pageSetupRewritesThePageLine_data() {
    // Each row starts from a template text, picks a page size and orientation in the dialog, and
    // gives the single page line the text must then begin with. The margins always come out as
    // 5,10,15,20 because the test fills the spin boxes with those values.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QString>("line");
    QTest::newRow("the default list's line") << ListTemplate(QStringLiteral("清单")) << QPageSize::A5
                                             << QPageLayout::Portrait
                                             << "{{!page size=A5 orientation=portrait margins=5,10,15,20}}";
    QTest::newRow("no line yet") << QStringLiteral("<p>卡片</p>") << QPageSize::A3 << QPageLayout::Landscape
                                 << "{{!page size=A3 orientation=landscape margins=5,10,15,20}}";
    // A page line that has only a size is rewritten whole, gaining an orientation and margins.
    QTest::newRow("letter") << QStringLiteral("{{!page size=B5}}<p>x</p>") << QPageSize::Letter
                            << QPageLayout::Portrait << "{{!page size=Letter orientation=portrait margins=5,10,15,20}}";
}

void tst_ReportDesigner::pageSetupRewritesThePageLine() {
    QFETCH(QString, start);
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QString, line);
    Bind(1, start);
    TReportDesignerFrm designer(*m_rep);
    // The page setup the starting text declares; the dialog must open showing it.
    const TReportPageSetup before = SplitTemplate(start).Page;
    QString shownSize;
    QString shownOrientation;
    // Registered before the click, so it handles the modal dialog the page-setup button opens. It
    // records what the dialog first shows, then picks the row's values by item data and confirms.
    WhenShown<TADlgFrm>([&](TADlgFrm& dialog) {
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("size"));
        auto* orientations = dialog.findChild<QComboBox*>(QStringLiteral("orientation"));
        shownSize = sizes->currentText();
        shownOrientation = orientations->currentText();
        sizes->setCurrentIndex(sizes->findData(int(size)));
        orientations->setCurrentIndex(orientations->findData(int(orientation)));
        const QList<QDoubleSpinBox*> margins = dialog.findChildren<QDoubleSpinBox*>();
        // The spin boxes get 5, 10, 15, 20 in findChildren order. QMarginsF(5, 10, 15, 20) below
        // reads these as left, top, right and bottom in millimetres.
        for (int i = 0; i < margins.size(); ++i) margins[i]->setValue(5 * (i + 1));
        dialog.OkButton()->click();
    });
    designer.Button(QStringLiteral("页面设置..."))->click();
    // The size combo shows only the first space-separated word of Qt's name for the page size.
    QCOMPARE(shownSize, QPageSize::name(before.Size).section(u' ', 0, 0));
    QCOMPARE(shownOrientation, before.Orientation == QPageLayout::Landscape ? QStringLiteral("横向") : QStringLiteral("纵向"));

    const QString text = designer.Editor()->toPlainText();
    QVERIFY2(text.startsWith(line), qPrintable(text.left(80)));
    // The rewrite replaces any existing page line instead of adding a second one.
    QCOMPARE(text.count(QStringLiteral("{{!page")), 1);
    TReportDocument report(text, m_rep->Input());
    report.Layout();
    // Laying the text out shows that the line parses back into the same size, orientation and
    // margins.
    QCOMPARE(report.PageLayout().pageSize().id(), size);
    QCOMPARE(report.PageLayout().orientation(), orientation);
    QCOMPARE(report.PageLayout().margins(QPageLayout::Millimeter), QMarginsF(5, 10, 15, 20));
    // Cancelled, the text stays as it is.
    WhenShown<TADlgFrm>([](TADlgFrm& dialog) { dialog.CancelButton()->click(); });
    // Calls the slot directly instead of clicking; cancelling must leave the text exactly as it
    // was.
    designer.PageSetupClick();
    QCOMPARE(designer.Editor()->toPlainText(), text);
}

void tst_ReportDesigner::brokenTemplateIsSaidInThePreview() {
    Bind(2, QStringLiteral("<p>{{d0_count}} 台</p>"));
    TReportDesignerFrm designer(*m_rep);
    // With a valid template the pane starts out with one page image.
    QCOMPARE(PreviewImages(*designer.PreviewPane()).size(), 1);
    // Shortly after typing stops the preview follows the text.
    designer.Editor()->setPlainText(QStringLiteral("{{#d0}}<p>unclosed"));
    // The 3000 ms timeout allows for the delay between the edit and the preview refresh. A broken
    // template shows the error text in place of page images.
    QTRY_VERIFY_WITH_TIMEOUT(designer.PreviewPane()->toPlainText().contains(QStringLiteral("报表模板有误")), 3000);
    QVERIFY(PreviewImages(*designer.PreviewPane()).isEmpty());
    // Once the template is fixed, the page image must come back and the error must go.
    designer.Editor()->setPlainText(QStringLiteral("{{#d0}}<p>{{Code}}</p>{{/d0}}"));
    QTRY_COMPARE_WITH_TIMEOUT(PreviewImages(*designer.PreviewPane()).size(), 1, 3000);
    QVERIFY(!designer.PreviewPane()->toPlainText().contains(QStringLiteral("报表模板有误")));
}

void tst_ReportDesigner::previewShowsTheFirstPagesOfTheFirstRows() {
    // 150 machines at 20pt a row make a long report, of which the preview shows only kPreviewRows
    // rows and kPreviewPages pages.
    Bind(150, QStringLiteral("<p>共 {{d0_count}} 台</p>{{#d0}}<p style=\"font-size:20pt\">{{RowNo}} {{Code}}</p>{{/d0}}"));
    TReportDesignerFrm designer(*m_rep);
    QCOMPARE(designer.PreviewNote()->text(), QStringLiteral("预览前 %1 行").arg(TReportDesignerFrm::kPreviewRows));
    QCOMPARE(PreviewImages(*designer.PreviewPane()).size(), TReportDesignerFrm::kPreviewPages);
    // A document built with the same row limit shows what the preview renders: d0_count still
    // counts all 150 machines while the rows stop at the limit. The checks on SB00060 and SB00061
    // tie this test to kPreviewRows being 60.
    TReportDocument limited(designer.Editor()->toPlainText(), m_rep->Input(), TReportDesignerFrm::kPreviewRows);
    limited.Layout();
    QVERIFY(limited.Body().toPlainText().contains(QStringLiteral("共 150 台")));
    QVERIFY(limited.Body().toPlainText().contains(QStringLiteral("60 SB00060")));
    QVERIFY(!limited.Body().toPlainText().contains(QStringLiteral("SB00061")));
}

void tst_ReportDesigner::emptyTemplateOpensEmpty() {
    Bind(1);
    // Bind without content leaves the template empty, and loading it again from the database keeps
    // it empty.
    m_rep->LoadTemplate(m_id);
    TReportDesignerFrm designer(*m_rep);
    QVERIFY(designer.Editor()->toPlainText().isEmpty());
    QVERIFY(!designer.IsModified());
    // Even with no text, the preview shows one page image, named for page 0.
    QCOMPARE(PreviewImages(*designer.PreviewPane()), QStringList{QStringLiteral("lanyue-page:0")});
    // An unmodified designer must close without asking anything, so no message request may be
    // recorded.
    MessageRecorder messages;
    designer.Button(QStringLiteral("关闭"))->click();
    QVERIFY(messages.Requests().isEmpty());
}

void tst_ReportDesigner::closingWithUnsavedChanges_data() {
    // byEsc chooses Esc in the editor over the close button, and answer is the reply given to the
    // save prompt. open is whether the window stays visible, and stored is what the database must
    // hold afterwards. Only Yes stores the appended text, and only Cancel keeps the window open.
    QTest::addColumn<bool>("byEsc");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("stored");
    QTest::newRow("取消 by 关闭") << false << QMessageBox::Cancel << true << "<p>旧的</p>";
    QTest::newRow("取消 by Esc") << true << QMessageBox::Cancel << true << "<p>旧的</p>";
    QTest::newRow("否") << false << QMessageBox::No << false << "<p>旧的</p>";
    QTest::newRow("是 by Esc") << true << QMessageBox::Yes << false << "<p>旧的</p><p>新的</p>";
}

void tst_ReportDesigner::closingWithUnsavedChanges() {
    QFETCH(bool, byEsc);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    Bind(1, QStringLiteral("<p>旧的</p>"));
    // Storing the old text first gives the rows that do not save a stored value to compare
    // against.
    m_rep->SaveTemplate();
    TReportDesignerFrm designer(*m_rep);
    // The window must be shown for isVisible to tell whether the close went through.
    designer.show();
    designer.Editor()->moveCursor(QTextCursor::End);
    designer.Editor()->insertPlainText(QStringLiteral("<p>新的</p>"));
    // Answers every message box with the row's button and records each request.
    MessageRecorder messages(answer);
    if (byEsc)
        QTest::keyClick(designer.Editor(), Qt::Key_Escape);
    else
        designer.Button(QStringLiteral("关闭"))->click();
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("模板已修改,是否保存?")});
    // The prompt must offer exactly these three choices.
    QCOMPARE(messages.Requests()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(designer.isVisible(), open);
    QCOMPARE(Content(m_id), stored);
}

void tst_ReportDesigner::helpPagesDescribeTheWindows_data() {
    // Each row names a help topic and the strings its page must mention: the template syntax for
    // the designer, and the buttons and the two right codes for the list.
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("designer") << "ReportDesigner"
                              << QStringList{"{{#d0}}", "{{/d0}}", "RowNo", "First", "Cells", "Items", "d0_count",
                                             "d0_columns", "u_Company", "u_Tel", "u_Fax", "u_Address", "u_Zip",
                                             "u_Operator", "PrintDate", "{{!page", "<!--header-->",
                                             "<!--footer-->", "{{Page}}", "{{Pages}}", "Photo", ".lrt", "页面设置"};
    QTest::newRow("list") << "Reporter"
                          << QStringList{"预览", "新建", "删除", "重命名", "设计", "10002", "10003"};
}

void tst_ReportDesigner::helpPagesDescribeTheWindows() {
    QFETCH(QString, topic);
    QFETCH(QStringList, mentions);
    Bind(1);
    std::unique_ptr<TaFrm> window;
    // Reporter opens the template list window; any other topic opens a designer over the bound
    // job.
    if (topic == u"Reporter")
        window = std::make_unique<TReporterFrm>();
    else
        window = std::make_unique<TReportDesignerFrm>(*m_rep);
    QCOMPARE(window->HelpTopic(), topic);
    // F1 on the window opens the shared help window on the window's topic; cleanup deletes it
    // afterwards.
    QTest::keyClick(window.get(), Qt::Key_F1);
    THelpWindow* help = THelpWindow::Instance();
    QVERIFY(help);
    QCOMPARE(help->Topic(), topic);
    const QString text = help->Text();
    // The page must not be the placeholder text shown for a topic that has no help content.
    QVERIFY(!text.contains(QStringLiteral("还没有帮助内容")));
    for (const QString& mention : mentions) QVERIFY2(text.contains(mention), qPrintable(mention));
}

LANYUE_ENGINE_TEST_MAIN(tst_ReportDesigner)
#include "tst_reportdesigner.moc"

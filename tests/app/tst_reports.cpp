/*
 * Exercises report templates outside the designer. It covers how templates are stored, numbered,
 * listed, renamed and deleted, the rights that gate the list, job variables and data set names,
 * and the default reports. It also renders list, card, bill and label templates and exports them
 * to XLSX and PDF. Each test runs on a fresh database holding departments 00 and 0000, and
 * Rendered lays a document out before any check reads it. Previews and print requests are
 * intercepted through SetPreviewHook and TPrinting::SetHandler, so no window or printer is needed.
 * Checks needing pdfinfo, pdftotext or zbarimg skip or stop early when the tool is not installed.
 */
#include "../spares/PartfixFixture.h"
#include "AppDatabase.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/Company.h"
#include "equipment/AssetPrintLabels.h"
#include "equipment/AssetsSet.h"
#include "maintenance/RepairBillFrm.h"
#include "platform/xls/ZipArchive.h"
#include "reports/DefaultReports.h"
#include "spares/PartuseLines.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include "reports/ReportDocument.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinting.h"
#include "reports/ReporterFrm.h"

#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>


#include <memory>

namespace {

// The stored text of one report row, or an empty string when the row is missing or holds nothing.
QString Content(int id) {
    ScratchSet.Open(QStringLiteral("select Fr3File from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    return ScratchSet.DataSet().IsEmpty() ? QString() : QString::fromUtf8(ScratchSet.DataSet().Fields(0).AsBytes());
}

// Finds a template by group and title, as EnsureDefaultReports names them. 0 means there is no
// such row, and callers pass that value on as an Id unchanged.
int DefaultId(int group, const QString& title) {
    ScratchSet.Open(QStringLiteral("select Id from report where GrpId=:G and Title=:T"),
                    {DBParam(QStringLiteral("G"), group), DBParam(QStringLiteral("T"), title)});
    return ScratchSet.DataSet().IsEmpty() ? 0 : ScratchSet.DataSet().Fields(0).AsInteger();
}

// The table a rendered report holds, its rows as texts.
QList<QStringList> Tables(const TReportDocument& report) {
    return ReportTableRows(report);
}

QString Text(const TReportDocument& report) {
    return report.Body().toPlainText();
}

// The columns a ledger grid shows by default.
QList<int> LedgerColumns(const DataSet& assets) {
    // Field indexes of the twelve ledger columns in display order, the form SetShownFields
    // expects.
    QList<int> shown;
    for (const char* name : {"Code", "EqiName", "PartNo", "ClassA", "Status", "UseDeptPath", "FixPlace",
                             "Manufactory", "BuyDate", "OriginalValue", "UseDate", "Functionary"})
        shown.append(assets.FieldByName(QString::fromLatin1(name)).Index());
    return shown;
}

// Previews the template with the job and hands back what the preview would show.
std::unique_ptr<TReportDocument> Rendered(const QString& content, const TRep& rep) {
    // Layout must run before PageCount, Body or the table rows are read. A broken template makes
    // this throw, as templateErrorsAreSaidInChinese relies on.
    auto report = std::make_unique<TReportDocument>(content, rep.Input());
    report->Layout();
    return report;
}

// Each machine also carries a maker, an original value of 12500 and department 0000, so the
// restriction and card tests have values to look for. The returned codes follow the Ids: SB00001
// is Id 1.
QStringList Machines(int count) {
    QStringList codes;
    TransactionGuard transaction(DB);
    for (int i = 1; i <= count; ++i) {
        const QString code = QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0'));
        DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,EqiName,PartNo,Manufactory,OriginalValue,UseDeptId,"
                                  "Status)values(:Id,:Code,:Name,'C6140','沈阳机床',12500,'0000','在用')"),
                   {DBParam(QStringLiteral("Id"), i), DBParam(QStringLiteral("Code"), code),
                    DBParam(QStringLiteral("Name"), QStringLiteral("车床%1").arg(i))});
        codes.append(code);
    }
    transaction.Commit();
    return codes;
}

} // namespace

// Templates as they are stored, listed, rendered and printed.
class tst_Reports : public QObject {
    Q_OBJECT
public:
    explicit tst_Reports(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void templatesAreNumberedFromOneAndSavedByTheirId();
    void renameAndDeleteFromTheList();
    void variablesStayDefined();
    void dataSetsAreNamedInOrder();
    void rightsGovernPrintingAndDesign();
    void listNeedsASelection();
    void placement_data();
    void placement();
    void defaultTemplatesFillEmptyGroupsOnce();
    void listTemplateShowsTheShownColumnsAndRows();
    void restrictedOperatorPrintsNoHiddenColumn();
    void equipmentCardShowsTheMachine();
    void repairBillPrintsItsPartLines();
    void pdfPagesMatchThePreview();
    void templateErrorsAreSaidInChinese();
    void emptyTemplateIsOneEmptyPage();
    void labelQrCodesReadBackAsCodes();
    void labelSheetAndRestrictions();
    void labelsForTheChosenMachines();

private:
    void UseMachines(int count);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_Reports::init() {
    // Every machine sits in department 0000, and 00 exists as well. The card test expects both
    // names in the printed department path.
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
        DB.ExecSQL("insert into department(Code,Name)values('0000','一车间')");
    });
}

void tst_Reports::cleanup() {
    // Tests install preview hooks that capture their locals by reference; clearing the hook stops
    // a later preview from calling into a finished test's frame.
    SetPreviewHook({});
    // rightsGovernPrintingAndDesign replaces the operator. Reloading sa restores the operator the
    // other tests expect, as u_Operator shows.
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    m_db.reset();
}

void tst_Reports::UseMachines(int count) {
    Machines(count);
}

void tst_Reports::templatesAreNumberedFromOneAndSavedByTheirId() {
    // On an empty table the first template gets Id 1 and the next gets 2, and a new template
    // stores no text.
    QCOMPARE(TRep::NewTemplate(QStringLiteral("清单"), 129), 1);
    QCOMPARE(TRep::NewTemplate(QStringLiteral("汇总"), 129), 2);
    QCOMPARE(Content(1), QString());
    TRep rep;
    rep.LoadTemplate(1);
    QCOMPARE(rep.CurrentId(), 1);
    rep.SetContent(QStringLiteral("<p>{{u_Company}}</p>"));
    rep.SaveTemplate();
    QCOMPARE(Content(1), QStringLiteral("<p>{{u_Company}}</p>"));

    // Deleted meanwhile: the save brings back the Id and the content only, which no list shows.
    TRep::DeleteTemplate(1);
    rep.SaveTemplate();
    QCOMPARE(Content(1), QStringLiteral("<p>{{u_Company}}</p>"));
    // The re-created row has neither group nor title, so only the other template is still listed
    // under 129.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from report where Id=1 and GrpId is null and Title is null")), 1);
    TRepSet set;
    set.OpenGroup(129);
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(set.TitleField->AsString(), QStringLiteral("汇总"));
    // The bill query list and the detail listing share their group; the bill has its own.
    set.OpenGroup(130);
    QVERIFY(set.DataSet().IsEmpty());
}

void tst_Reports::renameAndDeleteFromTheList() {
    const int id = TRep::NewTemplate(QStringLiteral("乙"), 101);
    TRep::NewTemplate(QStringLiteral("甲"), 101);
    TProjRep rep;
    TReporterFrm window;
    window.SetReper(&rep);
    window.SetGroupId(101);
    QCOMPARE(window.List()->count(), 2);
    // The list's order decides which row holds id, so the row is picked by the Id stored under
    // Qt::UserRole.
    window.List()->setCurrentRow(window.List()->item(0)->data(Qt::UserRole).toInt() == id ? 0 : 1);
    // Answers the rename prompt, which must show the current title. It is armed before RenameClick
    // opens the prompt.
    WhenShown<QInputDialog>([](QInputDialog& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("修改报表标题"));
        QCOMPARE(box.textValue(), QStringLiteral("乙"));
        box.setTextValue(QStringLiteral("丙"));
        box.accept();
    });
    window.RenameClick();
    // After renaming, the same template stays selected and shows its new title.
    QCOMPARE(window.SelectedId(), id);
    QCOMPARE(window.List()->currentItem()->text(), QStringLiteral("丙"));

    // The first delete prompt is cancelled and must leave both templates. With the answer switched
    // to Ok, the second delete removes the row from both the list and the table.
    MessageRecorder messages(QMessageBox::Cancel);
    window.DeleteClick();
    QCOMPARE(messages.Last(), QStringLiteral("确定要删除丙吗?"));
    QCOMPARE(window.List()->count(), 2);
    messages.SetAnswer(QMessageBox::Ok);
    window.DeleteClick();
    QCOMPARE(window.List()->count(), 1);
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from report where Id=%1").arg(id)), 0);

    WhenShown<QInputDialog>([](QInputDialog& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("添加报表"));
        box.setTextValue(QStringLiteral("新的"));
        box.accept();
    });
    // NewClick adds a template to the current group and selects it, bringing the count back to 2.
    window.NewClick();
    QCOMPARE(window.List()->count(), 2);
    QCOMPARE(window.List()->currentItem()->text(), QStringLiteral("新的"));
}

void tst_Reports::variablesStayDefined() {
    // Company settings feed the u_ variables; an empty fax must still yield a defined variable.
    Company.CompanyName = QStringLiteral("澜岳机械厂");
    Company.Fax.clear();
    TProjRep rep;
    QCOMPARE(rep.Variable(QStringLiteral("u_Company")), QStringLiteral("澜岳机械厂"));
    QCOMPARE(rep.Variable(QStringLiteral("u_Operator")), QStringLiteral("sa"));
    QVERIFY(rep.HasVariable(QStringLiteral("u_Fax")));
    // An empty fax comes back as one space, which is why the render below shows [ ] for it.
    QCOMPARE(rep.Variable(QStringLiteral("u_Fax")), QStringLiteral(" "));
    // A nameless variable is ignored, so the variable count must still be 6.
    rep.SetVariable(QString(), QStringLiteral("x"));
    QCOMPARE(rep.Variables().size(), 6);
    // An unknown name renders as nothing, which gives [] rather than an error.
    const auto report = Rendered(QStringLiteral("<p>[{{u_Fax}}]{{u_Company}}[{{unknown}}]</p>"), rep);
    QCOMPARE(Text(*report), QStringLiteral("[ ]澜岳机械厂[]"));
}

void tst_Reports::dataSetsAreNamedInOrder() {
    DataSet a, b, c;
    TRep rep;
    // Data sets are named d0, d1 and d2 by their position in the bound list, and BoundDataSet maps
    // a name back to the same object.
    rep.BindDataSets({&a, &b, &c});
    QCOMPARE(rep.DataSetNames(), (QStringList{"d0", "d1", "d2"}));
    QCOMPARE(rep.BoundDataSet(QStringLiteral("d2")), &c);
}

void tst_Reports::rightsGovernPrintingAndDesign() {
    TReporterFrm* shown = nullptr;
    bool canDesign = true;
    // look arms a callback for the next TReporterFrm shown. It records the window and whether 新建
    // is enabled, and checks that the other design buttons follow 新建 while 预览 stays enabled. It
    // then rejects the window so that the modal call returns.
    const auto look = [&] {
        WhenShown<TReporterFrm>([&](TReporterFrm& window) {
            shown = &window;
            canDesign = window.Button(QStringLiteral("新建"))->isEnabled();
            for (const char* caption : {"删除", "重命名", "设计"})
                QCOMPARE(window.Button(QString::fromUtf8(caption))->isEnabled(), canDesign);
            QVERIFY(window.Button(QStringLiteral("预览"))->isEnabled());
            window.reject();
        });
    };
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    // Rights are a comma-delimited list of codes. With 10002 alone the list opens for preview but
    // not for design.
    CurrentOperator.Rights = QStringLiteral(",10002,");
    look();
    OpenReportList({1, {}}, nullptr);
    QVERIFY(shown);
    QVERIFY(!canDesign);

    // With only 10003, neither the list nor a direct preview opens. Each call is refused with a
    // message, two in all, and the last one names the missing right 10002.
    CurrentOperator.Rights = QStringLiteral(",10003,");
    shown = nullptr;
    MessageRecorder messages;
    OpenReportList({1, {}}, nullptr);
    PreviewReportById({1, {}}, 1, nullptr);
    QVERIFY(!shown);
    QCOMPARE(messages.Requests().size(), 2);
    QVERIFY(messages.Last().contains(QStringLiteral("(10002)")));
}

void tst_Reports::listNeedsASelection() {
    TProjRep rep;
    TReporterFrm window;
    window.SetReper(&rep);
    // Group 999 holds no templates, so nothing is selected and each of the four buttons must
    // refuse with the same hint, four messages in all.
    window.SetGroupId(999);
    MessageRecorder messages;
    for (const char* caption : {"预览", "删除", "重命名", "设计"}) {
        window.Button(QString::fromUtf8(caption))->click();
        QCOMPARE(messages.Last().trimmed(), QStringLiteral("请先从左框列表中选中您要操作的项目."));
    }
    QCOMPARE(messages.Requests().size(), 4);
}

void tst_Reports::placement_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("placed");
    // 400x300 on a 1280x800 screen.
    QTest::newRow("near the pointer") << QPoint(600, 300) << QRect(400, 225, 400, 300);
    // Both centred rows land at ((1280 - 400) / 2, (800 - 300) / 2) = (440, 250).
    QTest::newRow("too far right: centred") << QPoint(1000, 300) << QRect(440, 250, 400, 300);
    QTest::newRow("too low: centred") << QPoint(300, 600) << QRect(440, 250, 400, 300);
    // Near the top-left corner the window is held at 10, 10 from the screen edge.
    QTest::newRow("near the top-left edge") << QPoint(50, 40) << QRect(10, 10, 400, 300);
}

void tst_Reports::placement() {
    QFETCH(QPoint, cursor);
    QFETCH(QRect, placed);
    QCOMPARE(TReporterFrm::Placement(cursor, QSize(400, 300), QSize(1280, 800)), placed);
}

void tst_Reports::defaultTemplatesFillEmptyGroupsOnce() {
    TRep::NewTemplate(QStringLiteral("自己的"), 101);
    // Group 101 already has a template, so it gets no default: one fewer than the number of
    // defaults is added, and a second call adds nothing.
    const int added = EnsureDefaultReports();
    QCOMPARE(added, DefaultReports().size() - 1);
    QCOMPARE(EnsureDefaultReports(), 0);
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from report where GrpId=101")), 1);
    // Group 1 receives two defaults, one of them the 设备卡片 card checked below, and each listed
    // group gets exactly one.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from report where GrpId=1")), 2);
    for (int group : {100, 102, 103, 108, 111, 112, 113, 116, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131})
        QVERIFY2(ScalarInt(QStringLiteral("select count(*) from report where GrpId=%1").arg(group)) == 1,
                 qPrintable(QString::number(group)));
    QVERIFY(DefaultId(1, QStringLiteral("设备卡片")) > 0);
}

void tst_Reports::listTemplateShowsTheShownColumnsAndRows() {
    // Three machines plus a header row give four table rows.
    UseMachines(3);
    TAssetsSet assets;
    assets.OpenByWhere();
    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    const auto report = Rendered(ListTemplate(QStringLiteral("设备清单")), rep);
    const QList<QStringList> rows = Tables(*report);
    QCOMPARE(rows.size(), 4);
    QStringList labels{QStringLiteral("序号")};
    // Without SetShownFields, the list prints ReportColumns of the query after the 序号 column, a
    // set that includes Code but not Remark.
    for (const Field* f : ReportColumns(assets.Query())) labels.append(f->DisplayLabel());
    QCOMPARE(rows[0], labels);
    QVERIFY(labels.contains(assets.Query().FieldByName("Code").DisplayLabel()));
    QVERIFY(!labels.contains(assets.Query().FieldByName("Remark").DisplayLabel()));
    const int code = labels.indexOf(assets.Query().FieldByName("Code").DisplayLabel());
    QCOMPARE(rows[1][0], QStringLiteral("1"));
    QCOMPARE(rows[3][code], QStringLiteral("SB00003"));
    // The list ends with a line counting the records.
    QVERIFY(Text(*report).contains(QStringLiteral("共 3 条记录")));

    // A grid's own choice and order of columns is what the list prints.
    const Field& name = assets.Query().FieldByName("EqiName");
    rep.SetShownFields(QStringLiteral("d0"), {name.Index(), assets.Query().FieldByName("Code").Index()});
    const auto chosen = Rendered(ListTemplate(QStringLiteral("设备清单")), rep);
    QCOMPARE(Tables(*chosen)[0], (QStringList{QStringLiteral("序号"), name.DisplayLabel(),
                                               assets.Query().FieldByName("Code").DisplayLabel()}));
    // rows[2] is the second machine, and its columns follow the chosen order, EqiName before Code.
    QCOMPARE(Tables(*chosen)[2], (QStringList{"2", "车床2", "SB00002"}));
}

void tst_Reports::restrictedOperatorPrintsNoHiddenColumn() {
    UseMachines(2);
    // These three restrictions hide the model, maker and value columns from this operator.
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
    Restrictions.ValueVisible = false;
    TAssetsSet assets;
    assets.OpenByWhere();
    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    // Even a grid showing them does not bring them into the print.
    QList<int> shown;
    for (const char* name : {"Code", "PartNo", "Manufactory", "OriginalValue", "EqiName"})
        shown.append(assets.Query().FieldByName(name).Index());
    rep.SetShownFields(QStringLiteral("d0"), shown);
    // Neither the list of shown columns nor a template naming the fields outright reaches them.
    const auto report = Rendered(ListTemplate(QStringLiteral("设备清单")) +
                                     QStringLiteral("{{#d0}}<p>[{{PartNo}}{{Manufactory}}{{OriginalValue}}]</p>{{/d0}}"),
                                 rep);
    const QString text = Text(*report);
    // Both the raw value and its thousands-separated form must be absent, whatever formatting a
    // cell would use.
    for (const char* shown : {"C6140", "沈阳机床", "12500", "12,500"}) QVERIFY2(!text.contains(QString::fromUtf8(shown)), shown);
    // The explicitly named tags render empty, leaving only their brackets.
    QVERIFY(text.contains(QStringLiteral("[]")));
    QVERIFY(text.contains(QStringLiteral("SB00002")));

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    QVERIFY(ExportReport(*report, TReportFormat::Xlsx, xlsx));
    ZipArchive book;
    QVERIFY(book.Open(xlsx));
    QByteArray strings;
    // Strings may sit in the shared-strings part or inline in the first sheet, so either part is
    // read.
    QVERIFY(book.Read(QStringLiteral("xl/sharedStrings.xml"), &strings) ||
            book.Read(QStringLiteral("xl/worksheets/sheet1.xml"), &strings));
    QVERIFY(QString::fromUtf8(strings).contains(QStringLiteral("SB00002")));
    QVERIFY(!QString::fromUtf8(strings).contains(QStringLiteral("沈阳机床")));

    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(ExportReport(*report, TReportFormat::Pdf, pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF file signature.
    QVERIFY(file.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The text check runs only when pdftotext is installed; the export itself has already been
    // checked above.
    if (!pdftotext.isEmpty()) {
        QProcess run;
        // The output name - makes pdftotext write to standard output.
        run.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(run.waitForFinished(30000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("SB00002")), qPrintable(out.left(400)));
        QVERIFY(!out.contains(QStringLiteral("C6140")));
    }
}

void tst_Reports::equipmentCardShowsTheMachine() {
    UseMachines(1);
    // The card is one of the default templates, so those are installed first and the card is found
    // by group 1 and its title.
    EnsureDefaultReports();
    TAssetsSet assets;
    assets.OpenByWhere();
    const TReportDocument* seen = nullptr;
    QString text;
    // The hook receives the laid-out document in place of a preview window. Its text is copied out
    // while the document is alive, and seen only proves that the hook ran.
    SetPreviewHook([&](const TReportDocument& report) {
        seen = &report;
        text = Text(report);
    });
    PreviewReportById({1, {&assets.Query()}}, DefaultId(1, QStringLiteral("设备卡片")), nullptr);
    QVERIFY(seen);
    QVERIFY(text.contains(QStringLiteral("SB00001")));
    QVERIFY(text.contains(QStringLiteral("车床1")));
    // The department path holds both names, from departments 00 and 0000.
    QVERIFY(text.contains(QStringLiteral("生产部")) && text.contains(QStringLiteral("一车间")));
    // Every field with a value, also those the grid does not show; none without one.
    QVERIFY(text.contains(QStringLiteral("沈阳机床")));
    QVERIFY(!text.contains(assets.Query().FieldByName("FactoryCode").DisplayLabel()));
}

void tst_Reports::repairBillPrintsItsPartLines() {
    // Sets up a part with Id 1, one repair of machine 1, and a usage line of 3 of that part on the
    // repair.
    partfixfixture::InsertPart(1, "ZC-A1", "深沟球轴承", "6204");
    UseMachines(1);
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Handman,Trouble)values(1,1,'2026-12-01','张三','主轴异响')");
    DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty)values(1,1,1,3)");
    EnsureDefaultReports();
    // With the part-usage lines installed, the bill's Printing must offer a second data set.
    InstallPartuseLines();
    TRepairBillFrm bill;
    QVERIFY(bill.OpenKey(1));
    QCOMPARE(bill.Printing().DataSets.size(), 2);
    QString text;
    QList<QStringList> rows;
    SetPreviewHook([&](const TReportDocument& report) {
        text = Text(report);
        rows = Tables(report);
    });
    PreviewReportById(bill.Printing(), DefaultId(128, QStringLiteral("设备维修单")), nullptr);
    QVERIFY(text.contains(QStringLiteral("主轴异响")));
    QVERIFY(text.contains(QStringLiteral("深沟球轴承")));
    // 共 1 项 counts the one part line.
    QVERIFY(text.contains(QStringLiteral("共 1 项")));
    bool line = false;
    // Some table row must hold both the part name and its quantity 3.
    for (const QStringList& row : rows) line = line || (row.contains(QStringLiteral("深沟球轴承")) && row.contains(QStringLiteral("3")));
    QVERIFY(line);
}

void tst_Reports::pdfPagesMatchThePreview() {
    // A thousand machines shown with the twelve ledger columns spread over more than ten pages.
    UseMachines(1000);
    TAssetsSet assets;
    assets.OpenByWhere();
    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    rep.SetShownFields(QStringLiteral("d0"), LedgerColumns(assets.Query()));
    const auto report = Rendered(ListTemplate(QStringLiteral("设备清单")), rep);
    QVERIFY(report->PageCount() > 10);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QVERIFY(ExportReport(*report, TReportFormat::Pdf, pdf));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // Without pdfinfo the page count cannot be read back, so the test stops here as skipped.
    if (pdfinfo.isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QProcess run;
    run.start(pdfinfo, {pdf});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    const QString info = QString::fromUtf8(run.readAllStandardOutput());
    // pdfinfo prints a Pages: line whose number must equal the laid-out page count.
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    QCOMPARE(pages.match(info).captured(1).toInt(), report->PageCount());

    // The preview paints the same pages the printer gets.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setPageLayout(report->PageLayout());
    int painted = 0;
    // Paint calls the callback once per page and keeps going while it returns true. The counter
    // always yields true, so it ends equal to the page count.
    QVERIFY(report->Paint(printer, [&painted](int) { return ++painted > 0; }));
    QCOMPARE(painted, report->PageCount());
}

void tst_Reports::templateErrorsAreSaidInChinese() {
    TRep rep;
    try {
        // Rendered lays the text out inside the try, so a parse failure surfaces here as an
        // Exception; reaching QFAIL means the text was accepted.
        Rendered(QStringLiteral("{{#d0}}<p>unclosed"), rep);
        QFAIL("an unclosed section must be refused");
    } catch (const Exception& e) {
        // The message names the section and position 0, where {{#d0}} starts.
        QCOMPARE(e.Message(), QStringLiteral("报表模板有误: 区段 d0 没有结束标记 {{/d0}} (位置 0)"));
    }
}

void tst_Reports::emptyTemplateIsOneEmptyPage() {
    TRep rep;
    // An empty template still lays out as one page with no text.
    const auto report = Rendered(QString(), rep);
    QCOMPARE(report->PageCount(), 1);
    QVERIFY(Text(*report).trimmed().isEmpty());
}

namespace {

// Installs the default reports and returns the text of the label template with this title from
// kLabelGroup.
QString LabelTemplate(const QString& title) {
    EnsureDefaultReports();
    TRep rep;
    rep.LoadTemplate(DefaultId(kLabelGroup, title));
    return rep.Content();
}

// What a scanner reads from a page: the texts of the QR codes on it, one a line.
QStringList Scanned(const TReportDocument& report, int page, const QTemporaryDir& dir) {
    // Saves the page as a PNG with 400 passed to PageImage, then reads it with zbarimg. -q
    // silences status lines and --raw prints only the decoded texts.
    const QString file = dir.filePath(QStringLiteral("page%1.png").arg(page));
    report.PageImage(page, 400).save(file);
    QProcess run;
    run.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The codes a scanner reads from a PDF's pages, page by page.
QStringList ScannedPdf(const QString& pdf, const QTemporaryDir& dir) {
    // pdftoppm writes one 300 dpi PNG per page under this prefix, and the name sort below is taken
    // as page order.
    const QString prefix = dir.filePath(QStringLiteral("pdfpage"));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    raster.waitForFinished(60000);
    QStringList codes;
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("pdfpage*.png")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        QProcess run;
        run.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), dir.filePath(page)});
        run.waitForFinished(30000);
        codes += QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Each page image is removed after reading, so a later call on the same folder sees only
        // its own pages.
        QFile::remove(dir.filePath(page));
    }
    return codes;
}

} // namespace

// A label a page, its QR code holding the machine's code as plain text; both label sizes.
void tst_Reports::labelQrCodesReadBackAsCodes() {
    // Without zbarimg no code can be read back, so the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    const QStringList codes = Machines(3);
    TAssetsSet assets;
    assets.OpenByWhere();
    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    QTemporaryDir dir;
    // Each of the two label sizes is rendered from its default template over the same three
    // machines.
    for (const QString& title : {QStringLiteral("设备标签 50×30"), QStringLiteral("设备标签 70×40")}) {
        const auto report = Rendered(LabelTemplate(title), rep);
        QCOMPARE(report->PageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            // One label a page: page n holds exactly the code of machine n + 1.
            QCOMPARE(Scanned(*report, page, dir), QStringList{codes[page]});
            QVERIFY(Text(*report).contains(QStringLiteral("车床%1").arg(page + 1)));
        }
        // The PDF as a printer gets it: its pages rasterised by poppler read back the same codes.
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        QVERIFY(ExportReport(*report, TReportFormat::Pdf, pdf));
        // The codes read from all PDF pages, in page order, must be exactly the three machine
        // codes.
        QCOMPARE(ScannedPdf(pdf, dir), codes);
    }
}

// Thirty machines on A4 sheets three across, eight rows a page: two pages; an operator who may
// not see the model gets labels without it.
void tst_Reports::labelSheetAndRestrictions() {
    Machines(30);
    Restrictions.PartnoVisible = false;
    TAssetsSet assets;
    assets.OpenByWhere();
    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    const auto sheet = Rendered(LabelTemplate(QStringLiteral("A4 标签纸 3×8")), rep);
    // Three across and eight down make 24 labels a page, so 30 machines need two pages.
    QCOMPARE(sheet->PageCount(), 2);
    QVERIFY(Text(*sheet).contains(QStringLiteral("SB00030")));
    // With PartnoVisible off, the model C6140 must appear nowhere.
    QVERIFY(!Text(*sheet).contains(QStringLiteral("C6140")));
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) return;
    QTemporaryDir dir;
    // The second page holds the remaining 30 - 24 = 6 labels, each with a readable code; this part
    // runs only with zbarimg.
    QCOMPARE(Scanned(*sheet, 1, dir).size(), 6);
}

// Several rows selected: their labels; one selected: all rows or only it, as the user says.
void tst_Reports::labelsForTheChosenMachines() {
    Machines(4);
    TAssetsSet assets;
    assets.OpenByWhere();
    DataSet& rows = assets.Query();
    QStringList printed;
    int group = 0;
    // The handler receives each print request in place of printing. It records the request's group
    // and, for every row of data set 0, a code/department-path pair.
    TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
        group = declaration.Group;
        printed.clear();
        const DataSet& d0 = *declaration.DataSets.value(0);
        for (int row = 0; row < d0.RecordCount(); ++row)
            printed.append(d0.ValueAt(row, d0.FieldByName("Code").Index()).toString() + u'/' +
                           d0.ValueAt(row, d0.FieldByName("UseDeptPath").Index()).toString());
    });
    // The copy carries the department path the ledger resolves.
    const QString path = u'/' + rows.ValueAt(0, rows.FieldByName("UseDeptPath").Index()).toString();
    QVERIFY(path.contains(QStringLiteral("一车间")));
    // Rows 1 and 3 count from zero, so they are the second and fourth machines. With several rows
    // selected there is no question, and exactly those rows print.
    PrintAssetLabels(rows, {1, 3}, nullptr);
    QCOMPARE(group, kLabelGroup);
    QCOMPARE(printed, (QStringList{"SB00002" + path, "SB00004" + path}));
    // With one row selected the user is asked. Yes prints all four rows, No prints only the
    // selected third machine, and Cancel prints nothing.
    MessageRecorder messages(QMessageBox::Yes);
    PrintAssetLabels(rows, {2}, nullptr);
    QCOMPARE(printed.size(), 4);
    messages.SetAnswer(QMessageBox::No);
    PrintAssetLabels(rows, {2}, nullptr);
    QCOMPARE(printed, QStringList{"SB00003" + path});
    messages.SetAnswer(QMessageBox::Cancel);
    // Cleared first, so an empty list proves the handler was not called at all.
    printed.clear();
    PrintAssetLabels(rows, {2}, nullptr);
    QVERIFY(printed.isEmpty());
    // Only the three single-row calls asked a question.
    QCOMPARE(messages.Requests().size(), 3);
    // Removes the handler so that later print requests are not captured by this test's locals.
    TPrinting::SetHandler({});
}

LANYUE_ENGINE_TEST_MAIN(tst_Reports)
#include "tst_reports.moc"

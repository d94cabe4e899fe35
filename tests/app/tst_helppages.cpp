/*
 * Builds every window from a factory and checks that its help topic, the page F1 shows and the
 * help index agree. Each data row's name is also the expected topic. The test asks the window for
 * its topic, calls ShowHelp, then reads the help window through THelpWindow::Instance. It checks
 * that window's topic and that its text is not the missing-page placeholder and runs past 60
 * characters. Finally it checks that index.html in the help folder links to the topic.
 */
#include "AppDatabase.h"
#include "WindowFactories.h"
#include "EngineTest.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/Schema.h"
#include "equipment/AccessoryEditorFrm.h"
#include "equipment/AccessoryReportFrm.h"
#include "equipment/AssetAddorFrm.h"
#include "equipment/AssetFind2Frm.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/CataPickerFrm.h"
#include "equipment/CoderFrm.h"
#include "equipment/CustomStatFrm.h"
#include "equipment/DeptPickerFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/DocumentEditorFrm.h"
#include "equipment/DocumentSet.h"
#include "equipment/EqiEventSet.h"
#include "equipment/EquiplogsReportFrm.h"
#include "equipment/EventEditorFrm.h"
#include "equipment/LogsViewFrm.h"
#include "equipment/OptionEditorFrm.h"
#include "equipment/SystatuSet.h"
#include "maintenance/AccidentCountFrm.h"
#include "maintenance/AccidentEditorFrm.h"
#include "maintenance/AccidentListFrm.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/CarecordEditorFrm.h"
#include "maintenance/CarecordListFrm.h"
#include "maintenance/CareitemEditorFrm.h"
#include "maintenance/CareitemListFrm.h"
#include "maintenance/CareitemPickerFrm.h"
#include "maintenance/ChangeEditorFrm.h"
#include "maintenance/ChangeListFrm.h"
#include "maintenance/ChgItemsFrm.h"
#include "maintenance/RepairBillFrm.h"
#include "maintenance/RepairEditorFrm.h"
#include "maintenance/RepairListFrm.h"
#include "spares/PartEditorFrm.h"
#include "spares/PartFinderFrm.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartfixEditorFrm.h"
#include "spares/PartfixsReportFrm.h"
#include "spares/PartinArriveFrm.h"
#include "spares/PartinBillFrm.h"
#include "spares/PartinEditorFrm.h"
#include "spares/PartinReceEditorFrm.h"
#include "spares/PartinbillReportFrm.h"
#include "spares/PartindlEditorFrm.h"
#include "spares/PartinstailReportFrm.h"
#include "spares/PartrepairEditorFrm.h"
#include "spares/PartrepairsReportFrm.h"
#include "spares/PartsInfoFrm.h"
#include "spares/PartsWhere.h"
#include "reports/Doc.h"
#include "reports/DocEditorFrm.h"
#include "reports/DocsFrm.h"
#include "reports/Link.h"
#include "reports/ToolEditorFrm.h"
#include "reports/ToolsFrm.h"
#include "support/AboutFrm.h"
#include "support/BuggerFrm.h"
#include "support/FeedbackFrm.h"
#include "support/TipsFrm.h"
#include "ui/BatchUpdateFrm.h"
#include "ui/ClearDataFrm.h"
#include "ui/CodeRightEditorFrm.h"
#include "ui/CompanyInfoFrm.h"
#include "ui/DBUpgradeFrm.h"
#include "ui/DataExporterFrm.h"
#include "ui/DirPickerFrm.h"
#include "ui/FilterFrm.h"
#include "ui/FrmBackup.h"
#include "ui/HelpWindow.h"
#include "ui/ImageDlgFrm.h"
#include "ui/LoginFrm.h"
#include "ui/OperatorEditorFrm.h"
#include "ui/OperatorsFrm.h"
#include "ui/PasswordChangerFrm.h"
#include "ui/PubFrm.h"
#include "ui/SortFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/xVisibleFrm.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>


// F1 in every window opens a page of its own, and the help index links to it.
class tst_HelpPages : public QObject {
    Q_OBJECT
public:
    // Stored for init, which prepares a database holding one machine before each row.
    explicit tst_HelpPages(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void everyWindowHasAPage_data();
    void everyWindowHasAPage();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_HelpPages::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, OneMachine);
}

void tst_HelpPages::cleanup() {
    // With the instance deleted, the next row starts with none, so a ShowHelp that opens nothing
    // fails instead of reading an older page.
    if (THelpWindow* help = THelpWindow::Instance()) delete help;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

namespace {


// The column chooser takes a grid by reference, so the grid is shared and put in keep, which the
// test holds for as long as the window lives.
WindowFactory ColumnPicker() {
    return [](Keep& keep) -> TaFrm* {
        auto grid = std::make_shared<TjtDBGrid>();
        keep.push_back(grid);
        // The caller takes ownership of the returned window.
        return new TxVisibleFrm(*grid);
    };
}


QStringList IndexLinks() {
    // A missing or unreadable index gives an empty list, so every row then fails its index check.
    QFile index(QDir(THelpWindow::HelpFolder()).filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(index.readAll());
    QStringList links;
    // Captures each double-quoted href ending in .html, without the extension: a link to
    // AssetList.html gives AssetList; single-quoted links and other file types are not counted.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\\.html\""));
    // Every match in page order; duplicates are kept.
    for (const QRegularExpressionMatch& match : href.globalMatch(html)) links.append(match.captured(1));
    return links;
}

} // namespace

void tst_HelpPages::everyWindowHasAPage_data() {
    QTest::addColumn<WindowFactory>("make");
    QTest::addColumn<QString>("topic");
    const auto row = [](const char* topic, const WindowFactory& make) {
        // The row name is also the expected topic; every name here is ASCII, so Latin-1 reads it
        // unchanged.
        QTest::newRow(topic) << make << QString::fromLatin1(topic);
    };
    // Equipment.
    row("AssetList", Plain<TAssetListFrm>());
    row("AssetAddor", Plain<TAssetAddorFrm>());
    row("AssetFind2", Plain<TAssetFind2Frm>());
    row("AssetPicker", Plain<TAssetPickerFrm>(1, TAssetPicked{}));
    row("Coder", Plain<TCoderFrm>());
    row("OptionEditor", Plain<TOptionEditorFrm>());
    row("EqiStat", Plain<TEqiStatFrm>());
    row("AcsStat", Plain<TAcsStatFrm>());
    row("CataPicker", Plain<TCataPickerFrm>(QString(), TClassPicked{}));
    row("DeptPicker", Plain<TDeptPickerFrm>(QString(), TDeptPicked{}));
    row("AccessoryReport", Plain<TAccessoryReportFrm>());
    row("AccessoryEditor", Plain<TAccessoryEditorFrm>(1, TAccessoryInput{}, TAccessoryEdited{}));
    row("DocumentEditor", OnNewRecord<TDocumentEditorFrm, TDocumentSet>());
    row("EventEditor", OnNewRecord<TEventEditorFrm, TEqiEventSet>());
    row("EquiplogsReport", Plain<TEquiplogsReportFrm>());
    row("LogsView", Plain<TLogsViewFrm>());
    // Maintenance.
    row("CareitemList", Plain<TCareitemListFrm>());
    row("CareitemEditor", Plain<TCareitemEditorFrm>(1, TCareitemData{}, TCareitemEdited{}));
    row("CareitemPicker", Plain<TCareitemPickerFrm>(1, 0, TCareitemPicked{}));
    row("CarecordList", Plain<TCarecordListFrm>());
    row("CarecordEditor", Plain<TCarecordEditorFrm>(TCareitemData{}, TCarecordData{}, TCarecordEdited{}));
    row("CarecordBill", Plain<TCarecordBillFrm>());
    row("RepairList", Plain<TRepairListFrm>());
    row("RepairEditor", Plain<TRepairEditorFrm>(1, QString(), TRepairEdited{}));
    row("RepairBill", Plain<TRepairBillFrm>());
    row("ChangeList", Plain<TChangeListFrm>());
    row("ChangeEditor", Plain<TChangeEditorFrm>(1, TChangeInput{}, TChangeEdited{}));
    row("ChgItems", Plain<TChgItemsFrm>(QStringList{}));
    row("AccidentList", Plain<TAccidentListFrm>());
    row("AccidentEditor", Plain<TAccidentEditorFrm>(1, TAccidentInput{}, TAccidentEdited{}));
    row("AccidentCount", Plain<TAccidentCountFrm>());
    // Spare parts.
    row("PartsInfo", Plain<TPartsInfoFrm>());
    row("PartEditor", Plain<TPartEditorFrm>(TPartEditorFrm::TEdited{}));
    row("PartFinder", Edits<TPartFinderFrm, TPartsWhere>());
    row("PartPicker", Plain<TPartPickerFrm>(0, TPartPicked{}));
    row("PartfixsReport", Plain<TPartfixsReportFrm>());
    row("PartfixEditor", Plain<TPartfixEditorFrm>(TAssetData{}, TPartData{}, TPartfixInput{}, TPartfixEdited{}));
    row("PartrepairsReport", Plain<TPartrepairsReportFrm>());
    row("PartrepairEditor", Plain<TPartrepairEditorFrm>(TPartData{}, TPartrepairInput{}, TPartrepairEdited{}));
    row("PartinstailReport", Plain<TPartinstailReportFrm>());
    row("PartinbillReport", Plain<TPartinbillReportFrm>());
    row("PartinBill", Plain<TPartinBillFrm>());
    row("PartinEditor", Plain<TPartinEditorFrm>(TPartinInput{}, TPartinEdited{}));
    row("PartindlEditor", Plain<TPartindlEditorFrm>(TPartindlInput{}, true, TPartindlEdited{}));
    row("PartinArrive", Plain<TPartinArriveFrm>(1.0, TPartinArrived{}));
    row("PartinReceEditor", Plain<TPartinReceEditorFrm>(QStringLiteral("sa"), QDateTime::currentDateTime(), TPartinReceived{}));
    // Administration and the list tools.
    row("Login", Plain<TLoginFrm>());
    row("PasswordChanger", Plain<TPasswordChangerFrm>());
    row("Operators", Plain<TOperatorsFrm>());
    row("OperatorEditor", Plain<TOperatorEditorFrm>());
    row("CodeRightEditor", Plain<TCodeRightEditorFrm>());
    row("CompanyInfo", Plain<TCompanyInfoFrm>());
    // The backup window's name does not end in "Frm"; F1 cuts its last three letters all the same.
    row("FrmBac", Plain<TFrmBackup>());
    row("DirPicker", Plain<TDirPickerFrm>());
    row("ClearData", Plain<TClearDataFrm>());
    row("DBUpgrade", Plain<TDBUpgradeFrm>(TDBUpgradeFrm::Mode::Upgrade));
    row("DataExporter", Plain<TDataExporterFrm>());
    row("Sort", Plain<TSortFrm>());
    row("Filter", Plain<TFilterFrm>());
    // The column chooser needs a grid, so it has its own factory.
    row("xVisible", ColumnPicker());
    row("BatchUpdate", Plain<TBatchUpdateFrm>());
    row("ImageDlg", Plain<TImageDlgFrm>());
    // Documents, links and the support windows.
    row("Docs", Plain<TDocsFrm>());
    row("DocEditor", Edits<TDocEditorFrm, TDoc>());
    row("Tools", Plain<TToolsFrm>());
    row("ToolEditor", Edits<TToolEditorFrm, TLink>());
    row("Bugger", Plain<TBuggerFrm>(QStringLiteral("QWidget"), QStringLiteral("出错了")));
    row("Feedback", Plain<TFeedbackFrm>());
    row("Tips", Plain<TTipsFrm>());
    // The topic keeps the class name's own case, so TaboutFrm gives a lower-case topic.
    row("about", Plain<TaboutFrm>());
}

void tst_HelpPages::everyWindowHasAPage() {
    QFETCH(WindowFactory, make);
    QFETCH(QString, topic);
    Keep keep;
    // Catches any modal dialog raised while the window is built or its help shown.
    ModalCloser closer;
    // Declared after keep, so the window is destroyed before the objects its factory stored.
    std::unique_ptr<TaFrm> window(make(keep));
    QCOMPARE(window->HelpTopic(), topic);

    window->ShowHelp();
    THelpWindow* help = THelpWindow::Instance();
    QVERIFY(help);
    QCOMPARE(help->Topic(), topic);
    // The placeholder text means no page was found for this topic.
    QVERIFY2(!help->Text().contains(QStringLiteral("还没有帮助内容")), qPrintable(topic));
    // A page of its own: the window's caption or what it is for heads the page, not an empty shell.
    QVERIFY2(help->Text().size() > 60, qPrintable(help->Text()));
    // The index is read again for every row.
    QVERIFY2(IndexLinks().contains(topic), qPrintable(topic));
}

LANYUE_ENGINE_TEST_MAIN(tst_HelpPages)
#include "tst_helppages.moc"

#include "AppDatabase.h"
#include "WindowRecords.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "equipment/AccessoriesSet.h"
#include "equipment/AccessoriesWhere.h"
#include "equipment/AccessoryReportFrm.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetsSet.h"
#include "equipment/CustomStatFrm.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquiplogsReportFrm.h"
#include "equipment/LogsViewFrm.h"
#include "maintenance/AccidentCountFrm.h"
#include "maintenance/AccidentListFrm.h"
#include "maintenance/AssetAccidentsFra.h"
#include "maintenance/AssetChangesFra.h"
#include "maintenance/AssetRepairsFra.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/CarecordListFrm.h"
#include "maintenance/CareitemListFrm.h"
#include "maintenance/ChangeListFrm.h"
#include "maintenance/RepairBillFrm.h"
#include "maintenance/RepairListFrm.h"
#include "platform/dataset/DataSet.h"
#include "reports/DefaultReports.h"
#include "reports/Rep.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinting.h"
#include "reports/ReporterFrm.h"
#include "spares/PartfixsReportFrm.h"
#include "spares/PartinBillFrm.h"
#include "spares/PartinbillReportFrm.h"
#include "spares/PartinstailReportFrm.h"
#include "spares/PartrepairsReportFrm.h"
#include "spares/PartsInfoFrm.h"
#include "spares/PartuseLines.h"
#include "spares/PartustailReportFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// A printing window as the user meets it: the window, the print command he clicks, and the
// data sets the report must get as d0 and d1 (null: d1 is checked by its rows only).
struct PrintingWindow {
    std::shared_ptr<void> Source;  // what the window shows, kept until the window is gone
    std::unique_ptr<QWidget> Window;
    std::function<bool()> Print;   // false when the command is not there to click
    DataSet* D0 = nullptr;
    DataSet* D1 = nullptr;
};

} // namespace

using WindowOpener = std::function<PrintingWindow()>;
Q_DECLARE_METATYPE(WindowOpener)

namespace {


bool Click(QAction* action) {
    if (!action || !action->isVisible() || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

QAction* ActionByText(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* action : actions)
        if (action->text() == caption) return action;
    return nullptr;
}

// Where a list window's commands are: its tool bar, its edit menu and its grid's menu.
QList<QAction*> Commands(const TListFrm& window) {
    QList<QAction*> commands = window.ToolBar()->actions();
    if (window.EditMenu()) commands += window.EditMenu()->actions();
    commands += window.Grid()->PopupMenuJt()->actions();
    return commands;
}

// A list window prints its grid's rows and its search conditions from its own 打印.
PrintingWindow ListWindow(TListFrm* window) {
    PrintingWindow opened;
    opened.Window.reset(window);
    opened.Print = [window] { return Commands(*window).contains(window->PrintAction()) &&
                                      Click(window->PrintAction()); };
    opened.D0 = window->Grid()->DataSet();
    opened.D1 = window->Printing().DataSets.value(1);
    return opened;
}

template <typename T> WindowOpener List() {
    return [] { return ListWindow(new T); };
}

// Windows that open empty and show their rows once searched.
template <typename T, typename Base> WindowOpener Searched(void (Base::*search)()) {
    return [search] {
        auto* window = new T;
        (window->*search)();
        return ListWindow(window);
    };
}

// The ledger's 打印 drops down 打印设计..., which opens the report list.
PrintingWindow Ledger() {
    auto* ledger = new TAssetListFrm;
    PrintingWindow opened;
    opened.Window.reset(ledger);
    opened.Print = [ledger] {
        return ledger->PrintButton() &&
               Click(ActionByText(ledger->PrintButton()->menu()->actions(), QStringLiteral("打印设计...")));
    };
    opened.D0 = ledger->Grid()->DataSet();
    return opened;
}

// A page of the machine's detail panel prints from its grid's menu; d1 is the machine itself.
template <typename T> WindowOpener Page() {
    return [] {
        auto* page = new T;
        page->SetAssetId(1);
        PrintingWindow opened;
        opened.Window.reset(page);
        opened.Print = [page] { return page->Grid()->PopupMenuJt()->actions().contains(page->PrintAction()) &&
                                       Click(page->PrintAction()); };
        opened.D0 = page->Grid()->DataSet();
        return opened;
    };
}

PrintingWindow StatWindow(TCustomStatFrm* window, std::shared_ptr<void> source) {
    PrintingWindow opened;
    opened.Source = std::move(source);
    opened.Window.reset(window);
    opened.Print = [window] {
        return ActionByText(window->Grid()->PopupMenuJt()->actions(), QStringLiteral("打印...")) ==
                   window->PrintAction() &&
               Click(window->PrintAction());
    };
    opened.D0 = window->Grid()->DataSet();
    return opened;
}

PrintingWindow EqiStat() {
    auto assets = std::make_shared<TAssetsSet>();
    assets->OpenByWhere();
    auto* window = new TEqiStatFrm;
    window->SetSourceSet(&assets->Query());
    return StatWindow(window, assets);
}

PrintingWindow AcsStat() {
    auto accessories = std::make_shared<TAccessoriesSet>();
    TAccessoriesWhere where;
    accessories->OpenByWhere(where);
    auto* window = new TAcsStatFrm;
    window->SetSourceSet(&accessories->Query());
    return StatWindow(window, accessories);
}

// A maintenance bill prints its record as d0 and the parts it used, its lines, as d1.
template <typename T> WindowOpener Bill(DataSet& (*record)(T&)) {
    return [record] {
        auto* bill = new T;
        PrintingWindow opened;
        opened.Window.reset(bill);
        if (!bill->OpenKey(1)) return opened;
        opened.Print = [bill] {
            if (bill->PrintButton()->isHidden() || !bill->PrintButton()->isEnabled()) return false;
            bill->PrintButton()->click();
            return true;
        };
        opened.D0 = &record(*bill);
        opened.D1 = bill->Lines() ? bill->Lines()->DataSet() : nullptr;
        return opened;
    };
}

PrintingWindow PartinBill() {
    auto* bill = new TPartinBillFrm;
    PrintingWindow opened;
    opened.Window.reset(bill);
    if (!bill->LoadBill(1)) return opened;
    opened.Print = [bill] { return bill->ToolBar()->actions().contains(bill->PrintAction()) &&
                                   Click(bill->PrintAction()); };
    opened.D0 = &bill->Bill().Query();
    opened.D1 = bill->Grid()->DataSet();
    return opened;
}

QStringList DefaultTitles(int group) {
    QStringList titles;
    for (const TDefaultReport& report : DefaultReports())
        if (report.Group == group) titles.append(report.Title);
    titles.sort();
    return titles;
}

QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts.append(list.item(row)->text());
    texts.sort();
    return texts;
}

// Whether the data set's current row holds the text in one of its fields.
bool RowHolds(DataSet& data, const QString& text) {
    for (int field = 0; field < data.FieldCount(); ++field)
        if (data.Fields(field).AsString().contains(text)) return true;
    return false;
}

QString Expected(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names.append(QStringLiteral("d%1").arg(i));
    return names.join(u',');
}

// What the report list showed and what its preview laid out.
struct ListSeen {
    bool Shown = false;
    int Group = 0;
    QString Names;
    DataSet* D0 = nullptr;
    DataSet* D1 = nullptr;
    int D1Rows = -1;
    QString D1Code;
    QStringList Titles;
};

struct PreviewSeen {
    int Previews = 0;
    int Pages = 0;
    QString Text;
};

// Previews go to the test instead of a window.
class PreviewCatcher {
public:
    PreviewCatcher() {
        m_previous = SetPreviewHook([this](const TReportDocument& report) {
            ++m_seen.Previews;
            m_seen.Pages = report.PageCount();
            m_seen.Text = report.Body().toPlainText();
        });
    }
    ~PreviewCatcher() { SetPreviewHook(m_previous); }
    const PreviewSeen& Seen() const { return m_seen; }

private:
    PreviewSeen m_seen;
    TPreviewHook m_previous;
};

// Closes every report list that shows while it lives and counts them; other boxes, such as
// the layout's progress box, go on.
class ReportListCloser {
public:
    ReportListCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto* list = qobject_cast<TReporterFrm*>(QApplication::activeModalWidget())) {
                ++m_seen;
                list->reject();
            }
        });
        m_timer.start(10);
    }
    int Seen() const { return m_seen; }

private:
    QTimer m_timer;
    int m_seen = 0;
};

} // namespace

// Every printing window's print command reaches the report list of its group with its data
// sets bound, and the group's template previews the window's rows.
class tst_PrintWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_PrintWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void reportList_data();
    void reportList();
    void ledgerTitlesPreviewItsRows();
    void printingNeedsTheRight();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_PrintWindows::initTestCase() {
    InstallPrinting();
    InstallPartuseLines();
}

void tst_PrintWindows::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, [] { PutWindowRecords(true); });
    QVERIFY(EnsureDefaultReports() > 0);
}

void tst_PrintWindows::cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void tst_PrintWindows::reportList_data() {
    QTest::addColumn<WindowOpener>("open");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("dataSets");
    // Rows d1 has when the window cannot name its data set (the machine of a page); -1: any.
    QTest::addColumn<int>("d1Rows");
    // A value of the window's first row that the default template prints.
    QTest::addColumn<QString>("shows");
    QTest::newRow("设备台账") << WindowOpener(Ledger) << 1 << 1 << -1 << "SB001";
    QTest::newRow("设备变更") << List<TChangeListFrm>() << 100 << 2 << 1 << "SB001";
    QTest::newRow("设备维修") << List<TRepairListFrm>() << 101 << 2 << 1 << "SB001";
    QTest::newRow("维修记录页") << Page<TAssetRepairsFra>() << 102 << 2 << 1 << "异响";
    QTest::newRow("变更页") << Page<TAssetChangesFra>() << 103 << 2 << 1 << "设备名称";
    QTest::newRow("事故页") << Page<TAssetAccidentsFra>() << 124 << 2 << 1 << "一般";
    QTest::newRow("设备统计") << WindowOpener(EqiStat) << 105 << 1 << -1 << "生产部";
    QTest::newRow("附件统计") << WindowOpener(AcsStat) << 107 << 1 << -1 << "卡盘";
    QTest::newRow("设备附件") << Searched<TAccessoryReportFrm>(&TAccessoryReportFrm::SearchClick)
        << 106 << 2 << 1 << "卡盘";
    QTest::newRow("备件管理") << Searched<TPartsInfoFrm>(&TPartsInfoFrm::Search)
        << 108 << 1 << -1 << "P001";
    QTest::newRow("备件安装") << List<TPartfixsReportFrm>() << 111 << 2 << 1 << "P001";
    QTest::newRow("备件维修") << List<TPartrepairsReportFrm>() << 112 << 2 << 1 << "磨损";
    QTest::newRow("设备修改日志") << Searched<TEquiplogsReportFrm>(&TEquiplogsReportFrm::FindClick)
        << 113 << 2 << 1 << "SB001";
    QTest::newRow("设备事故") << List<TAccidentListFrm>() << 116 << 2 << 1 << "SB001";
    QTest::newRow("事故分析") << List<TAccidentCountFrm>() << 122 << 2 << 1 << "事故部门";
    QTest::newRow("操作日志") << Searched<TLogsViewFrm>(&TLogsViewFrm::FindClick)
        << 123 << 2 << 1 << "修改设备";
    QTest::newRow("保养点") << List<TCareitemListFrm>() << 125 << 2 << 1 << "润滑";
    QTest::newRow("保养记录") << Searched<TCarecordListFrm>(&TCarecordListFrm::SearchClick)
        << 126 << 2 << 1 << "李四";
    QTest::newRow("设备保养单")
        << Bill(+[](TCarecordBillFrm& b) -> DataSet& { return b.Records().Query(); }) << 127 << 2 << 1
        << "SB001";
    QTest::newRow("设备维修单")
        << Bill(+[](TRepairBillFrm& b) -> DataSet& { return b.Repairs().Query(); }) << 128 << 2 << 1
        << "SB001";
    QTest::newRow("备件申购单") << WindowOpener(PartinBill) << 129 << 2 << 1 << "SG1";
    QTest::newRow("备件申购单查询") << Searched<TPartinbillReportFrm>(&TPartinbillReportFrm::SearchClick)
        << 130 << 2 << 1 << "SG1";
    QTest::newRow("备件申购明细") << List<TPartinstailReportFrm>() << 130 << 2 << 1 << "P001";
    QTest::newRow("备件消耗明细") << List<TPartustailReportFrm>() << 131 << 2 << 1 << "P001";
}

void tst_PrintWindows::reportList() {
    QFETCH(WindowOpener, open);
    QFETCH(int, group);
    QFETCH(int, dataSets);
    QFETCH(int, d1Rows);
    QFETCH(QString, shows);
    PrintingWindow window = open();
    QVERIFY2(window.Print && window.D0, "the window opens on the fixture's record");
    QVERIFY(window.D0->Active() && !window.D0->IsEmpty());
    window.D0->First();
    QVERIFY2(RowHolds(*window.D0, shows), qPrintable(shows));

    ListSeen seen;
    PreviewCatcher preview;
    WhenShown<TReporterFrm>([&seen](TReporterFrm& list) {
        seen.Shown = true;
        seen.Group = list.GroupId();
        seen.Titles = ListTexts(*list.List());
        if (TRep* rep = list.Reper()) {
            seen.Names = rep->DataSetNames().join(u',');
            seen.D0 = rep->BoundDataSet(QStringLiteral("d0"));
            seen.D1 = rep->BoundDataSet(QStringLiteral("d1"));
            if (seen.D1) seen.D1Rows = seen.D1->RecordCount();
            if (seen.D1 && seen.D1->FindField(QStringLiteral("Code")))
                seen.D1Code = seen.D1->FieldByName(QStringLiteral("Code")).AsString();
        }
        list.Button(QStringLiteral("预览"))->click();
    });
    MessageRecorder messages;
    QVERIFY2(window.Print(), "the print command is there to click");
    QTRY_VERIFY(seen.Shown);
    QCOMPARE(messages.Texts(), QStringList());
    QCOMPARE(seen.Group, group);
    QCOMPARE(seen.Names, Expected(dataSets));
    QCOMPARE(seen.D0, window.D0);
    // A page's d1 is its machine's own ledger row.
    if (window.D1) QCOMPARE(seen.D1, window.D1);
    else if (dataSets > 1) QCOMPARE(seen.D1Code, QStringLiteral("SB001"));
    if (d1Rows >= 0) QCOMPARE(seen.D1Rows, d1Rows);
    QCOMPARE(seen.Titles, DefaultTitles(group));
    QCOMPARE(preview.Seen().Previews, 1);
    QVERIFY(preview.Seen().Pages >= 1);
    QVERIFY2(preview.Seen().Text.contains(shows), qPrintable(preview.Seen().Text.left(400)));
}

// Choosing a template by title in the ledger's 打印 previews it over every row of the ledger:
// the equipment card prints one page per machine.
void tst_PrintWindows::ledgerTitlesPreviewItsRows() {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(2,'SB002','铣床','00','在用')");
    TAssetListFrm ledger;
    QCOMPARE(ledger.Grid()->DataSet()->RecordCount(), 2);
    QVERIFY(ledger.PrintButton());
    QMenu* menu = ledger.PrintButton()->menu();
    for (const QString& title : DefaultTitles(1))
        QVERIFY2(ActionByText(menu->actions(), title), qPrintable(title));
    ReportListCloser lists;
    PreviewCatcher preview;
    MessageRecorder messages;
    QVERIFY(Click(ActionByText(menu->actions(), QStringLiteral("设备卡片"))));
    QCOMPARE(messages.Texts(), QStringList());
    QCOMPARE(lists.Seen(), 0);
    QCOMPARE(preview.Seen().Previews, 1);
    QCOMPARE(preview.Seen().Pages, 2);
    QVERIFY(preview.Seen().Text.contains(QStringLiteral("SB001")));
    QVERIFY(preview.Seen().Text.contains(QStringLiteral("SB002")));
}

// An operator without the right to print is told so, by the right's number, and sees no
// report list nor preview.
void tst_PrintWindows::printingNeedsTheRight() {
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    CurrentOperator.Rights = RightsText({10003});
    QVERIFY(!CurrentOperator.HasRight(10002));
    TAccidentListFrm list;
    TAssetListFrm ledger;
    QVERIFY(ledger.PrintButton());
    QMenu* menu = ledger.PrintButton()->menu();
    const QList<std::pair<QString, QAction*>> commands{
        {QStringLiteral("打印"), list.PrintAction()},
        {QStringLiteral("打印设计..."), ActionByText(menu->actions(), QStringLiteral("打印设计..."))},
        {QStringLiteral("设备卡片"), ActionByText(menu->actions(), QStringLiteral("设备卡片"))}};
    for (const auto& [caption, command] : commands) {
        ModalCloser closer;
        PreviewCatcher preview;
        MessageRecorder messages;
        QVERIFY2(Click(command), qPrintable(caption));
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Last().contains(QStringLiteral("(10002)")), qPrintable(messages.Last()));
        QCOMPARE(closer.Opened(), QStringList());
        QCOMPARE(preview.Seen().Previews, 0);
    }
    CurrentOperator.Load("sa");
}

LANYUE_ENGINE_TEST_MAIN(tst_PrintWindows)
#include "tst_printwindows.moc"

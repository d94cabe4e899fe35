/*
 * Covers the statistics window as a user meets it: the legend text, the close button, print
 * entries in the grid's popup menu, and drawing the chart for a printer. init seeds four machines,
 * three 在用 and one 闲置, plus two accessories. Open builds a machine or an accessory statistics
 * window over a set held by the fixture, so the source outlives the window. cleanup drops the
 * print handler and deletes closed windows before releasing the sets and the database.
 */
#include "EngineTest.h"

#include "admin/AppLabels.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AccessoriesSet.h"
#include "equipment/AccessoriesWhere.h"
#include "equipment/AssetsSet.h"
#include "equipment/CustomStatFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>
#include <QChart>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

// 设备统计 as a new user meets it: what the pie tells, and how the window is left.
class tst_StatWindow : public QObject {
    Q_OBJECT
public:
    explicit tst_StatWindow(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void legendTellsCountsAndShares();
    void closeButtonClosesTheWindow();
    void printHandsOverTheGroups_data();
    void printHandsOverTheGroups();
    void printedChartIsAPdfPage();

private:
    // The window over its source: the ledger's machines, or the accessory list's accessories.
    TCustomStatFrm* Open(bool accessories);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    // The sets are members rather than locals so that a window closed but not yet deleted still
    // has its source until cleanup.
    std::unique_ptr<TAssetsSet> m_assets;
    std::unique_ptr<TAccessoriesSet> m_accessories;
};

namespace {

QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) texts.append(action->text());
    return texts;
}

// The pie chart as the printer gets it, in a PDF file.
QByteArray PrintedPdf(const QString& path, const std::function<void(QPrinter&)>& print) {
    // Opens a high-resolution printer writing PDF to the path and lets the callback draw. The file
    // is read back, or an empty array is returned when it cannot be opened.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print(printer);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_StatWindow::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    AppLabels = TAppLabels();
    CurrentOperator.Load(QStringLiteral("sa"));
    // Ids 1–4 are assigned in loop order, so three machines of four are 在用 (75%) and one is 闲置
    // (25%).
    int id = 0;
    for (const char* status : {"在用", "在用", "在用", "闲置"})
        DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,Status)values(:Id,:Code,:S)"),
                   {DBParam(QStringLiteral("Id"), ++id),
                    DBParam(QStringLiteral("Code"), QStringLiteral("SB%1").arg(id)),
                    DBParam(QStringLiteral("S"), QString::fromUtf8(status))});
    // The two accessories belong to machines 1 and 2.
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(1,1,'卡盘')");
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(2,2,'刀架')");
}

// Each call replaces the fixture's earlier set of the same kind. The window is created with new
// and left unparented, so the caller must close it.
TCustomStatFrm* tst_StatWindow::Open(bool accessories) {
    TCustomStatFrm* window = nullptr;
    if (accessories) {
        TAccessoriesWhere where;
        m_accessories = std::make_unique<TAccessoriesSet>();
        m_accessories->OpenByWhere(where);
        window = new TAcsStatFrm;
        window->SetSourceSet(&m_accessories->Query());
    } else {
        m_assets = std::make_unique<TAssetsSet>();
        m_assets->OpenByWhere();
        window = new TEqiStatFrm;
        window->SetSourceSet(&m_assets->Query());
    }
    return window;
}

void tst_StatWindow::cleanup() {
    // The handler is cleared so the next case starts without printing support. Deferred deletes
    // run before the sets are reset so no window outlives its source.
    TPrinting::SetHandler({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_assets.reset();
    m_accessories.reset();
    m_db.reset();
}

void tst_StatWindow::legendTellsCountsAndShares() {
    TAssetsSet set;
    set.OpenByWhere();
    QPointer<TEqiStatFrm> window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    QListWidget& labels = *window->Labels();
    labels.setCurrentRow(labels.row(labels.findItems(QStringLiteral("设备状况"), Qt::MatchExactly).first()));
    window->Pages()->setCurrentIndex(0);
    QStringList legend;
    for (const QLegendMarker* marker : window->Chart()->legend()->markers()) legend.append(marker->label());
    // Each marker shows the label, two spaces, the count and the share to one decimal: 3 of 4
    // gives "3 (75.0%)".
    QCOMPARE(legend, (QStringList{"在用  3 (75.0%)", "闲置  1 (25.0%)"}));
    window->close();
}

void tst_StatWindow::closeButtonClosesTheWindow() {
    TAssetsSet set;
    set.OpenByWhere();
    QPointer<TEqiStatFrm> window = new TEqiStatFrm;
    window->SetSourceSet(&set.Query());
    window->show();
    auto* close = window->findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(close && close->isVisible());
    QCOMPARE(close->text(), QStringLiteral("关闭"));
    close->click();
    // After the click the window is either hidden or already gone. Once deferred deletes are
    // processed the QPointer must be null, which shows the window deletes itself on close.
    QVERIFY(!window || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void tst_StatWindow::printHandsOverTheGroups_data() {
    QTest::addColumn<bool>("accessories");
    QTest::addColumn<int>("group");
    QTest::newRow("设备统计") << false << 105;
    QTest::newRow("附件统计") << true << 107;
}

// Without the report library the grid's menu has no printing; with it 打印... hands over the groups.
void tst_StatWindow::printHandsOverTheGroups() {
    QFETCH(bool, accessories);
    QFETCH(int, group);
    // No print handler is installed yet, so the menu must offer neither print entry.
    QPointer<TCustomStatFrm> plain = Open(accessories);
    const QStringList plainMenu = Texts(plain->Grid()->PopupMenuJt()->actions());
    QVERIFY(!plainMenu.contains(QStringLiteral("打印...")) && !plainMenu.contains(QStringLiteral("打印图片")));
    plain->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TPrintDeclaration printed;
    int prints = 0;
    // The handler records the last declaration it received and counts its calls, so the case can
    // see exactly one print and what it carried.
    TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
        printed = declaration;
        ++prints;
    });
    QPointer<TCustomStatFrm> window = Open(accessories);
    const QList<QAction*> menu = window->Grid()->PopupMenuJt()->actions();
    // The two print entries close the menu, with a separator just before them; the last one,
    // 打印..., is triggered.
    QCOMPARE(Texts(menu).mid(menu.size() - 2), (QStringList{"打印图片", "打印..."}));
    QVERIFY(menu.at(menu.size() - 3)->isSeparator());
    menu.last()->trigger();
    QCOMPARE(prints, 1);
    QCOMPARE(printed.Group, group);
    // The declaration carries exactly one data set, the grid's own, and it is not empty.
    QCOMPARE(printed.DataSets.size(), 1);
    QCOMPARE(printed.DataSets.first(), window->Grid()->DataSet());
    QVERIFY(printed.DataSets.first()->RecordCount() > 0);
    window->close();
}

// The chart never looked at is drawn for the printer, and fills more than an empty page.
void tst_StatWindow::printedChartIsAPdfPage() {
    QPointer<TCustomStatFrm> window = Open(false);
    QListWidget& labels = *window->Labels();
    labels.setCurrentRow(labels.row(labels.findItems(QStringLiteral("设备状况"), Qt::MatchExactly).first()));
    QVERIFY(window->Chart()->series().isEmpty());
    QTemporaryDir dir;
    // Opening a painter on the printer and drawing nothing gives the size of a blank page for
    // comparison.
    const QByteArray empty = PrintedPdf(dir.filePath(QStringLiteral("empty.pdf")), [](QPrinter& printer) {
        QPainter painter(&printer);
    });
    const QByteArray chart = PrintedPdf(dir.filePath(QStringLiteral("chart.pdf")),
                                        [&window](QPrinter& printer) { window->RenderChart(printer); });
    QVERIFY(chart.startsWith("%PDF"));
    QCOMPARE(window->Chart()->series().size(), 1);
    QVERIFY2(chart.size() > empty.size() + 1000, qPrintable(QStringLiteral("%1 against %2 bytes")
                                                                 .arg(chart.size()).arg(empty.size())));
    window->close();
}

LANYUE_ENGINE_TEST_MAIN(tst_StatWindow)
#include "tst_statwindow.moc"

#include "EngineTest.h"

#include "admin/AppLabels.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AssetsSet.h"
#include "equipment/CustomStatFrm.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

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

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_StatWindow::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    AppLabels = TAppLabels();
    CurrentOperator.Load(QStringLiteral("sa"));
    int id = 0;
    for (const char* status : {"在用", "在用", "在用", "闲置"})
        DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,Status)values(:Id,:Code,:S)"),
                   {DBParam(QStringLiteral("Id"), ++id),
                    DBParam(QStringLiteral("Code"), QStringLiteral("SB%1").arg(id)),
                    DBParam(QStringLiteral("S"), QString::fromUtf8(status))});
}

void tst_StatWindow::cleanup() {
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
    QVERIFY(!window || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

LANYUE_ENGINE_TEST_MAIN(tst_StatWindow)
#include "tst_statwindow.moc"

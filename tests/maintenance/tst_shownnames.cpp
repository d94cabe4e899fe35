/*
 * Opens the care item, care record and repair list windows on a small data set and checks that
 * none of them shows internal names, as found by InternalNames. Each data row supplies a factory
 * for its window, so one test body covers all three.
 */
#include "CareFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ShownNames.h"
#include "RepairFixture.h"

#include "maintenance/CareitemListFrm.h"
#include "maintenance/CarecordListFrm.h"
#include "maintenance/RepairListFrm.h"

#include <QLabel>

#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<QWidget*()>;

} // namespace

// Registers the std::function alias with Qt's meta-type system, which QTest::addColumn needs in
// order to hold it in a data row.
Q_DECLARE_METATYPE(WindowMaker)

class tst_ShownNames : public QObject {
    Q_OBJECT
public:
    explicit tst_ShownNames(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void windowsShowLabelsOnly_data();
    void windowsShowLabelsOnly();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_ShownNames::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    accidentfixture::Prepare();
    repairfixture::InsertRepairs();
    // The machines come with the repairs; one item with one record.
    carefixture::InsertItem(1, 1, QStringLiteral("日常保养"), QStringLiteral("润滑"), 2.0, 0, 1);
    carefixture::InsertRecord(1, 1, 1, carefixture::DaysAgo(3), QStringLiteral("张三"),
                              QStringLiteral("加注润滑油"));
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_ShownNames::cleanup() {
    m_messages.reset();
    // Destroys windows waiting for deferred deletion before the database they were built on is
    // released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_ShownNames::windowsShowLabelsOnly_data() {
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("保养点") << WindowMaker([] { return new TCareitemListFrm; });
    QTest::newRow("保养记录") << WindowMaker([] { return new TCarecordListFrm; });
    QTest::newRow("维修记录") << WindowMaker([] { return new TRepairListFrm; });
}

void tst_ShownNames::windowsShowLabelsOnly() {
    QFETCH(WindowMaker, make);
    // The unique_ptr owns the new window and deletes it when the test ends.
    std::unique_ptr<QWidget> window(make());
    // A fixed size and show() lay the window out before its visible texts are collected.
    window->resize(1280, 800);
    window->show();
    QCOMPARE(InternalNames(*window), QStringList());
}

LANYUE_ENGINE_TEST_MAIN(tst_ShownNames)
#include "tst_shownnames.moc"

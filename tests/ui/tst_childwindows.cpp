/*
 * Tests that the main frame's MDI child windows stay maximised and fill the client area as they
 * open and close, and that a child which refuses to close keeps the frame open. For each test,
 * init gives a fresh database with schema, logs in the operator as sa, and shows a 1280x800
 * TmainFrm. Cleanup destroys the frame and flushes deferred deletes before it drops the database.
 * Three small TBasicFrm subclasses differ only in title, so the frame caption shows which child is
 * in front. The data-driven case closes one child by one of three routes and then checks every
 * survivor in turn.
 */
#include "EngineTest.h"

#include "admin/Operator.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "ui/mainFrm.h"
#include "ui/mainTab.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace {

// Each of the three windows has its own title, and ExpectFills reads that title back from the main
// caption to tell which child is active.
class FirstWindow : public TBasicFrm {
    Q_OBJECT
public:
    explicit FirstWindow(QWidget* parent = nullptr) : TBasicFrm(parent) {
        setWindowTitle(QStringLiteral("设备台账"));
    }
};

class SecondWindow : public TBasicFrm {
    Q_OBJECT
public:
    explicit SecondWindow(QWidget* parent = nullptr) : TBasicFrm(parent) {
        setWindowTitle(QStringLiteral("设备维修"));
    }
};

class ThirdWindow : public TBasicFrm {
    Q_OBJECT
public:
    explicit ThirdWindow(QWidget* parent = nullptr) : TBasicFrm(parent) {
        setWindowTitle(QStringLiteral("事故记录"));
    }
};

// A window whose user chose to stay with unsaved edits.
class StayingWindow : public TBasicFrm {
    Q_OBJECT
public:
    explicit StayingWindow(QWidget* parent = nullptr) : TBasicFrm(parent) {
        setWindowTitle(QStringLiteral("设备台账"));
    }
    // The test clears this before its second close of the main frame, so that close can go
    // through.
    bool stay = true;

protected:
    // Ignoring the event makes QWidget::close() return false for this window and for the frame
    // that asks it to close; with stay cleared, the base class handles the event as usual.
    void closeEvent(QCloseEvent* event) override {
        if (stay) event->ignore();
        else TBasicFrm::closeEvent(event);
    }
};

// The three ways to close a child: its own close(), the close() of its QMdiSubWindow frame, or the
// first action of the tab bar's popup menu.
enum class CloseBy { Window, Frame, TabMenu };

// A child placed in the MDI area has a QMdiSubWindow as its parent widget; for any other parent,
// qobject_cast yields null.
QMdiSubWindow* FrameOf(QWidget* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

} // namespace

// Registers CloseBy with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(CloseBy)

// The main window's child windows fill its area, maximised, however many come and go.
class tst_ChildWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_ChildWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void othersStayMaximisedWhenOneCloses_data();
    void othersStayMaximisedWhenOneCloses();
    void aWindowThatStaysKeepsTheProgramOpen();

private:
    void OpenThree();
    void ExpectFills(QMdiSubWindow* frame);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TmainFrm> m_main;
};

void tst_ChildWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    CurrentOperator.LoginId = QStringLiteral("sa");
    m_main = std::make_unique<TmainFrm>();
    m_main->resize(1280, 800);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void tst_ChildWindows::cleanup() {
    // The frame is destroyed and posted deferred deletes are flushed before the database is
    // released, so no child window outlives the fixture's data.
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void tst_ChildWindows::OpenThree() {
    m_main->OpenChild<FirstWindow>();
    m_main->OpenChild<SecondWindow>();
    m_main->OpenChild<ThirdWindow>();
    QCOMPARE(m_main->Children().size(), 3);
}

void tst_ChildWindows::aWindowThatStaysKeepsTheProgramOpen() {
    m_main->OpenChild<StayingWindow>();
    m_main->OpenChild<SecondWindow>();
    // The close must fail because StayingWindow ignores its close event, while SecondWindow does
    // close, which leaves one child.
    QVERIFY(!m_main->close());
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->Children().size(), 1);
    // Children() holds TBasicFrm pointers, so this cast relies on the one remaining child being
    // the StayingWindow opened first.
    static_cast<StayingWindow*>(m_main->Children().constFirst())->stay = false;
    QVERIFY(m_main->close());
}

void tst_ChildWindows::othersStayMaximisedWhenOneCloses_data() {
    QTest::addColumn<CloseBy>("by");
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("inFront");
    // which indexes Children() after OpenThree; inFront brings that child to the front first, and
    // only the last row closes a child that is not in front.
    QTest::newRow("last one by its own command") << CloseBy::Window << 2 << true;
    QTest::newRow("last one by its frame") << CloseBy::Frame << 2 << true;
    QTest::newRow("last one by the tab menu") << CloseBy::TabMenu << 2 << true;
    QTest::newRow("middle one by its own command") << CloseBy::Window << 1 << true;
    QTest::newRow("first one by its frame") << CloseBy::Frame << 0 << true;
    QTest::newRow("one behind by its own command") << CloseBy::Window << 0 << false;
}

void tst_ChildWindows::othersStayMaximisedWhenOneCloses() {
    QFETCH(CloseBy, by);
    QFETCH(int, which);
    QFETCH(bool, inFront);
    OpenThree();
    TBasicFrm* closing = m_main->Children().at(which);
    if (inFront) m_main->BringToFront(closing);
    // A QPointer nulls itself when the subwindow is destroyed, which lets the test check that the
    // frame was deleted and not merely hidden.
    QPointer<QMdiSubWindow> frame = FrameOf(closing);
    switch (by) {
    case CloseBy::Window:
        closing->close();
        break;
    case CloseBy::Frame:
        frame->close();
        break;
    case CloseBy::TabMenu:
        // The test expects the first action of the tab bar's popup menu to close the child that
        // was just brought to the front.
        m_main->TabBar()->PopupMenu()->actions().constFirst()->trigger();
        break;
    }
    // Deferred deletes are sent explicitly because processEvents does not deliver DeferredDelete
    // events; the processEvents call that follows lets the area lay out and activate the next
    // child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(!frame);
    const QList<TBasicFrm*> left = m_main->Children();
    QCOMPARE(left.size(), 2);
    QMdiSubWindow* active = m_main->ClientArea()->activeSubWindow();
    QVERIFY(active);
    ExpectFills(active);
    // Each survivor is brought to the front in turn, so the check also covers windows that were
    // behind when the other one closed.
    for (TBasicFrm* window : left) {
        m_main->BringToFront(window);
        ExpectFills(FrameOf(window));
    }
}

// A frame passes when it is maximised, its geometry equals the viewport rect, and the main caption
// is Caption() followed by " - [title]", for example Caption() + " - [设备维修]" while SecondWindow is
// in front.
void tst_ChildWindows::ExpectFills(QMdiSubWindow* frame) {
    QVERIFY2(frame->isMaximized(), qPrintable(frame->widget()->windowTitle()));
    QCOMPARE(frame->geometry(), m_main->ClientArea()->viewport()->rect());
    QCOMPARE(m_main->windowTitle(),
             TmainFrm::Caption() + QStringLiteral(" - [%1]").arg(frame->widget()->windowTitle()));
}

LANYUE_ENGINE_TEST_MAIN(tst_ChildWindows)
#include "tst_childwindows.moc"

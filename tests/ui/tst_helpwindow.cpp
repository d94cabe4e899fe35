/*
 * Qt Test cases for the help window, each run against a fresh test database. The help window must
 * close on Esc or on its 关闭 button, and must go away when the main window's exit command ends the
 * event loop. It must also stay usable while an application-modal dialog is open. The window is
 * reached through the static THelpWindow::Show and Instance. The tests expect Instance to be null
 * once a closed window's deferred deletion has run, and ProcessDeletes forces that without an
 * event loop.
 */
#include "EngineTest.h"

#include "admin/Operator.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "ui/HelpWindow.h"
#include "ui/mainFrm.h"

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

namespace {

void ProcessDeletes() {
    // Passing nullptr delivers the DeferredDelete events of every receiver, not just one object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

enum class CloseBy { Escape, Button };

} // namespace

// Registered as a metatype so CloseBy can serve as a Qt Test data column.
Q_DECLARE_METATYPE(CloseBy)

// The help window goes as the user expects: by Esc, by its button, and with the main window,
// so that it never keeps the program running alone.
class tst_HelpWindow : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init can build a new test database for each test.
    explicit tst_HelpWindow(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void closesByItself_data();
    void closesByItself();
    void closesWithTheMainWindow();
    void usableFromAModalDialog();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_HelpWindow::init() {
    // Each test gets its own database with the schema, and the current operator's login is set to
    // sa.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    CurrentOperator.LoginId = QStringLiteral("sa");
}

void tst_HelpWindow::cleanup() {
    // Deletes any help window a failing test left behind before the database is released, so the
    // next test's Show starts with no instance.
    delete THelpWindow::Instance();
    ProcessDeletes();
    m_db.reset();
}

void tst_HelpWindow::closesByItself_data() {
    QTest::addColumn<CloseBy>("by");
    QTest::newRow("Esc") << CloseBy::Escape;
    QTest::newRow("关闭 button") << CloseBy::Button;
}

void tst_HelpWindow::closesByItself() {
    QFETCH(CloseBy, by);
    THelpWindow::Show(QStringLiteral("main"));
    THelpWindow* help = THelpWindow::Instance();
    QVERIFY(help && help->isVisible());
    auto* button = help->findChild<QPushButton*>(QStringLiteral("btnClose"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("关闭"));
    if (by == CloseBy::Escape)
        QTest::keyClick(help->findChild<QTextBrowser*>(), Qt::Key_Escape);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!help->isVisible());
    // Instance is checked only after the deferred delete has run, since the closed window goes
    // away by deleteLater.
    ProcessDeletes();
    QVERIFY(!THelpWindow::Instance());
}

void tst_HelpWindow::closesWithTheMainWindow() {
    auto main = std::make_unique<TmainFrm>();
    main->show();
    main->ShowHelp();
    QVERIFY(THelpWindow::Instance()->isVisible());
    // The program's own event loop ends when 退出系统 closes the main window.
    bool ended = true;
    // A zero timeout makes the trigger fire from inside exec, whose loop the exit command must
    // end.
    QTimer::singleShot(0, main.get(), [&] { main->Command(TMainSlot::Exit)->trigger(); });
    QTimer::singleShot(5000, qApp, [&] {
        ended = false;
        qApp->quit();
    });
    qApp->exec();
    QVERIFY(ended);
    ProcessDeletes();
    QVERIFY(!THelpWindow::Instance());
    // Every top-level window must be hidden after exit, so none can keep the application running.
    for (const QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    main.reset();
    ProcessDeletes();
}

void tst_HelpWindow::usableFromAModalDialog() {
    // F1 in a dialog opens the help while the dialog waits for its answer.
    THelpWindow::Show(QStringLiteral("main"));
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Show is called again, with another topic, while the modal dialog is up. The help window must
    // then take the Esc key sent to its window handle, and the dialog must stay open.
    THelpWindow::Show(QStringLiteral("faq"));
    THelpWindow* help = THelpWindow::Instance();
    QVERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(dialog.isVisible());
}

LANYUE_ENGINE_TEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"

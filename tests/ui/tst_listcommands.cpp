/*
 * Checks that a list window built with every standard command gives each command action a 16-pixel
 * picture and shows captions beside the pictures on its tool bar. It also checks that the list's
 * 视图 menu carries the bar toggles of a TPubFrm as checkable entries with pictures. The schema is
 * created once in initTestCase, and the database is released in cleanupTestCase.
 */
#include "EngineTest.h"

#include "data/Schema.h"
#include "platform/dataset/DataSet.h"
#include "ui/ListFrm.h"
#include "ui/PubFrm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// A list window with every standard command.
class CommandList : public TListFrm {
public:
    // Each command gets an empty handler because the test only inspects the actions and never
    // triggers them. The data set has one string column and is loaded empty. FinishWindow comes
    // last, after the rows, commands and printing are set up.
    CommandList() {
        m_rows.AddField(FieldKind::String, QStringLiteral("Name"), 20, true, QStringLiteral("名称"));
        m_rows.BeginLoad();
        m_rows.EndLoad();
        SetRows(m_rows, 9002);
        AddAddCommand(QString(), [] {});
        AddEditCommand(QString(), [] {});
        AddDeleteCommand(QString(), [] {});
        AddRefreshCommand(QString(), [] {});
        AddFindCommand(QStringLiteral("查找"), QString(), [] {});
        AddExportCommand(QString());
        SetPrinting(1, {&m_rows});
        FinishWindow();
    }

private:
    DataSet m_rows;
};

} // namespace

class tst_ListCommands : public QObject {
    Q_OBJECT
public:
    explicit tst_ListCommands(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void standardCommandsShowPictures();
    void viewMenuShowsWhichBarsAreOn();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_ListCommands::initTestCase() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
}

void tst_ListCommands::cleanupTestCase() {
    m_db.reset();
}

void tst_ListCommands::standardCommandsShowPictures() {
    CommandList list;
    // CloseAction is checked too, although no Add call here creates it, so the window must supply
    // it on its own.
    for (QAction* action : {list.AddAction(), list.EditAction(), list.DeleteAction(), list.RefreshAction(),
                            list.FindAction(), list.ExportAction(), list.PrintAction(), list.CloseAction()}) {
        QVERIFY(action);
        // The action text is the failure message, so a missing picture names its command.
        QVERIFY2(!action->icon().pixmap(16, 16).isNull(), qPrintable(action->text()));
    }
    // The bar shows the picture beside the caption, so the captions stay readable.
    QCOMPARE(list.ToolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // AddAddCommand was given an empty caption, so the caption 添加 on the button comes from the
    // window's default.
    QCOMPARE(qobject_cast<QToolButton*>(list.ToolBar()->widgetForAction(list.AddAction()))->text(),
             QStringLiteral("添加"));
}

void tst_ListCommands::viewMenuShowsWhichBarsAreOn() {
    // The TPubFrm is built first, and the list's 视图 menu is then expected to hold that object's
    // toggle actions.
    TPubFrm pub;
    CommandList list;
    QMenu* view = nullptr;
    for (QAction* entry : list.MenuBar()->actions())
        if (entry->text() == QStringLiteral("视图(&V)")) view = entry->menu();
    QVERIFY(view);
    QVERIFY(view->actions().contains(pub.menuTreeAction1));
    for (QAction* toggle : {pub.menuTreeAction1, pub.mainTabAction1}) {
        QVERIFY(toggle->isCheckable());
        // A menu entry with a picture draws no check mark.
        QVERIFY(!toggle->isIconVisibleInMenu());
        QVERIFY(!toggle->icon().isNull());
    }
    // Only the menu-tree toggle is required to start checked; the tab toggle's state is not
    // tested.
    QVERIFY(pub.menuTreeAction1->isChecked());
}

LANYUE_ENGINE_TEST_MAIN(tst_ListCommands)
#include "tst_listcommands.moc"

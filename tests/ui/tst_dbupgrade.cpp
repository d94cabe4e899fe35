/*
 * Tests the database upgrade window TDBUpgradeFrm in its two modes. In Upgrade mode it lists
 * stored versions, runs the chosen script and then restarts. In Config mode it adds, tests,
 * renames and deletes stored scripts. init builds the schema, a scratch table upgt, and two stored
 * versions: Id 1 "1.0", whose script inserts into upgt, and Id 2 "0.9", whose script targets a
 * missing table and so fails. The restart hook is replaced by a counter, so a successful upgrade
 * is seen without restarting the process. WhenShown handlers answer dialogs that open during a
 * call, and MessageRecorder captures message boxes.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/Operator.h"
#include "data/Schema.h"
#include "platform/Restart.h"
#include "ui/DBUpgradeFrm.h"
#include "ui/UpgradeCommands.h"
#include "ui/jtDBGrid.h"
#include "ui/mainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Turns UTF-8 bytes into a QString for the Chinese expected texts.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A first line that holds on both engines: on SQLite it must name a file in the program's
// folder, and the test program itself is one.
QString FirstLine() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Each script in these tests is the first line, a newline, then one SQL statement, for example
// "<program file name>\ninsert into upgt (x) values (1)".
QString Script(const QString& statement) {
    return FirstLine() + QStringLiteral("\n") + statement;
}

// Writes a row straight into the upgrade table with bound parameters, without going through the
// window.
void StoreVersion(int id, const QString& version, const QString& script) {
    DB.Execute(QStringLiteral("insert into upgrade (Id, Version, SqlText) values (:Id, :Version, :SqlText)"),
               {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Version"), version),
                DBParam(QStringLiteral("SqlText"), script)});
}

// Queues a reply for the next QInputDialog: it checks the label, types the answer and accepts, as
// a user naming a version would.
void AnswerVersion(const QString& answer) {
    WhenShown<QInputDialog>([answer](QInputDialog& box) {
        QCOMPARE(box.labelText(), Text("版本代号 "));
        box.setTextValue(answer);
        box.accept();
    });
}

} // namespace

class tst_DBUpgrade : public QObject {
    Q_OBJECT
public:
    explicit tst_DBUpgrade(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void upgradeListsVersions();
    void upgrade_data();
    void upgrade();
    void upgradeClosesMainWindowBeforeRestart();
    void threeDoubleClicksShowSetup();
    void setupEditsChosenVersionAndReloads();
    void configWithoutVersion();
    void configAddsTestsAndSaves();
    void configRenamesAndDeletes();
    void commandIsForSaOnly();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    int m_restarts = 0;
};

void tst_DBUpgrade::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // The "1.0" script writes to upgt, so its row count shows whether an upgrade ran.
    DB.Execute(QStringLiteral("create table upgt (x integer)"));
    StoreVersion(1, QStringLiteral("1.0"), Script(QStringLiteral("insert into upgt (x) values (1)")));
    StoreVersion(2, QStringLiteral("0.9"), Script(QStringLiteral("insert into nosuch (x) values (1)")));
    CurrentOperator.LoginId = QStringLiteral("sa");
    m_restarts = 0;
    // In these tests a restart only increments m_restarts.
    SetRestartHook([this] { ++m_restarts; });
}

void tst_DBUpgrade::cleanup() {
    // The hook captures this, so it is cleared before the fixture goes away.
    SetRestartHook({});
    m_db.reset();
}

void tst_DBUpgrade::upgradeListsVersions() {
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Upgrade);
    QCOMPARE(window.windowTitle(), Text("数据升级"));
    QComboBox* versions = window.VersionBox();
    // The combo keeps the stored order, "1.0" before "0.9", and nothing is chosen, so OK stays off
    // until a version is picked.
    QCOMPARE(versions->count(), 2);
    QCOMPARE(versions->itemText(0), QStringLiteral("1.0"));
    QCOMPARE(versions->itemText(1), QStringLiteral("0.9"));
    QCOMPARE(versions->currentIndex(), -1);
    QVERIFY(!window.OkButton()->isEnabled());
    versions->setCurrentIndex(1);
    QVERIFY(window.OkButton()->isEnabled());
    // The setup button starts hidden; threeDoubleClicksShowSetup shows how it appears.
    QVERIFY(window.SetupButton()->isHidden());
}

void tst_DBUpgrade::upgrade_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("upgraded");
    // version is the combo index: 0 is "1.0" with a working script, and 1 is "0.9", whose insert
    // into nosuch fails.
    QTest::newRow("script runs") << 0 << true;
    QTest::newRow("script fails") << 1 << false;
}

void tst_DBUpgrade::upgrade() {
    QFETCH(int, version);
    QFETCH(bool, upgraded);
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Upgrade);
    window.show();
    window.VersionBox()->setCurrentIndex(version);
    MessageRecorder messages;
    window.OkButton()->click();
    // Either way there is exactly one message. Success adds a row to upgt, restarts once and hides
    // the window; failure leaves upgt empty and keeps the window open.
    QCOMPARE(messages.Texts().size(), 1);
    if (upgraded) {
        QCOMPARE(messages.Last(), Text("\r\n恭喜! 数据库升级成功,软件将重新启动!"));
        QCOMPARE(messages.Requests().last().icon, QMessageBox::Information);
    } else {
        QVERIFY(messages.Last().startsWith(Text("\r\n对不起! 数据库升级失败.详细如下:\r\n")));
    }
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgt")), upgraded ? 1 : 0);
    QCOMPARE(m_restarts, upgraded ? 1 : 0);
    QCOMPARE(window.isVisible(), !upgraded);
}

void tst_DBUpgrade::upgradeClosesMainWindowBeforeRestart() {
    TmainFrm main;
    main.show();
    bool closedFirst = false;
    // Replaces init's hook to record whether the main window was already hidden at the moment of
    // the restart.
    SetRestartHook([&] {
        closedFirst = !main.isVisible();
        ++m_restarts;
    });
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Upgrade, &main);
    window.show();
    window.VersionBox()->setCurrentIndex(0);
    MessageRecorder messages;
    window.OkButton()->click();
    QCOMPARE(m_restarts, 1);
    QVERIFY(closedFirst);
}

void tst_DBUpgrade::threeDoubleClicksShowSetup() {
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Upgrade);
    window.show();
    // The button is still hidden before each of the three double-clicks and appears only after the
    // third.
    for (int click = 1; click <= 3; ++click) {
        QVERIFY(window.SetupButton()->isHidden());
        QTest::mouseDClick(window.Picture(), Qt::LeftButton);
    }
    QVERIFY(!window.SetupButton()->isHidden());
}

void tst_DBUpgrade::setupEditsChosenVersionAndReloads() {
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Upgrade);
    window.show();
    window.VersionBox()->setCurrentIndex(1);
    QString shownFirst;
    // The config window that SetupClick opens should show the version chosen in the combo, "0.9";
    // the handler renames it to "0.95" and confirms.
    WhenShown<TDBUpgradeFrm>([&shownFirst](TDBUpgradeFrm& config) {
        shownFirst = config.Set().VersionFld->AsString();
        config.Set().Query().Edit();
        config.Set().VersionFld->SetAsString(QStringLiteral("0.95"));
        config.Set().Query().Post();
        config.OkButton()->click();
    });
    MessageRecorder messages;
    // SetupClick is called directly, which skips the three double-clicks that reveal the button.
    window.SetupClick();
    QCOMPARE(shownFirst, QStringLiteral("0.9"));
    QCOMPARE(messages.Texts(), QStringList{Text("保存成功")});
    // After saving, the list reloads with the new name in the same place and no selection, so OK
    // is off again.
    QCOMPARE(window.VersionBox()->count(), 2);
    QCOMPARE(window.VersionBox()->itemText(1), QStringLiteral("0.95"));
    QVERIFY(!window.OkButton()->isEnabled());
}

void tst_DBUpgrade::configWithoutVersion() {
    DB.Execute(QStringLiteral("delete from upgrade"));
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Config);
    QCOMPARE(window.windowTitle(), Text("升级配置"));
    // With no rows, the script box is empty and read-only and only Add is enabled.
    QVERIFY(window.ScriptMemo()->toPlainText().isEmpty());
    QVERIFY(window.ScriptMemo()->isReadOnly());
    QVERIFY(!window.RenameButton()->isEnabled());
    QVERIFY(!window.DeleteButton()->isEnabled());
    QVERIFY(!window.TestButton()->isEnabled());
    QVERIFY(window.AddButton()->isEnabled());
}

void tst_DBUpgrade::configAddsTestsAndSaves() {
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Config);
    // The reply is queued before the click because the click opens the input dialog and returns
    // only after it is answered.
    AnswerVersion(QStringLiteral("2.0"));
    window.AddButton()->click();
    QCOMPARE(window.Set().VersionFld->AsString(), QStringLiteral("2.0"));
    QVERIFY(window.ScriptMemo()->toPlainText().isEmpty());
    QVERIFY(!window.ScriptMemo()->isReadOnly());
    // Test stays off until the script box has text.
    QVERIFY(!window.TestButton()->isEnabled());
    const QString script = Script(QStringLiteral("insert into upgt (x) values (5)"));
    window.ScriptMemo()->setPlainText(script);
    QVERIFY(window.TestButton()->isEnabled());
    MessageRecorder messages;
    window.TestButton()->click();
    QCOMPARE(messages.Texts(), QStringList{Text("\r\nOK! 测试成功!!!")});
    // Testing runs the script for real, so upgt already holds the 5 before anything is saved.
    QCOMPARE(ScalarInt(QStringLiteral("select sum(x) from upgt")), 5);
    window.OkButton()->click();
    QCOMPARE(messages.Last(), Text("保存成功"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Three rows: the two from init plus "2.0".
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgrade")), 3);
    // A fresh TUpgradeSet reads back the stored row to show the script was saved exactly as typed.
    TUpgradeSet stored;
    stored.Open();
    QVERIFY(stored.Find(QStringLiteral("2.0")));
    QCOMPARE(stored.SqlTextFld->AsString(), script);
}

void tst_DBUpgrade::configRenamesAndDeletes() {
    // The window is opened with "0.9" as the starting version, so that script is shown first.
    TDBUpgradeFrm window(TDBUpgradeFrm::Mode::Config, nullptr, QStringLiteral("0.9"));
    QCOMPARE(window.ScriptMemo()->toPlainText(), Script(QStringLiteral("insert into nosuch (x) values (1)")));
    AnswerVersion(QStringLiteral("0.8"));
    window.RenameButton()->click();
    // After the rename the test moves to "1.0" and deletes it, so only the renamed row remains to
    // be saved.
    QVERIFY(window.Set().Find(QStringLiteral("1.0")));
    QCOMPARE(window.ScriptMemo()->toPlainText(), Script(QStringLiteral("insert into upgt (x) values (1)")));
    window.DeleteButton()->click();
    QCOMPARE(window.Set().Query().RecordCount(), 1);
    MessageRecorder messages;
    window.OkButton()->click();
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgrade")), 1);
    // The rename keeps Id 2 and only changes Version to "0.8".
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from upgrade where Version = '0.8' and Id = 2")), 1);
}

void tst_DBUpgrade::commandIsForSaOnly() {
    TmainFrm main;
    AddUpgradeCommands(main);
    // AddUpgradeCommands registers the command under TMainSlot::Upgrade, and the test expects to
    // find it in a menu with the File title.
    QAction* command = main.Command(TMainSlot::Upgrade);
    QVERIFY(command);
    QCOMPARE(command->text(), Text("从旧版本升级..."));
    const auto menus = command->associatedObjects();
    QVERIFY(std::any_of(menus.begin(), menus.end(), [](const QObject* place) {
        const auto* menu = qobject_cast<const QMenu*>(place);
        return menu && menu->title() == Text("文件(&F)");
    }));
    {
        // Any login other than sa gets one refusal message, and no modal window opens.
        CurrentOperator.LoginId = QStringLiteral("op");
        MessageRecorder messages;
        ModalCloser closer;
        command->trigger();
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Last().contains(Text("只有系统用户(sa)才能执行此操作.")));
        QVERIFY(closer.Opened().isEmpty());
    }
    CurrentOperator.LoginId = QStringLiteral("sa");
    ModalCloser closer;
    command->trigger();
    // ModalCloser lists the class name of each modal window it closes; for sa exactly the upgrade
    // window opens.
    QCOMPARE(closer.Opened(), QStringList{QStringLiteral("TDBUpgradeFrm")});
}

LANYUE_ENGINE_TEST_MAIN(tst_DBUpgrade)
#include "tst_dbupgrade.moc"

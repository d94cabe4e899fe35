/*
 * Drives the application's start-up end to end inside a temporary home folder. A StartupDriver
 * polls for modal windows, answers the login dialog with a chosen login and password, and rejects
 * and counts the company dialog. Each test calls StartUp and then AfterStartUp, then checks the
 * main window, the current operator and the database. The slots share one database file, so they
 * depend on running in declared order: the first creates it, the second adds operator op to it,
 * and the third alters op's row. Each later slot disconnects DB so that StartUp connects afresh
 * and asks for a login again.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"

#include "app/Startup.h"
#include "admin/Operator.h"
#include "admin/PasswordHash.h"
#include "data/Database.h"
#include "equipment/AssetListFrm.h"
#include "ui/Application.h"
#include "ui/CompanyInfoFrm.h"
#include "ui/LoginFrm.h"
#include "ui/jtComboBox.h"
#include "ui/jtEdit.h"
#include "ui/jtListboxNav.h"
#include "ui/mainFrm.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the modal windows of start-up: types the login into the login dialog and counts
// (and closes) the company dialog.
class StartupDriver {
public:
    // The timer starts here, so the driver must be built before StartUp opens its first dialog.
    // Every 30 ms Step inspects whatever modal window is active; the ticks are delivered by the
    // modal dialogs' own event loops.
    StartupDriver(QString login, QString password)
        : m_login(std::move(login)), m_password(std::move(password)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(30);
    }
    int CompanyDialogs() const { return m_company; }
    int LoginDialogs() const { return m_logins; }

private:
    // m_typed holds the login dialog already answered, so later ticks don't type into it again or
    // count it twice while it stays open. A different login dialog pointer is answered and counted
    // afresh. Each company dialog found is rejected and counted.
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<TLoginFrm*>(modal)) {
            if (m_typed == login) return;
            m_typed = login;
            ++m_logins;
            // The password box is focused and cleared before typing so that keyClicks lands there
            // with no leftover text. Return then submits the dialog as a user would.
            login->LoginBox()->setEditText(m_login);
            login->PasswordBox()->setFocus();
            login->PasswordBox()->clear();
            QTest::keyClicks(login->PasswordBox(), m_password);
            QTest::keyClick(login->PasswordBox(), Qt::Key_Return);
        } else if (auto* company = qobject_cast<TCompanyInfoFrm*>(modal)) {
            ++m_company;
            company->reject();
        }
    }

    QString m_login;
    QString m_password;
    QTimer m_timer;
    // Only compared with the active modal widget, never dereferenced.
    QWidget* m_typed = nullptr;
    int m_logins = 0;
    int m_company = 0;
};

} // namespace

class tst_StartupSequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void freshInstallationLogsInAsSa();
    void operatorWithoutCompanyRightIsNotPrompted();
    void olderDatabaseUpgradedAtStart();

private:
    // Lives as long as the test object, so the database created under it persists across all three
    // slots.
    QTemporaryDir m_home;
};

void tst_StartupSequence::initTestCase() {
    // Set before any StartUp so the application keeps its files, lanyue.db among them, under the
    // temporary folder.
    qputenv("LANYUE_HOME", QFile::encodeName(m_home.path()));
    RefuseUnexpectedMessages();
}

void tst_StartupSequence::cleanupTestCase() {
    DB.SetConnected(false);
}

void tst_StartupSequence::freshInstallationLogsInAsSa() {
    // sa with an empty password must get through exactly one login dialog on the new database.
    StartupDriver driver(QStringLiteral("sa"), QString());
    std::unique_ptr<TmainFrm> main = StartUp();
    QVERIFY(main);
    QCOMPARE(driver.LoginDialogs(), 1);
    QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("lanyue.db"))));
    // The ledger opens after the login, maximised, so its caption joins the main window's.
    QCOMPARE(main->windowTitle(), QStringLiteral("澜岳设备管理系统 - 工业版 2.45 - [设备台账]"));
    QVERIFY(main->isVisible());
    // After start-up exactly one child window is open, and it is the asset list.
    QCOMPARE(main->Children().size(), 1);
    QVERIFY(qobject_cast<TAssetListFrm*>(main->Children().first()));
    const auto* navigation = main->findChild<TjtListboxNav*>();
    QVERIFY(navigation);
    QCOMPARE(navigation->Captions(),
             (QStringList{"设备台账", "设备保养", "设备维修", "设备变更", "设备事故", "备件资料", "备件申购", "备件安装",
                          "备件维修"}));
    QStringList menus;
    for (const QAction* menu : main->menuBar()->actions()) menus.append(menu->text());
    // Only a lower bound on the menu count is checked; the joined captions are printed on failure.
    QVERIFY2(menus.size() >= 3, qPrintable(menus.join(u',')));
    QCOMPARE(CurrentOperator.LoginId, QStringLiteral("sa"));
    AfterStartUp(*main);  // sa holds 10000 and the company has no name yet
    QCOMPARE(driver.CompanyDialogs(), 1);
    main->close();
}

void tst_StartupSequence::operatorWithoutCompanyRightIsNotPrompted() {
    TOperatorSet operators;
    operators.Insert(QStringLiteral("op"), QStringLiteral("pw"), RightsText({118}), QString(), QString(),
                     QStringLiteral("操作员"));
    // Without this, StartUp would reuse the connection left by the first slot instead of logging
    // in as op.
    DB.SetConnected(false);
    StartupDriver driver(QStringLiteral("op"), QStringLiteral("pw"));
    std::unique_ptr<TmainFrm> main = StartUp();
    QVERIFY(main);
    QCOMPARE(CurrentOperator.LoginId, QStringLiteral("op"));
    AfterStartUp(*main);
    // Zero here, against the one dialog sa got, shows that AfterStartUp opened no company dialog
    // for op.
    QCOMPARE(driver.CompanyDialogs(), 0);
    main->close();
}

// The database as an earlier version left it: no index on the lower-case login, op's password
// stored as typed. Start-up adds the index; the login, typed in other case, stores the digest.
void tst_StartupSequence::olderDatabaseUpgradedAtStart() {
    DB.ExecSQL(QStringLiteral("drop index ix_operator_loginid_lower"));
    DB.ExecSQL(QStringLiteral("update operator set [Password]='pw-plain' where LoginId='op'"));
    DB.SetConnected(false);
    StartupDriver driver(QStringLiteral("OP"), QStringLiteral("pw-plain"));
    std::unique_ptr<TmainFrm> main = StartUp();
    QVERIFY(main);
    QCOMPARE(driver.LoginDialogs(), 1);
    QCOMPARE(CurrentOperator.LoginId, QStringLiteral("op"));
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from sqlite_master "
                                      "where name='ix_operator_loginid_lower'")),
             1);
    // After login the stored password is a digest, yet it still accepts the plain text typed.
    QVERIFY2(IsPasswordHash(CurrentOperator.Password), qPrintable(CurrentOperator.Password));
    QVERIFY(CurrentOperator.CheckPassword(QStringLiteral("pw-plain")));
    main->close();
}

int main(int argc, char* argv[]) {
    // The application object must exist before qExec runs slots that create widgets, timers and
    // modal event loops.
    TApplication app(argc, argv);
    tst_StartupSequence test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupsequence.moc"

/*
 * Tests the backup, restore, data-clearing and directory-picker windows and their File menu
 * commands, on SQLite or PostgreSQL. Each test gets a fresh TestDatabase with the schema, a
 * temporary folder, the operator "sa" with an empty rights string, and a restart hook that counts
 * calls in m_restarts; cleanup removes the hook before dropping the database. WhenShown callbacks
 * drive modal dialogs as they appear, MessageRecorder captures and answers message boxes, and
 * ModalCloser records which dialogs a command opens. The tests that take a backup skip on
 * PostgreSQL when pg_dump cannot be found.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/Backup.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "platform/Exceptions.h"
#include "platform/Restart.h"
#include "ui/BackupCommands.h"
#include "ui/BasicFrm.h"
#include "ui/ClearDataFrm.h"
#include "ui/DirPickerFrm.h"
#include "ui/FrmBackup.h"
#include "ui/jtEdit.h"
#include "ui/mainFrm.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// What ShowInfo puts around a message.
QString Info(const QString& text) {
    return QStringLiteral("\r\n") + text + u'\t';
}

// Number of rows in a table, used to see whether a restore or a clearing removed data.
int Rows(const QString& table) {
    return ScalarInt(QStringLiteral("select count(*) from ") + table);
}

void AddPart(int id) {
    DB.ExecSQL(QStringLiteral("insert into parts (Id, S1) values (:Id, 'p')"),
               {DBParam(QStringLiteral("Id"), id)});
}

// One part, one repair and one equipment. The clearing tests expect repairs to go with business
// data, while equipments survive the business-only scope.
void AddBusinessAndBaseRows() {
    AddPart(1);
    DB.ExecSQL(QStringLiteral("insert into repairs (Id, EqiId) values (1, 1)"));
    DB.ExecSQL(QStringLiteral("insert into equipments (Id, Code) values (1, 'E1')"));
}

// Texts of the non-separator entries under the top-level menu whose text equals title, or an empty
// list when no menu has that title.
QStringList MenuEntries(const TmainFrm& main, const QString& title) {
    for (QAction* top : main.menuBar()->actions()) {
        if (top->text() != title) continue;
        QStringList entries;
        for (QAction* action : top->menu()->actions())
            if (!action->isSeparator()) entries << action->text();
        return entries;
    }
    return {};
}

} // namespace

class tst_BackupWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_BackupWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void settingsShowAndSaveThePlan_data();
    void settingsShowAndSaveThePlan();
    void settingsShowTheDefaultFolder();
    void failedSaveShowsWhyAndAsksAgain();
    void backupButtonWritesTheChosenFile();
    void restoreAsksAndReports();
    void restoreClosesTheListWindows();
    void restoreOfAForeignFileSaysSo();
    void pickerReturnsTheChosenDirectory();
    void pickerCancelledKeepsTheInitialValue_data();
    void pickerCancelledKeepsTheInitialValue();
    void clearingNeedsAScope();
    void clearingCancelledChangesNothing();
    void clearingClearsAndRestarts_data();
    void clearingClearsAndRestarts();
    void failedClearingChangesNothingAndDoesNotRestart();
    void commandsInTheFileMenuWithTheirRights_data();
    void commandsInTheFileMenuWithTheirRights();
    void closingTheMainWindowRunsThePlan();

private:
    bool SkipWithoutTools();

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_restarts = 0;
};

void tst_BackupWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    m_dir = std::make_unique<QTemporaryDir>();
    CurrentOperator.LoginId = QStringLiteral("sa");
    // Every test starts as "sa" with an empty rights string; the rights test sets its own login
    // and rights.
    CurrentOperator.Rights.clear();
    m_restarts = 0;
    // Replaces the restart with a counter, so tests can check how many restarts were asked for.
    SetRestartHook([this] { ++m_restarts; });
}

void tst_BackupWindows::cleanup() {
    SetRestartHook({});
    m_db.reset();
}

bool tst_BackupWindows::SkipWithoutTools() {
    // Only PostgreSQL backups need the external pg_dump; SQLite needs no tool.
    return m_engine == TestEngine::PostgreSQL && FindPgTool(QStringLiteral("pg_dump")).isEmpty();
}

void tst_BackupWindows::settingsShowAndSaveThePlan_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK saves") << true;
    QTest::newRow("Cancel keeps") << false;
}

void tst_BackupWindows::settingsShowAndSaveThePlan() {
    QFETCH(bool, accept);
    // Saves type 3 with a folder that has no trailing slash; the dialog shows it with one added,
    // as the comparison below expects "/srv/old/".
    SaveBackupPlan(3, QStringLiteral("/srv/old"));
    QString shown;
    WhenShown<TFrmBackup>([&](TFrmBackup& dialog) {
        shown = QStringLiteral("%1 %2 %3")
                    .arg(dialog.windowTitle())
                    .arg(dialog.TypeId())
                    .arg(dialog.Directory());
        dialog.SetTypeId(2);
        dialog.DirectoryEdit()->setText(QStringLiteral("/srv/new"));
        if (accept)
            dialog.OkButton()->click();
        else
            dialog.CancelButton()->click();
    });
    TFrmBackup::ShowBackupSettings();
    QCOMPARE(shown, QStringLiteral("备份设置与恢复 3 /srv/old/"));
    const TBackupPlan plan = ReadBackupPlan();
    QCOMPARE(plan.TypeId, accept ? 2 : 3);
    // Cancel keeps the saved plan. OK saves type 2 and the new folder, again with a trailing slash
    // added.
    QCOMPARE(plan.BackDir, accept ? QStringLiteral("/srv/new/") : QStringLiteral("/srv/old/"));
}

void tst_BackupWindows::settingsShowTheDefaultFolder() {
    QString shown;
    WhenShown<TFrmBackup>([&](TFrmBackup& dialog) {
        shown = dialog.Directory();
        dialog.reject();
    });
    TFrmBackup::ShowBackupSettings();
    // With no plan saved, the dialog starts at DefaultBackupDir().
    QCOMPARE(shown, DefaultBackupDir());
}

void tst_BackupWindows::failedSaveShowsWhyAndAsksAgain() {
    int shown = 0;
    WhenShown<TFrmBackup>([&](TFrmBackup& dialog) {
        ++shown;
        // Renaming the backup table inside the callback makes the save that OK triggers fail. The
        // driver escapes the name so the statement works on either engine.
        QSqlQuery(DB.Connection())
            .exec(QStringLiteral("alter table %1 rename to gone")
                      .arg(DB.Connection().driver()->escapeIdentifier(QStringLiteral("backup"),
                                                                      QSqlDriver::TableName)));
        // Registered before the click, so the dialog shown again after the error is caught and
        // rejected, which ends the loop.
        WhenShown<TFrmBackup>([&](TFrmBackup& again) {
            ++shown;
            again.reject();
        });
        dialog.OkButton()->click();
    });
    MessageRecorder messages;
    TFrmBackup::ShowBackupSettings();
    // Two showings and one message: the failure is reported, then the settings dialog appears
    // again.
    QCOMPARE(shown, 2);
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Last().contains(QStringLiteral("backup")), qPrintable(messages.Last()));
}

void tst_BackupWindows::backupButtonWritesTheChosenFile() {
    if (SkipWithoutTools()) QSKIP("pg_dump is not installed (package postgresql-client)");
    TFrmBackup dialog;
    dialog.SetDirectory(m_dir->path() + u'/');
    MessageRecorder messages;
    // A name typed without extension gets ".bak".
    WhenShown<QFileDialog>([&](QFileDialog& files) {
        files.selectFile(m_dir->filePath(QStringLiteral("mine")));
        static_cast<QDialog&>(files).accept();
    });
    dialog.BackupButton()->click();
    // This success box has no trailing tab, unlike the Info frame.
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r\n备份操作执行成功!")});
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("mine.bak"))));
}

void tst_BackupWindows::restoreAsksAndReports() {
    if (SkipWithoutTools()) QSKIP("pg_dump is not installed (package postgresql-client)");
    const QString file = m_dir->filePath(QStringLiteral("one.bak"));
    TFrmBackup dialog;
    {
        MessageRecorder messages;
        // The backup runs in its own scope with a recorder that takes its success box, so the
        // later recorder sees only the restore's messages.
        dialog.BackupToFile(file);
    }
    // Part 7 is added after the backup, so a restore shows up as the parts count dropping from 1
    // to 0.
    AddPart(7);
    MessageRecorder messages(QMessageBox::Cancel);
    dialog.RestoreFromFile(file);
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t")});
    QCOMPARE(messages.Requests().first().icon, QMessageBox::Warning);
    // Cancel on the warning leaves the data untouched.
    QCOMPARE(Rows(QStringLiteral("parts")), 1);
    messages.Clear();
    messages.SetAnswer(QMessageBox::Ok);
    dialog.RestoreFromFile(file);
    QCOMPARE(messages.Texts(), (QStringList{QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"),
                                            QStringLiteral("\r\n恢复操作执行成功!")}));
    QCOMPARE(Rows(QStringLiteral("parts")), 0);
}

void tst_BackupWindows::restoreClosesTheListWindows() {
    if (SkipWithoutTools()) QSKIP("pg_dump is not installed (package postgresql-client)");
    const QString file = m_dir->filePath(QStringLiteral("one.bak"));
    BackupTo(file);
    TmainFrm main;
    main.show();
    // Held in a QPointer so it does not dangle if the restore deletes the window.
    QPointer<TBasicFrm> list = new TBasicFrm;
    main.AddChild(list);
    QCOMPARE(main.Children().size(), 1);
    TFrmBackup dialog(&main);
    MessageRecorder messages;
    dialog.RestoreFromFile(file);
    // A successful restore leaves the main window with no child windows.
    QVERIFY(main.Children().isEmpty());
    QCOMPARE(messages.Last(), QStringLiteral("\r\n恢复操作执行成功!"));
}

void tst_BackupWindows::restoreOfAForeignFileSaysSo() {
    const QString file = m_dir->filePath(QStringLiteral("notes.bak"));
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    // A file with the .bak extension but plain-text content.
    text.write("notes");
    text.close();
    AddPart(7);
    TFrmBackup dialog;
    MessageRecorder messages;
    dialog.RestoreFromFile(file);
    // Two boxes, the confirmation and then an information box saying the file is not a backup; the
    // part added before stays in place.
    QCOMPARE(messages.Texts().size(), 2);
    QVERIFY(messages.Last().startsWith(QStringLiteral("\r\n所选文件不是本系统数据库的备份")));
    QCOMPARE(messages.Requests().last().icon, QMessageBox::Information);
    QCOMPARE(Rows(QStringLiteral("parts")), 1);
}

void tst_BackupWindows::pickerReturnsTheChosenDirectory() {
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QString sub = QDir(m_dir->path()).filePath(QStringLiteral("sub"));
    QString title, label;
    WhenShown<TDirPickerFrm>([&](TDirPickerFrm& picker) {
        title = picker.windowTitle();
        label = picker.Directory();
        QListWidget* list = picker.DirectoryList();
        // The last entry is the only subdirectory; choosing it shows it below the list.
        list->setCurrentRow(list->count() - 1);
        picker.OkButton()->click();
    });
    // The picker returns the chosen subdirectory with no trailing slash, and its label showed the
    // start folder's absolute path.
    QCOMPARE(PickDirectory(m_dir->path() + u'/'), sub);
    QCOMPARE(title, QStringLiteral("选择目录"));
    QCOMPARE(label, QDir(m_dir->path()).absolutePath());
}

void tst_BackupWindows::pickerCancelledKeepsTheInitialValue_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing directory") << true;
    QTest::newRow("missing directory") << false;
}

void tst_BackupWindows::pickerCancelledKeepsTheInitialValue() {
    QFETCH(bool, exists);
    const QString initial = exists ? m_dir->path() : m_dir->filePath(QStringLiteral("none/at/all"));
    WhenShown<TDirPickerFrm>([](TDirPickerFrm& picker) { picker.CancelButton()->click(); });
    QCOMPARE(PickDirectory(initial), initial);
    TDirPickerFrm picker;
    // SelectDirectory reports whether the folder exists; even for a missing one, Directory() is
    // left non-empty.
    QCOMPARE(picker.SelectDirectory(initial), exists);
    QVERIFY(!picker.Directory().isEmpty());
}

void tst_BackupWindows::clearingNeedsAScope() {
    AddBusinessAndBaseRows();
    TClearDataFrm dialog;
    MessageRecorder messages;
    // Neither scope is selected at the start, so accepting shows a box, leaves the dialog rejected
    // and deletes nothing.
    QVERIFY(!dialog.BusinessButton()->isChecked() && !dialog.EverythingButton()->isChecked());
    dialog.accept();
    QCOMPARE(messages.Texts(), QStringList{Info(QStringLiteral("必须选择要清除的数据范围!"))});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Rows(QStringLiteral("repairs")), 1);
    QCOMPARE(m_restarts, 0);
}

void tst_BackupWindows::clearingCancelledChangesNothing() {
    AddBusinessAndBaseRows();
    TClearDataFrm dialog;
    dialog.EverythingButton()->setChecked(true);
    MessageRecorder messages(QMessageBox::Cancel);
    dialog.accept();
    // This confirmation starts with "\r" alone and ends with two tabs, unlike the Info frame.
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Rows(QStringLiteral("repairs")), 1);
    QCOMPARE(Rows(QStringLiteral("equipments")), 1);
    QCOMPARE(m_restarts, 0);
}

void tst_BackupWindows::clearingClearsAndRestarts_data() {
    QTest::addColumn<bool>("everything");
    QTest::addColumn<int>("equipmentsLeft");
    QTest::newRow("business data") << false << 1;
    QTest::newRow("everything") << true << 0;
}

void tst_BackupWindows::clearingClearsAndRestarts() {
    QFETCH(bool, everything);
    QFETCH(int, equipmentsLeft);
    AddBusinessAndBaseRows();
    TmainFrm main;
    main.show();
    // Starts true, so the check below fails if the hook never runs.
    bool mainShownAtRestart = true;
    SetRestartHook([&] {
        ++m_restarts;
        mainShownAtRestart = main.isVisible();
    });
    TClearDataFrm dialog(&main);
    (everything ? dialog.EverythingButton() : dialog.BusinessButton())->setChecked(true);
    MessageRecorder messages;
    dialog.accept();
    // The main window's exit steps run before the new process starts.
    QVERIFY(!mainShownAtRestart);
    QCOMPARE(messages.Texts(),
             (QStringList{QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t"),
                          Info(QStringLiteral("操作已完成,软件将需要重新启动!"))}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Rows(QStringLiteral("repairs")), 0);
    // The business scope removes repairs but keeps the equipment; the everything scope removes
    // both.
    QCOMPARE(Rows(QStringLiteral("equipments")), equipmentsLeft);
    QCOMPARE(m_restarts, 1);
}

void tst_BackupWindows::failedClearingChangesNothingAndDoesNotRestart() {
    AddBusinessAndBaseRows();
    // Renaming parts makes the clearing fail. The error must surface as EDatabaseError, and
    // repairs and equipments must still hold their rows afterwards, so no delete stays applied.
    QSqlQuery(DB.Connection()).exec(QStringLiteral("alter table parts rename to gone"));
    TClearDataFrm dialog;
    dialog.EverythingButton()->setChecked(true);
    MessageRecorder messages;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dialog.accept());
    QCOMPARE(Rows(QStringLiteral("repairs")), 1);
    QCOMPARE(Rows(QStringLiteral("equipments")), 1);
    QCOMPARE(m_restarts, 0);
}

void tst_BackupWindows::commandsInTheFileMenuWithTheirRights_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("dialog");
    // Clearing needs right 0 and backup needs right 9.
    QTest::newRow("clearing") << int(TMainSlot::ClearData) << "初始化数据..." << 0
                              << "TClearDataFrm";
    QTest::newRow("backup") << int(TMainSlot::Backup) << "自动备份与恢复" << 9 << "TFrmBackup";
}

void tst_BackupWindows::commandsInTheFileMenuWithTheirRights() {
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(int, right);
    QFETCH(QString, dialog);
    TmainFrm main;
    AddBackupCommands(main);
    QAction* command = main.Command(TMainSlot(slot));
    QVERIFY(command);
    QCOMPARE(command->text(), caption);
    QVERIFY(MenuEntries(main, QStringLiteral("文件(&F)")).contains(caption));
    {
        CurrentOperator.LoginId = QStringLiteral("op");
        // A rights list holding only some other right, 9 when 0 is needed and 0 otherwise, so the
        // command is refused and the message names the needed number.
        CurrentOperator.Rights = QStringLiteral(",%1,").arg(right == 0 ? 9 : 0);
        MessageRecorder messages;
        ModalCloser closer;
        command->trigger();
        QCOMPARE(
            messages.Texts(),
            QStringList{Info(
                QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right))});
        QVERIFY(closer.Opened().isEmpty());
    }
    // Rights are stored as ",N,", so ",9," grants right 9.
    CurrentOperator.Rights = QStringLiteral(",%1,").arg(right);
    ModalCloser closer;
    command->trigger();
    QCOMPARE(closer.Opened(), QStringList{dialog});
}

void tst_BackupWindows::closingTheMainWindowRunsThePlan() {
    if (SkipWithoutTools()) QSKIP("pg_dump is not installed (package postgresql-client)");
    // With plan type 1 pointing at the temporary folder, closing the main window must write
    // exactly one file, "bak" plus today's yyyyMMdd date plus ".bak", and then disconnect from the
    // database.
    SaveBackupPlan(1, m_dir->path());
    TmainFrm main;
    AddBackupCommands(main);
    main.show();
    main.close();
    const QString expected =
        QStringLiteral("bak%1.bak").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{expected});
    QVERIFY(!DB.Connected());
}

LANYUE_ENGINE_TEST_MAIN(tst_BackupWindows)
#include "tst_backupwindows.moc"

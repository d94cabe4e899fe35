/*
 * Drives the operator windows through real key and mouse events against a fresh database for each
 * test: login, operator list and editor, code-rights editor, and password changer. init gives each
 * test its own LANYUE_HOME temporary directory, a new schema, an empty CurrentOperator and two
 * operators, zhang and li; cleanup releases them. Modal dialogs started by exec() are worked by a
 * DialogDriver, whose timer runs one step each time the dialog is seen. A MessageRecorder captures
 * message boxes so tests can check their texts and count. Results are read back from the operator
 * and coderight tables, not only from the widgets.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/Operator.h"
#include "admin/PasswordHash.h"
#include "data/DBConfiger.h"
#include "data/Schema.h"
#include "ui/CodeRightEditorFrm.h"
#include "ui/LoginFrm.h"
#include "ui/OperatorEditorFrm.h"
#include "ui/OperatorsFrm.h"
#include "ui/PasswordChangerFrm.h"
#include "ui/jtComboBox.h"
#include "ui/jtEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// What ShowInfo puts in its box around a message.
QString Info(const char* message) {
    // Example: Info("x") gives "\r\nx\t", the form MessageRecorder::Last() is compared against.
    return QStringLiteral("\r\n") + QString::fromUtf8(message) + QStringLiteral("\t");
}

void AddOperator(const QString& login, const QString& password, const QString& rights = QString(),
                 const QString& name = QString()) {
    TOperatorSet operators;
    // Contact and note are passed empty; how the password is stored is left to Insert.
    operators.Insert(login, password, rights, QString(), QString(), name);
}

template <class T> T* Control(const QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    // Aborts the whole run rather than returning null, so a renamed control stops the test at the
    // first lookup.
    if (!control) qFatal("no control %s", name);
    return control;
}

// Key by key as an input method delivers them: keyClicks takes Latin-1 only.
void Retype(QLineEdit* edit, const QString& text) {
    // Focus is set so Focused checks see the edit. Select-all followed by Delete empties it, so
    // the typed text replaces the old text instead of joining it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void DoubleClickItem(QListWidget* list, QListWidgetItem* item) {
    // Scrolling first puts the item's rectangle on screen, so the clicks on the viewport centre
    // land on that line.
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
}

// The line of a right by its number: two names appear twice in the list.
QListWidgetItem* RightLine(QListWidget* list, int number) {
    // Returns the first line whose UserRole value equals the number; no match aborts the run.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toInt() == number) return list->item(row);
    qFatal("no line for right %d", number);
}

QListWidgetItem* Item(QListWidget* list, const char* text) {
    // Exact text match, taking the first of any duplicates; no match aborts the run.
    const auto found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    if (found.isEmpty()) qFatal("no line %s", text);
    return found.first();
}

// Clicks a check box or radio button on its indicator: the widget may be wider than its text.
void ClickBox(QAbstractButton* box) {
    // Six pixels in from the left, halfway down, aims at the indicator drawn at the widget's left
    // edge.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

bool Focused(const QWidget* widget) {
    return QApplication::focusWidget() == widget;
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

// Numbers come out in list row order, not in the order the lines were checked, which is what lets
// tests compare against fixed lists.
QList<int> CheckedRights(const QListWidget* list) {
    QList<int> numbers;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            numbers.append(list->item(row)->data(Qt::UserRole).toInt());
    return numbers;
}

// One stored row of the operator table, as the login reads it.
TOperator Stored(const QString& login) {
    TOperator op;
    // Loading a login with no row leaves LoginId empty; deleteOperator relies on this to see that
    // a row was removed.
    op.Load(login);
    return op;
}

// Types a login and password and presses Enter in the password box.
void Attempt(TLoginFrm& dialog, const QString& login, const QString& password) {
    // The login is typed into the combo's line edit, so a login absent from the list (nobody, SA)
    // can still be tried.
    Retype(dialog.LoginBox()->lineEdit(), login);
    Retype(dialog.PasswordBox(), password);
    QTest::keyClick(dialog.PasswordBox(), Qt::Key_Return);
}

// Fills the editor as a user would: boxes typed, rights toggled by double-clicking their lines.
void Fill(TOperatorEditorFrm& editor, const TOperator& values, const QList<int>& rights) {
    Retype(Control<QLineEdit>(editor, "edtLoginId1"), values.LoginId);
    // The same password goes into both boxes, so the editor's match check passes.
    Retype(Control<QLineEdit>(editor, "edtPassword1"), values.Password);
    Retype(Control<QLineEdit>(editor, "edtPassword2"), values.Password);
    Retype(Control<QLineEdit>(editor, "edtName1"), values.Name);
    Retype(Control<QLineEdit>(editor, "edtContact1"), values.Contact);
    Retype(Control<QLineEdit>(editor, "edtNote1"), values.Note);
    // Each right is toggled in the order given, so a number given twice ends unchecked.
    for (const int right : rights)
        DoubleClickItem(editor.RightsList(), RightLine(editor.RightsList(), right));
}

// Drives the modal dialogs of type T that exec() shows: each showing (or, when a step leaves
// the dialog open, each further tick) runs the next step. A dialog still open once the steps
// are spent, or after a failed check, is closed, so no test waits on a person; the driver
// gives up after a few seconds without a dialog.
template <class T> class DialogDriver {
public:
    using Step = std::function<void(T&)>;
    // The timer ticks every 10 ms from construction, so the driver must exist before exec() or
    // before the click that opens the dialog.
    explicit DialogDriver(QList<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(10);
    }
    // Steps not yet run; tests compare it with 0 to prove every step ran.
    qsizetype Left() const { return m_steps.size(); }

private:
    void Tick() {
        // Any other modal widget, or none, counts as an idle tick.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            // 500 idle ticks at 10 ms is about five seconds; the timer then stops, so a dialog
            // that never shows leaves no timer running.
            if (++m_idle > 500) m_timer.stop();
            return;
        }
        // Resetting here makes the five seconds count from the last time the dialog was seen.
        m_idle = 0;
        if (m_steps.isEmpty()) {
            // Showing the dialog again with no steps left fails the test, and rejecting it lets
            // exec() return.
            QTest::qFail("the dialog is still open after the last step", __FILE__, __LINE__);
            dialog->reject();
            return;
        }
        // The step is removed before it runs, so Left() counts a failed step as spent.
        m_steps.takeFirst()(*dialog);
        // A failed check inside a step only returns from that step. The remaining steps are
        // dropped and the dialog rejected so exec() returns and the failure is reported.
        if (QTest::currentTestFailed() && dialog->isVisible()) {
            m_steps.clear();
            dialog->reject();
        }
    }

    QList<Step> m_steps;
    QTimer m_timer;
    // Consecutive ticks on which no T dialog was active.
    int m_idle = 0;
};

} // namespace

class tst_OperatorWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_OperatorWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void loginBoxStartsWithLastLogin_data();
    void loginBoxStartsWithLastLogin();
    void loginRefused_data();
    void loginRefused();
    void loginAccepted_data();
    void loginAccepted();
    void loginUpgradesPlainPassword();
    void loginCancelled();
    void addOperator();
    void duplicateLoginReopensEditor_data();
    void duplicateLoginReopensEditor();
    void editOperator_data();
    void editOperator();
    void editOperatorNewPassword();
    void deleteOperator_data();
    void deleteOperator();
    void codeRightsEditorShowsEveryControl();
    void codeRightsFollowOperatorsAndSave();
    void codeRightsSaveFailureKeepsDialogOpen();
    void codeRightsWithoutOperators();
    void changePassword();
    void changePasswordCancelled();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_OperatorWindows::init() {
    // LANYUE_HOME is set before anything else, so cfg.ini written by a login lands in this
    // temporary directory; loginAccepted checks it there.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("LANYUE_HOME", QFile::encodeName(m_home->path()));
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // CurrentOperator outlives each test, so it is cleared here so that no login carries over.
    CurrentOperator = TOperator();
    // Rights are stored as each number wrapped in commas: ",119,,10000," holds 119 and 10000.
    AddOperator("zhang", "pw-zhang", ",119,,10000,", "张三");
    AddOperator("li", "pw-li", ",118,", "李四");
}

void tst_OperatorWindows::cleanup() {
    m_db.reset();
    qunsetenv("LANYUE_HOME");
    m_home.reset();
}

void tst_OperatorWindows::loginBoxStartsWithLastLogin_data() {
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("shown");
    // With nothing remembered, the box shows sa even though sa is not among the listed logins. A
    // remembered login that no longer exists is still shown as written.
    QTest::newRow("nothing remembered") << ""
                                        << "sa";
    QTest::newRow("an operator") << "zhang"
                                 << "zhang";
    QTest::newRow("a login since deleted") << "gone"
                                           << "gone";
}

void tst_OperatorWindows::loginBoxStartsWithLastLogin() {
    QFETCH(QString, remembered);
    QFETCH(QString, shown);
    // An empty value means nothing is written, rather than an empty login being written.
    if (!remembered.isEmpty()) TDBConfiger().WriteLastLoginId(remembered);
    TLoginFrm dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("登陆"));
    QCOMPARE(dialog.LoginBox()->currentText(), shown);
    QStringList logins;
    for (int i = 0; i < dialog.LoginBox()->count(); ++i)
        logins.append(dialog.LoginBox()->itemText(i));
    // Sorted because the item order is not under test; only li and zhang are listed.
    logins.sort();
    QCOMPARE(logins, QStringList({"li", "zhang"}));
    QCOMPARE(dialog.PasswordBox()->echoMode(), QLineEdit::Password);
    QCOMPARE(Control<QLabel>(dialog, "lblTitle1")->text(), ApplicationTitle());
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels.append(label->text());
    for (const char* text : {"请输入您的用户名和密码:", "用户名(&U)", "密码(&P)"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
}

// Covers a password compared case-sensitively, a password accepted only for its own login, and an
// unknown login with an empty password.
void tst_OperatorWindows::loginRefused_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "zhang"
                                    << "pw-li";
    QTest::newRow("password in other case") << "zhang"
                                            << "PW-ZHANG";
    QTest::newRow("unknown login, known password") << "nobody"
                                                   << "pw-zhang";
    QTest::newRow("unknown login, empty password") << "nobody"
                                                   << "";
}

// Every attempt follows a failed one for zhang, so nothing of zhang may carry over.
void tst_OperatorWindows::loginRefused() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    // li is remembered so the last check can show that refused attempts write no login.
    TDBConfiger().WriteLastLoginId("li");
    // A refused attempt leaves the dialog open with focus in the password box and the typed text
    // selected, so the next typing replaces it.
    const auto refusedAndOpen = [](TLoginFrm& dialog, const QString& typed) {
        QVERIFY(dialog.isVisible());
        QVERIFY(Focused(dialog.PasswordBox()));
        QCOMPARE(dialog.PasswordBox()->selectedText(), typed);
    };
    TLoginFrm dialog;
    DialogDriver<TLoginFrm> driver({
        [&](TLoginFrm& d) {
            Attempt(d, "zhang", "wrong");
            refusedAndOpen(d, "wrong");
        },
        [&](TLoginFrm& d) {
            Attempt(d, login, password);
            refusedAndOpen(d, password);
            d.CancelButton()->click();
        },
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(driver.Left(), 0);
    // A refused attempt sets no operator.
    QVERIFY(CurrentOperator.LoginId.isEmpty());
    QCOMPARE(TDBConfiger().ReadLastLoginId(), QStringLiteral("li"));
}

// sa logs in with an empty password. Logins match regardless of case, so stored is the form kept
// in CurrentOperator and the config: SA becomes sa, and Li becomes li.
void tst_OperatorWindows::loginAccepted_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("stored");
    QTest::newRow("operator") << "li"
                              << "pw-li"
                              << ",118," << "li";
    QTest::newRow("sa with its empty password") << "sa"
                                                << ""
                                                << "" << "sa";
    QTest::newRow("SA for sa") << "SA"
                               << ""
                               << "" << "sa";
    QTest::newRow("Li for li") << "Li"
                               << "pw-li"
                               << ",118," << "li";
}

// A refused attempt first: the next correct password logs in the login typed with it.
void tst_OperatorWindows::loginAccepted() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, rights);
    QFETCH(QString, stored);
    MessageRecorder messages;
    TLoginFrm dialog;
    DialogDriver<TLoginFrm> driver({
        [](TLoginFrm& d) { Attempt(d, "zhang", "pw-li"); },
        [&](TLoginFrm& d) { Attempt(d, login, password); },
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(driver.Left(), 0);
    // The refused zhang attempt shows no message box; refusal shows only through focus and
    // selection.
    QVERIFY(messages.Requests().isEmpty());
    QCOMPARE(CurrentOperator.LoginId, stored);
    QCOMPARE(CurrentOperator.IsSa(), stored == u"sa");
    QCOMPARE(CurrentOperator.Rights, rights);
    // An accepted login writes cfg.ini in LANYUE_HOME and remembers the login in its stored case.
    QVERIFY(QFile::exists(QDir(m_home->path()).filePath("cfg.ini")));
    QCOMPARE(TDBConfiger().ReadLastLoginId(), stored);
}

// li's password was stored as typed by an earlier version: a refused attempt leaves it, the
// accepted one stores its digest, and the next login checks against that.
void tst_OperatorWindows::loginUpgradesPlainPassword() {
    // Written straight into the table, so the password is plain text rather than a digest.
    DB.ExecSQL("update operator set [Password]='pw-plain' where LoginId='li'");
    { // each driver ends before the next dialog comes
        TLoginFrm dialog;
        DialogDriver<TLoginFrm> driver({
            [](TLoginFrm& d) {
                Attempt(d, "li", "PW-PLAIN");
                // Checked while the dialog is still open, between the two attempts, so the refused
                // attempt must not have touched the row.
                QCOMPARE(Stored("li").Password, QStringLiteral("pw-plain"));
            },
            [](TLoginFrm& d) { Attempt(d, "li", "pw-plain"); },
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(driver.Left(), 0);
    }
    const TOperator stored = Stored("li");
    QVERIFY2(IsPasswordHash(stored.Password), qPrintable(stored.Password));
    // The in-memory operator carries the new digest, not the plain text.
    QCOMPARE(CurrentOperator.Password, stored.Password);
    QVERIFY(stored.CheckPassword("pw-plain"));

    TLoginFrm again;
    DialogDriver<TLoginFrm> second({[](TLoginFrm& d) { Attempt(d, "li", "pw-plain"); }});
    QCOMPARE(again.exec(), int(QDialog::Accepted));
    QCOMPARE(second.Left(), 0);
    // Logging in against a stored digest keeps the same digest, so the password is not rewritten
    // on each login.
    QCOMPARE(Stored("li").Password, stored.Password);
}

void tst_OperatorWindows::loginCancelled() {
    CurrentOperator.Load("zhang");
    TLoginFrm dialog;
    DialogDriver<TLoginFrm> driver({[](TLoginFrm& d) {
        // Typing a valid login and password counts for nothing until Enter; Escape discards them.
        Retype(d.LoginBox()->lineEdit(), "li");
        Retype(d.PasswordBox(), "pw-li");
        QTest::keyClick(&d, Qt::Key_Escape);
    }});
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(driver.Left(), 0);
    QCOMPARE(CurrentOperator.LoginId, QStringLiteral("zhang"));
    // A cancelled dialog remembers no login.
    QVERIFY(TDBConfiger().ReadLastLoginId().isEmpty());
}

void tst_OperatorWindows::addOperator() {
    MessageRecorder messages;
    TOperatorsFrm window;
    window.show();
    // Operators appear in insertion order, and sa is not listed.
    QCOMPARE(Lines(window.UserList()), QStringList({"zhang", "li"}));
    TOperator wang;
    wang.LoginId = "wang";
    wang.Password = "pw-wang";
    wang.Name = "王五";
    wang.Contact = "电话 8888";
    wang.Note = "夜班";
    DialogDriver<TOperatorEditorFrm> driver({
        [&](TOperatorEditorFrm& editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("操作员属性"));
            auto* login = Control<TjtEdit>(editor, "edtLoginId1");
            QVERIFY(login->isEnabled());
            QVERIFY(Focused(login));
            // Focus is moved away first so the check after OK shows the empty login bringing focus
            // back to the login box.
            Control<QLineEdit>(editor, "edtName1")->setFocus();
            // An enabled login box for a new operator is drawn white.
            QCOMPARE(login->Color(), clWhite);
            QVERIFY(CheckedRights(editor.RightsList()).isEmpty());
            // The editor lists every right in RightsCatalogue, none checked for a new operator.
            QCOMPARE(editor.RightsList()->count(), int(RightsCatalogue().size()));
            editor.OkButton()->click();
            // The empty login is refused with a message. The dialog stays open, so the driver runs
            // the next step on a later tick.
            QCOMPARE(messages.Texts(), QStringList{Info("必须填写登陆名.")});
            QVERIFY(Focused(login));
        },
        [&](TOperatorEditorFrm& editor) {
            Retype(Control<QLineEdit>(editor, "edtLoginId1"), "wang");
            Retype(Control<QLineEdit>(editor, "edtPassword1"), "one");
            Retype(Control<QLineEdit>(editor, "edtPassword2"), "two");
            editor.OkButton()->click();
            QCOMPARE(messages.Last(), Info("两次输入的密码不一样,请重新输入."));
            // On mismatch both boxes are cleared and focus returns to the first, so the password
            // is typed again from scratch.
            QVERIFY(Control<QLineEdit>(editor, "edtPassword1")->text().isEmpty());
            QVERIFY(Control<QLineEdit>(editor, "edtPassword2")->text().isEmpty());
            QVERIFY(Focused(Control<QLineEdit>(editor, "edtPassword1")));
        },
        [&](TOperatorEditorFrm& editor) {
            // Checked out of list order; a line double-clicked twice ends unchecked.
            Fill(editor, wang, {1, 119, 10002, 118, 10002});
            editor.OkButton()->click();
        },
    });
    // The editor's exec() runs inside this click, so all three steps have run by the time it
    // returns.
    QTest::mouseClick(window.AddButton(), Qt::LeftButton);
    QCOMPARE(driver.Left(), 0);
    // Two messages are expected, for the empty login and the mismatch; a successful save shows
    // none.
    QCOMPARE(messages.Requests().size(), 2);
    QCOMPARE(Lines(window.UserList()), QStringList({"zhang", "li", "wang"}));
    const TOperator stored = Stored("wang");
    QVERIFY2(IsPasswordHash(stored.Password), qPrintable(stored.Password));
    QVERIFY(stored.CheckPassword(wang.Password));
    QCOMPARE(stored.Name, wang.Name);
    QCOMPARE(stored.Contact, wang.Contact);
    QCOMPARE(stored.Note, wang.Note);
    // 10002 was toggled twice and is absent. The others are saved in catalogue order 118, 119, 1,
    // which is neither the order checked nor numeric order.
    QCOMPARE(stored.Rights, QStringLiteral(",118,,119,,1,"));
}

void tst_OperatorWindows::duplicateLoginReopensEditor_data() {
    QTest::addColumn<QString>("login");
    // Logins must be unique regardless of case.
    QTest::newRow("the same login") << "zhang";
    QTest::newRow("the login in other case") << "ZHANG";
}

void tst_OperatorWindows::duplicateLoginReopensEditor() {
    QFETCH(QString, login);
    MessageRecorder messages;
    TOperatorsFrm window;
    window.show();
    TOperator copy;
    copy.LoginId = login;
    copy.Password = "other";
    copy.Name = "另一个张三";
    DialogDriver<TOperatorEditorFrm> driver({
        [&](TOperatorEditorFrm& editor) {
            // zhang already exists, so OK is refused and the editor shows again for the second
            // step.
            Fill(editor, copy, {10004});
            editor.OkButton()->click();
        },
        [&](TOperatorEditorFrm& editor) {
            QCOMPARE(messages.Requests().size(), 1);
            QCOMPARE(messages.Last(),
                     QStringLiteral("\r\n登陆名\"%1\"已经存在,请换一个登陆名.\t").arg(login));
            // The reopened editor keeps everything typed, the plain password included, and the
            // rights are read back as ",10004,".
            QCOMPARE(editor.Operator().LoginId, copy.LoginId);
            QCOMPARE(editor.Operator().Password, copy.Password);
            QCOMPARE(editor.Operator().Name, copy.Name);
            QCOMPARE(editor.Operator().Rights, QStringLiteral(",10004,"));
            editor.CancelButton()->click();
        },
    });
    QTest::mouseClick(window.AddButton(), Qt::LeftButton);
    QCOMPARE(driver.Left(), 0);
    QCOMPARE(Lines(window.UserList()), QStringList({"zhang", "li"}));
    QCOMPARE(Stored("zhang").Name, QStringLiteral("张三"));
    // Three rows are sa, zhang and li, so nothing was saved.
    QCOMPARE(ScalarInt("select count(*) from operator"), 3);
}

void tst_OperatorWindows::editOperator_data() {
    QTest::addColumn<bool>("byDoubleClick");
    // 属性 selects the line and presses the properties button; the other row double-clicks the line.
    QTest::newRow("属性") << false;
    QTest::newRow("double-click") << true;
}

void tst_OperatorWindows::editOperator() {
    QFETCH(bool, byDoubleClick);
    // Stored out of catalogue order; the save writes catalogue order.
    DB.ExecSQL("update operator set Rights=',10000,,119,' where LoginId='zhang'");
    // The boxes hold the stored digest; left alone, the password stays as it is.
    const QString digest = Stored("zhang").Password;
    TOperatorsFrm window;
    window.show();
    { // each driver ends before the next dialog comes
        DialogDriver<TOperatorEditorFrm> driver({[&](TOperatorEditorFrm& editor) {
            auto* login = Control<TjtEdit>(editor, "edtLoginId1");
            QCOMPARE(login->text(), QStringLiteral("zhang"));
            QVERIFY(!login->isEnabled());
            // A disabled login box takes the window colour instead of white.
            QCOMPARE(login->Color(), login->parentWidget()->palette().color(QPalette::Window));
            QCOMPARE(Control<QLineEdit>(editor, "edtPassword1")->text(), digest);
            QCOMPARE(Control<QLineEdit>(editor, "edtPassword2")->text(), digest);
            // The digest is masked with one star per character.
            QCOMPARE(Control<QLineEdit>(editor, "edtPassword1")->displayText(),
                     QString(digest.size(), u'*'));
            QCOMPARE(Control<QLineEdit>(editor, "edtName1")->text(), QStringLiteral("张三"));
            // Stored as 10000, 119 but read back in list order.
            QCOMPARE(CheckedRights(editor.RightsList()), QList<int>({119, 10000}));
            // Unchecks 10000 and checks 10006 and 118; with 119 kept, the save gives
            // ",118,,119,,10006,".
            for (const int right : {10000, 10006, 118})
                DoubleClickItem(editor.RightsList(), RightLine(editor.RightsList(), right));
            Retype(Control<QLineEdit>(editor, "edtName1"), "张三丰");
            editor.OkButton()->click();
        }});
        QListWidgetItem* zhang = Item(window.UserList(), "zhang");
        if (byDoubleClick) {
            DoubleClickItem(window.UserList(), zhang);
        } else {
            zhang->setSelected(true);
            QTest::mouseClick(window.PropertiesButton(), Qt::LeftButton);
        }
        QCOMPARE(driver.Left(), 0);
    }
    const TOperator stored = Stored("zhang");
    QCOMPARE(stored.Rights, QStringLiteral(",118,,119,,10006,"));
    QCOMPARE(stored.Name, QStringLiteral("张三丰"));
    // The untouched password boxes save the same digest, not a digest of the digest.
    QCOMPARE(stored.Password, digest);
    QVERIFY(stored.CheckPassword("pw-zhang"));

    // The list's own copy follows: the editor opens with what was saved.
    DialogDriver<TOperatorEditorFrm> again({[](TOperatorEditorFrm& editor) {
        QCOMPARE(Control<QLineEdit>(editor, "edtName1")->text(), QStringLiteral("张三丰"));
        QCOMPARE(CheckedRights(editor.RightsList()), QList<int>({118, 119, 10006}));
        editor.CancelButton()->click();
    }});
    // The properties button acts on the zhang line still selected from either path.
    QTest::mouseClick(window.PropertiesButton(), Qt::LeftButton);
    QCOMPARE(again.Left(), 0);
}

// A retyped password is stored as its digest, never as the text typed.
void tst_OperatorWindows::editOperatorNewPassword() {
    const QString before = Stored("zhang").Password;
    TOperatorsFrm window;
    window.show();
    DialogDriver<TOperatorEditorFrm> driver({[](TOperatorEditorFrm& editor) {
        // Retyping both boxes replaces the digest they held.
        Retype(Control<QLineEdit>(editor, "edtPassword1"), "新的密码");
        Retype(Control<QLineEdit>(editor, "edtPassword2"), "新的密码");
        editor.OkButton()->click();
    }});
    Item(window.UserList(), "zhang")->setSelected(true);
    QTest::mouseClick(window.PropertiesButton(), Qt::LeftButton);
    QCOMPARE(driver.Left(), 0);
    const TOperator stored = Stored("zhang");
    QVERIFY(stored.Password != before);
    QVERIFY2(IsPasswordHash(stored.Password), qPrintable(stored.Password));
    QVERIFY(stored.CheckPassword("新的密码"));
    QVERIFY(!stored.CheckPassword("pw-zhang"));
}

void tst_OperatorWindows::deleteOperator_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_OperatorWindows::deleteOperator() {
    QFETCH(bool, confirmed);
    // The recorder answers the delete confirmation with Ok or Cancel.
    MessageRecorder messages(confirmed ? QMessageBox::Ok : QMessageBox::Cancel);
    TOperatorsFrm window;
    window.show();
    // Properties and Delete stay disabled until a line is clicked.
    QVERIFY(!window.PropertiesButton()->isEnabled());
    QVERIFY(!window.DeleteButton()->isEnabled());
    QListWidgetItem* zhang = Item(window.UserList(), "zhang");
    QTest::mouseClick(window.UserList()->viewport(), Qt::LeftButton, {},
                      window.UserList()->visualItemRect(zhang).center());
    QVERIFY(window.PropertiesButton()->isEnabled());
    QVERIFY(window.DeleteButton()->isEnabled());
    QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
    QCOMPARE(messages.Requests().size(), 1);
    // The confirmation names the login being deleted.
    QVERIFY2(messages.Last().contains("zhang"), qPrintable(messages.Last()));
    QCOMPARE(Lines(window.UserList()),
             confirmed ? QStringList({"li"}) : QStringList({"zhang", "li"}));
    QCOMPARE(Stored("zhang").LoginId.isEmpty(), confirmed);
    // After a delete no line is selected, so both buttons disable again; after Cancel zhang stays
    // selected.
    QCOMPARE(window.DeleteButton()->isEnabled(), !confirmed);
    QCOMPARE(window.PropertiesButton()->isEnabled(), !confirmed);
}

void tst_OperatorWindows::codeRightsEditorShowsEveryControl() {
    TCodeRightEditorFrm dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("高级权限"));
    QStringList texts;
    // Visible labels and button texts are collected, plus group titles whether visible or not;
    // each expected caption must be among them.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible()) texts.append(label->text());
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisible()) texts.append(b->text());
    for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
        texts.append(g->title());
    for (const char* text :
         {"操作员", "通过设备编码控制", "不限制", "只能增、删、改、查询符合以下编码规则的设备资料",
          "前缀", "通过使用部门控制", "只能查询以下部门的设备记录",
          "请严格按照上述填写, 否则会导致无法读取数据并出错。",
          "对信息的保密控制,请在允许查看的信息前打钩", "设备原值", "型号规格(默认)",
          "制造厂家(默认)", "用户只能修改当天的设备", "启动时提示待批的设备变更申请"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    // The suffix, start, end and length boxes are hidden, and their captions are hidden or absent.
    for (const char* hidden : {"edtPostfix1", "edtBeginInt1", "edtEndInt1", "edtDigit1"})
        QVERIFY2(!Control<QLineEdit>(dialog, hidden)->isVisible(), hidden);
    for (const char* hidden : {"尾缀", "起始", "结止", "长度"})
        QVERIFY2(!texts.contains(QString::fromUtf8(hidden)), hidden);
    auto* help = Control<QPlainTextEdit>(dialog, "memDeptHelp1");
    QVERIFY(help->isReadOnly());
    // QStringLiteral does no formatting, so the help must contain the two percent signs literally.
    QCOMPARE(help->toPlainText(),
             QStringLiteral("1.只允许查看某个部门,则输入UseDeptId='01', 01是对应部门的编码;\n\n"
                            "2.允许查看多个部门,则输入UseDeptId in ('01', '0200', '03'), "
                            "01及0200及03是对应的多个部门编码,中间请用逗号隔开;\n\n"
                            "3.允许查看下级部门,则输入UseDeptId like '01%%'\n\n"
                            "4.允许查看所有部门,则请空白"));
}

// zhang has a stored row, li and wang none; "gone" was deleted from the operator list.
void tst_OperatorWindows::codeRightsFollowOperatorsAndSave() {
    AddOperator("wang", "pw-wang");
    // Booleans are bound as named parameters; zhang gets a prefix rule and a department filter.
    DB.ExecSQL(
        "insert into coderight(LoginId, IsFree, Prefix, DeptSql, ValueVisible, PartnoVisible,"
        " FactoryVisible, DayEdit, ChangeHint) values ('zhang', :No, 'SB', 'UseDeptId=''01''',"
        " :Yes, :No, :Yes, :No, :Yes)",
        {DBParam("No", false), DBParam("Yes", true)});
    DB.ExecSQL("insert into coderight(LoginId, IsFree, Prefix) values ('gone', :Yes, 'X')",
               {DBParam("Yes", true)});
    TCodeRightEditorFrm dialog;
    dialog.show();
    QListWidget* list = dialog.LoginList();
    // sa is not listed, and neither is gone, whose row the save removes.
    QCOMPARE(Lines(list), QStringList({"zhang", "li", "wang"}));
    // The first line is selected on opening. zhang's stored row shows as the prefix choice with
    // SB, because IsFree is false.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(Control<QLabel>(dialog, "lblLoginId1")->text(), QStringLiteral("zhang"));
    QVERIFY(Control<QRadioButton>(dialog, "rbPrefix1")->isChecked());
    QCOMPARE(Control<QLineEdit>(dialog, "edtPrefix1")->text(), QStringLiteral("SB"));
    QCOMPARE(Control<QLineEdit>(dialog, "edtDeptSql1")->text(), QStringLiteral("UseDeptId='01'"));
    QVERIFY(Control<QCheckBox>(dialog, "cbValueVisible1")->isChecked());
    QVERIFY(!Control<QCheckBox>(dialog, "cbPartnoVisible1")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, "cbChangeHint1")->isChecked());

    // li: a new row, shown with its defaults, then restricted to one department.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(Control<QLabel>(dialog, "lblLoginId1")->text(), QStringLiteral("li"));
    // A login with no row shows no radio chosen, an empty prefix, value hidden, and model and
    // maker visible.
    QVERIFY(!Control<QRadioButton>(dialog, "rbFree1")->isChecked());
    QVERIFY(!Control<QRadioButton>(dialog, "rbPrefix1")->isChecked());
    QVERIFY(Control<QLineEdit>(dialog, "edtPrefix1")->text().isEmpty());
    QVERIFY(!Control<QCheckBox>(dialog, "cbValueVisible1")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, "cbPartnoVisible1")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, "cbFactoryVisible1")->isChecked());
    ClickBox(Control<QRadioButton>(dialog, "rbFree1"));
    Retype(Control<QLineEdit>(dialog, "edtDeptSql1"), "UseDeptId like '02%'");
    ClickBox(Control<QCheckBox>(dialog, "cbDayEdit1"));

    // wang: switching writes li into memory; OK writes wang, who is shown.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(Control<QLabel>(dialog, "lblLoginId1")->text(), QStringLiteral("wang"));
    // li's DayEdit does not carry over: each login keeps its own values.
    QVERIFY(!Control<QCheckBox>(dialog, "cbDayEdit1")->isChecked());
    ClickBox(Control<QRadioButton>(dialog, "rbPrefix1"));
    Retype(Control<QLineEdit>(dialog, "edtPrefix1"), "XY");
    ClickBox(Control<QCheckBox>(dialog, "cbFactoryVisible1"));

    // Back to li: what was typed is kept in memory.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QVERIFY(Control<QRadioButton>(dialog, "rbFree1")->isChecked());
    QCOMPARE(Control<QLineEdit>(dialog, "edtDeptSql1")->text(),
             QStringLiteral("UseDeptId like '02%'"));
    QVERIFY(Control<QCheckBox>(dialog, "cbDayEdit1")->isChecked());
    // Back on wang before OK, so OK saves the login shown, while li's values were already kept by
    // the earlier switch.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());

    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSqlQuery rows(DB.Connection());
    QVERIFY(rows.exec("select LoginId, IsFree, Prefix, DeptSql, ValueVisible, PartnoVisible, "
                      "FactoryVisible, DayEdit, ChangeHint from coderight order by LoginId"));
    QStringList saved;
    while (rows.next()) {
        QStringList values;
        for (int i = 0; i < 9; ++i) {
            const QVariant v = rows.value(i);
            // Each column becomes text: NULL as "null", LoginId, Prefix and DeptSql as they are,
            // and the flags as 0 or 1.
            values.append(v.isNull()                   ? QStringLiteral("null")
                          : i == 0 || i == 2 || i == 3 ? v.toString()
                                                       : QString::number(v.toBool()));
        }
        saved.append(values.join(u'|'));
    }
    // Ordered by LoginId: li is free with its department filter and DayEdit; wang has prefix XY
    // with factory off; zhang is unchanged; gone has no row.
    QCOMPARE(saved,
             QStringList({"li|1|null|UseDeptId like '02%'|0|1|1|1|0", "wang|0|XY|null|0|1|0|0|0",
                          "zhang|0|SB|UseDeptId='01'|1|0|1|0|1"}));
}

void tst_OperatorWindows::codeRightsSaveFailureKeepsDialogOpen() {
    // The table refuses li's row, which is written after zhang's.
    if (m_engine == TestEngine::SQLite) {
        DB.ExecSQL("create trigger refuse_li before insert on coderight when new.LoginId = 'li' "
                   "begin select raise(abort, 'li refused'); end");
    } else {
        DB.ExecSQL("create function refuse_li() returns trigger language plpgsql as $$ begin "
                   "if new.loginid = 'li' then raise exception 'li refused'; end if; "
                   "return new; end $$");
        DB.ExecSQL("create trigger refuse_li before insert on coderight for each row "
                   "execute function refuse_li()");
    }
    DB.ExecSQL("insert into coderight(LoginId, Prefix) values ('gone', 'X')");
    MessageRecorder messages;
    TCodeRightEditorFrm dialog;
    dialog.show();
    // Only zhang, the first line, is edited; li has no row and is written with defaults, which the
    // trigger refuses.
    Retype(Control<QLineEdit>(dialog, "edtPrefix1"), "SB");
    dialog.OkButton()->click();
    // The failed save shows its message and leaves the dialog open.
    QVERIFY(dialog.isVisible());
    QCOMPARE(messages.Requests().size(), 1);
    QVERIFY2(messages.Last().startsWith(QStringLiteral("\r\n保存时出错,系统返回如下提示:\r\n\r\n")),
             qPrintable(messages.Last()));
    QVERIFY2(messages.Last().contains("li refused"), qPrintable(messages.Last()));
    // Only gone remains, so the removal of gone and the insert of zhang were both undone with li's
    // failure, and no transaction is left open.
    QCOMPARE(ScalarInt("select count(*) from coderight"), 1);
    QCOMPARE(ScalarInt("select count(*) from coderight where LoginId='gone'"), 1);
    QVERIFY(!DB.InTransaction());
}

void tst_OperatorWindows::codeRightsWithoutOperators() {
    DB.ExecSQL("delete from operator where LoginId<>'sa'");
    DB.ExecSQL("insert into coderight(LoginId, Prefix) values ('zhang', 'X')");
    TCodeRightEditorFrm dialog;
    dialog.show();
    // With only sa left, the login list is empty.
    QCOMPARE(dialog.LoginList()->count(), 0);
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK with no operators listed still saves, and removes zhang's row since zhang is no longer an
    // operator.
    QCOMPARE(ScalarInt("select count(*) from coderight"), 0);
}

void tst_OperatorWindows::changePassword() {
    CurrentOperator.Load("zhang");
    const QString before = CurrentOperator.Password;
    // Kept to show that the change touches zhang's row only.
    const QString liBefore = Stored("li").Password;
    MessageRecorder messages;
    const auto fill = [](TPasswordChangerFrm& d, const char* current, const char* new1,
                         const char* new2) {
        Retype(Control<QLineEdit>(d, "edtPassword1"), QString::fromUtf8(current));
        Retype(Control<QLineEdit>(d, "edtNewPassword1"), QString::fromUtf8(new1));
        Retype(Control<QLineEdit>(d, "edtNewPassword2"), QString::fromUtf8(new2));
        d.OkButton()->click();
    };
    DialogDriver<TPasswordChangerFrm> driver({
        [&](TPasswordChangerFrm& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("更改密码"));
            auto* user = Control<QLineEdit>(d, "edtUser1");
            QCOMPARE(user->text(), QStringLiteral("zhang"));
            // The user box shows the current operator and cannot be edited.
            QVERIFY(!user->isEnabled());
            for (const char* masked : {"edtPassword1", "edtNewPassword1", "edtNewPassword2"})
                QCOMPARE(Control<QLineEdit>(d, masked)->echoMode(), QLineEdit::Password);
            fill(d, "pw-zhang", "新密码", "新密玛");
            QVERIFY(d.isVisible());
            QCOMPARE(messages.Requests().size(), 1);
            // The recorded text here is the bare message, not the Info form.
            QCOMPARE(messages.Requests().first().text,
                     QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
            // Both new-password boxes are cleared and focus returns to the first.
            QVERIFY(Control<QLineEdit>(d, "edtNewPassword1")->text().isEmpty());
            QVERIFY(Control<QLineEdit>(d, "edtNewPassword2")->text().isEmpty());
            QVERIFY(Focused(Control<QLineEdit>(d, "edtNewPassword1")));
        },
        [&](TPasswordChangerFrm& d) { fill(d, "pw-li", "新密码", "新密码"); },
        [&](TPasswordChangerFrm& d) {
            // The previous step gave li's password as the current one, so verification fails and
            // nothing is stored.
            QCOMPARE(messages.Last(), Info("当前密码验证失败,请确认并重新输入."));
            QCOMPARE(Stored("zhang").Password, before);
            fill(d, "pw-zhang", "新密码", "新密码");
        },
    });
    // Runs the dialog for CurrentOperator; all three steps run before it returns.
    TPasswordChangerFrm::Execute();
    QCOMPARE(driver.Left(), 0);
    // Three messages: the mismatch, the failed verification and the success.
    QCOMPARE(messages.Requests().size(), 3);
    QCOMPARE(messages.Last(), Info("密码更改成功! 下次登陆时请使用新密码."));
    const TOperator stored = Stored("zhang");
    QVERIFY2(IsPasswordHash(stored.Password), qPrintable(stored.Password));
    QVERIFY(stored.CheckPassword("新密码"));
    QVERIFY(!stored.CheckPassword("pw-zhang"));
    // The in-memory operator takes the new digest along with the table.
    QCOMPARE(CurrentOperator.Password, stored.Password);
    QCOMPARE(Stored("li").Password, liBefore);
}

void tst_OperatorWindows::changePasswordCancelled() {
    CurrentOperator.Load("zhang");
    const QString before = CurrentOperator.Password;
    DialogDriver<TPasswordChangerFrm> driver({[](TPasswordChangerFrm& d) {
        Retype(Control<QLineEdit>(d, "edtPassword1"), "pw-zhang");
        Retype(Control<QLineEdit>(d, "edtNewPassword1"), "x");
        Retype(Control<QLineEdit>(d, "edtNewPassword2"), "x");
        d.CancelButton()->click();
    }});
    // Cancel after filling every box must store nothing.
    TPasswordChangerFrm::Execute();
    QCOMPARE(driver.Left(), 0);
    QCOMPARE(Stored("zhang").Password, before);
    QCOMPARE(CurrentOperator.Password, before);
    // The in-memory operator still accepts the old password.
    QVERIFY(CurrentOperator.CheckPassword("pw-zhang"));
}

LANYUE_ENGINE_TEST_MAIN(tst_OperatorWindows)
#include "tst_operatorwindows.moc"

/*
 * Checks that the add dialog and the basic editor warn when a typed equipment code is already
 * stored, and that the user's answer decides whether the row is saved. init builds a fresh
 * database holding machines SB001 and SB002 before each data row, and a MessageRecorder captures
 * every message box. Each test fixes the recorder's answer first, drives the window as a user
 * would, and then compares the recorded texts with the expected question. It also checks the
 * stored rows against the expected outcome. cleanup releases the recorder, then the key-value
 * copy, then the database.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetAddorFrm.h"
#include "equipment/AssetEditorFra.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Only Id, Code and EqiName are filled; every other column keeps what the schema gives it.
void Equipment(int id, const QString& code) {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName)values(:Id,:Code,'车床')",
               {DBParam("Id", id), DBParam("Code", code)});
}

// The code is spliced into the SQL text, so test codes must not contain a quote; the comparison is
// whatever the database does for '=' on text.
int Count(const QString& code) {
    return ScalarInt(QStringLiteral("select count(*) from equipments where Code='%1'").arg(code));
}

// ScratchSet is shared and reopened on each call, so the returned string must be taken before the
// next query through it.
QString StoredCode(int id) {
    ScratchSet.Open(QStringLiteral("select Code from equipments where Id=%1").arg(id));
    return ScratchSet.DataSet().Fields(0).AsString();
}

// The exact wording both windows must ask with; a change of wording has to be made here too.
QString Asked(const QString& code) {
    return QStringLiteral("设备编号 %1 已存在，是否仍要保存?").arg(code);
}

// Types as a user does, so that the editor takes the row into edit.
void Retype(QLineEdit* edit, const QString& text) {
    // Focus first so the key events reach this edit; selectAll and Delete clear the old text with
    // key events rather than replacing it directly.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// Typed codes may repeat one in use: the user is asked, and may keep his code.
class tst_AssetCodes : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init can build a new TestDatabase on it for every data row.
    explicit tst_AssetCodes(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void addDialogAsksAboutCodeInUse_data();
    void addDialogAsksAboutCodeInUse();
    void editorAsksAboutCodeInUse_data();
    void editorAsksAboutCodeInUse();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

// Runs before each data row, so no row sees codes or answers left by another.
void tst_AssetCodes::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    DeptSet.LoadAll();
    KeyValue2.DataSet().Close(); // the application-wide copy belongs to the previous database
    SystatuSet.Load();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    // Two codes in use; Id 2 is the one the editor test opens, so SB001 belongs to another
    // machine.
    Equipment(1, "SB001");
    Equipment(2, "SB002");
    // Created after the set-up, so each row's recorded texts start empty.
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_AssetCodes::cleanup() {
    // Released in the reverse of init's order, with the application-wide key values closed before
    // their database goes.
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_AssetCodes::addDialogAsksAboutCodeInUse_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");
    // A fresh code is never asked about, so the No answer must go unused and the row is still
    // added.
    QTest::newRow("new code") << "SB003" << int(QMessageBox::No) << false << true;
    QTest::newRow("in use, kept") << "SB001" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("in use, not kept") << "SB001" << int(QMessageBox::No) << true << false;
    // sb001 differs from SB001 only in letter case yet must still be asked about, so the windows'
    // check ignores case.
    QTest::newRow("other letter case") << "sb001" << int(QMessageBox::No) << true << false;
}

void tst_AssetCodes::addDialogAsksAboutCodeInUse() {
    QFETCH(QString, code);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);
    // The answer is set before the dialog exists, as the question is raised inside accept().
    m_messages->SetAnswer(QMessageBox::StandardButton(answer));
    TAssetAddorFrm dialog;
    dialog.CodeEdit()->setText(code);
    dialog.NameEdit()->setText(QStringLiteral("铣床"));
    // accept() runs the dialog's checks and save directly with no event loop; result() then shows
    // whether it saved.
    dialog.accept();
    QCOMPARE(m_messages->Texts(), asked ? QStringList{Asked(code)} : QStringList{});
    if (asked) {
        // The question must offer exactly Yes and No, nothing else.
        QCOMPARE(m_messages->Requests().first().buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(dialog.result(), added ? QDialog::Accepted : QDialog::Rejected);
    // Worked: for "in use, kept" SB001 was stored once and is added again, so 1 + 1 = 2; for
    // "other letter case" the count of sb001 is 0 + 0, as nothing was added.
    QCOMPARE(Count(code), (code == "SB001" ? 1 : 0) + (added ? 1 : 0));
}

void tst_AssetCodes::editorAsksAboutCodeInUse_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("stored");
    QTest::newRow("new code") << "SB009" << int(QMessageBox::No) << false << "SB009";
    QTest::newRow("in use, kept") << "SB001" << int(QMessageBox::Yes) << true << "SB001";
    QTest::newRow("in use, not kept") << "SB001" << int(QMessageBox::No) << true << "SB002";
    QTest::newRow("own code retyped") << "SB002" << int(QMessageBox::No) << false << "SB002";
}

void tst_AssetCodes::editorAsksAboutCodeInUse() {
    QFETCH(QString, code);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, stored);
    m_messages->SetAnswer(QMessageBox::StandardButton(answer));
    TAssetEditorFra editor;
    editor.show();
    // Loads machine 2 (SB002), so typing SB002 again is its own code and must not be taken as a
    // code in use.
    editor.SetAssetId(2);
    Retype(editor.findChild<QLineEdit*>(QStringLiteral("Code")), code);
    // A real click goes through the OK button's handler exactly as a user's would.
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(m_messages->Texts(), asked ? QStringList{Asked(code)} : QStringList{});
    QCOMPARE(StoredCode(2), stored);
    // Worked: in "in use, not kept" the typed SB001 is refused and SB002 stays stored, so the row
    // must still be in edit for the user to correct it; wherever stored equals code the save went
    // through and edit has ended.
    QCOMPARE(editor.AssetsSet().Query().Editing(), stored != code);
}

LANYUE_ENGINE_TEST_MAIN(tst_AssetCodes)
#include "tst_assetcodes.moc"

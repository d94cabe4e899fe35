/*
 * Tests the asset panel with its page list and a profile page holding a basic and an extended
 * editor tab, and how those editors save, cancel, refuse, lock and log. It also covers how the
 * ledger and the options window interact with them. init builds a fresh schema with three
 * departments, reloads the application-wide sets and logs in as sa with operator logging on. Saves
 * are checked against both the logs table and the per-field rows of equiplogsdl. Machines are
 * added through TAssetsSet, and edits go in as key or input method events so that the editors
 * enter edit state as for a user. registeredPagesJoinNewPanels must run last, because its page
 * registrations stay in place.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "TreeTesting.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetEditor2Fra.h"
#include "equipment/AssetEditorFra.h"
#include "equipment/AssetFra.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetProfileFra.h"
#include "equipment/CataConfigFra.h"
#include "equipment/CoderFrm.h"
#include "equipment/DeptPickerFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/DeptTree.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/OptionEditorFrm.h"
#include "equipment/OptionLabelsFra.h"
#include "equipment/PickListFra.h"
#include "equipment/SystatuSet.h"
#include "ui/jtComboBox.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

using namespace treetesting;

namespace {

// Returns a null QString when the query yields no row, so a missing value compares equal to
// QString().
QString Text(const QString& sql) {
    ScratchSet.Open(sql);
    return ScratchSet.DataSet().IsEmpty() ? QString() : ScratchSet.DataSet().Fields(0).AsString();
}

// Builds an information message the way the recorder sees it, with CRLF in front and a tab behind.
QString Info(const char* message) {
    return QStringLiteral("\r\n") + QString::fromUtf8(message) + QStringLiteral("\t");
}

// The set is opened on Id -1 to append into; qFatal stops the whole run if AddNew fails, and the
// Id is read back from the set afterwards.
int AddAsset(const QString& code, const QString& name) {
    TAssetsSet set;
    set.OpenById(-1);
    set.Query().Append();
    set.CodeFld->SetAsString(code);
    set.EqiNameFld->SetAsString(name);
    // Every machine gets part number C6140 and a manufacturer, which restrictedColumnsShowNoRight
    // relies on.
    set.PartNoFld->SetAsString(QStringLiteral("C6140"));
    set.ManufactoryFld->SetAsString(QStringLiteral("沈阳机床"));
    if (!set.AddNew()) qFatal("equipment %s not added", qPrintable(code));
    return set.IdFld->AsInteger();
}

// Bound as a parameter, so the QDateTime needs no text formatting.
void SetAddTime(int id, const QDateTime& time) {
    DB.ExecSQL(QStringLiteral("update equipments set AddTime=:AddTime where Id=:Id"),
               {DBParam(QStringLiteral("AddTime"), time), DBParam(QStringLiteral("Id"), id)});
}

// Reads the per-field log rows in insertion order as field|old|new; a null old value leaves the
// middle empty, as in DurableYears||12.
QStringList DetailRows() {
    QStringList rows;
    ScratchSet.Open(
        QStringLiteral("select FldName, OldValue, NewValue from equiplogsdl order by Id"));
    DataSet& d = ScratchSet.DataSet();
    for (d.First(); !d.Eof(); d.Next())
        rows.append(d.Fields(0).AsString() + u'|' + d.Fields(1).AsString() + u'|' +
                    d.Fields(2).AsString());
    return rows;
}

// Stops the run with the control's name rather than returning null, so a renamed control fails at
// once.
template <class T> T* Control(const QWidget& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

// Captions are found by the control's name with lbl in front, e.g. lblClassA for ClassA.
QLabel* CaptionOf(const QWidget& window, const QString& name) {
    return Control<QLabel>(window, QStringLiteral("lbl") + name);
}

// Key by key as an input method delivers them: keyClicks takes Latin-1 only.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key_unknown with the character as event text makes QLineEdit insert it like typing.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Editable combos are typed into through their line edit; any other name must be a QLineEdit,
// since qobject_cast gives null for other types.
void Retype(const QWidget& window, const char* name, const QString& text) {
    QWidget* input = Control<QWidget>(window, QString::fromLatin1(name));
    if (auto* combo = qobject_cast<QComboBox*>(input))
        Retype(combo->lineEdit(), text);
    else
        Retype(qobject_cast<QLineEdit*>(input), text);
}

// A page that notes every Id it is given.
class ProbePage : public TAssetPageFra {
public:
    // Passes each Id on to the base page after noting it, so the page still behaves as usual.
    explicit ProbePage(QWidget* parent) : TAssetPageFra(parent) {}
    // Appending before the base call records every call in order, repeats included.
    void SetAssetId(int id) override {
        Ids.append(id);
        TAssetPageFra::SetAssetId(id);
    }
    // Public so that the tests can read the order and count of the calls.
    QList<int> Ids;
};

// Each call of the factory makes a new ProbePage with the given parent, which owns it as usual in
// Qt.
TAssetPageFactory Probe() {
    return [](QWidget* parent) { return new ProbePage(parent); };
}

// Whether the inputs of the editor can be typed into.
bool Writable(const QWidget& editor, const char* name) {
    // A line edit counts as writable only when enabled and not read-only, a spin-box-based input
    // when not read-only, and any other widget when enabled.
    QWidget* input = Control<QWidget>(editor, QString::fromLatin1(name));
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        return edit->isEnabled() && !edit->isReadOnly();
    // Only read-only is checked here, so such an input may be disabled and still count as
    // writable.
    if (auto* picker = qobject_cast<QAbstractSpinBox*>(input)) return !picker->isReadOnly();
    return input->isEnabled();
}

} // namespace

class tst_AssetPanel : public QObject {
    Q_OBJECT
public:
    explicit tst_AssetPanel(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void panelGivesIdsToPageInFront();
    void pagesAndTabsNeedTheirRights();
    void editorShowsRecordAndFollowsLabels();
    void basicEditSavesThroughControls();
    void cancelRestoresRecord();
    void codeWithoutPrefixIsRefused();
    void pastedTextInNumberIsRefused();
    void saveOfVanishedRecordSaysSo();
    void codeButtonPutsGeneratedCode();
    void deptButtonChangesDepartment();
    void dayEditLocksOlderRecords();
    void noEquipmentLeavesNothingToEdit();
    void classNotInUseIsLeftAlone();
    void restrictedColumnsShowNoRight();
    void extendedEditSavesValuesAndItems();
    void unsavedEditsAreAskedAboutWhenLedgerMoves_data();
    void unsavedEditsAreAskedAboutWhenLedgerMoves();
    void editsOfDeletedMachineAreNotAskedAbout();
    void optionsTakeEffectInOpenLedger();
    void registeredPagesJoinNewPanels();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_AssetPanel::init() {
    // A new database for every test, so no machine, log or counter is carried over.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // The department table is emptied first, so these three rows are the only departments.
    DB.ExecSQL("delete from department");
    AddDepartmentRow("00", "生产部");
    AddDepartmentRow("0000", "一车间");
    AddDepartmentRow("01", "后勤部");
    DeptSet.LoadAll();
    KeyValue2.DataSet().Close(); // the application-wide copy belongs to the previous database
    SystatuSet.Load();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    // Operator logging is on, so saves add rows to logs, which the tests count.
    AppLabels.OperatorLog = true;
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_AssetPanel::cleanup() {
    // The recorder goes first and the database last, the reverse of init.
    m_messages.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_AssetPanel::panelGivesIdsToPageInFront() {
    const int first = AddAsset("SB0001", "车床");
    const int second = AddAsset("SB0002", "铣床");
    TAssetFra panel;
    panel.show();
    // Both probes need right 0 and are added at index 0; 信息 stays first, and the last 日志 is the
    // panel's own page after the added ones.
    auto* care = static_cast<ProbePage*>(panel.AddPage(Probe(), QStringLiteral("保养"), 0));
    auto* log = static_cast<ProbePage*>(panel.AddPage(Probe(), QStringLiteral("日志"), 0));
    // Records each pageChanged signal, whose first argument is the page index now in front.
    QSignalSpy changed(&panel, &TAssetFra::pageChanged);
    QCOMPARE(panel.PageNames(), (QStringList{"信息", "保养", "日志", "日志"}));
    QCOMPARE(panel.CurrentPage(), 0);

    auto* profile = static_cast<TAssetProfileFra*>(panel.Page(0));
    auto* basic = static_cast<TAssetEditorFra*>(profile->TabPage(0));
    auto* extended = static_cast<TAssetEditor2Fra*>(profile->TabPage(1));
    // Only the page in front and, inside it, the basic tab receive the Id; the probes behind get
    // nothing yet.
    panel.SetAssetId(first);
    QCOMPARE(basic->AssetId(), first);
    QCOMPARE(Control<QLineEdit>(*basic, "Code")->text(), QStringLiteral("SB0001"));
    QCOMPARE(extended->AssetId(), -1); // the tab behind waits
    QVERIFY(care->Ids.isEmpty() && log->Ids.isEmpty());

    // Bringing a page forward gives it the current Id at once, so care receives first.
    panel.SelectPage(1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 1);
    QCOMPARE(care->Ids, QList<int>{first});
    // With care in front each call reaches it once, one after the other; the basic tab behind
    // keeps first.
    for (int id : {second, first, second})
        panel.SetAssetId(id);
    QCOMPARE(care->Ids, (QList<int>{first, second, first, second}));
    QCOMPARE(basic->AssetId(), first);
    QVERIFY(log->Ids.isEmpty());

    // Clicking a name brings the page forward with the row current at that moment only.
    QListWidget* names = panel.PageList();
    // The click lands on the centre of item 2 of the list, so the page changes through the list as
    // a user would change it.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(names->item(2)).center());
    QCOMPARE(panel.CurrentPage(), 2);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 2);
    QCOMPARE(log->Ids, QList<int>{second});
    QVERIFY(!care->isVisible() && log->isVisible());

    // Back in front, the basic tab catches up to second; the extended tab does so only when its
    // tab is chosen.
    panel.SelectPage(0);
    QCOMPARE(basic->AssetId(), second);
    QCOMPARE(Control<QLineEdit>(*basic, "Code")->text(), QStringLiteral("SB0002"));
    profile->Tabs()->setCurrentIndex(1);
    QCOMPARE(extended->AssetId(), second);
}

void tst_AssetPanel::pagesAndTabsNeedTheirRights() {
    // Reset to a fresh operator whose only right is 140.
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    CurrentOperator.Rights = RightsText({140});
    TAssetFra panel;
    // The page needing 131 is left out, and the one needing 140 is kept.
    panel.AddPage(Probe(), QStringLiteral("变更"), 131);
    panel.AddPage(Probe(), QStringLiteral("日志"), 140);
    QCOMPARE(panel.PageNames(), (QStringList{"信息", "日志", "日志"}));
    auto* profile = static_cast<TAssetProfileFra*>(panel.Page(0));
    // AddTab returns false when the operator lacks the right, and no tab is added.
    QVERIFY(!profile->AddTab(Probe(), QStringLiteral("附件"), 139));
    // Right 0 needs nothing, so 记事 is added after 基本 and 扩展.
    QVERIFY(profile->AddTab(Probe(), QStringLiteral("记事"), 0));
    QCOMPARE(profile->Tabs()->count(), 3);
    QCOMPARE(profile->Tabs()->tabText(0), QStringLiteral("基本"));
    QCOMPARE(profile->Tabs()->tabText(1), QStringLiteral("扩展"));
    QCOMPARE(profile->Tabs()->tabText(2), QStringLiteral("记事"));
}

void tst_AssetPanel::editorShowsRecordAndFollowsLabels() {
    // Pick lists, key values and captions are set before the editor is built, so it reads them
    // when built.
    PickLists.SetItems(114, {QStringLiteral("张三"), QStringLiteral("李四")});
    KeyValue2.SetBool(68, true);
    PickLists.SetItems(6, {QStringLiteral("车床类"), QStringLiteral("铣床类")});
    AppLabels.ClassLabels[0] = QStringLiteral("设备大类");
    const int id = AddAsset("SB0001", "车床");
    DB.ExecSQL(
        "update equipments set UseDeptId='0000', Status='闲置', BuyDate='2023-05-06' where Id=1");
    TAssetEditorFra editor;
    editor.SetAssetId(id);
    QCOMPARE(Control<QLineEdit>(editor, "UseDeptPath")->text(),
             QStringLiteral("\\\\生产部\\一车间"));
    QVERIFY(Control<QLineEdit>(editor, "UseDeptPath")->isReadOnly());
    QCOMPARE(Control<QComboBox>(editor, "Status")->currentText(), QStringLiteral("闲置"));
    QCOMPARE(Control<QComboBox>(editor, "Status")->count(), 4);
    QCOMPARE(Control<QComboBox>(editor, "Functionary")->itemText(1), QStringLiteral("李四"));
    // BuyDate shows the stored date, and the empty UseDate gives an invalid value rather than a
    // default date.
    QCOMPARE(Control<TjtDateTimePicker>(editor, "BuyDate")->AsDate().toDate(), QDate(2023, 5, 6));
    // An empty stored date must not show as some default date.
    QVERIFY(!Control<TjtDateTimePicker>(editor, "UseDate")->AsDate().isValid());
    QCOMPARE(CaptionOf(editor, "ClassA")->text(), QStringLiteral("设备大类"));
    QCOMPARE(Control<QComboBox>(editor, "ClassA")->itemText(1), QStringLiteral("铣床类"));
    QCOMPARE(CaptionOf(editor, "EqiName")->text(), QStringLiteral("设备名称"));
    QCOMPARE(CaptionOf(editor, "Functionary")->text(), QStringLiteral("操作人员"));
    QCOMPARE(editor.OkButton()->text(), QStringLiteral("确定"));
    QCOMPARE(editor.CancelButton()->text(), QStringLiteral("取消"));
    // Loading a record alone does not enable OK or Cancel; only an edit does.
    QVERIFY(!editor.OkButton()->isEnabled() && !editor.CancelButton()->isEnabled());
}

void tst_AssetPanel::basicEditSavesThroughControls() {
    const int id = AddAsset("SB0001", "车床");
    TAssetEditorFra editor;
    int saves = 0;
    editor.SetSaveCallback([&] { ++saves; });
    editor.show();
    editor.SetAssetId(id);
    // One typed field is enough to enable both buttons.
    Retype(editor, "EqiName", QStringLiteral("数控车床"));
    QVERIFY(editor.OkButton()->isEnabled() && editor.CancelButton()->isEnabled());
    // Down moves the empty status to 在用, the first item, which is stored and logged below with an
    // empty old value.
    QTest::keyClick(Control<QComboBox>(editor, "Status"), Qt::Key_Down);
    Retype(editor, "DurableYears", QStringLiteral("12"));
    Retype(editor, "FundSource", QStringLiteral("自筹"));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

    QCOMPARE(saves, 1);
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Browse);
    QVERIFY(!editor.OkButton()->isEnabled());
    QCOMPARE(Text("select EqiName from equipments"), QStringLiteral("数控车床"));
    QCOMPARE(Text("select Status from equipments"), QStringLiteral("在用"));
    QCOMPARE(ScalarInt("select DurableYears from equipments"), 12);
    QCOMPARE(Text("select FundSource from equipments"), QStringLiteral("自筹"));
    // The rows follow an order of the editor's own, not the typing order, since Status was changed
    // before DurableYears.
    QCOMPARE(DetailRows(), (QStringList{"EqiName|车床|数控车床", "DurableYears||12", "Status||在用",
                                        "FundSource||自筹"}));
    // One save writes exactly one 成功 row in logs.
    QCOMPARE(
        ScalarInt("select count(*) from logs where Actname='修改设备基本信息' and Results='成功'"),
        1);
    QVERIFY(m_messages->Requests().isEmpty());
}

void tst_AssetPanel::cancelRestoresRecord() {
    const int id = AddAsset("SB0001", "车床");
    TAssetEditorFra editor;
    int saves = 0;
    editor.SetSaveCallback([&] { ++saves; });
    editor.show();
    editor.SetAssetId(id);
    Retype(editor, "EqiName", QStringLiteral("数控车床"));
    Retype(editor, "FixPlace", QStringLiteral("二号厂房"));
    // Cancel brings both fields back from the stored record, FixPlace to empty, and disables the
    // buttons.
    QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(editor, "EqiName")->text(), QStringLiteral("车床"));
    QCOMPARE(Control<QLineEdit>(editor, "FixPlace")->text(), QString());
    QVERIFY(!editor.OkButton()->isEnabled() && !editor.CancelButton()->isEnabled());
    QCOMPARE(saves, 0);
    QCOMPARE(Text("select EqiName from equipments"), QStringLiteral("车床"));
    // Nothing was saved, so not even an equiplogs row exists.
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 0);
}

void tst_AssetPanel::codeWithoutPrefixIsRefused() {
    Restrictions.CodePrefix = QStringLiteral("SB");
    const int id = AddAsset("SB0001", "车床");
    TAssetEditorFra editor;
    int saves = 0;
    editor.SetSaveCallback([&] { ++saves; });
    editor.show();
    editor.SetAssetId(id);
    // sb0001 lacks the prefix SB in upper case, so the prefix check is case-sensitive.
    Retype(editor, "Code", QStringLiteral("sb0001"));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    // Exactly one message, with no second box for the failed save.
    QCOMPARE(m_messages->Texts(), QStringList{Info("编码不符合要求.")});
    // The refused edit stays open with what was typed, so the user can correct it in place.
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Edit);
    QCOMPARE(saves, 0);
    QCOMPARE(Text("select Code from equipments"), QStringLiteral("SB0001"));
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 0);
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='修改设备基本信息'"), 0);

    // Corrected in place, the same edit goes through.
    Retype(editor, "Code", QStringLiteral("SB0009"));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(saves, 1);
    QCOMPARE(Text("select Code from equipments"), QStringLiteral("SB0009"));
}

// Typing keeps number inputs clean, pasting does not; the text must not be lost or half-saved.
void tst_AssetPanel::pastedTextInNumberIsRefused() {
    const int id = AddAsset("SB0001", "车床");
    TAssetEditorFra editor;
    editor.show();
    editor.SetAssetId(id);
    Retype(editor, "EqiName", QStringLiteral("数控车床"));
    // Pasting puts any text into the years field, which typing would not allow.
    auto* years = Control<QLineEdit>(editor, "DurableYears");
    years->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("十年"));
    // paste() goes through the clipboard, so the text arrives as a user's paste would.
    years->paste();
    QCOMPARE(years->text(), QStringLiteral("十年"));
    // The save fails on the whole record, so the valid new name is not written either.
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(m_messages->Texts(), QStringList{Info("'十年' 不是有效的整数")});
    QCOMPARE(years->text(), QStringLiteral("十年"));
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Edit);
    // The name, valid on its own, is not stored, and no log row exists.
    QCOMPARE(Text("select EqiName from equipments"), QStringLiteral("车床"));
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 0);
}

void tst_AssetPanel::saveOfVanishedRecordSaysSo() {
    const int id = AddAsset("SB0001", "车床");
    // The extended editor follows the same rules as the basic one.
    TAssetEditor2Fra editor;
    int saves = 0;
    editor.SetSaveCallback([&] { ++saves; });
    editor.show();
    editor.SetAssetId(id);
    // The save is made after the row has been deleted, so it must find no row to update.
    Retype(editor, "Weight", QStringLiteral("800"));
    DB.ExecSQL("delete from equipments");  // at another workstation
    // The failed save shows one message and writes nothing.
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(m_messages->Texts(), QStringList{Info("保存失败, 该设备已被删除.")});
    // The edit stays open and the typed weight is kept, so nothing typed is lost.
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Edit);
    QCOMPARE(Control<QLineEdit>(editor, "Weight")->text(), QStringLiteral("800"));
    QCOMPARE(saves, 0);
}

void tst_AssetPanel::codeButtonPutsGeneratedCode() {
    // Worked: with MaxId 41 the next number is 42, which the coder gives as SB000042.
    DB.ExecSQL("update codes set MaxId=41");
    const int id = AddAsset("XX", "车床");
    TAssetEditorFra editor;
    editor.show();
    editor.SetAssetId(id);
    Retype(editor, "Code", QStringLiteral("typed"));
    // OK is pressed as soon as the coder dialog shows, before the click below returns.
    WhenShown<TCoderFrm>([](TCoderFrm& dialog) { dialog.OkButton()->click(); });
    QTest::mouseClick(editor.CodeButton(), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(editor, "Code")->text(), QStringLiteral("SB000042"));
    QVERIFY(editor.OkButton()->isEnabled());
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(Text("select Code from equipments"), QStringLiteral("SB000042"));
    // Only Code changed, so one detail row goes from XX to SB000042.
    QCOMPARE(DetailRows(), QStringList{"Code|XX|SB000042"});

    // Cancelling the dialog changes nothing.
    WhenShown<TCoderFrm>([](TCoderFrm& dialog) { dialog.CancelButton()->click(); });
    QTest::mouseClick(editor.CodeButton(), Qt::LeftButton);
    // Cancelling the coder dialog leaves the editor in browse.
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Browse);
    // A cancelled dialog uses up no number, so MaxId stays at 42.
    QCOMPARE(ScalarInt("select MaxId from codes"), 42);
}

void tst_AssetPanel::deptButtonChangesDepartment() {
    const int id = AddAsset("SB0001", "车床");
    DB.ExecSQL("update equipments set UseDeptId='0000' where Id=1");
    TAssetEditorFra editor;
    editor.show();
    editor.SetAssetId(id);
    QString openedOn;
    // The tree opens on the machine's current department, 一车间, read before the choice is changed.
    WhenShown<TDeptPickerFrm>([&](TDeptPickerFrm& picker) {
        openedOn = picker.DeptTree()->currentItem()->text(0);
        // 后勤部 is found under the root node 使用部门.
        picker.DeptTree()->setCurrentItem(Node(*picker.DeptTree(), {"使用部门", "后勤部"}));
        picker.ChooseButton()->click();
    });
    QTest::mouseClick(editor.DeptButton(), Qt::LeftButton);
    // The picker opened on 一车间, the machine's current department.
    QCOMPARE(openedOn, QStringLiteral("一车间"));
    QCOMPARE(Control<QLineEdit>(editor, "UseDeptPath")->text(), QStringLiteral("\\\\后勤部"));
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Edit);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(Text("select UseDeptId from equipments"), QStringLiteral("01"));
    // The change is logged under UseDeptPath with whole paths, not department codes.
    QCOMPARE(DetailRows(), QStringList{"UseDeptPath|\\\\生产部\\一车间|\\\\后勤部"});
}

void tst_AssetPanel::dayEditLocksOlderRecords() {
    // With DayEdit only machines added today can be edited; one machine is added now and one is
    // moved back seven days.
    Restrictions.DayEdit = true;
    const int today = AddAsset("SB0001", "车床");
    const int lastWeek = AddAsset("SB0002", "铣床");
    // Moved back seven days, so this machine's AddTime is no longer today.
    SetAddTime(lastWeek, QDateTime::currentDateTime().addDays(-7));
    TAssetEditorFra editor;
    editor.show();
    // Buttons and inputs are checked together and a warning is given if they disagree; the
    // dataset's Code field must also be writable.
    const auto editable = [&] {
        const bool open = editor.OkButton()->isVisible() && editor.CancelButton()->isVisible() &&
                          editor.CodeButton()->isEnabled() && editor.DeptButton()->isEnabled();
        const bool inputs = Writable(editor, "Code") && Writable(editor, "Status") &&
                            Writable(editor, "BuyDate") && Writable(editor, "DurableYears");
        if (open != inputs) qWarning("buttons and inputs disagree");
        return open && inputs && !editor.AssetsSet().Query().FieldByName("Code").ReadOnly();
    };
    // Locking must reach the dataset's fields too, Weight among them, not just the controls.
    const auto locked = [&] {
        return editor.OkButton()->isHidden() && editor.CancelButton()->isHidden() &&
               !editor.CodeButton()->isEnabled() && !editor.DeptButton()->isEnabled() &&
               !Writable(editor, "Code") && !Writable(editor, "Status") &&
               !Writable(editor, "BuyDate") && !Writable(editor, "DurableYears") &&
               editor.AssetsSet().Query().FieldByName("Weight").ReadOnly();
    };
    editor.SetAssetId(today);
    QVERIFY(editable());
    editor.SetAssetId(lastWeek);
    QVERIFY(locked());
    // Keys typed into a locked record must not put the dataset into edit.
    QTest::keyClicks(Control<QLineEdit>(editor, "FixPlace"), "abc");
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Browse);
    // The lock is worked out again for each Id, so today's machine is editable again.
    editor.SetAssetId(today);
    QVERIFY(editable());

    // Without right 119 nothing is editable, however new.
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    CurrentOperator.Rights = RightsText({118, 120});
    // Moving away and back makes the editor work out the lock for the new operator, who lacks 119.
    editor.SetAssetId(lastWeek);
    editor.SetAssetId(today);
    QVERIFY(locked());
}

void tst_AssetPanel::noEquipmentLeavesNothingToEdit() {
    const int id = AddAsset("SB0001", "车床");
    TAssetEditorFra editor;
    editor.show();
    // Before any Id the editor offers nothing to edit.
    QVERIFY(editor.OkButton()->isHidden() && !editor.CodeButton()->isEnabled());
    editor.SetAssetId(id);
    QVERIFY(editor.OkButton()->isVisible());
    // -1 means no machine: the fields clear, and the buttons are hidden or disabled.
    editor.SetAssetId(-1);
    QCOMPARE(Control<QLineEdit>(editor, "Code")->text(), QString());
    QVERIFY(editor.OkButton()->isHidden() && !editor.CodeButton()->isEnabled() &&
            !editor.DeptButton()->isEnabled());
    // Typing then neither opens nor appends a record.
    QTest::keyClicks(Control<QLineEdit>(editor, "EqiName"), "abc");
    QCOMPARE(editor.AssetsSet().Query().RecordCount(), 0);
    QCOMPARE(editor.AssetsSet().Query().State(), DataSetState::Browse);
}

void tst_AssetPanel::classNotInUseIsLeftAlone() {
    // These keys and the single pick list set up one class in use and one not.
    KeyValue2.SetBool(68, true);
    KeyValue2.SetBool(69, false);
    PickLists.SetItems(6, {QStringLiteral("车床类")});
    const int id = AddAsset("SB0001", "车床");
    // Both stored values are outside the pick list, so the editor must show what is stored.
    DB.ExecSQL("update equipments set ClassA='旧类', ClassB='旧精度' where Id=1");
    TAssetEditorFra editor;
    editor.show();
    editor.SetAssetId(id);
    auto* off = Control<QComboBox>(editor, "ClassB");
    // The class not in use shows 未启用 in place of its stored 旧精度, disabled, under the caption 类别二.
    QCOMPARE(off->currentText(), QStringLiteral("未启用"));
    QVERIFY(!off->isEnabled() && !CaptionOf(editor, "ClassB")->isEnabled());
    QCOMPARE(CaptionOf(editor, "ClassB")->text(), QStringLiteral("类别二"));
    auto* on = Control<QComboBox>(editor, "ClassA");
    QVERIFY(on->isEnabled() && CaptionOf(editor, "ClassA")->isEnabled());
    QCOMPARE(on->currentText(), QStringLiteral("旧类"));
    on->setFocus();
    // Down moves to 车床类, the first item, off the stored 旧类.
    QTest::keyClick(on, Qt::Key_Down);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(Text("select ClassA from equipments"), QStringLiteral("车床类"));
    // The class not in use keeps its stored value and has no detail row.
    QCOMPARE(Text("select ClassB from equipments"), QStringLiteral("旧精度"));
    QCOMPARE(DetailRows(), QStringList{"ClassA|旧类|车床类"});
}

void tst_AssetPanel::restrictedColumnsShowNoRight() {
    // Hidden columns show 无权限, disabled, with their captions disabled too.
    Restrictions.ValueVisible = false;
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
    const int id = AddAsset("SB0001", "车床");
    DB.ExecSQL("update equipments set OriginalValue=98000 where Id=1");
    TAssetEditorFra editor;
    editor.show();
    editor.SetAssetId(id);
    for (const char* name : {"OriginalValue", "PartNo", "Manufactory"}) {
        auto* edit = Control<QLineEdit>(editor, QString::fromLatin1(name));
        // The placeholder text shown is never written back: the stored values below are unchanged.
        QCOMPARE(edit->text(), QStringLiteral("无权限"));
        QVERIFY(!edit->isEnabled());
        QVERIFY(!CaptionOf(editor, QString::fromLatin1(name))->isEnabled());
    }
    Retype(editor, "EqiName", QStringLiteral("数控车床"));
    // Saving another field must leave the hidden columns alone.
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(Text("select EqiName from equipments"), QStringLiteral("数控车床"));
    QCOMPARE(Text("select PartNo from equipments"), QStringLiteral("C6140"));
    QCOMPARE(Text("select Manufactory from equipments"), QStringLiteral("沈阳机床"));
    QCOMPARE(ScalarInt("select OriginalValue from equipments"), 98000);
    // Only the typed name is logged, nothing for the hidden columns.
    QCOMPARE(DetailRows(), QStringList{"EqiName|车床|数控车床"});
}

void tst_AssetPanel::extendedEditSavesValuesAndItems() {
    // Index 6 is the caption of Str7; worked: 6 + 1 = 7.
    AppLabels.EquipmentStr[6] = QStringLiteral("车间代号");
    const int id = AddAsset("SB0001", "车床");
    // Items are stored as name=value text; 电压=380V shows as one row, with 380V in the data column.
    DB.ExecSQL("update equipments set Configs='电压=380V' where Id=1");
    TAssetEditor2Fra editor;
    int saves = 0;
    editor.SetSaveCallback([&] { ++saves; });
    editor.show();
    editor.SetAssetId(id);
    QCOMPARE(CaptionOf(editor, "Str7")->text(), QStringLiteral("车间代号"));
    QTableWidget* items = editor.ItemList();
    QCOMPARE(items->horizontalHeaderItem(0)->text(), QStringLiteral("项目"));
    QCOMPARE(items->horizontalHeaderItem(1)->text(), QStringLiteral("数据"));
    QCOMPARE(items->rowCount(), 1);
    // The data column holds the part after the equals sign.
    QCOMPARE(items->item(0, 1)->text(), QStringLiteral("380V"));

    Retype(editor, "Weight", QStringLiteral("1500.5"));
    Retype(editor, "Str7", QStringLiteral("A3"));
    // Answers the next input dialog with 转速 and keeps its title and label for the checks.
    auto seen = AnswerInput(QStringLiteral("转速"));
    QTest::mouseClick(editor.AddItemButton(), Qt::LeftButton);
    QCOMPARE(seen->Title, QStringLiteral("添加"));
    QCOMPARE(seen->Label, QStringLiteral("请输入参数名称:"));
    QCOMPARE(items->rowCount(), 2);
    // The new row 转速 gets 1200, and row 0 (电压) is then deleted.
    items->item(1, 1)->setText(QStringLiteral("1200"));
    items->setCurrentCell(0, 0);
    // Deletes the current row, row 0, so only 转速 is left.
    QTest::mouseClick(editor.DeleteItemButton(), Qt::LeftButton);
    QCOMPARE(items->rowCount(), 1);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

    QCOMPARE(saves, 1);
    QCOMPARE(Text("select Configs from equipments"), QStringLiteral("转速=1200"));
    QCOMPARE(Text("select Str7 from equipments"), QStringLiteral("A3"));
    // Configs is logged as a whole text, Weight with an empty old value; Str7 is saved, but it
    // gets no detail row.
    QCOMPARE(DetailRows(), (QStringList{"Configs|电压=380V|转速=1200", "Weight||1500.5"}));
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='修改设备扩展信息'"), 1);

    // Items added and then cancelled leave the list as stored.
    AnswerInput(QStringLiteral("功率因数"));
    // Adding an item puts the editor into edit, so Cancel becomes available.
    QTest::mouseClick(editor.AddItemButton(), Qt::LeftButton);
    QVERIFY(editor.CancelButton()->isEnabled());
    // Cancel drops the added item, and the stored single item comes back.
    QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    QCOMPARE(items->rowCount(), 1);
    QCOMPARE(items->item(0, 0)->text(), QStringLiteral("转速"));
}

void tst_AssetPanel::unsavedEditsAreAskedAboutWhenLedgerMoves_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QStringList>("refusals");
    // Save writes the typed name and the weight, and the ledger moves on.
    QTest::newRow("保存") << int(QMessageBox::Save) << "SB0001" << "数控车床" << false
                        << QStringList{};
    QTest::newRow("不保存") << int(QMessageBox::Discard) << "SB0001" << "车床" << false
                          << QStringList{};
    QTest::newRow("取消") << int(QMessageBox::Cancel) << "SB0001" << "车床" << true
                        << QStringList{};
    // XY0001 lacks the prefix SB, so the save is refused, its message follows the question, and
    // the ledger stays.
    QTest::newRow("保存 refused") << int(QMessageBox::Save) << "XY0001" << "车床" << true
                                << QStringList{Info("编码不符合要求.")};
}

// Typed values in both editor tabs, the one behind too, are saved, dropped or kept as the user
// answers; staying moves the ledger back to the machine being edited.
void tst_AssetPanel::unsavedEditsAreAskedAboutWhenLedgerMoves() {
    QFETCH(int, answer);
    QFETCH(QString, code);
    QFETCH(QString, storedName);
    QFETCH(bool, stays);
    QFETCH(QStringList, refusals);
    // The prefix is what makes the XY0001 row's save refused.
    Restrictions.CodePrefix = QStringLiteral("SB");
    const int first = AddAsset("SB0001", "车床");
    const int second = AddAsset("SB0002", "铣床");
    TAssetListFrm list;
    list.show();
    DataSet& rows = list.Assets().Query();
    // Locating the first row moves the panel and both editor tabs to it.
    QVERIFY(rows.Locate(QStringLiteral("Id"), first));
    auto* profile = static_cast<TAssetProfileFra*>(list.Panel()->Page(0));
    auto* basic = static_cast<TAssetEditorFra*>(profile->TabPage(0));
    auto* extended = static_cast<TAssetEditor2Fra*>(profile->TabPage(1));
    // The name and code are typed in the basic tab, and the weight in the extended tab once it is
    // in front.
    Retype(*basic, "EqiName", QStringLiteral("数控车床"));
    Retype(*basic, "Code", code);
    // The extended tab gets the Id only when shown, so it is brought forward before typing into
    // it.
    profile->Tabs()->setCurrentIndex(1);
    Retype(*extended, "Weight", QStringLiteral("1500"));
    // One answer serves the question that moving the ledger raises.
    m_messages->SetAnswer(QMessageBox::StandardButton(answer));

    // Moving to second raises the question about the typed values.
    QVERIFY(rows.Locate(QStringLiteral("Id"), second));
    QCOMPARE(list.Panel()->AssetId(), first); // asked once back in the event loop
    // Waits, running the event loop, until the question has been recorded.
    QTRY_VERIFY(!m_messages->Requests().isEmpty());
    // Lets what the answer set off finish before the checks.
    QCoreApplication::processEvents();
    const MessageRequest asked = m_messages->Requests().first();
    QCOMPARE(asked.text, QStringLiteral("设备资料已修改,是否保存?"));
    QCOMPARE(asked.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Any messages after the question are refusals of the save.
    QCOMPARE(m_messages->Texts().mid(1), refusals);
    QCOMPARE(Text("select EqiName from equipments where Id=1"), storedName);
    // Worked: only a save that goes through stores 数控车床, and then the weight 1500 with it; every
    // other row stores neither.
    QCOMPARE(Text("select Weight from equipments where Id=1"),
             storedName == "数控车床" ? QStringLiteral("1500") : QString());
    // Staying moves the ledger back to the first machine, and the panel with it.
    QCOMPARE(list.Assets().IdFld->AsInteger(), stays ? first : second);
    QCOMPARE(list.Panel()->AssetId(), stays ? first : second);
    QCOMPARE(Control<QLineEdit>(*extended, "Weight")->text(),
             stays ? QStringLiteral("1500") : QString());
    QCOMPARE(Control<QLineEdit>(*basic, "EqiName")->text(),
             stays ? QStringLiteral("数控车床") : storedName);
    // Staying keeps the typed values and the open edit; otherwise the editor is back in browse.
    QCOMPARE(basic->AssetsSet().Query().State(), stays ? DataSetState::Edit : DataSetState::Browse);
    QVERIFY(rows.Locate(QStringLiteral("Id"), first));
    QCOMPARE(list.Assets().EqiNameFld->AsString(), storedName);

    // Closing the ledger asks the same; nothing is left to ask about once saved or dropped.
    m_messages->Clear();
    m_messages->SetAnswer(QMessageBox::Cancel);
    // Closing asks again while edits remain; Cancel keeps the window open, so close() returns
    // false.
    QCOMPARE(list.close(), !stays);
    // Once the edits were saved or dropped there is no question on close.
    QCOMPARE(m_messages->Requests().size(), stays ? 1 : 0);
}

// Deleting the machine being edited leaves nothing to save the typed values to.
void tst_AssetPanel::editsOfDeletedMachineAreNotAskedAbout() {
    const int first = AddAsset("SB0001", "车床");
    const int second = AddAsset("SB0002", "铣床");
    TAssetListFrm list;
    list.show();
    QVERIFY(list.Assets().Query().Locate(QStringLiteral("Id"), first));
    auto* profile = static_cast<TAssetProfileFra*>(list.Panel()->Page(0));
    Retype(*profile->TabPage(0), "EqiName", QStringLiteral("数控车床"));
    // The recorder's answers let both confirmations through, and the machine being edited is
    // deleted.
    list.DeleteAction()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->Requests().size(), 2); // the two confirmations of the delete
    QCOMPARE(ScalarInt("select count(*) from equipments"), 1);
    // The panel moves to the remaining machine, and the typed name is no longer counted as
    // unsaved.
    QCOMPARE(list.Panel()->AssetId(), second);
    QVERIFY(!list.Panel()->HasUnsavedEdits());
}

// Titles, class names, values and use, and pick lists changed in 选项 show in the open ledger
// and its panel once OK is chosen; what was typed in the panel stays and saves.
void tst_AssetPanel::optionsTakeEffectInOpenLedger() {
    // Key values and pick lists are set first, and AppLabels is reloaded from them, so the option
    // editor starts from these values.
    KeyValue2.SetBool(68, true);
    KeyValue2.SetBool(69, false);
    PickLists.SetItems(6, {QStringLiteral("车床类")});
    PickLists.SetItems(114, {QStringLiteral("张三")});
    // Loads the labels from the options together with these key values.
    AppLabels.Load(Options(), KeyValue2);
    AddAsset("SB0001", "车床");
    TAssetListFrm list;
    list.show();
    auto* profile = static_cast<TAssetProfileFra*>(list.Panel()->Page(0));
    auto* basic = profile->TabPage(0);
    auto* extended = profile->TabPage(1);
    Retype(*basic, "EqiName", QStringLiteral("数控车床"));
    const DataSet& rows = list.Assets().Query();
    // Reads the grid's header for a field's column through that field's index in the query.
    const auto title = [&](const char* field) {
        return list.Grid()->model()->headerData(rows.FieldByName(field).Index(), Qt::Horizontal);
    };

    TOptionEditorFrm options;
    // Box 25 of the labels page carries the caption of Str1, as the checks below show.
    options.Page<TOptionLabelsFra>()->Box(25)->setText(QStringLiteral("车间代号"));
    auto* classes = options.Page<TCataConfigFra>();
    // Row 1 of the class list is ClassB, which the checks below read.
    classes->Classes()->setCurrentRow(1);
    classes->NameEdit()->selectAll();
    // The name goes in by input method, so the edit takes Chinese text.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("精度等级"));
    QApplication::sendEvent(classes->NameEdit(), &typed);
    // Two items and in use, so ClassB becomes an editable combo listing 一级 and 二级.
    classes->ItemsMemo()->setPlainText(QStringLiteral("一级\n二级"));
    // Marks the class as in use, so the editor enables its combo.
    classes->InUse()->setChecked(true);
    auto* lists = options.Page<TPickListFra>();
    lists->Lists()->setCurrentRow(11);  // 职工
    lists->Memo()->setPlainText(QStringLiteral("王五\n赵六"));
    // accept() applies the changes straight to the open ledger and panel, with no reopening.
    options.accept();

    // The grid header and the captions in both tabs take the new names.
    QCOMPARE(title("Str1").toString(), QStringLiteral("车间代号"));
    QCOMPARE(title("ClassB").toString(), QStringLiteral("精度等级"));
    QCOMPARE(CaptionOf(*extended, "Str1")->text(), QStringLiteral("车间代号"));
    QCOMPARE(CaptionOf(*basic, "ClassB")->text(), QStringLiteral("精度等级"));
    QVERIFY(CaptionOf(*basic, "ClassB")->isEnabled());
    auto* grade = Control<QComboBox>(*basic, "ClassB");
    QVERIFY(grade->isEnabled());
    QCOMPARE(grade->itemText(1), QStringLiteral("二级"));
    QCOMPARE(Control<QComboBox>(*basic, "Functionary")->itemText(1), QStringLiteral("赵六"));
    QCOMPARE(Control<QLineEdit>(*basic, "EqiName")->text(), QStringLiteral("数控车床"));

    // Down picks 一级, the first new item; the save stores it with the name typed before the options
    // changed, and shows no message.
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    QTest::mouseClick(static_cast<TAssetEditorFra*>(basic)->OkButton(), Qt::LeftButton);
    QCOMPARE(Text("select EqiName from equipments"), QStringLiteral("数控车床"));
    // The class's new item is stored together with the earlier typed name.
    QCOMPARE(Text("select ClassB from equipments"), QStringLiteral("一级"));
    QVERIFY(m_messages->Requests().isEmpty());
}

// Last: the registration stays for the rest of the run.
void tst_AssetPanel::registeredPagesJoinNewPanels() {
    // Registered out of order; the pages come out sorted by this first number: 变更 (10), 保养 (20),
    // 事故 (30).
    TAssetFra::RegisterPage(30, Probe(), QStringLiteral("事故"), 0);
    TAssetFra::RegisterPage(10, Probe(), QStringLiteral("变更"), 0);
    // 保养 needs right 142, so an operator without rights does not get it.
    TAssetFra::RegisterPage(20, Probe(), QStringLiteral("保养"), 142);
    // A fresh operator with no rights: 保养 and the panel's own 日志 are both left out.
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    TAssetFra panel;
    // Only pages that need no right remain, in registration order by number.
    QCOMPARE(panel.PageNames(), (QStringList{"信息", "变更", "事故"}));
    // sa gets every page, with the panel's own 日志 after the registered ones.
    CurrentOperator.Load("sa");
    TAssetFra full;
    QCOMPARE(full.PageNames(), (QStringList{"信息", "变更", "保养", "事故", "日志"}));
}

LANYUE_ENGINE_TEST_MAIN(tst_AssetPanel)
#include "tst_assetpanel.moc"

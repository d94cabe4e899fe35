/*
 * Exercises the equipment ledger window with its find bar, advanced find, add and delete commands,
 * the asset picker, the profile table and the parsing of status colours. Each test starts from
 * LedgerDatabase with departments 00, its child 0000 and 01, and three machines spread over them.
 * A MessageRecorder captures the message boxes. Dialogs the ledger opens are driven by WhenShown
 * callbacks registered before the action that opens them. Restrictions and the operator are
 * changed before the window is built, so that it reads them as it opens.
 */
#include "EngineTest.h"
#include "LedgerDatabase.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetAddorFrm.h"
#include "equipment/AssetFind2Frm.h"
#include "equipment/AssetFra.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/AstProfile.h"
#include "equipment/DeptSet.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/SystatuSet.h"
#include "ui/ColorNames.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Machine n gets its AddTime on day n of one month at 8:00, so creation dates follow the Ids;
// every machine has part number X1.
void Equipment(int id, const QString& code, const QString& name, const QString& status, const QString& dept) {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,Status,UseDeptId,Manufactory,AddTime)"
               "values(:Id,:Code,:EqiName,'X1',:Status,:Dept,'沈阳机床',:T)",
               {DBParam("Id", id), DBParam("Code", code), DBParam("EqiName", name), DBParam("Status", status),
                DBParam("Dept", dept), DBParam("T", QDateTime(QDate(2026, 3, id), QTime(8, 0)))});
}

// Types text as an input method commits it, which reaches Chinese that key clicks cannot.
void Type(QWidget* input, const QString& text) {
    // Only a commit string is set, with no preedit, so the text lands in the widget at once.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// Column 0 is taken as the Id, matching the Ids given to Equipment; the list keeps the query's row
// order.
QList<int> Ids(TAssetListFrm& list) {
    QList<int> ids;
    const DataSet& d = list.Assets().Query();
    for (int row = 0; row < d.RecordCount(); ++row) ids.append(d.ValueAt(row, 0).toInt());
    return ids;
}

} // namespace

class tst_AssetList : public QObject {
    Q_OBJECT
public:
    explicit tst_AssetList(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnEveryVisibleMachine();
    void followsTheCurrentRow();
    void quickFindFromTheFindBar();
    void addedMachineStaysVisibleUnderFilter();
    void addDialogRequiresCodeAndName();
    void deleteNeedsTwoConfirmations_data();
    void deleteNeedsTwoConfirmations();
    void commandsCheckTheirRights_data();
    void commandsCheckTheirRights();
    void advancedFind();
    void resetAndNewSearchDropTheQuickFind();
    void pickerNarrowsAndRemembersItsItem();
    void profileHidesRestrictedRows();
    void statusColours_data();
    void statusColours();
    void refusedSearchLeavesUsableWindows();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_AssetList::init() {
    // The path of 0000 reads as \\生产部\一车间, so it sits under 00, and a search on 00 also matches
    // machine 1 in 0000.
    m_db = LedgerDatabase(m_engine, {{"00", "生产部"}, {"0000", "一车间"}, {"01", "后勤部"}});
    Equipment(1, "SB001", "车床", "在用", "0000");
    Equipment(2, "SB002", "铣床", "维修", "01");
    Equipment(3, "XY001", "数控车床", "在用", "00");
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_AssetList::cleanup() {
    m_messages.reset();
    m_db.reset();
}

void tst_AssetList::opensOnEveryVisibleMachine() {
    // With prefix SB, XY001 (Id 3) is kept out of the list from the moment the window opens.
    Restrictions.CodePrefix = "SB";
    TAssetListFrm list;
    QCOMPARE(Ids(list), (QList<int>{1, 2}));
    QCOMPARE(list.windowTitle(), QStringLiteral("设备台账"));
    // Status bar parts: 2 holds the login, 3 the current row over the row count, 4 the creation
    // date of the current row, and 1 a summary of code, name, part number, department path and
    // status.
    QCOMPARE(list.StatusText(2), QStringLiteral("sa"));
    QCOMPARE(list.StatusText(3), QStringLiteral("1 / 2"));
    QCOMPARE(list.StatusText(4), QStringLiteral("创建日期: 2026-03-01"));
    // The department path starts with two backslashes and joins levels with one; each is doubled
    // in the C++ literal.
    QCOMPARE(list.StatusText(1), QStringLiteral("SB001 车床 X1 \\\\生产部\\一车间 在用"));
    QCOMPARE(list.Panel()->AssetId(), 1);
}

void tst_AssetList::followsTheCurrentRow() {
    // Hiding the part number drops X1 from the summary checked below.
    Restrictions.PartnoVisible = false;
    TAssetListFrm list;
    DataSet& d = list.Assets().Query();
    // Moving the query itself is enough for the status bar and the panel to follow the row.
    d.Last();
    QCOMPARE(list.StatusText(3), QStringLiteral("3 / 3"));
    QCOMPARE(list.StatusText(1), QStringLiteral("XY001 数控车床 \\\\生产部 在用"));
    QCOMPARE(list.Panel()->AssetId(), 3);

    // A keyword matching nothing empties the list: the counter is cleared, the panel gets Id -1
    // and the stacked widget shows something other than the panel.
    Type(list.KeywordEdit(), "nothing like it");
    list.QuickFind();
    QVERIFY(d.IsEmpty());
    QCOMPARE(list.Panel()->AssetId(), -1);
    QVERIFY(list.StatusText(3).isEmpty());
    QVERIFY(list.findChild<QStackedWidget*>()->currentWidget() != list.Panel());

    // After ResetFind the quick find runs with no condition, brings back all three rows and puts
    // the panel back in front on a real Id.
    list.ResetFind();
    list.QuickFind();
    QCOMPARE(d.RecordCount(), 3);
    QVERIFY(list.findChild<QStackedWidget*>()->currentWidget() == list.Panel());
    QVERIFY(list.Panel()->AssetId() > 0);
}

void tst_AssetList::quickFindFromTheFindBar() {
    TAssetListFrm list;
    list.show();
    // Return in the keyword edit runs the quick find; 车床 is found in 车床 and 数控车床 (Ids 1 and 3) but
    // not in 铣床.
    list.KeywordEdit()->setFocus();
    Type(list.KeywordEdit(), "车床");
    QTest::keyClick(list.KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list), (QList<int>{1, 3}));
    // Both matches are 在用, so adding that status leaves the list unchanged.
    list.StatusCombo()->setCurrentText("在用");
    QTest::keyClick(list.KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list), (QList<int>{1, 3}));
    // The department is set on the condition record directly, and the find bar then shows its
    // path; 00 includes 0000, so 1 and 3 both stay.
    list.Assets().Where.UseDeptFld->SetAsString("00");
    list.QuickFind();
    QCOMPARE(Ids(list), (QList<int>{1, 3}));
    QCOMPARE(list.DeptEdit()->text(), QStringLiteral("\\\\生产部"));
    // Escape clears keyword, department and status alike, since the next Return brings back Id 2,
    // which is 维修.
    QTest::keyClick(list.KeywordEdit(), Qt::Key_Escape);
    QVERIFY(list.KeywordEdit()->text().isEmpty());
    QVERIFY(list.DeptEdit()->text().isEmpty());
    QTest::keyClick(list.KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list), (QList<int>{1, 2, 3}));
}

void tst_AssetList::addedMachineStaysVisibleUnderFilter() {
    TAssetListFrm list;
    // Quick find on 铣床 leaves only machine 2.
    Type(list.KeywordEdit(), "铣床");
    list.QuickFind();
    QCOMPARE(Ids(list), QList<int>{2});
    // Registered before the trigger, as AddAction opens the dialog itself; the name goes in by
    // input method because key clicks cannot type it.
    WhenShown<TAssetAddorFrm>([](TAssetAddorFrm& dialog) {
        QTest::keyClicks(dialog.CodeEdit(), "SB009");
        Type(dialog.NameEdit(), "钻床");
        QTest::keyClicks(dialog.PartNoEdit(), "Z3050");
        dialog.OkButton()->click();
    });
    list.AddAction()->trigger();
    // The new machine gets Id 4 and is kept in the list beside the filtered row although 钻床 does
    // not match 铣床; it also becomes the current row and the panel's asset.
    QCOMPARE(Ids(list), (QList<int>{2, 4}));
    QCOMPARE(list.Assets().CodeFld->AsString(), QStringLiteral("SB009"));
    QCOMPARE(list.Panel()->AssetId(), 4);
    QCOMPARE(ScalarInt("select count(*) from equipments where Code='SB009' and PartNo='Z3050'"), 1);
    list.QuickFind();  // the next quick find applies the condition again
    QCOMPARE(Ids(list), QList<int>{2});
}

void tst_AssetList::addDialogRequiresCodeAndName() {
    TAssetAddorFrm dialog;
    dialog.NameEdit()->setText("车床");
    // Three spaces count as no code at all.
    dialog.CodeEdit()->setText("   ");
    dialog.accept();
    // Expected refusal messages begin with a carriage return and end with a tab, so they are
    // compared whole.
    QCOMPARE(m_messages->Last(), QStringLiteral("\r设备编号必须填写.\t"));
    dialog.CodeEdit()->setText("SB010");
    dialog.NameEdit()->clear();
    dialog.accept();
    QCOMPARE(m_messages->Last(), QStringLiteral("\r设备名称必须填写.\t"));
    // Both refusals leave the dialog rejected, and the three machines from init are all that is
    // stored.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ScalarInt("select count(*) from equipments"), 3);
}

void tst_AssetList::deleteNeedsTwoConfirmations_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("left");
    QTest::newRow("first cancelled") << int(QMessageBox::Cancel) << int(QMessageBox::Ok) << 3;
    QTest::newRow("second cancelled") << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << 3;
    QTest::newRow("both confirmed") << int(QMessageBox::Ok) << int(QMessageBox::Ok) << 2;
}

void tst_AssetList::deleteNeedsTwoConfirmations() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, left);
    TAssetListFrm list;
    // Record numbers start at 1 here: record 2 is SB002, the code the question names.
    list.Assets().Query().SetRecNo(2);
    QStringList asked;
    // The first box gets the row's first answer and every later box the second, as asked.size()
    // grows by one per box.
    const MessageHook previous = SetMessageHook([&](const MessageRequest& request) {
        asked.append(request.text);
        return QMessageBox::StandardButton(asked.size() == 1 ? first : second);
    });
    list.DeleteAction()->trigger();
    // The previous hook is put back at once, because this lambda refers to locals that end with
    // the function.
    SetMessageHook(previous);
    QCOMPARE(asked.first(), QStringLiteral("\r您确定要删除 SB002 吗?\t\t"));
    // Worked: only "both confirmed" deletes, leaving 2; the list's own query must lose the row as
    // well as the table.
    QCOMPARE(ScalarInt("select count(*) from equipments"), left);
    QCOMPARE(list.Assets().Query().RecordCount(), left);
}

void tst_AssetList::commandsCheckTheirRights_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    // The row name is the command's text, and the number is the one the refusal message must show
    // for it.
    QTest::newRow("添加") << "添加" << 118;
    QTest::newRow("删除") << "删除" << 120;
    QTest::newRow("导出") << "导出" << 10004;
}

void tst_AssetList::commandsCheckTheirRights() {
    QFETCH(QString, command);
    QFETCH(int, right);
    // The operator holds only 119, in the comma-enclosed form Rights uses, so all three commands
    // are refused.
    CurrentOperator.LoginId = "clerk";
    CurrentOperator.Rights = ",119,";
    TAssetListFrm list;
    QAction* action = command == u"添加" ? list.AddAction()
                      : command == u"删除" ? list.DeleteAction()
                                           : list.ExportAction();
    // ModalCloser counts modal windows that open; zero shows the command stopped before showing
    // any dialog.
    ModalCloser closer;
    action->trigger();
    QCOMPARE(closer.Seen(), 0);
    // trimmed() strips the control characters around the message text.
    QCOMPARE(m_messages->Last().trimmed(),
             QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
    QCOMPARE(ScalarInt("select count(*) from equipments"), 3);
}

void tst_AssetList::advancedFind() {
    TAssetListFrm list;
    WhenShown<TAssetFind2Frm>([](TAssetFind2Frm& dialog) {
        // The dialog has its own condition record; 00 with its child 0000 finds Ids 1 and 3.
        dialog.AssetWhere().UseDeptFld->SetAsString("00");
        dialog.OkButton()->click();
    });
    list.FindAction()->trigger();
    QCOMPARE(Ids(list), (QList<int>{1, 3}));
    QVERIFY(list.Assets().Where.UseDeptFld->IsNull());  // the find bar's condition is left alone

    // The accessory is attached to machine 2 only.
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(1,2,'三爪卡盘')");
    WhenShown<TAssetFind2Frm>([](TAssetFind2Frm& dialog) {
        // Page 1 of the find dialog holds the accessory conditions; 卡盘 finds 三爪卡盘, so a part of
        // the name is enough.
        dialog.Pages()->setCurrentIndex(1);
        dialog.AccessoriesWhere().ProductNameFld->SetAsString("卡盘");
        dialog.OkButton()->click();
    });
    list.FindAction()->trigger();
    QCOMPARE(Ids(list), QList<int>{2});
}

// 重置 shows every machine again, and an advanced find is not narrowed by an earlier quick find.
void tst_AssetList::resetAndNewSearchDropTheQuickFind() {
    TAssetListFrm list;
    list.Assets().Where.UseDeptFld->SetAsString("00");
    list.QuickFind();
    QCOMPARE(Ids(list), (QList<int>{1, 3}));
    list.ResetButton()->click();
    QCOMPARE(Ids(list), (QList<int>{1, 2, 3}));

    list.Assets().Where.UseDeptFld->SetAsString("00");
    list.QuickFind();
    WhenShown<TAssetFind2Frm>([](TAssetFind2Frm& dialog) {
        dialog.AssetWhere().StatusFld->SetAsString("维修");
        dialog.OkButton()->click();
    });
    // Worked: had the quick find on 00 still applied, status 维修 would find nothing, as machine 2
    // is in 01; getting {2} shows it was dropped.
    list.FindAction()->trigger();
    QCOMPARE(Ids(list), QList<int>{2});
}

void tst_AssetList::pickerNarrowsAndRemembersItsItem() {
    TAssetData chosen;
    int offered = 0;
    const auto picked = [&](const TAssetData& asset) {
        ++offered;
        chosen = asset;
        return asset.Code == u"SB001" ? 0 : int(QDialog::Accepted);  // the first pick is refused
    };
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) {
        // The picker opens on the Id passed to PickAsset, here 2.
        QCOMPARE(picker.Assets().IdFld->AsInteger(), 2);
        // Item index 1 with value 车床 narrows the list to the two lathes, 1 and 3.
        picker.ItemCombo()->setCurrentIndex(1);
        Type(picker.ValueEdit(), "车床");
        QCOMPARE(picker.Assets().Query().RecordCount(), 2);
        picker.Assets().Query().First();
        // The callback refuses SB001, so the picker must stay open for another choice.
        picker.OkButton()->click();
        // The first pick is refused, so offered reaches 2 and chosen ends as XY001.
        QVERIFY(picker.isVisible());
        picker.Assets().Query().Last();
        picker.OkButton()->click();
    });
    QVERIFY(PickAsset(2, picked));
    QCOMPARE(offered, 2);
    QCOMPARE(chosen.Code, QStringLiteral("XY001"));
    QCOMPARE(chosen.UseDeptPath, QStringLiteral("\\\\生产部"));
    // The item chosen, index 1, is read back from KeyValue2, and a picker built afterwards opens
    // on it.
    QCOMPARE(KeyValue2.GetInt(117), 1);

    // With no value typed, the new picker's OK button stays disabled.
    TAssetPickerFrm again(1, {});
    QCOMPARE(again.ItemCombo()->currentIndex(), 1);
    QVERIFY(!again.OkButton()->isEnabled());
}

void tst_AssetList::profileHidesRestrictedRows() {
    TAstProfile profile;
    TAssetData data;
    profile.ShowAsset(1, data);
    // Ten rows for a machine; hiding part number and manufacturer removes two.
    QCOMPARE(profile.rowCount(), 10);
    QCOMPARE(data.UseDeptName, QStringLiteral("一车间"));
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
    profile.ShowAsset(1, data);
    // The rows below move up, so the name is still row 1 and the department has moved to row 2.
    QCOMPARE(profile.rowCount(), 8);
    QCOMPARE(profile.item(1, 1)->text(), QStringLiteral("车床"));
    QCOMPARE(profile.item(2, 0)->text(), QStringLiteral("使用部门"));
    QCOMPARE(profile.AssetId(), 1);
}

void tst_AssetList::statusColours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // Colour names are clName forms with the case ignored.
    QTest::newRow("name") << "clRed" << QColor(255, 0, 0);
    QTest::newRow("name, any case") << "CLYELLOW" << QColor(255, 255, 0);
    // Worked: $00FF0000 is read in blue-green-red order, so FF lands on blue.
    QTest::newRow("blue-green-red hex") << "$00FF0000" << QColor(0, 0, 255);
    // Worked: 32768 is 0x008000, giving green 128 with red and blue 0.
    QTest::newRow("decimal") << "32768" << QColor(0, 128, 0);
    // Anything not parsed, such as an unknown name or the negative value below, gives an invalid
    // QColor.
    QTest::newRow("unknown name") << "rot" << QColor();
    QTest::newRow("system colour") << "-16777201" << QColor();
}

void tst_AssetList::statusColours() {
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(ColorFromName(text), colour);
    // Colours by status text: 维修 gives red, and a text that is not a known status gives an invalid
    // colour.
    QCOMPARE(TEquipmentGrid::StatusColor("维修"), QColor(255, 0, 0));
    QVERIFY(!TEquipmentGrid::StatusColor("报废了").isValid());
}

// A department condition the database refuses: each window says so once and stays usable
// with an empty list, with no second error box, and the next search runs as usual.
void tst_AssetList::refusedSearchLeavesUsableWindows() {
    // The leading " and" shows the condition is added to each ledger query; the missing column
    // makes the database refuse every search.
    Restrictions.DeptCondition = QStringLiteral(" and NoSuchColumn='00'");
    TAssetListFrm list;
    // Opening the window refuses once and shows one SQL error.
    QCOMPARE(m_messages->Requests().size(), 1);
    QVERIFY(m_messages->Last().contains(QStringLiteral("SQL语句错误")));
    WhenShown<TAssetFind2Frm>([](TAssetFind2Frm& dialog) {
        dialog.AssetWhere().StatusFld->SetAsString("维修");
        dialog.OkButton()->click();
    });
    // Each refused search adds exactly one message and leaves the query active though empty, so
    // the window keeps working.
    list.FindAction()->trigger();
    QCOMPARE(m_messages->Requests().size(), 2);
    QVERIFY(Ids(list).isEmpty());
    QVERIFY(list.Assets().Query().Active());

    // The picker's query carries the same condition, so it too is refused once and opens empty.
    TAssetPickerFrm picker(1, {});
    QCOMPARE(m_messages->Requests().size(), 3);
    QCOMPARE(picker.Assets().Query().RecordCount(), 0);

    list.RefreshAction()->trigger();
    QCOMPARE(m_messages->Requests().size(), 4);
    QVERIFY(Ids(list).isEmpty());
    // With the condition cleared, the next find returns machine 2 as usual.
    Restrictions.DeptCondition.clear();
    WhenShown<TAssetFind2Frm>([](TAssetFind2Frm& dialog) {
        dialog.AssetWhere().StatusFld->SetAsString("维修");
        dialog.OkButton()->click();
    });
    list.FindAction()->trigger();
    // The count stays at 4, so a search that works shows no message.
    QCOMPARE(Ids(list), QList<int>{2});
    QCOMPARE(m_messages->Requests().size(), 4);
}

LANYUE_ENGINE_TEST_MAIN(tst_AssetList)
#include "tst_assetlist.moc"

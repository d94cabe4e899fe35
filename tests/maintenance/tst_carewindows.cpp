/*
 * Drives the maintenance windows as a user would: lists, editors, pickers, the asset page tabs and
 * the main window's commands. Each test runs against the rows InsertCare seeds in init. Modal
 * dialogs are answered by WhenShown callbacks queued before the click that opens them, nested
 * where one dialog leads to the next. ModalCloser counts dialogs that appear where none should.
 * Message boxes go to the recorder, which also supplies the answer to confirmations. Rights are
 * exercised by rewriting CurrentOperator's login and comma-separated rights list. cleanup closes
 * any visible record list and runs deferred deletes before the database is released.
 */
#include "CareFixture.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "equipment/AssetFra.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/AstProfile.h"
#include "maintenance/AssetCarePageFra.h"
#include "maintenance/AssetCaresFra.h"
#include "maintenance/AssetCarecordsFra.h"
#include "maintenance/CareCommands.h"
#include "maintenance/CareSearchPanel.h"
#include "maintenance/CareitemEditorFrm.h"
#include "maintenance/CareitemListFrm.h"
#include "maintenance/CareitemPickerFrm.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/CarecordEditorFrm.h"
#include "maintenance/CarecordListFrm.h"
#include "maintenance/AssetRepairsFra.h"
#include "maintenance/RepairEditorFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/jtPopupMenu.h"
#include "ui/mainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace carefixture;

namespace {

// Delivers the text as one committed input-method event, as an input method does after composing
// it, rather than key by key.
void Type(QWidget* input, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

QList<int> Keys(const DataSet& data, const char* keyField) {
    QList<int> keys;
    const int key = data.FieldByName(QString::fromLatin1(keyField)).Index();
    for (int row = 0; row < data.RecordCount(); ++row) keys.append(data.ValueAt(row, key).toInt());
    // Sorted, so these tests compare which rows are present, not their order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The exact text shown when the operator lacks a right, compared whole, including its line breaks
// and tab.
QString RightRefused(int right) {
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// Runs pending deleteLater requests now, so windows closed by a test are destroyed before the
// database is reset.
void ProcessDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a bar or menu shows, in order: separators as "|", a tool-bar widget by its text.
QStringList Captions(const QList<QAction*>& actions, const QToolBar* bar = nullptr) {
    QStringList captions;
    for (QAction* action : actions) {
        if (action->isSeparator()) captions.append(QStringLiteral("|"));
        else if (action->text().isEmpty() && bar)
            captions.append(qobject_cast<QToolButton*>(bar->widgetForAction(action))->text());
        else captions.append(action->text());
    }
    return captions;
}

QStringList Buttons(const QWidget& page) {
    QStringList captions;
    // Only direct child push buttons are listed, in the order findChildren returns them, so
    // buttons nested in other widgets are left out.
    for (const QPushButton* button : page.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        captions.append(button->text());
    return captions;
}

QStringList Split(const char* captions) {
    // Caption lists are written space-separated, and a separator "|" is a word of its own.
    return QString::fromUtf8(captions).split(u' ');
}

TCarecordListFrm* OpenRecordList() {
    // Returns the first visible top-level record list, or null; double-clicking an item that has a
    // last record opens one.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<TCarecordListFrm*>(window); list && list->isVisible()) return list;
    return nullptr;
}

} // namespace

class tst_CareWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_CareWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void itemListOpensOnDueItems();
    void dueRowsAreGreen_data();
    void dueRowsAreGreen();
    void lastCareCommandsNeedALastRecord();
    void addCareFromTheItemList();
    void addItemPicksTheMachineAndStaysOpen();
    void editorsNeedTheirRights_data();
    void editorsNeedTheirRights();
    void pageLoadsTheSelectedTabOnly();
    void repairFromTheItemsTab();
    void searchPanelsKeepInputsApart_data();
    void searchPanelsKeepInputsApart();
    void pageRecordsAddThroughTheItemPicker();
    void recordListStartsEmptyAndDeletes();
    void billOpensStepsAndDeletes();
    void mainWindowCommandsAndPage();
    void listBarsKeepTheirOrder();
    void pagesKeepTheirMenusAndPrint();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_CareWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    Prepare();
    // Seeding in init gives every window test the same five items and five records.
    InsertCare();
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_CareWindows::cleanup() {
    m_messages.reset();
    // A record list left open by a test is closed and its deferred delete run before KeyValue2 and
    // the database go.
    if (TCarecordListFrm* list = OpenRecordList()) list->close();
    ProcessDeletes();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// The list opens with the hint box checked and shows only the due items 1, 2 and 5. Unchecking the
// box and searching shows all five.
void tst_CareWindows::itemListOpensOnDueItems() {
    TCareitemListFrm list;
    list.show();
    QCOMPARE(list.windowTitle(), QStringLiteral("保养点"));
    QCOMPARE(list.Grid()->LayoutId(), 140);
    QVERIFY(list.SearchPanel()->HintedCheck()->isChecked());
    QCOMPARE(Keys(list.Items().Query(), "ciId"), (QList<int>{1, 2, 5}));
    list.SearchPanel()->HintedCheck()->setChecked(false);
    list.SearchPanel()->SearchButton()->click();
    QCOMPARE(Keys(list.Items().Query(), "ciId"), (QList<int>{1, 2, 3, 4, 5}));

    list.SearchPanel()->CodeEdit()->setFocus();
    Type(list.SearchPanel()->CodeEdit(), QStringLiteral("XY"));
    // Return in the code edit runs the search: code XY finds only item 5.
    QTest::keyClick(list.SearchPanel()->CodeEdit(), Qt::Key_Return);
    QCOMPARE(Keys(list.Items().Query(), "ciId"), QList<int>{5});
    // Escape empties the code edit, and the hint box stays unchecked.
    QTest::keyClick(list.SearchPanel()->CodeEdit(), Qt::Key_Escape);
    QVERIFY(list.SearchPanel()->CodeEdit()->text().isEmpty());
    QVERIFY(!list.SearchPanel()->HintedCheck()->isChecked());
}

// DueOrUnplanned is true for a null next date and for any date up to today, and false from
// tomorrow; DaysAgo(-1) is tomorrow.
void tst_CareWindows::dueRowsAreGreen_data() {
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<bool>("green");
    QTest::newRow("never maintained") << QVariant() << true;
    QTest::newRow("due yesterday") << QVariant(QDateTime(DaysAgo(1), QTime(0, 0))) << true;
    QTest::newRow("due today") << QVariant(QDateTime(DaysAgo(0), QTime(0, 0))) << true;
    QTest::newRow("due tomorrow") << QVariant(QDateTime(DaysAgo(-1), QTime(0, 0))) << false;
}

void tst_CareWindows::dueRowsAreGreen() {
    QFETCH(QVariant, next);
    QFETCH(bool, green);
    QCOMPARE(TCareitemListFrm::DueOrUnplanned(next), green);
}

void tst_CareWindows::lastCareCommandsNeedALastRecord() {
    TCareitemListFrm list;
    list.SearchPanel()->HintedCheck()->setChecked(false);
    list.SearchClick();
    // Item 4 has no last record, so edit-last is disabled while add stays on. A double-click then
    // opens neither a dialog nor a record list.
    QVERIFY(list.Items().Query().Locate("ciId", 4));
    QVERIFY(!list.EditLastCareAction()->isEnabled());
    QVERIFY(list.AddCareAction()->isEnabled());
    ModalCloser closer;
    Q_EMIT list.Grid()->doubleClicked(list.Grid()->currentIndex());
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(OpenRecordList(), nullptr);

    // Item 1's double-click opens the record list on its own records, 1 and 2.
    QVERIFY(list.Items().Query().Locate("ciId", 1));
    QVERIFY(list.EditLastCareAction()->isEnabled());
    Q_EMIT list.Grid()->doubleClicked(list.Grid()->currentIndex());
    TCarecordListFrm* records = OpenRecordList();
    QVERIFY(records);
    QCOMPARE(Keys(records->Records().Query(), "crId"), (QList<int>{1, 2}));
    QVERIFY(records->Where().ciIdFld->IsNull());  // a later search is not limited to the item
    records->SearchClick();
    QCOMPARE(records->Records().Query().RecordCount(), 5);
}

void tst_CareWindows::addCareFromTheItemList() {
    PickLists.SetItems(114, {QStringLiteral("张三"), QStringLiteral("王五")});
    TCareitemListFrm list;
    QVERIFY(list.Items().Query().Locate("ciId", 5));
    QString shownItem;
    QDate offered;
    // Queued before the trigger, this runs when the modal editor appears: it notes what the editor
    // offered, fills in the fields and presses OK.
    WhenShown<TCarecordEditorFrm>([&](TCarecordEditorFrm& editor) {
        shownItem = editor.NameEdit()->text() + u'|' + editor.DaysEdit()->text();
        offered = editor.DateEdit()->date();
        editor.DateEdit()->SetAsDate(DaysAgo(1));
        editor.ManCombo()->setEditText(QStringLiteral("王五"));
        editor.WorkMemo()->setPlainText(QStringLiteral("更换滤芯"));
        editor.OkButton()->click();
    });
    list.AddCareAction()->trigger();
    // Item 5's name and its 5-day period are shown, and the date defaults to today.
    QCOMPARE(shownItem, QStringLiteral("O'Neil 保养|5"));
    QCOMPARE(offered, QDate::currentDate());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The new record gets key 6, machine 3 and item 5, and becomes the item's last care.
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=5"), 6);
    QCOMPARE(ScalarInt("select count(*) from carecords where crId=6 and crAssetId=3 and crItemId=5 and "
                       "crCareman='王五' and crCaretents='更换滤芯'"),
             1);
    QCOMPARE(list.Items().ciLastCareIdFld->AsInteger(), 6);
    QCOMPARE(list.Items().crCaredateFld->AsDateTime(), QDateTime(DaysAgo(1), QTime(0, 0)));
    // Yesterday plus the 5-day period puts the next due date 4 days ahead, DaysAgo(-4).
    QCOMPARE(list.Items().NextCaredateFld->AsDateTime().date(), DaysAgo(-4));

    bool shownLast = false;
    WhenShown<TCarecordEditorFrm>([&](TCarecordEditorFrm& editor) {
        shownLast = editor.WorkMemo()->toPlainText() == u"更换滤芯" && editor.DateEdit()->date() == DaysAgo(1);
        editor.WorkMemo()->setPlainText(QStringLiteral("更换滤芯两只"));
        editor.OkButton()->click();
    });
    // Edit-last opens record 6 with its saved text and date, and the change rewrites that record
    // in place, so the count stays 6.
    list.EditLastCareAction()->trigger();
    QVERIFY(shownLast);
    QCOMPARE(ScalarInt("select count(*) from carecords where crId=6 and crCaretents='更换滤芯两只'"), 1);
    QCOMPARE(ScalarInt("select count(*) from carecords"), 6);
}

void tst_CareWindows::addItemPicksTheMachineAndStaysOpen() {
    TCareitemListFrm list;
    const int before = list.Items().Query().RecordCount();
    // Adding an item opens the asset picker first. Its OK opens the item editor for machine 2, and
    // the editor's OK opens the picker again, which is cancelled. Each step's callback is
    // therefore queued inside the one before it.
    WhenShown<TAssetPickerFrm>([&](TAssetPickerFrm& picker) {
        picker.Assets().Query().Locate("Id", 2);
        WhenShown<TCareitemEditorFrm>([&](TCareitemEditorFrm& editor) {
            editor.NameCombo()->setEditText(QStringLiteral("季度保养"));
            editor.ItemCombo()->setEditText(QStringLiteral("紧固"));
            QTest::keyClicks(editor.DaysEdit(), "90");
            editor.WorksMemo()->setPlainText(QStringLiteral("检查全部螺栓"));
            editor.OkButton()->click();
            WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& again) { again.CancelButton()->click(); });
        });
        picker.OkButton()->click();
    });
    list.AddAction()->trigger();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(list.Items().Query().RecordCount(), before + 1);
    // The new item gets key 6 and stays current, showing machine 2's code.
    QCOMPARE(list.Items().ciIdFld->AsInteger(), 6);
    QCOMPARE(list.Items().Query().FieldByName("AssetCode").AsString(), QStringLiteral("SB002"));
    // An empty planned-hours edit saves 0.
    QCOMPARE(ScalarInt("select count(*) from careitems where ciId=6 and ciAssetId=2 and ciCarename='季度保养' "
                       "and ciCareitem='紧固' and ciFixedays=90 and ciPlanhours=0 and ciCareworks='检查全部螺栓'"),
             1);
}

// Each command is pressed with its right removed from the operator's list: 143 for the three item
// commands and 144 for recording care.
void tst_CareWindows::editorsNeedTheirRights_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::newRow("add item") << "添加" << 143;
    QTest::newRow("change item") << "修改" << 143;
    QTest::newRow("delete item on the page") << "删除" << 143;
    QTest::newRow("record care") << "保养录入" << 144;
}

void tst_CareWindows::editorsNeedTheirRights() {
    QFETCH(QString, command);
    QFETCH(int, right);
    CurrentOperator.LoginId = QStringLiteral("clerk");
    // Removing ",143" from ",142,143,144," leaves ",142,144,": the trailing comma of the removed
    // entry serves as the next entry's leading comma.
    CurrentOperator.Rights = QStringLiteral(",142,143,144,").remove(QStringLiteral(",%1").arg(right));
    TAssetCaresFra page;
    page.SetAssetId(1);
    ModalCloser closer;
    // Only the button whose caption matches is clicked. With the right missing, no dialog opens,
    // one refusal appears and no row changes.
    for (QPushButton* button : {page.AddButton(), page.EditButton(), page.DeleteButton(), page.CareButton()})
        if (button->text() == command) button->click();
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(m_messages->Texts(), QStringList{RightRefused(right)});
    QCOMPARE(ScalarInt("select count(*) from careitems"), 5);
    QCOMPARE(ScalarInt("select count(*) from carecords"), 5);
}

void tst_CareWindows::pageLoadsTheSelectedTabOnly() {
    TAssetCarePageFra page;
    QCOMPARE(page.Tabs()->count(), 3);
    QCOMPARE(page.Tabs()->tabText(0), QStringLiteral("保养点"));
    QCOMPARE(page.Tabs()->tabText(1), QStringLiteral("保养记录"));
    QCOMPARE(page.Tabs()->tabText(2), QStringLiteral("维修记录"));
    {
        // The operator is saved and restored, so the narrowed rights apply only to this second
        // page.
        const TOperator holder = CurrentOperator;
        CurrentOperator.LoginId = QStringLiteral("op");
        CurrentOperator.Rights = QStringLiteral(",142,");
        TAssetCarePageFra withoutRepairs;  // the repairs tab needs right 132
        QCOMPARE(withoutRepairs.Tabs()->count(), 2);
        CurrentOperator = holder;
    }
    // SetAssetId loads only the current items tab, and the records stay closed until their tab is
    // shown.
    page.SetAssetId(1);
    QCOMPARE(Keys(page.CaresPage()->Items().Query(), "ciId"), (QList<int>{1, 2}));
    QVERIFY(!page.CarecordsPage()->Records().Query().Active());
    page.Tabs()->setCurrentIndex(1);
    QCOMPARE(Keys(page.CarecordsPage()->Records().Query(), "crId"), (QList<int>{1, 2, 3}));
    // With the records tab forward, a change of machine reloads records (machine 2: record 4) but
    // leaves the hidden items tab on machine 1.
    page.SetAssetId(2);
    QCOMPARE(Keys(page.CarecordsPage()->Records().Query(), "crId"), QList<int>{4});
    QCOMPARE(page.CaresPage()->AssetId(), 1);  // reloaded when its tab comes forward
    page.Tabs()->setCurrentIndex(0);
    QCOMPARE(Keys(page.CaresPage()->Items().Query(), "ciId"), (QList<int>{3, 4}));

    // 保养录入 on the never maintained item gives it its first last care date.
    QVERIFY(page.CaresPage()->Items().Query().Locate("ciId", 4));
    WhenShown<TCarecordEditorFrm>([](TCarecordEditorFrm& editor) {
        editor.DateEdit()->SetAsDate(QDate(2026, 2, 3));
        editor.OkButton()->click();
    });
    page.CaresPage()->CareButton()->click();
    QCOMPARE(page.CaresPage()->Items().crCaredateFld->AsDateTime().date(), QDate(2026, 2, 3));
    // 3 February plus item 4's 7-day period gives 10 February.
    QCOMPARE(page.CaresPage()->Items().NextCaredateFld->AsDateTime().date(), QDate(2026, 2, 10));
    // Now that item 4 has a last record, edit-last turns on.
    QVERIFY(page.CaresPage()->EditLastCareAction()->isEnabled());
}

// 维修登记 on an item: a new repair of the machine starting from the item's last care work,
// shown on the repair tab once saved.
void tst_CareWindows::repairFromTheItemsTab() {
    TAssetCarePageFra page;
    page.SetAssetId(1);
    TAssetCaresFra* cares = page.CaresPage();
    QVERIFY(cares->Items().Query().Locate("ciId", 1));
    QString preset;
    // Captures the trouble text the editor opens with, then saves it unchanged.
    WhenShown<TRepairEditorFrm>([&preset](TRepairEditorFrm& editor) {
        preset = editor.TroubleMemo()->toPlainText();
        editor.OkButton()->click();
    });
    cares->RepairButton()->click();
    QCOMPARE(preset, QStringLiteral("更换润滑脂"));
    QCOMPARE(ScalarInt("select count(*) from repairs where EqiId=1 and Trouble='更换润滑脂'"), 1);
    // The repairs tab loads when shown and finds the one new repair.
    page.Tabs()->setCurrentIndex(2);
    auto* repairs = qobject_cast<TAssetRepairsFra*>(page.Tabs()->widget(2));
    QVERIFY(repairs);
    QCOMPARE(repairs->Repairs().Query().RecordCount(), 1);
    QCOMPARE(repairs->Repairs().RepairTroubleFld->AsString(), QStringLiteral("更换润滑脂"));
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_CareWindows::searchPanelsKeepInputsApart_data() {
    QTest::addColumn<bool>("forItems");
    QTest::newRow("保养点") << true;
    QTest::newRow("保养记录") << false;
}

// Every caption and input of the panel has a place of its own: none covers another, so the
// 保养序号 input can be reached and its caption read.
void tst_CareWindows::searchPanelsKeepInputsApart() {
    QFETCH(bool, forItems);
    TCareitemWhere where;
    TCareSearchPanel panel(where, forItems);
    // A fixed size and a window that is really exposed give the layout its final geometry before
    // anything is measured.
    panel.resize(1280, 160);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QList<QWidget*> parts;
    // Only visible direct children are compared, so hidden ones may overlap.
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) parts.append(child);
    QVERIFY(parts.contains(panel.ItemIdEdit()));
    // Each pair is tested once, and a failure names both widget classes.
    for (int i = 0; i < parts.size(); ++i)
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                     qPrintable(parts[i]->metaObject()->className() + QStringLiteral(" / ") +
                                parts[j]->metaObject()->className()));
}

void tst_CareWindows::pageRecordsAddThroughTheItemPicker() {
    TAssetCarecordsFra page;
    page.SetAssetId(1);
    // With record 3 current, the picker is expected to open on its item 2 and machine 1.
    QVERIFY(page.Records().Query().Locate("crId", 3));
    bool onCurrentItem = false;
    WhenShown<TCareitemPickerFrm>([&](TCareitemPickerFrm& picker) {
        onCurrentItem = picker.Items().ciIdFld->AsInteger() == 2 && picker.Grid()->LayoutId() == 139 &&
                        picker.Header()->text().contains(QStringLiteral("SB001"));
        QCOMPARE(picker.Items().Query().RecordCount(), 2);
        picker.Grid()->ActionTableStyleSave()->trigger();  // kept apart from the page's layout
        picker.Items().Query().Locate("ciId", 1);
        WhenShown<TCarecordEditorFrm>([](TCarecordEditorFrm& editor) {
            editor.WorkMemo()->setPlainText(QStringLiteral("补充润滑"));
            editor.OkButton()->click();
            // After the editor's OK the picker reopens, and cancelling it ends the chain.
            WhenShown<TCareitemPickerFrm>([](TCareitemPickerFrm& again) { again.CancelButton()->click(); });
        });
        picker.OkButton()->click();
    });
    page.AddButton()->click();
    QVERIFY(onCurrentItem);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // New record 6 joins machine 1's rows and becomes item 1's last care.
    QCOMPARE(Keys(page.Records().Query(), "crId"), (QList<int>{1, 2, 3, 6}));
    QCOMPARE(page.Records().Query().FieldByName("ciCarename").AsString(), QStringLiteral("日常保养"));
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=1"), 6);
    QCOMPARE(ScalarInt("select count(*) from syscols where F02=143"), 1);

    // Changed behind the page: Refresh rereads the rows and keeps record 6 current.
    DB.ExecSQL("update carecords set crCareman='赵六' where crId=6");
    page.RefreshButton()->click();
    QCOMPARE(page.Records().crIdFld->AsInteger(), 6);
    QCOMPARE(page.Records().GetData().crCareman, QStringLiteral("赵六"));
}

void tst_CareWindows::recordListStartsEmptyAndDeletes() {
    TCarecordListFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("保养记录"));
    QCOMPARE(list.Grid()->LayoutId(), 141);
    // The list opens with no search run, so there is nothing to delete.
    QVERIFY(!list.Records().Query().Active());
    QVERIFY(!list.DeleteAction()->isEnabled());
    list.SearchPanel()->KeywordEdit()->setFocus();
    Type(list.SearchPanel()->KeywordEdit(), QStringLiteral("润滑"));
    QTest::keyClick(list.SearchPanel()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Keys(list.Records().Query(), "crId"), (QList<int>{1, 2}));
    QVERIFY(list.Records().Query().Locate("crId", 2));
    // The recorder answers the confirmation. Cancel leaves all five records; Ok then removes
    // record 2 from both the database and the list.
    m_messages->SetAnswer(QMessageBox::Cancel);
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{QStringLiteral("\r确定要删除该保养记录吗?")});
    QCOMPARE(ScalarInt("select count(*) from carecords"), 5);
    m_messages->SetAnswer(QMessageBox::Ok);
    list.DeleteAction()->trigger();
    QCOMPARE(Keys(list.Records().Query(), "crId"), QList<int>{1});
    QCOMPARE(ScalarInt("select count(*) from carecords"), 4);

    // Deleted at another workstation meanwhile: the list says the delete did not happen.
    DB.ExecSQL("delete from carecords where crId=1");
    m_messages->Clear();
    list.DeleteAction()->trigger();
    // The failure text is shown and the row stays in the list.
    QCOMPARE(m_messages->Last(), QStringLiteral("\r操作失败, 没有返回成功标志, 请刷新检查."));
    QCOMPARE(list.Records().Query().RecordCount(), 1);
}

void tst_CareWindows::billOpensStepsAndDeletes() {
    // An unknown key gives one not-found message and no bill.
    ShowCarecordBill(99);
    QCOMPARE(m_messages->Texts(), QStringList{QStringLiteral("\r\n没有找到该记录\t")});

    TCarecordBillFrm bill;
    QVERIFY(bill.OpenKey(1));
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备保养单 1"));
    QCOMPARE(bill.Shown("AssetCode")->text(), QStringLiteral("SB001"));
    QCOMPARE(bill.Shown("UseDeptPath")->text().contains(QStringLiteral("一车间")), true);
    QCOMPARE(bill.Shown("ciCarename")->text(), QStringLiteral("日常保养"));
    QCOMPARE(bill.WorkMemo()->toPlainText(), QStringLiteral("加注润滑油"));
    bill.PriorButton()->click();  // the machine's first record: the bill stays
    QCOMPARE(bill.Records().crIdFld->AsInteger(), 1);
    // Two steps forward reach record 3, machine 1's last.
    bill.NextButton()->click();
    bill.NextButton()->click();
    QCOMPARE(bill.windowTitle(), QStringLiteral("设备保养单 3"));
    bill.NextButton()->click();  // record 4 belongs to another machine
    QCOMPARE(bill.Records().crIdFld->AsInteger(), 3);

    WhenShown<TCarecordEditorFrm>([](TCarecordEditorFrm& editor) {
        editor.DateEdit()->SetAsDate(QDate(2026, 5, 6));
        editor.WorkMemo()->setPlainText(QStringLiteral("清理导轨"));
        editor.OkButton()->click();
    });
    bill.EditButton()->click();
    QCOMPARE(bill.WorkMemo()->toPlainText(), QStringLiteral("清理导轨"));
    QCOMPARE(bill.Shown("crCaredate")->text().contains(QStringLiteral("2026")), true);
    QCOMPARE(ScalarInt("select count(*) from carecords where crId=3 and crCaretents='清理导轨'"), 1);
    // Editing record 3 leaves item 2's last-care link on it.
    QCOMPARE(ScalarInt("select ciLastCareId from careitems where ciId=2"), 3);

    m_messages->Clear();
    // Shown so that its closing after the delete can be checked.
    bill.show();
    bill.DeleteButton()->click();
    QCOMPARE(m_messages->Texts(), QStringList{QStringLiteral("\r您确定要删除 当前记录 吗?\t\t")});
    QVERIFY(!bill.isVisible());
    QCOMPARE(ScalarInt("select count(*) from carecords where crId=3"), 0);
}

void tst_CareWindows::mainWindowCommandsAndPage() {
    {
        // Scoped so the main window is gone before ProcessDeletes runs.
        TmainFrm main;
        main.show();
        AddCareCommands(main);
        QAction* items = main.Command(TMainSlot::CareitemList);
        QAction* records = main.Command(TMainSlot::CarecordList);
        QVERIFY(items && records);
        QCOMPARE(items->text(), QStringLiteral("设备保养"));
        QCOMPARE(records->text(), QStringLiteral("保养记录"));
        QCOMPARE(records->toolTip(), QStringLiteral("设备保养记录查询"));
        items->trigger();
        // Each command opens one child window in the main window.
        QCOMPARE(main.Children().size(), 1);
        auto* list = qobject_cast<TCareitemListFrm*>(main.Children().first());
        QVERIFY(list);
        QVERIFY(list->Items().Query().Locate("ciId", 1));
        // The item list opens a record list on item 1's records 1 and 2.
        list->ShowCaresAction()->trigger();
        QCOMPARE(main.Children().size(), 2);
        auto* recordList = qobject_cast<TCarecordListFrm*>(main.Children().last());
        QVERIFY(recordList);
        QVERIFY(recordList->NavigationIndex() >= 0);
        QCOMPARE(Keys(recordList->Records().Query(), "crId"), (QList<int>{1, 2}));
        QVERIFY(list->Items().Query().Locate("ciId", 5));
        list->ShowCaresAction()->trigger();  // the open list shows the other item
        QCOMPARE(main.Children().size(), 2);
        QCOMPARE(Keys(recordList->Records().Query(), "crId"), QList<int>{5});
        main.CloseChildren();
    }
    ProcessDeletes();
    {
        // A second main window takes the same commands after the first one is gone.
        TmainFrm second;
        AddCareCommands(second);
    }

    TAssetFra panel;
    // The asset panel holds exactly one 保养 page, and it is the care page.
    const QStringList pages = panel.PageNames();
    QCOMPARE(pages.count(QStringLiteral("保养")), 1);
    QVERIFY(qobject_cast<TAssetCarePageFra*>(panel.Page(int(pages.indexOf(QStringLiteral("保养"))))));

    // With rights 143 and 144 but not 142, the panel shows no 保养 page.
    CurrentOperator.LoginId = QStringLiteral("clerk");
    CurrentOperator.Rights = QStringLiteral(",143,144,");
    TAssetFra restricted;
    QVERIFY(!restricted.PageNames().contains(QStringLiteral("保养")));
}

void tst_CareWindows::listBarsKeepTheirOrder() {
    TCareitemListFrm items;
    // Bars and menus are compared in full, separators included, so moving or adding an action
    // fails. Popup menus are checked only on their leading entries.
    QCOMPARE(Captions(items.ToolBar()->actions(), items.ToolBar()), Split("添加 修改 隐藏 保养 | 返回"));
    QCOMPARE(Captions(items.EditMenu()->actions()),
             Split("添加 修改 删除 隐藏 | 添加新的保养记录 修改上一次保养记录 查询保养记录 | 返回"));
    QCOMPARE(Captions(items.CareButton()->menu()->actions()),
             Split("添加新的保养记录 修改上一次保养记录 | 查询保养记录"));
    QCOMPARE(Captions(items.Grid()->PopupMenuJt()->actions().mid(0, 6)),
             Split("查询保养记录 修改上一次保养记录 添加新的保养记录 修改 隐藏 删除"));

    TCarecordListFrm records;
    QCOMPARE(Captions(records.ToolBar()->actions()), Split("添加 修改 删除 隐藏 | 返回"));
    QCOMPARE(Captions(records.EditMenu()->actions()), Split("添加 修改 删除 隐藏 | 返回"));
    QCOMPARE(Captions(records.Grid()->PopupMenuJt()->actions().mid(0, 2)), Split("修改 删除"));
    // 添加 needs a list to add to: the record list opens closed.
    QVERIFY(!records.AddAction()->isEnabled());
    // A search opens the list and turns 添加 on.
    records.SearchClick();
    QVERIFY(records.AddAction()->isEnabled());
}

void tst_CareWindows::pagesKeepTheirMenusAndPrint() {
    TAssetCaresFra cares;
    cares.SetAssetId(1);
    QCOMPARE(Buttons(cares), Split("添加 修改 删除 保养录入 维修登记 更多...V"));
    // Only the first two and the last two popup entries are fixed.
    const QStringList caresMenu = Captions(cares.Grid()->PopupMenuJt()->actions());
    QCOMPARE(caresMenu.mid(0, 2), Split("修改 修改上一次保养记录"));
    QCOMPARE(caresMenu.mid(caresMenu.size() - 2), Split("| 删除"));
    // The first print data set holds machine 1's two items.
    QCOMPARE(cares.Printing().Group, 125);
    QCOMPARE(cares.Printing().DataSets.size(), 2);
    QCOMPARE(cares.Printing().DataSets.first()->RecordCount(), 2);

    TAssetCarecordsFra records;
    records.SetAssetId(1);
    QCOMPARE(Buttons(records), Split("添加 打开 刷新 菜单▼"));
    const QStringList recordsMenu = Captions(records.Grid()->PopupMenuJt()->actions());
    QCOMPARE(recordsMenu.mid(0, 2), Split("修改 刷新"));
    QCOMPARE(recordsMenu.mid(recordsMenu.size() - 2), Split("| 删除"));
    QCOMPARE(records.Printing().Group, 126);
    // The records page prints machine 1's three records.
    QCOMPARE(records.Printing().DataSets.first()->RecordCount(), 3);
    // A machine without records leaves nothing to open.
    records.SetAssetId(4);
    // Machine 4 has no records, so 打开 turns off while 添加 stays on.
    QVERIFY(!records.OpenButton()->isEnabled());
    QVERIFY(records.AddButton()->isEnabled());
}

LANYUE_ENGINE_TEST_MAIN(tst_CareWindows)
#include "tst_carewindows.moc"

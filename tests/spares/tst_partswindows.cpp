/*
 * Drives the spare-parts windows through their widgets and checks both what they show and what
 * reaches the database. Before each test, init builds a fresh test database and schema, fills two
 * pick lists, loads an operator and inserts three parts, two of them stocked by one received line
 * each; cleanup drops the message recorder before the database. Modal editors, finders and pickers
 * are answered by callbacks registered with WhenShown before the action that opens them is
 * triggered. Message boxes go to the MessageRecorder, so their texts can be checked and their
 * answers set in advance.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "spares/PartEditorFrm.h"
#include "spares/PartFinderFrm.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartsInfoFrm.h"
#include "spares/PrtProfile.h"
#include "spares/SparesCommands.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"
#include "ui/jtPopupMenu.h"
#include "ui/mainFrm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Colour of rows whose stock is not above their minimum: part 1 (stock 2, minimum 2) and part 3
// (stock 0, minimum 0) get it, while part 2 (stock 9, minimum 5) is drawn black.
const QColor kGreen(0, 128, 0);

// S3 is always 'M8' and Status always '在用'; an empty classA is stored as SQL null rather than as
// an empty string.
void Part(int id, const QString& s1, const QString& s2, double minQty, const QString& classA = {}) {
    DB.ExecSQL(
        "insert into parts(Id,S1,S2,S3,ClassA,Status,MinQty)values(:Id,:S1,:S2,'M8',:C,'在用',:M)",
        {DBParam("Id", id), DBParam("S1", s1), DBParam("S2", s2),
         DBParam("C", classA.isEmpty() ? QVariant() : QVariant(classA)), DBParam("M", minQty)});
}

// Puts stock into a part through one arrived line of an increasing bill.
void Receive(int partId, double qty) {
    // The bill and its line share one Id, the count of existing lines plus one, so in init the
    // first call gets 1 and the second gets 2.
    const int id = ScalarInt("select count(*) from partindl") + 1;
    DB.ExecSQL("insert into partin(Id,Inout,Stateid)values(:Id,1,0)", {DBParam("Id", id)});
    // Qty and QtyA both take qty, and that amount is what the list later shows as stock, e.g. 9
    // for part 2.
    DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(:Id,:Id,:P,:Q,:Q)",
               {DBParam("Id", id), DBParam("P", partId), DBParam("Q", qty)});
}

// Types text as an input method commits it, which reaches Chinese that key clicks cannot.
void Type(QWidget* input, const QString& text) {
    // Only a commit string and no preedit, sent synchronously, so the widget's text has already
    // changed when Type returns.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// Reads the Id column by field index from every row and sorts it, so comparisons do not depend on
// the query's row order.
QList<int> Ids(const DataSet& data) {
    QList<int> ids;
    const int id = data.FieldByName("Id").Index();
    for (int row = 0; row < data.RecordCount(); ++row)
        ids.append(data.ValueAt(row, id).toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives null when the field's input is not a QLineEdit; ClassA and Status are combos and Remarks a
// plain text edit, so tests reach those through Input directly.
QLineEdit* EditorEdit(TPartEditorFrm& editor, const char* field) {
    return qobject_cast<QLineEdit*>(editor.Input(QString::fromLatin1(field)));
}

} // namespace

// One object serves the whole run with a single engine; Qt Test calls init before and cleanup
// after every slot, so each test sees only the three seeded parts.
class tst_PartsWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_PartsWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void listOpensEmptyUntilSearched();
    void searchPanelKeys();
    void belowMinimumRowsAreGreen();
    void addPart();
    void editorRefusesTextInNumbers();
    void editPart();
    void deleteAsksFirst();
    void commandsCheckTheirRights_data();
    void commandsCheckTheirRights();
    void findDialogSearchesOnlyOnOk();
    void pickerFiltersAndRemembersItsItem();
    void pickerStaysOpenWhileTheReceiverSaysSo();
    void profileShowsTenRows();
    void mainWindowEntry();

private:
    TestEngine m_engine;
    // Held by pointer so that every test gets a new database in init and loses it in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PartsWindows::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    // The schema comes before the KeyValue2 close and the seeding, since both the pick lists and
    // the parts write into it.
    CreateSchema(DB);
    KeyValue2.DataSet().Close();
    PickLists.SetItems(109, {"轴承", "密封"});
    PickLists.SetItems(107, {"在用", "停用"});
    CurrentOperator.Load("sa");
    // Reset because profileShowsTenRows renames a part label, which would otherwise carry over
    // into later tests.
    AppLabels = TAppLabels();
    Part(1, "ZC-A1", "深沟球轴承", 2, "轴承");
    Part(2, "MF-01", "骨架油封", 5, "密封");
    Part(3, "ZC-B2", "圆锥轴承A1", 0, "轴承");
    Receive(1, 2); // at its minimum
    Receive(2, 9); // above it
    // Created after seeding, so the recorder only ever holds messages raised by the test itself.
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_PartsWindows::cleanup() {
    m_messages.reset();
    m_db.reset();
}

// The list opens with an active but empty query and a null Id condition; edit and delete stay
// disabled until a search returns rows.
void tst_PartsWindows::listOpensEmptyUntilSearched() {
    TPartsInfoFrm list;
    QCOMPARE(list.windowTitle(), QStringLiteral("备件管理"));
    QVERIFY(list.Parts().Query().Active());
    QVERIFY(list.Parts().Query().IsEmpty());
    QVERIFY(list.Parts().Where.IdFld->IsNull());
    QVERIFY(!list.EditAction()->isEnabled());
    QVERIFY(!list.DeleteAction()->isEnabled());
    QVERIFY(list.AddAction()->isEnabled());

    // Searching with an empty panel lists all three parts, and part 2's stock reads 9 from its
    // received line.
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Parts().Query()), (QList<int>{1, 2, 3}));
    QVERIFY(list.EditAction()->isEnabled());
    QVERIFY(list.DeleteAction()->isEnabled());
    QVERIFY(list.Parts().Query().Locate("Id", 2));
    QCOMPARE(list.Parts().StockQtyFld->AsFloat(), 9.0);

    // Edit and delete are in the menu and in the grid's pop-up menu, ahead of the grid's own.
    const QList<QAction*> popup = list.Grid()->PopupMenuJt()->actions();
    QVERIFY(popup.indexOf(list.EditAction()) >= 0 && popup.indexOf(list.DeleteAction()) >= 0);
    QVERIFY(popup.indexOf(list.DeleteAction()) < popup.indexOf(list.Grid()->ActionSort()));
    QStringList menus;
    for (QAction* menu : list.MenuBar()->actions())
        menus.append(menu->text());
    // The menu bar holds exactly these two menus.
    QCOMPARE(menus, (QStringList{"编辑(&E)", "视图(&V)"}));
    // 删除 comes ahead of 修改 in the pop-up menu; the view menu has the main window's switches only.
    QVERIFY(popup.indexOf(list.DeleteAction()) < popup.indexOf(list.EditAction()));
    for (QAction* item : list.ViewMenu()->actions())
        QVERIFY2(item->text() != u"工具栏" && item->text() != u"查找栏", qPrintable(item->text()));
    // Printing uses group 108 with the list's query as its only data set.
    QCOMPARE(list.Printing().Group, 108);
    QCOMPARE(list.Printing().DataSets, QList<DataSet*>{&list.Parts().Query()});
}

// Return in the keyword box searches; "A1" matches S1 of part 1 (ZC-A1) and S2 of part 3, so the
// keyword looks at more than one field.
void tst_PartsWindows::searchPanelKeys() {
    TPartsInfoFrm list;
    list.show();
    list.KeywordEdit()->setFocus();
    QTest::keyClicks(list.KeywordEdit(), "A1");
    QTest::keyClick(list.KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Ids(list.Parts().Query()), (QList<int>{1, 3}));

    list.ClassCombo()->setFocus();
    // The class combo's line edit and text box 2 need committed text for the Chinese; Enter
    // searches as Return does, and both conditions together leave only part 3.
    Type(list.ClassCombo()->lineEdit(), "轴承");
    Type(list.TextEdit(2), "圆锥");
    QTest::keyClick(list.TextEdit(2), Qt::Key_Enter);
    QCOMPARE(Ids(list.Parts().Query()), QList<int>{3});

    // Escape clears every search input but neither closes the window nor searches again; only
    // Refresh reruns the now empty search.
    QTest::keyClick(list.TextEdit(2), Qt::Key_Escape);
    QVERIFY(list.isVisible());
    QVERIFY(list.KeywordEdit()->text().isEmpty());
    QVERIFY(list.TextEdit(2)->text().isEmpty());
    QVERIFY(list.ClassCombo()->currentText().isEmpty());
    QCOMPARE(Ids(list.Parts().Query()), QList<int>{3}); // reset does not search
    list.RefreshAction()->trigger();
    QCOMPARE(Ids(list.Parts().Query()), (QList<int>{1, 2, 3}));
}

void tst_PartsWindows::belowMinimumRowsAreGreen() {
    TPartsInfoFrm list;
    list.show();
    // Four stock choices; one Down step from the first lands on the below-minimum choice.
    QCOMPARE(list.StockCombo()->count(), 4);
    list.StockCombo()->setFocus();
    QTest::keyClick(list.StockCombo(), Qt::Key_Down); // "低于下限"
    QCOMPARE(list.StockCombo()->currentText(), QStringLiteral("低于下限"));
    list.SearchButton()->click();
    QCOMPARE(Ids(list.Parts().Query()), (QList<int>{1, 3}));
    for (int row = 0; row < 2; ++row)
        QCOMPARE(list.RowColor(row), kGreen);

    // RowColor takes a zero-based row while RecNo is one-based, hence the minus one.
    list.ResetSearch();
    list.Search();
    QVERIFY(list.Parts().Query().Locate("Id", 2));
    QCOMPARE(list.RowColor(list.Parts().Query().RecNo() - 1), QColor(Qt::black));
}

void tst_PartsWindows::addPart() {
    TPartsInfoFrm list;
    // Registered before AddAction is triggered because the editor is modal and the trigger returns
    // only after it closes.
    WhenShown<TPartEditorFrm>([](TPartEditorFrm& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("备件"));
        // A new part starts with MinQty "0" and empty number inputs; ClassA offers the two items
        // set for pick list 109 in init.
        QCOMPARE(EditorEdit(editor, "MinQty")->text(), QStringLiteral("0"));
        QVERIFY(EditorEdit(editor, "S1")->text().isEmpty());
        QVERIFY(EditorEdit(editor, "F1")->text().isEmpty());
        QCOMPARE(qobject_cast<QComboBox*>(editor.Input("ClassA"))->count(), 2);
        QTest::keyClicks(EditorEdit(editor, "S1"), "ZC-C3");
        Type(EditorEdit(editor, "S2"), "推力轴承");
        QTest::keyClicks(EditorEdit(editor, "F2"), "12.5");
        // A status typed outside the pick list is saved as typed.
        qobject_cast<QComboBox*>(editor.Input("Status"))->setEditText("新状态");
        editor.OkButton()->click();
    });
    list.AddAction()->trigger();
    DataSet& data = list.Parts().Query();
    // After adding, the list holds only the new record, Id 4 following the seeded 3; it is green
    // because its stock 0 is not above minimum 0, and the empty F1 was stored as 0.
    QCOMPARE(data.RecordCount(), 1);
    QCOMPARE(list.Parts().IdFld->AsInteger(), 4);
    QCOMPARE(list.RowColor(0), kGreen);
    QVERIFY(list.EditAction()->isEnabled());
    QCOMPARE(ScalarInt("select count(*) from parts where Id=4 and S1='ZC-C3' and S2='推力轴承' "
                       "and F2=12.5 and MinQty=0 and Status='新状态' and F1=0"),
             1);

    // A full search still shows the new row with a zero minimum and in green.
    list.Search();
    QVERIFY(data.Locate("Id", 4));
    QCOMPARE(list.Parts().MinQtyRFld->AsFloat(), 0.0);
    QCOMPARE(list.RowColor(data.RecNo() - 1), kGreen);
}

void tst_PartsWindows::editorRefusesTextInNumbers() {
    int handed = 0;
    TPartValues values;
    // Built directly with a receiver that counts how often the editor hands over its values and
    // keeps the last ones.
    TPartEditorFrm editor([&](const TPartValues& v) {
        ++handed;
        values = v;
    });
    editor.show();
    EditorEdit(editor, "S1")->setText("X");
    EditorEdit(editor, "F3")->setText("1.2.3");
    editor.OkButton()->click();
    // An invalid number raises a message, leaves the editor open with focus on the bad input and
    // does not call the receiver.
    QCOMPARE(m_messages->Last().trimmed(), QStringLiteral("\"1.2.3\" 不是有效的数字."));
    QCOMPARE(handed, 0);
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.focusWidget(), editor.Input("F3"));

    // Empty number inputs count as 0.
    EditorEdit(editor, "F3")->clear();
    EditorEdit(editor, "MinQty")->clear();
    editor.OkButton()->click();
    // F3 maps to F[2] and S1 to S[0]; the cleared inputs arrive as 0.0 and the dialog is accepted.
    QCOMPARE(handed, 1);
    QCOMPARE(values.S[0], QStringLiteral("X"));
    QCOMPARE(values.F[2], 0.0);
    QCOMPARE(values.MinQty, 0.0);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

void tst_PartsWindows::editPart() {
    TPartsInfoFrm list;
    list.Search();
    DataSet& data = list.Parts().Query();
    QVERIFY(data.Locate("Id", 2));
    // Changed behind the list, then searched again, so the editor must show these database values
    // rather than stale ones.
    DB.ExecSQL("update parts set Remarks='易损件', F5=7 where Id=2");
    list.Search();
    QVERIFY(data.Locate("Id", 2));
    WhenShown<TPartEditorFrm>([](TPartEditorFrm& editor) {
        QCOMPARE(EditorEdit(editor, "S1")->text(), QStringLiteral("MF-01"));
        QCOMPARE(EditorEdit(editor, "MinQty")->text(), QStringLiteral("5"));
        QCOMPARE(EditorEdit(editor, "F5")->text(), QStringLiteral("7"));
        QCOMPARE(qobject_cast<QComboBox*>(editor.Input("ClassA"))->currentText(),
                 QStringLiteral("密封"));
        QCOMPARE(qobject_cast<QPlainTextEdit*>(editor.Input("Remarks"))->toPlainText(),
                 QStringLiteral("易损件"));
        EditorEdit(editor, "S2")->setText("O形圈");
        EditorEdit(editor, "MinQty")->setText("10");
        editor.OkButton()->click();
    });
    list.EditAction()->trigger();
    // After OK the data set is back in Browse with the new S2 without a fresh search, and the
    // untouched F5 survives in the table.
    QCOMPARE(data.State(), DataSetState::Browse);
    QCOMPARE(data.FieldByName("S2").AsString(), QStringLiteral("O形圈"));
    QCOMPARE(
        ScalarInt("select count(*) from parts where Id=2 and S2='O形圈' and MinQty=10 and F5=7"),
        1);
    QCOMPARE(data.RecordCount(), 3);

    // Cancelling changes nothing.
    WhenShown<TPartEditorFrm>([](TPartEditorFrm& editor) {
        EditorEdit(editor, "S2")->setText("丢弃");
        editor.CancelButton()->click();
    });
    list.EditAction()->trigger();
    QCOMPARE(data.FieldByName("S2").AsString(), QStringLiteral("O形圈"));
    QCOMPARE(ScalarInt("select count(*) from parts where S2='丢弃'"), 0);
}

void tst_PartsWindows::deleteAsksFirst() {
    TPartsInfoFrm list;
    list.Search();
    DataSet& data = list.Parts().Query();
    QVERIFY(data.Locate("Id", 3));
    // With Cancel answered, the question appears (its text has the leading \r and trailing tabs
    // exactly) and no row is deleted; with Ok, part 3 leaves both the data set and the table.
    m_messages->SetAnswer(QMessageBox::Cancel);
    list.DeleteAction()->trigger();
    QCOMPARE(m_messages->Last(), QStringLiteral("\r您确定要删除 这条记录 吗?\t\t"));
    QCOMPARE(ScalarInt("select count(*) from parts"), 3);
    m_messages->SetAnswer(QMessageBox::Ok);
    list.DeleteAction()->trigger();
    QCOMPARE(Ids(data), (QList<int>{1, 2}));
    QCOMPARE(ScalarInt("select count(*) from parts where Id=3"), 0);

    // Once a search returns no rows, edit and delete are disabled again.
    DB.ExecSQL("delete from parts");
    list.Search();
    QVERIFY(!list.DeleteAction()->isEnabled());
    QVERIFY(!list.EditAction()->isEnabled());
}

void tst_PartsWindows::commandsCheckTheirRights_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    // Each row names a command and the right code to be removed from the operator.
    QTest::newRow("添加") << "添加" << 122;
    QTest::newRow("修改") << "修改" << 123;
    QTest::newRow("删除") << "删除" << 124;
}

void tst_PartsWindows::commandsCheckTheirRights() {
    QFETCH(QString, command);
    QFETCH(int, right);
    CurrentOperator.LoginId = "clerk";
    CurrentOperator.Rights = ",122,123,124,";
    // Removes "N," from the comma-framed list, e.g. for 123 it turns ",122,123,124," into
    // ",122,124,".
    CurrentOperator.Rights.remove(QStringLiteral("%1,").arg(right));
    TPartsInfoFrm list;
    list.Search();
    QAction* action = command == u"添加"   ? list.AddAction()
                      : command == u"修改" ? list.EditAction()
                                           : list.DeleteAction();
    // No modal may open: a denied command shows exactly one message naming the missing right and
    // leaves all three parts in place.
    ModalCloser closer;
    action->trigger();
    QCOMPARE(closer.Seen(), 0);
    QCOMPARE(m_messages->Requests().size(), 1);
    QCOMPARE(m_messages->Last().trimmed(),
             QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
    QCOMPARE(ScalarInt("select count(*) from parts"), 3);
}

void tst_PartsWindows::findDialogSearchesOnlyOnOk() {
    TPartsInfoFrm list;
    WhenShown<TPartFinderFrm>([](TPartFinderFrm& finder) {
        QCOMPARE(finder.windowTitle(), QStringLiteral("备件查找"));
        Type(finder.TextEdit(2), "轴承");
        finder.CancelButton()->click();
    });
    // Cancel copies the finder's text back into the list's panel but does not search.
    list.FindAction()->trigger();
    QVERIFY(list.Parts().Query().IsEmpty());
    QCOMPARE(list.TextEdit(2)->text(), QStringLiteral("轴承")); // kept, not searched

    WhenShown<TPartFinderFrm>([](TPartFinderFrm& finder) {
        QCOMPARE(finder.TextEdit(2)->text(), QStringLiteral("轴承"));
        finder.StatusCombo()->setFocus();
        Type(finder.StatusCombo()->lineEdit(), "在用");
        QTest::keyClicks(finder.TextEdit(1), "ZC-A");
        finder.OkButton()->click();
    });
    // OK copies the inputs and searches: S2 containing 轴承, S1 containing ZC-A and status 在用 leave
    // part 1 only, since part 3's S1 is ZC-B2.
    list.FindAction()->trigger();
    QCOMPARE(Ids(list.Parts().Query()), QList<int>{1});
    QCOMPARE(list.StatusCombo()->currentText(), QStringLiteral("在用"));
}

void tst_PartsWindows::pickerFiltersAndRemembersItsItem() {
    TPartData chosen;
    WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) {
        QCOMPARE(picker.windowTitle(), QStringLiteral("请选择备件"));
        // The picker opens on the Id passed to PickPart, here part 2, with the keyword item
        // selected.
        QCOMPARE(picker.Parts().IdFld->AsInteger(), 2);
        QCOMPARE(picker.ItemCombo()->itemText(0), QStringLiteral("关键字"));
        QCOMPARE(picker.ItemCombo()->itemText(2), QStringLiteral("备件名称"));
        QCOMPARE(picker.ItemCombo()->currentIndex(), 0);
        QTest::keyClicks(picker.ValueEdit(), "A1");
        // Typing filters at once, without OK; switching the item clears the value and lists all
        // three parts again.
        QCOMPARE(Ids(picker.Parts().Query()), (QList<int>{1, 3}));
        picker.ItemCombo()->setCurrentIndex(2);
        QVERIFY(picker.ValueEdit()->text().isEmpty());
        QCOMPARE(picker.Parts().Query().RecordCount(), 3);
        Type(picker.ValueEdit(), "圆锥");
        QCOMPARE(Ids(picker.Parts().Query()), QList<int>{3});
        picker.OkButton()->click();
    });
    QVERIFY(PickPart(2, [&](const TPartData& part) {
        chosen = part;
        return true;
    }));
    // The receiver returned true, so the picker closed, PickPart returned true and the chosen item
    // index 2 was stored under key 117.
    QCOMPARE(chosen.Id, 3);
    QCOMPARE(chosen.S1, QStringLiteral("ZC-B2"));
    QCOMPARE(chosen.S3, QStringLiteral("M8"));
    QCOMPARE(chosen.ClassA, QStringLiteral("轴承"));
    QCOMPARE(KeyValue2.GetInt(117), 2);

    // Closing KeyValue2 forces a reload, and a new picker restores index 2; a stored 42 is out of
    // range and falls back to 0.
    KeyValue2.DataSet().Close(); // as after a restart
    TPartPickerFrm again(-1, {});
    QCOMPARE(again.ItemCombo()->currentIndex(), 2);
    KeyValue2.SetInt(117, 42);
    TPartPickerFrm invalid(-1, {});
    QCOMPARE(invalid.ItemCombo()->currentIndex(), 0);
}

void tst_PartsWindows::pickerStaysOpenWhileTheReceiverSaysSo() {
    QList<int> offered;
    WhenShown<TPartPickerFrm>([](TPartPickerFrm& picker) {
        // Each OK or double-click hands the current part to the receiver, and because it answers
        // false the picker stays open.
        picker.Parts().Query().Locate("Id", 1);
        picker.OkButton()->click();
        QVERIFY(picker.isVisible());
        picker.Parts().Query().Locate("Id", 2);
        const QRect cell = picker.Grid()->visualRect(picker.Grid()->currentIndex());
        // A real double-click: the first click, then the second that arrives as the double-click.
        QTest::mouseClick(picker.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(picker.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(picker.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(picker.isVisible());
        QTest::keyClicks(picker.ValueEdit(), "nothing like it");
        // A filter that matches nothing empties the list; OK then offers nothing, and Cancel
        // closes the picker, so PickPart returns false with parts 1 and 2 offered.
        QVERIFY(picker.Parts().Query().IsEmpty());
        picker.OkButton()->click(); // ignored on an empty list
        picker.CancelButton()->click();
    });
    QVERIFY(!PickPart(-1, [&](const TPartData& part) {
        offered.append(part.Id);
        return false;
    }));
    QCOMPARE(offered, (QList<int>{1, 2}));
}

void tst_PartsWindows::profileShowsTenRows() {
    // PartStr[0] relabels the fifth row, the one showing S5, while the other S rows keep their
    // default titles.
    AppLabels.PartStr[0] = "颜色";
    TPartsSet parts;
    DB.ExecSQL("update parts set S5='红' where Id=1");
    parts.OpenById(1);
    TPrtProfile profile;
    profile.ShowPart(parts);
    QCOMPARE(profile.columnCount(), 2);
    QCOMPARE(profile.columnWidth(0), 80);
    QCOMPARE(profile.horizontalHeaderItem(0)->text(), QStringLiteral("属性"));
    QCOMPARE(profile.horizontalHeaderItem(1)->text(), QStringLiteral("数据"));
    QStringList titles, texts;
    for (int row = 0; row < profile.rowCount(); ++row) {
        titles.append(profile.item(row, 0)->text());
        texts.append(profile.item(row, 1)->text());
    }
    QCOMPARE(titles, (QStringList{"备件编号", "备件名称", "备件规格", "备件厂商", "颜色", "字符型6",
                                  "字符型7", "字符型8", "分类", "状态"}));
    QCOMPARE(texts,
             (QStringList{"ZC-A1", "深沟球轴承", "M8", "", "红", "", "", "", "轴承", "在用"}));
    // Showing the same part again keeps 10 rows, so rows are replaced rather than appended.
    profile.ShowPart(parts);
    QCOMPARE(profile.rowCount(), 10);
}

void tst_PartsWindows::mainWindowEntry() {
    TmainFrm main;
    AddSparesCommands(main);
    // AddSparesCommands registers the Parts command and also puts its caption in the navigation
    // list.
    QAction* command = main.Command(TMainSlot::Parts);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("备件资料"));
    QVERIFY(main.NavigationList()->Captions().contains(QStringLiteral("备件资料")));
    command->trigger();
    QCOMPARE(main.Children().size(), 1);
    QVERIFY(qobject_cast<TPartsInfoFrm*>(main.Children().constFirst()));
    // A second trigger opens no second list, so one child remains; CloseChildren runs before main
    // is destroyed.
    command->trigger();
    QCOMPARE(main.Children().size(), 1);
    main.CloseChildren();
}

LANYUE_ENGINE_TEST_MAIN(tst_PartsWindows)
#include "tst_partswindows.moc"

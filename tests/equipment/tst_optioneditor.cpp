/*
 * Drives the options dialog TOptionEditorFrm the way an operator would, then checks what reached
 * the database and the shared state. The tests cover page order, Cancel discarding changes, OK
 * saving every page, line-break handling in lists, in-place grid editing, and refusing rows left
 * blank. Helpers in the anonymous namespace type into widgets through key events, F2, Enter and an
 * input-method commit, rather than setting values directly. init rebuilds the database and then
 * reloads KeyValue2, Options, SystatuSet, AppLabels and the operator in that order, since
 * AppLabels.Load reads Options and KeyValue2. A MessageRecorder collects the texts and requests
 * the dialog raises, so tests can compare them.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/CataConfigFra.h"
#include "equipment/DictionaryFra.h"
#include "equipment/OptionEditorFrm.h"
#include "equipment/OptionLabelsFra.h"
#include "equipment/OptionOthersFra.h"
#include "equipment/PickListFra.h"
#include "equipment/SystatuSet.h"
#include "ui/jtDBGrid.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Key by key as an input method delivers them (keyClicks takes Latin-1 only), over what the
// box held.
void TypeText(QLineEdit* box, const QString& text) {
    // Stops the whole run rather than dereferencing a null box, for example when no cell editor is
    // open.
    if (!box) qFatal("no box to type into");
    // Selecting everything first makes the first typed character replace the old text.
    box->selectAll();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The editor the grid has open; closed ones linger hidden until they are deleted.
QLineEdit* CellEditor(TjtDBGrid* grid) {
    // Returns the first visible line edit under the viewport, or nullptr when no cell is being
    // edited.
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (!editor->isHidden()) return editor;
    return nullptr;
}

// Types into the cell the grid is editing, over what it held, and ends with Enter.
void TypeCell(TjtDBGrid* grid, const QString& text) {
    QLineEdit* editor = CellEditor(grid);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate takes the text in and closes the editor queued
}

// Starts editing a cell with F2, as a user does.
void EditCell(TjtDBGrid* grid, int row, const char* field) {
    // The current index is set before F2 so that F2 opens that particular cell, with the column
    // found by field name.
    grid->setCurrentIndex(grid->model()->index(row, grid->ColumnOf(QString::fromLatin1(field))));
    QTest::keyClick(grid, Qt::Key_F2);
}

QStringList Statuses() {
    QStringList statuses;
    // Fills a local list so tests can compare statuses with QCOMPARE in one expression.
    SystatuSet.StatusList(statuses);
    return statuses;
}

// Makes a change on every page, as an operator would before choosing OK or Cancel.
void ChangeEverything(TOptionEditorFrm& dialog) {
    auto* lists = dialog.Page<TPickListFra>();
    // Leaving row 0 for row 1 after editing the memo ensures the memo text belongs to the first
    // list when the dialog saves. okSavesEveryPage expects it under key 101.
    lists->Lists()->setCurrentRow(0);  // 设备.资金来源
    lists->Memo()->setPlainText("自筹\n贷款");
    lists->Lists()->setCurrentRow(1);
    auto* rules = dialog.Page<TCodeFormatFra>();
    // "+" opens the new row's first cell, so the next TypeCell fills Kind. The new row is row 1
    // because codes starts with one row.
    rules->AddButton()->click();
    TypeCell(rules->Grid(), "序号");
    EditCell(rules->Grid(), 1, "Label");
    TypeCell(rules->Grid(), "默认");
    auto* statuses = dialog.Page<TSystatusFra>();
    // Locate makes 报废 the current row, which is the row the remove button then deletes.
    SystatuSet.Query().Locate("Status", "报废");
    statuses->RemoveButton()->click();
    dialog.Page<TOptionLabelsFra>()->Box(25)->setText("车间代号");
    auto* classes = dialog.Page<TCataConfigFra>();
    classes->Classes()->setCurrentRow(1);
    classes->NameEdit()->selectAll();
    // A commit string replaces the selected name the way an input method does, with no key events
    // involved.
    QInputMethodEvent typed;
    typed.setCommitString("精度等级");
    QApplication::sendEvent(classes->NameEdit(), &typed);
    classes->InUse()->setChecked(true);
    dialog.Page<TOptionOthersFra>()->LogSwitch()->setChecked(true);
}

} // namespace

class tst_OptionEditor : public QObject {
    Q_OBJECT
public:
    explicit tst_OptionEditor(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void pagesInOrder();
    void cancelSavesNothing();
    void okSavesEveryPage();
    void pickListLineBreaks_data();
    void pickListLineBreaks();
    void classValuesLineBreaks();
    void dictionaryCellsEditInPlace_data();
    void dictionaryCellsEditInPlace();
    void blankRowRefused_data();
    void blankRowRefused();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_OptionEditor::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // Closing drops rows cached from the previous test's database, so the next reads come from the
    // fresh one.
    KeyValue2.DataSet().Close();
    Options().Reload();
    SystatuSet.Load();
    AppLabels = TAppLabels();
    AppLabels.Load(Options(), KeyValue2);
    CurrentOperator.Load("sa");
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_OptionEditor::cleanup() {
    m_messages.reset();
    m_db.reset();
}

void tst_OptionEditor::pagesInOrder() {
    TOptionEditorFrm dialog;
    QStringList captions;
    for (int i = 0; i < dialog.Tree()->topLevelItemCount(); ++i)
        captions.append(dialog.Tree()->topLevelItem(i)->text(0));
    QCOMPARE(captions, (QStringList{"下拉选项", "编号规则", "设备状况", "标签选项", "设备分类", "其他选项"}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("选项"));
    // The pick-list page is expected to offer 16 lists, with "安装地点" third.
    QCOMPARE(dialog.Page<TPickListFra>()->Lists()->count(), 16);
    QCOMPARE(dialog.Page<TPickListFra>()->Lists()->item(2)->text(), QStringLiteral("安装地点"));
}

void tst_OptionEditor::cancelSavesNothing() {
    // Captured before the dialog opens so the value can be compared after Cancel.
    const QString label = Options().GetText(25);
    {
        TOptionEditorFrm dialog;
        ChangeEverything(dialog);
        // The dialog lives in its own block, so it is destroyed before anything is checked.
        dialog.reject();
    }
    QCOMPARE(Statuses(), (QStringList{"在用", "闲置", "维修", "报废"}));
    // The fresh schema holds one code rule. A count of 1 means the added rule was not saved.
    QCOMPARE(ScalarInt("select count(*) from codes"), 1);
    QCOMPARE(KeyValue2.GetStr(101), QString());
    // Reloading reads the stored value back, so a change kept only in memory cannot pass.
    Options().Reload();
    QCOMPARE(Options().GetText(25), label);
    QCOMPARE(AppLabels.ClassLabels[1], QStringLiteral("类别二"));
    QVERIFY(!AppLabels.OperatorLog);
    QVERIFY(!KeyValue2.GetBool(75));
}

void tst_OptionEditor::okSavesEveryPage() {
    {
        TOptionEditorFrm dialog;
        ChangeEverything(dialog);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    KeyValue2.DataSet().Close();  // read back what reached the database
    // The memo's LF-separated lines are expected to be stored with CR LF between them.
    QCOMPARE(KeyValue2.GetStr(101), QStringLiteral("自筹\r\n贷款"));
    // Two rows are expected: the original rule, relabelled 默认, plus the new 序号 rule. The query on
    // the next line checks the pair.
    QCOMPARE(ScalarInt("select count(*) from codes"), 2);
    QCOMPARE(ScalarInt("select count(*) from codes where Kind='序号' and Label='默认'"), 1);
    QCOMPARE(ScalarInt("select count(*) from systatus where Status='报废'"), 0);
    QCOMPARE(Statuses(), (QStringList{"在用", "闲置", "维修"}));
    Options().Reload();
    QCOMPARE(Options().GetText(25), QStringLiteral("车间代号"));
    QCOMPARE(AppLabels.EquipmentStr[0], QStringLiteral("车间代号"));  // labels take effect at once
    QCOMPARE(KeyValue2.GetStr(13), QStringLiteral("精度等级"));
    QVERIFY(KeyValue2.GetBool(69));
    QCOMPARE(AppLabels.ClassLabels[1], QStringLiteral("精度等级"));  // class titles at once
    QVERIFY(AppLabels.OperatorLog);
    QVERIFY(KeyValue2.GetBool(75));
}

// Lists stored with either break show as lines; one only looked at is saved as it was, an
// edited one with CR LF between its items.
void tst_OptionEditor::pickListLineBreaks_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("CR LF") << QStringLiteral("自筹\r\n贷款");
    QTest::newRow("LF") << QStringLiteral("自筹\n贷款");
}

void tst_OptionEditor::pickListLineBreaks() {
    QFETCH(QString, stored);
    // Both keys get the same stored text. Key 101 is only viewed, while key 102 is edited, so the
    // two paths can be compared.
    KeyValue2.SetStr(101, stored);
    KeyValue2.SetStr(102, stored);
    {
        TOptionEditorFrm dialog;
        auto* lists = dialog.Page<TPickListFra>();
        lists->Lists()->setCurrentRow(0);
        // The memo shows LF lines whichever break was stored.
        QCOMPARE(lists->Memo()->toPlainText(), QStringLiteral("自筹\n贷款"));
        lists->Lists()->setCurrentRow(1);
        lists->Memo()->setPlainText(lists->Memo()->toPlainText() + QStringLiteral("\n拨款"));
        // Moving to row 2 takes the edit of row 1 into that list before the dialog is accepted.
        lists->Lists()->setCurrentRow(2);
        dialog.accept();
    }
    KeyValue2.DataSet().Close();
    // The list that was only viewed keeps its stored text unchanged, so the LF case is still LF.
    QCOMPARE(KeyValue2.GetStr(101), stored);
    QCOMPARE(KeyValue2.GetStr(102), QStringLiteral("自筹\r\n贷款\r\n拨款"));
    // PickLists is expected to split the stored text into the same two items.
    QCOMPARE(PickLists.Items(101), (QStringList{"自筹", "贷款"}));
}

// The value lists of the class levels keep the store's CR LF the same way.
void tst_OptionEditor::classValuesLineBreaks() {
    KeyValue2.SetStr(6, QStringLiteral("车床\r\n铣床"));
    {
        TOptionEditorFrm dialog;
        auto* classes = dialog.Page<TCataConfigFra>();
        classes->Classes()->setCurrentRow(0);
        QCOMPARE(classes->ItemsMemo()->toPlainText(), QStringLiteral("车床\n铣床"));
        // Appends a third line. On save the three lines are expected to be joined with CR LF.
        classes->ItemsMemo()->setPlainText(classes->ItemsMemo()->toPlainText() + QStringLiteral("\n刨床"));
        dialog.accept();
    }
    KeyValue2.DataSet().Close();
    QCOMPARE(KeyValue2.GetStr(6), QStringLiteral("车床\r\n铣床\r\n刨床"));
}

// "+" opens the new row's first cell for typing; an existing cell is retyped with F2.
void tst_OptionEditor::dictionaryCellsEditInPlace_data() {
    QTest::addColumn<bool>("statuses");
    QTest::newRow("编号规则") << false;
    QTest::newRow("设备状况") << true;
}

void tst_OptionEditor::dictionaryCellsEditInPlace() {
    QFETCH(bool, statuses);
    {
        TOptionEditorFrm dialog;
        dialog.show();
        TDictionaryFra* page = statuses ? static_cast<TDictionaryFra*>(dialog.Page<TSystatusFra>())
                                        : dialog.Page<TCodeFormatFra>();
        TjtDBGrid* grid = page->Grid();
        // The row count before adding equals the index the new row will take.
        const int added = grid->RowCount();
        page->AddButton()->click();
        QCOMPARE(grid->RowCount(), added + 1);
        QVERIFY(CellEditor(grid));  // the cell is open for typing
        QCOMPARE(grid->currentIndex().row(), added);
        // The new row opens on its first field: Status for statuses, Kind for code rules.
        QCOMPARE(grid->currentIndex().column(), grid->ColumnOf(statuses ? "Status" : "Kind"));
        TypeCell(grid, "封存");
        EditCell(grid, added, statuses ? "ForceColor" : "Label");
        TypeCell(grid, statuses ? "clBlue" : "封存项目");
        // The last cell is still being edited when OK is chosen: its text counts all the same.
        EditCell(grid, 0, statuses ? "Status" : "Kind");
        TypeText(CellEditor(grid), "改过的");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // An empty request list means OK went through without asking the operator anything.
    QVERIFY(m_messages->Requests().isEmpty());
    if (statuses) {
        // Row 0 was renamed in place, and the added 封存 comes last.
        QCOMPARE(Statuses(), (QStringList{"改过的", "闲置", "维修", "报废", "封存"}));
        QCOMPARE(ScalarInt("select count(*) from systatus where Status='封存' and ForceColor='clBlue'"), 1);
        // The old name is gone, so the first row was updated rather than a new one added.
        QCOMPARE(ScalarInt("select count(*) from systatus where Status='在用'"), 0);
    } else {
        QCOMPARE(ScalarInt("select count(*) from codes where Kind='封存' and Label='封存项目'"), 1);
        QCOMPARE(ScalarInt("select count(*) from codes where Kind='改过的'"), 1);
        // Two rows are expected: the renamed original and the added rule.
        QCOMPARE(ScalarInt("select count(*) from codes"), 2);
    }
}

void tst_OptionEditor::blankRowRefused_data() {
    QTest::addColumn<bool>("statuses");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    // The row number in each message is the new row's: row 2 for codes, which start with one rule,
    // and row 5 for statuses, which start with four. "rule of blanks" shows that a name of spaces
    // counts as empty.
    QTest::newRow("rule left blank") << false << "" << ""
                                     << "第2行的\"段名\"不能为空,请填写,或按\"-\"删除这一行.";
    QTest::newRow("rule without item") << false << "序号" << ""
                                       << "第2行的\"项目\"不能为空,请填写,或按\"-\"删除这一行.";
    QTest::newRow("rule of blanks") << false << "  " << "默认"
                                    << "第2行的\"段名\"不能为空,请填写,或按\"-\"删除这一行.";
    QTest::newRow("status left blank") << true << "" << ""
                                       << "第5行的\"状况\"不能为空,请填写,或按\"-\"删除这一行.";
    QTest::newRow("status with a colour only") << true << "" << "clRed"
                                               << "第5行的\"状况\"不能为空,请填写,或按\"-\"删除这一行.";
}

// OK is refused on the page with the blank cell, which is shown with the cursor on that cell;
// nothing of any page is written. Removing the row with "-" lets OK save.
void tst_OptionEditor::blankRowRefused() {
    QFETCH(bool, statuses);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    const char* firstField = statuses ? "Status" : "Kind";
    const char* secondField = statuses ? "ForceColor" : "Label";
    TOptionEditorFrm dialog;
    dialog.show();
    // A change on another page is made so that key 75 shows whether anything at all was written.
    dialog.Page<TOptionOthersFra>()->LogSwitch()->setChecked(true);
    // The first page is made current, so the later check proves the dialog switched to the page
    // holding the blank cell.
    dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
    TDictionaryFra* page = statuses ? static_cast<TDictionaryFra*>(dialog.Page<TSystatusFra>())
                                    : dialog.Page<TCodeFormatFra>();
    TjtDBGrid* grid = page->Grid();
    page->AddButton()->click();
    const int added = grid->RowCount() - 1;
    if (!first.isEmpty()) TypeCell(grid, first);
    if (!second.isEmpty()) {
        EditCell(grid, added, secondField);
        TypeCell(grid, second);
    }
    // Clicking OK with a blank row must leave the dialog visible.
    dialog.OkButton()->click();
    QVERIFY(dialog.isVisible());
    // The recorded text wraps the message in a leading CR LF and a trailing tab.
    QCOMPARE(m_messages->Texts(), QStringList{"\r\n" + message + "\t"});
    QCOMPARE(dialog.Tree()->currentItem()->text(0),
             statuses ? QStringLiteral("设备状况") : QStringLiteral("编号规则"));
    QCOMPARE(grid->currentIndex().row(), added);
    // Trimming makes "  " count as blank. With "序号" and an empty item, for example, the cursor is
    // expected on Label.
    const char* blankField = first.trimmed().isEmpty() ? firstField : secondField;
    QCOMPARE(grid->currentIndex().column(), grid->ColumnOf(blankField));
    QCOMPARE(ScalarInt("select count(*) from codes"), 1);
    QCOMPARE(ScalarInt("select count(*) from systatus"), 4);
    // Closing forces key 75 to be read from the database rather than from what the dialog holds.
    KeyValue2.DataSet().Close();
    QVERIFY(!KeyValue2.GetBool(75));

    // The cursor is still on the added row, so "-" removes it.
    page->RemoveButton()->click();
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The single request is expected to be the refusal; the second OK adds none.
    QCOMPARE(m_messages->Requests().size(), 1);
    QCOMPARE(ScalarInt("select count(*) from codes"), 1);
    QCOMPARE(ScalarInt("select count(*) from systatus"), 4);
    // Covers empty, null and all-space statuses, so no blank row can reach the table in any form.
    QCOMPARE(ScalarInt("select count(*) from systatus where Status='' or Status is null or Status='  '"), 0);
    KeyValue2.DataSet().Close();
    QVERIFY(KeyValue2.GetBool(75));
}

LANYUE_ENGINE_TEST_MAIN(tst_OptionEditor)
#include "tst_optioneditor.moc"

/*
 * Runs one set of checks over every window built on the list base. windows_data gives each window
 * a factory, which sometimes runs the window's search first so that the grid holds the fixture
 * row. windows() passes each factory to CheckPrinting and CheckRights, and runs the search-key,
 * row-command and double-click checks on separate fresh windows, because a check can close rows or
 * change the filter. The other tests cover bill windows, the machine's record pages, hidden
 * machine columns and pickers. The print handler is a process-wide setting, and cleanup clears it
 * along with deferred deletions and the database.
 */
#include "AppDatabase.h"
#include "WindowRecords.h"
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/Schema.h"
#include "equipment/AccessoryReportFrm.h"
#include "equipment/AssetListFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/EquiplogsReportFrm.h"
#include "equipment/LogsViewFrm.h"
#include "equipment/SystatuSet.h"
#include "maintenance/AccidentCountFrm.h"
#include "maintenance/AccidentListFrm.h"
#include "maintenance/AccidentSet.h"
#include "maintenance/CarecordSet.h"
#include "maintenance/ChangesSet.h"
#include "maintenance/RepairSet.h"
#include "spares/PartfixsSet.h"
#include "equipment/AccessoriesSet.h"
#include "maintenance/AssetAccidentsFra.h"
#include "maintenance/AssetChangesFra.h"
#include "maintenance/AssetRepairsFra.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/CarecordListFrm.h"
#include "maintenance/CareitemListFrm.h"
#include "maintenance/ChangeListFrm.h"
#include "maintenance/RepairBillFrm.h"
#include "maintenance/RepairListFrm.h"
#include "spares/PartfixsReportFrm.h"
#include "spares/PartinbillReportFrm.h"
#include "spares/PartinstailReportFrm.h"
#include "spares/PartrepairsReportFrm.h"
#include "spares/PartsInfoFrm.h"
#include "ui/BasicFrm.h"
#include "ui/PubFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAbstractSpinBox>
#include <QHeaderView>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QToolBar>

#include <functional>
#include <memory>

using WindowFactory = std::function<TListFrm*()>;
using BillFactory = std::function<TBillFrm*()>;
// Registering both factory types lets std::function values travel through typed QTest data
// columns.
Q_DECLARE_METATYPE(WindowFactory)
Q_DECLARE_METATYPE(BillFactory)

namespace {


// Gathers the toolbar, the edit menu with one level of submenus and the grid's popup menu; one
// action can appear more than once, which CheckRights guards against.
QList<QAction*> Commands(const TListFrm& window) {
    QList<QAction*> commands = window.ToolBar()->actions();
    if (window.EditMenu()) {
        commands += window.EditMenu()->actions();
        for (const QAction* action : window.EditMenu()->actions())
            if (action->menu()) commands += action->menu()->actions();
    }
    commands += window.Grid()->PopupMenuJt()->actions();
    return commands;
}

// Matches the caption exactly, trailing dots included; returns nullptr when no command has it.
QAction* CommandByText(const TListFrm& window, const QString& caption) {
    for (QAction* action : Commands(window))
        if (action->text() == caption) return action;
    return nullptr;
}

// The first input of the search panel that takes typing (a date picker's text is its date).
QLineEdit* TypingInput(const QWidget* panel) {
    for (QLineEdit* edit : panel->findChildren<QLineEdit*>())
        if (!edit->isReadOnly() && edit->isEnabled() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return edit;
    return nullptr;
}

// Where a double click on the first row lands: its first shown column.
QPoint FirstRow(const TjtDBGrid& grid) {
    // Leading hidden columns are skipped because a hidden column's rect is empty and a click there
    // would hit nothing.
    int column = 0;
    while (grid.isColumnHidden(column)) ++column;
    return grid.visualRect(grid.model()->index(0, column)).center();
}

// The data set the window's grid shows.
DataSet& Rows(const TListFrm& window) {
    return *window.Grid()->DataSet();
}

} // namespace

// Every list window stands on one base: the same commands, keys, double click and printing.
class tst_ListWindows : public QObject {
    Q_OBJECT
public:
    explicit tst_ListWindows(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void windows_data();
    void windows();
    void bills_data();
    void bills();
    void pages();
    void restrictedMachineColumns();
    void pickingWithBadTextSaysWhy();

private:
    void CheckPrinting(const std::function<TListFrm*()>& make, int group, int dataSets,
                       const QString& printCaption);
    void CheckRowCommands(TListFrm& window, const QStringList& needRow);
    QList<int> CheckRights(const std::function<TListFrm*()>& make);
    void CheckSearchKeys(TListFrm& window);

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_ListWindows::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, [] { PutWindowRecords(); });
}

void tst_ListWindows::cleanup() {
    // Handlers capture locals by reference; a check that fails before its own reset returns early,
    // so the handler is cleared here before any later call can reach a dead stack frame.
    TPrinting::SetHandler({});
    // Objects deleted with deleteLater go now, while the database they may still use is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void tst_ListWindows::windows_data() {
    // The print group and the number of data sets the window's print declaration must carry.
    QTest::addColumn<WindowFactory>("make");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("dataSets");
    // Captions of commands that need a current row, the editor class a double click must open
    // (empty when none is checked), and the sorted rights refused to an operator without rights.
    QTest::addColumn<QStringList>("needRow");
    QTest::addColumn<QString>("doubleClickOpens");
    QTest::addColumn<QList<int>>("rights");
    // The command that opens the report list, when not the list base's own "打印".
    QTest::addColumn<QString>("printCaption");
    // Each lambda has its own type, so it is wrapped in a WindowFactory for the typed column.
    const auto make = [](auto create) { return WindowFactory(create); };
    // Runs the window's search and returns the same pointer, so the factory yields a window that
    // already shows rows.
    const auto searched = [](auto* window) {
        window->SearchClick();
        return window;
    };
    const QStringList editDelete{QStringLiteral("修改"), QStringLiteral("删除")};
    QTest::newRow("设备台账") << make([] { return new TAssetListFrm; }) << 1 << 1 << QStringList()
                          << QString() << QList<int>{109, 118, 120, 10004} << QStringLiteral("打印设计...");
    // [=] copies the searched helper into the factory.
    QTest::newRow("设备附件") << make([=] { return searched(new TAccessoryReportFrm); }) << 106 << 2
                          << (editDelete + QStringList{QStringLiteral("统计")}) << "TAccessoryEditorFrm"
                          << QList<int>{109, 115, 116, 117} << QString();
    QTest::newRow("设备修改日志") << make([] {
        auto* window = new TEquiplogsReportFrm;
        window->FindClick();
        return window;
    }) << 113 << 2 << QStringList() << QString() << QList<int>{} << QString();
    QTest::newRow("操作日志") << make([] {
        auto* window = new TLogsViewFrm;
        window->FindClick();
        return window;
    }) << 123 << 2 << QStringList() << QString() << QList<int>{} << QString();
    QTest::newRow("设备事故") << make([] { return new TAccidentListFrm; }) << 116 << 2 << editDelete
                          << "TAccidentEditorFrm" << QList<int>{128} << QString();
    QTest::newRow("事故分析") << make([] { return new TAccidentCountFrm; }) << 122 << 2 << QStringList()
                          << QString() << QList<int>{} << QString();
    QTest::newRow("设备变更") << make([] { return new TChangeListFrm; }) << 100 << 2 << editDelete
                          << "TChangeEditorFrm" << QList<int>{102, 130} << QString();
    QTest::newRow("设备维修") << make([] { return new TRepairListFrm; }) << 101 << 2 << editDelete
                          << "TRepairBillFrm" << QList<int>{103} << QString();
    QTest::newRow("保养点") << make([] { return new TCareitemListFrm; }) << 125 << 2 << editDelete
                         << QString() << QList<int>{} << QString();
    QTest::newRow("保养记录") << make([=] { return searched(new TCarecordListFrm); }) << 126 << 2 << editDelete
                          << "TCarecordBillFrm" << QList<int>{} << QString();
    QTest::newRow("备件管理") << make([] {
        auto* window = new TPartsInfoFrm;
        window->Search();
        return window;
    }) << 108 << 1 << editDelete << "TPartEditorFrm" << QList<int>{122, 123, 124} << QString();
    QTest::newRow("备件安装") << make([] { return new TPartfixsReportFrm; }) << 111 << 2 << QStringList()
                          << "TPartfixEditorFrm" << QList<int>{145, 146, 147} << QString();
    QTest::newRow("备件维修") << make([] { return new TPartrepairsReportFrm; }) << 112 << 2 << QStringList()
                          << "TPartrepairEditorFrm" << QList<int>{148, 149, 150} << QString();
    QTest::newRow("备件申购单查询") << make([=] { return searched(new TPartinbillReportFrm); }) << 130 << 2
                             << QStringList() << QString() << QList<int>{} << QString();
    QTest::newRow("备件申购明细") << make([] { return new TPartinstailReportFrm; }) << 130 << 2
                            << QStringList() << QString() << QList<int>{125} << QString();
}

void tst_ListWindows::windows() {
    QFETCH(WindowFactory, make);
    QFETCH(int, group);
    QFETCH(int, dataSets);
    QFETCH(QStringList, needRow);
    QFETCH(QString, doubleClickOpens);
    QFETCH(QList<int>, rights);
    QFETCH(QString, printCaption);
    CheckPrinting(make, group, dataSets, printCaption);
    // The window is built after CheckPrinting has cleared the print handler again.
    std::unique_ptr<TListFrm> window(make());
    QVERIFY2(Rows(*window).Active() && !Rows(*window).IsEmpty(), "the window shows the fixture's row");
    QVERIFY(window->CloseAction());
    // The grid is made inside the window: its rows are as high as a grid of any window.
    TBasicFrm frame;
    // A grid made in a plain frame gives the row height every grid should have.
    const TjtDBGrid reference(&frame);
    QCOMPARE(window->Grid()->verticalHeader()->defaultSectionSize(),
             reference.verticalHeader()->defaultSectionSize());
    if (window->SearchPanel()) CheckSearchKeys(*window);
    // A fresh window, because the Enter key may have searched and changed the rows.
    window.reset(make());
    CheckRowCommands(*window, needRow);
    if (!doubleClickOpens.isEmpty()) {
        // A fresh window again, because CheckRowCommands closed the data set.
        window.reset(make());
        ModalCloser closer;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A real double click: the first click, then the second that arrives as the double click.
        QWidget* viewport = window->Grid()->viewport();
        const QPoint row = FirstRow(*window->Grid());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, row);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, row);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, row);
        // QTRY_COMPARE polls, so an editor opened from a queued event is still caught.
        QTRY_COMPARE(closer.Opened(), QStringList{doubleClickOpens});
    }
    // The last window is destroyed before CheckRights builds its own.
    window.reset();
    QCOMPARE(CheckRights(make), rights);
}

// Without the report library nothing shows; with it "打印" hands over the declaration. A window
// with a print command of its own shows no second, plain "打印".
void tst_ListWindows::CheckPrinting(const std::function<TListFrm*()>& make, int group, int dataSets,
                                    const QString& printCaption) {
    // Built while no print handler is set: the print command must then be missing from every
    // command list.
    std::unique_ptr<TListFrm> plain(make());
    QCOMPARE(plain->Printing().Group, group);
    QCOMPARE(plain->Printing().DataSets.size(), dataSets);
    QCOMPARE(plain->Printing().DataSets.first(), plain->Grid()->DataSet());
    QVERIFY(!Commands(*plain).contains(plain->PrintAction()));
    // A window with its own print caption must hide that command too when there is no handler.
    if (!printCaption.isEmpty()) QVERIFY(!CommandByText(*plain, printCaption));
    plain.reset();

    TPrintDeclaration printed;
    // Set before the window is built, so the window finds a handler and offers printing; the
    // handler only copies the declaration.
    TPrinting::SetHandler([&printed](const TPrintDeclaration& declaration, QWidget*) { printed = declaration; });
    std::unique_ptr<TListFrm> window(make());
    QAction* print = window->PrintAction();
    // A window with its own print command keeps the base's print action out of its commands and
    // prints through the command with printCaption.
    if (!printCaption.isEmpty()) {
        QVERIFY(!Commands(*window).contains(print));
        print = CommandByText(*window, printCaption);
    }
    QVERIFY(print && Commands(*window).contains(print));
    print->trigger();
    QCOMPARE(printed.Group, group);
    QCOMPARE(printed.DataSets, window->Printing().DataSets);
    // Cleared here on success; cleanup clears it when a check fails first.
    TPrinting::SetHandler({});
}

// Commands on the current row are off without one and on with one.
void tst_ListWindows::CheckRowCommands(TListFrm& window, const QStringList& needRow) {
    // The window shows the fixture row, so every listed command starts enabled.
    for (const QString& caption : needRow) {
        QAction* action = CommandByText(window, caption);
        QVERIFY2(action, qPrintable(caption));
        QVERIFY2(action->isEnabled(), qPrintable(caption));
    }
    // Closing the data set leaves no current row, so each listed command must turn off; the
    // lookups cannot be null because the first loop already found them.
    Rows(window).Close();
    for (const QString& caption : needRow)
        QVERIFY2(!CommandByText(window, caption)->isEnabled(), qPrintable(caption));
}

// An operator without rights is refused every gated command, with the right's number.
QList<int> tst_ListWindows::CheckRights(const std::function<TListFrm*()>& make) {
    // A blank operator with a login but no loaded rights; "sa" is loaded back afterwards.
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    std::unique_ptr<TListFrm> window(make());
    QSet<QAction*> seen;
    QList<int> refused;
    for (QAction* action : Commands(*window)) {
        const int right = window->RightOf(action);
        // A negative right means the command is not gated; disabled commands cannot be triggered,
        // and each action is tried once even when it appears in several menus.
        if (right < 0 || !action->isEnabled() || seen.contains(action)) continue;
        seen.insert(action);
        MessageRecorder messages;
        ModalCloser closer;
        action->trigger();
        // QCOMPARE and QVERIFY return on failure; inside a lambda they leave only the lambda, so
        // the loop goes on and the "sa" operator is still loaded again.
        [&] {
            QCOMPARE(messages.Texts().size(), 1);
            // The refusal names the right as "(N).", e.g. "(109)." for right 109.
            QVERIFY2(messages.Last().contains(QStringLiteral("(%1).").arg(right)), qPrintable(action->text()));
        }();
        [&] { QVERIFY2(closer.Opened().isEmpty(), qPrintable(action->text())); }();
        if (!refused.contains(right)) refused.append(right);
    }
    CurrentOperator.Load("sa");
    // Sorted and without duplicates, so it compares with the ascending lists in windows_data.
    std::sort(refused.begin(), refused.end());
    return refused;
}

// Enter in the search panel searches, Esc empties the conditions. A panel of date pickers
// only is searched from a picker.
void tst_ListWindows::CheckSearchKeys(TListFrm& window) {
    // Esc must empty the typed text; the text is then typed again so that Enter has a condition to
    // search by.
    QLineEdit* input = TypingInput(window.SearchPanel());
    if (input) {
        input->setText(QStringLiteral("1"));
        QTest::keyClick(input, Qt::Key_Escape);
        QCOMPARE(input->text(), QString());
        input->setText(QStringLiteral("1"));
    } else {
        // With only date pickers there is no typing input, so the first line edit, a picker's own,
        // receives the Enter key.
        input = window.SearchPanel()->findChild<QLineEdit*>();
        QVERIFY(input);
    }
    QSignalSpy searched(&Rows(window), &DataSet::reset);
    QTest::keyClick(input, Qt::Key_Return);
    // A search either resets the data set or sets a filter on it; either counts.
    QVERIFY(searched.count() > 0 || !Rows(window).Filter().isEmpty());
}

void tst_ListWindows::bills_data() {
    QTest::addColumn<BillFactory>("make");
    QTest::addColumn<int>("group");
    // editRight is the right an operator without rights is refused when pressing Edit on an open
    // bill.
    QTest::addColumn<int>("editRight");
    QTest::newRow("设备维修单") << BillFactory([] { return new TRepairBillFrm; }) << 128 << 103;
    QTest::newRow("设备保养单") << BillFactory([] { return new TCarecordBillFrm; }) << 127 << 144;
}

void tst_ListWindows::bills() {
    QFETCH(BillFactory, make);
    QFETCH(int, group);
    QFETCH(int, editRight);
    std::unique_ptr<TBillFrm> bill(make());
    QCOMPARE(bill->Printing().Group, group);
    // Before a bill is open it prints nothing, and key 99 opens nothing, so Edit and Delete stay
    // off.
    QVERIFY(bill->PrintButton()->isHidden());
    QVERIFY(!bill->OpenKey(99));
    QVERIFY(!bill->EditButton()->isEnabled() && !bill->DeleteButton()->isEnabled());
    // Key 1 opens the fixture's bill, whose machine code is SB001.
    QVERIFY(bill->OpenKey(1));
    QCOMPARE(bill->Printing().DataSets.size(), 1);
    QCOMPARE(bill->Shown("AssetCode")->text(), QStringLiteral("SB001"));
    QVERIFY(bill->EditButton()->isEnabled() && bill->DeleteButton()->isEnabled());
    {
        CurrentOperator = TOperator();
        CurrentOperator.LoginId = QStringLiteral("wang");
        MessageRecorder messages;
        ModalCloser closer;
        bill->EditButton()->click();
        QCOMPARE(messages.Texts().size(), 1);
        // Edit is refused with one message naming editRight, and no editor opens.
        QVERIFY(messages.Last().contains(QStringLiteral("(%1).").arg(editRight)));
        QVERIFY(closer.Opened().isEmpty());
        CurrentOperator.Load("sa");
    }

    TPrintDeclaration printed;
    TPrinting::SetHandler([&printed](const TPrintDeclaration& declaration, QWidget*) { printed = declaration; });
    // Rebuilt after the handler is set: the print button shows only once the bill is open.
    bill.reset(make());
    QVERIFY(bill->OpenKey(1));
    QVERIFY(!bill->PrintButton()->isHidden());
    bill->PrintButton()->click();
    QCOMPARE(printed.Group, group);
    QCOMPARE(printed.DataSets.first()->RecordCount(), 1);
}

// The machine's pages print their rows and, as d1, the machine's own ledger row, read when printed.
void tst_ListWindows::pages() {
    // Each page is paired with its print group.
    const QList<std::pair<std::function<TAssetRecordsFra*()>, int>> pages{
        {[] { return new TAssetAccidentsFra; }, 124},
        {[] { return new TAssetChangesFra; }, 103},
        {[] { return new TAssetRepairsFra; }, 102}};
    for (const auto& [make, group] : pages) {
        std::unique_ptr<TAssetRecordsFra> page(make());
        page->SetAssetId(1);
        QCOMPARE(page->Printing().Group, group);
        // Two data sets: the page's own rows and, second, the machine's ledger row; the first
        // holds the one fixture row.
        QCOMPARE(page->Printing().DataSets.size(), 2);
        QCOMPARE(page->Printing().DataSets.first()->RecordCount(), 1);
        // With no handler set, the popup menu offers no print command.
        QVERIFY(!page->Grid()->PopupMenuJt()->actions().contains(page->PrintAction()));
    }
    // A second machine, so that switching the page's machine changes what the second data set
    // would read.
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(2,'SB002','铣床','00','在用')");
    for (const auto& [make, group] : pages) {
        int machineRows = -1;
        QString machineCode;
        TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
            machineRows = declaration.DataSets.value(1)->RecordCount();
            machineCode = declaration.DataSets.value(1)->FieldByName(QStringLiteral("Code")).AsString();
        });
        std::unique_ptr<TAssetRecordsFra> page(make());
        page->SetAssetId(2);
        // Switching to machine 2 and back shows the page follows the last machine set.
        page->SetAssetId(1);
        // The code changes after the machine is set, so the printed code proves the ledger row is
        // read at print time, not when the page is loaded.
        DB.ExecSQL("update equipments set Code='SB001-1' where Id=1");
        QVERIFY(page->Grid()->PopupMenuJt()->actions().contains(page->PrintAction()));
        page->PrintAction()->trigger();
        QCOMPARE(machineRows, 1);
        QCOMPARE(machineCode, QStringLiteral("SB001-1"));
        // The original code is restored for the next page.
        DB.ExecSQL("update equipments set Code='SB001' where Id=1");
        TPrinting::SetHandler({});
    }
}

// Model and maker stay hidden from an operator who may not see them, in every set that joins
// the machine's columns.
void tst_ListWindows::restrictedMachineColumns() {
    // Restrictions are process-wide; both columns are hidden before the sets are built.
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
    TAccidentSet accidents;
    TRepairSet repairs;
    TChangesSet changes;
    TCarecordSet records;
    TAccessoriesSet accessories;
    TPartfixsSet partfixs;
    for (const DataSet* data : {&accidents.Query(), &repairs.Query(), &changes.Query(), &records.Query(),
                                &accessories.Query(), &partfixs.Query()}) {
        int hidden = 0;
        for (const char* name : {"AssetPartno", "AssetManufactory"}) {
            // FindField returns null when the set has no such column; each set must have at least
            // one of the two, hidden.
            if (const Field* field = data->FindField(QString::fromLatin1(name))) {
                QVERIFY2(!field->Visible(), name);
                ++hidden;
            }
        }
        QVERIFY(hidden > 0);
    }
    // Back to the default restrictions, under which a newly built set shows the model column
    // again.
    Restrictions = TOperatorRestrictions();
    TAccidentSet shown;
    QVERIFY(shown.Query().FieldByName(QStringLiteral("AssetPartno")).Visible());
}

// A picker opened while a number box holds pasted letters says so and picks nothing.
void tst_ListWindows::pickingWithBadTextSaysWhy() {
    TAccidentListFrm list;
    // Each picker is called through a member pointer on the same list window.
    for (const auto& pick : {&TAccidentListFrm::PickClassClick, &TAccidentListFrm::PickDeptClick}) {
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        // Pasting puts letters into the number box, where typing them might not.
        list.MoneyFromEdit()->paste();
        MessageRecorder messages;
        ModalCloser closer;
        (list.*pick)();
        // One message explains the bad text, and no picker dialog opens.
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(closer.Opened().isEmpty());
        // Clears the conditions so the next picker starts from the same bad paste and not from
        // earlier state.
        list.ResetClick();
    }
}

LANYUE_ENGINE_TEST_MAIN(tst_ListWindows)
#include "tst_listwindows.moc"

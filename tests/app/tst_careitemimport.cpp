/*
 * Checks the care item import wizard, which writes every row for one machine given at
 * construction. It also checks the import entries in the care item list and on a machine's care
 * page. The seed holds machine 1 and an existing item, ciId 9, so new items get ids after it.
 * Where the wizard should not open for real, TImporting's handler is replaced to record which
 * machine each entry passes. The previous handler is restored afterwards, and cleanup resets the
 * restrictions some tests change.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "ImportSheets.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "equipment/AssetPickerFrm.h"
#include "maintenance/AssetCaresFra.h"
#include "maintenance/CareitemListFrm.h"
#include "reports/import/CareitemImportFrm.h"
#include "reports/import/ImportCommands.h"
#include "ui/Importing.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

// The titles follow the order of the wizard's target rows, and the second row leaves its
// description blank.
const Rows kItems{{"保养名称", "保养项目", "计划工时", "定检天数", "保养说明"},
                  {"一级保养", "导轨润滑", "2", "30", "加油"},
                  {"二级保养", "主轴检查", "4.5", "90", ""}};

int StoredItems() {
    return ScalarInt(QStringLiteral("select count(*) from careitems"));
}

} // namespace

class tst_CareitemImport : public QObject {
    Q_OBJECT
public:
    // The engine is passed in by LANYUE_ENGINE_TEST_MAIN, so the same tests run once per database
    // engine.
    explicit tst_CareitemImport(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void itemsBelongToTheMachine();
    void machineOutOfSightIsRefused();
    void installedImportOpensForTheMachine();
    void listAndPageImportForTheirMachine();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
    QTemporaryDir m_dir;
};

void tst_CareitemImport::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        OneMachine();
        DB.ExecSQL("insert into careitems(ciId,ciAssetId,ciCarename)values(9,1,'旧项目')");
    });
}

void tst_CareitemImport::cleanup() {
    Restrictions = TOperatorRestrictions();
}

void tst_CareitemImport::itemsBelongToTheMachine() {
    TCareitemImportFrm wizard(1);
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "items.csv", kItems)));
    // Every title matches, so target row n picks sheet column n + 1, past the empty choice at
    // index 0.
    for (int row = 0; row < 5; ++row)
        QCOMPARE(wizard.SourceBox(row)->currentIndex(), row + 1);
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    ScratchSet.Open(QStringLiteral("select ciId, ciAssetId, ciCareitem, ciPlanhours, ciFixedays "
                                   "from careitems order by ciId"));
    DataSet& data = ScratchSet.DataSet();
    QCOMPARE(data.RecordCount(), 3);
    data.Last();
    // After ciId 9, the two new items take 10 and 11; the last one is the second sheet row, and it
    // belongs to machine 1.
    QCOMPARE(data.Fields(0).AsInteger(), 11);
    QCOMPARE(data.Fields(1).AsInteger(), 1);
    QCOMPARE(data.Fields(2).AsString(), QStringLiteral("主轴检查"));
    QCOMPARE(data.Fields(3).AsFloat(), 4.5);
    QCOMPARE(data.Fields(4).AsInteger(), 90);
}

void tst_CareitemImport::machineOutOfSightIsRefused() {
    // No department has code 99, so machine 1 is outside the operator's view and the write is
    // refused.
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId='99'");
    TCareitemImportFrm wizard(1);
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "hidden.csv", kItems)));
    MessageRecorder messages;
    wizard.Next();
    QVERIFY2(messages.Last().contains(QStringLiteral("设备")), qPrintable(messages.Last()));
    // Only the seeded item remains, so nothing was written.
    QCOMPARE(StoredItems(), 1);
    QCOMPARE(wizard.PageIndex(), int(TDataImporterFrm::PreviewPage));
}

void tst_CareitemImport::installedImportOpensForTheMachine() {
    const auto previous = TImporting::SetHandler({});
    // With no handler installed, Run returns false without showing anything.
    QVERIFY(!TImporting::Run(TImportKind::Careitems, nullptr, 1));
    InstallImporting();
    int machine = 0;
    WhenShown<TCareitemImportFrm>([&machine](TCareitemImportFrm& wizard) {
        machine = wizard.AssetId();
        wizard.reject();
    });
    // The wizard is rejected in the callback, so Run returns false here too; the callback has
    // already read the machine the wizard was opened for.
    QVERIFY(!TImporting::Run(TImportKind::Careitems, nullptr, 1));
    QCOMPARE(machine, 1);
    TImporting::SetHandler(previous);
}

// The item list picks machine after machine, the machine's page imports for its own machine;
// neither reloads its rows.
void tst_CareitemImport::listAndPageImportForTheirMachine() {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(2,'SB002','铣床','00','在用')");
    QList<int> machines;
    const auto previous = TImporting::SetHandler([&machines](TImportKind kind, QWidget*, int assetId) {
        if (kind == TImportKind::Careitems) machines.append(assetId);
        return true;
    });
    TCareitemListFrm list;
    QVERIFY(list.ImportAction());
    // The import command sits directly after the add command in the edit menu.
    QCOMPARE(list.EditMenu()->actions().indexOf(list.ImportAction()),
             list.EditMenu()->actions().indexOf(list.AddAction()) + 1);
    const int shown = list.Items().Query().RecordCount();
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) {
        picker.accept();  // the current row's machine
        // After a machine is accepted, the picker stays open for the next one; reject ends the
        // loop.
        QVERIFY(picker.isVisible());
        picker.reject();
    });
    list.ImportAction()->trigger();
    QCOMPARE(machines, QList<int>{1});
    // The handler writes nothing, and the count is unchanged, which shows the list does not reload
    // after an import.
    QCOMPARE(list.Items().Query().RecordCount(), shown);

    TAssetCaresFra page;
    page.SetAssetId(2);
    QVERIFY(page.ImportButton());
    page.ImportButton()->click();
    QCOMPARE(machines, (QList<int>{1, 2}));
    TImporting::SetHandler(previous);

    // With no handler, the list and the page create no import entry at all, so both getters return
    // null.
    TImporting::SetHandler({});
    TCareitemListFrm plain;
    TAssetCaresFra plainPage;
    QVERIFY(!plain.ImportAction() && !plainPage.ImportButton());
    TImporting::SetHandler(previous);
}

LANYUE_ENGINE_TEST_MAIN(tst_CareitemImport)
#include "tst_careitemimport.moc"

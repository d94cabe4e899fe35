/*
 * Checks the print button of the asset ledger, its drop-down, and the matching submenu in the edit
 * menu. init builds a ledger with one department and three machines. It then replaces TPrinting's
 * titles, print and preview handlers with lambdas that record the requested groups and each
 * declaration they receive, then walk its rows. cleanup clears all three handlers before releasing
 * the database. The tests trigger menu entries and check which handler received which declaration,
 * and that the ledger stayed on its current machine even though the handlers move the report's
 * cursor.
 */
#include "EngineTest.h"
#include "LedgerDatabase.h"
#include "MessageRecorder.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AssetListFrm.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/AssetsSet.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Finds an action by its exact text and returns nullptr when none matches.
QAction* Entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

int CurrentId(TAssetListFrm& list) {
    // The machine the ledger is on, read from the current row's Id field.
    return list.Assets().IdFld->AsInteger();
}

} // namespace

// The ledger's 打印: the report list of the ledger's group and its templates by title, in the tool
// bar and in the edit menu.
class tst_PrintMenus : public QObject {
    Q_OBJECT
public:
    explicit tst_PrintMenus(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void dropDownListsDesignThenTitles();
    void titlePreviewsOnTheLedgersRows();
    void designOpensTheReportListAndRefreshes();
    void editMenuMirrorsTheDropDown();
    void labelsOfTheSelectedMachines();
    void rowPhotoIsTheMachinesFirstPhoto();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    QList<TReportTitle> m_titles;
    QList<int> m_titleGroups;
    QList<TPrintDeclaration> m_printed;
    QList<std::pair<int, TPrintDeclaration>> m_previewed;
};

void tst_PrintMenus::init() {
    m_db = LedgerDatabase(m_engine, {{"00", "生产部"}});
    for (int id : {1, 2, 3})
        DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(:Id,:Code,'车床','00','在用')",
                   {DBParam("Id", id), DBParam("Code", QStringLiteral("SB00%1").arg(id))});
    m_messages = std::make_unique<MessageRecorder>();
    // Titles come in this order with ids 7 and 3, and the menu keeps list order, not id order.
    m_titles = {{7, QStringLiteral("设备卡片")}, {3, QStringLiteral("设备清单")}};
    m_titleGroups.clear();
    m_printed.clear();
    m_previewed.clear();
    // Records every group asked for and returns m_titles as it is at that call, so titles added
    // later show up once the menu refreshes.
    TPrinting::SetTitlesHandler([this](int group) {
        m_titleGroups.append(group);
        return m_titles;
    });
    // A report walks the rows it prints, as the report library does.
    const auto walk = [](const TPrintDeclaration& declaration) {
        // Runs the first data set from First to Eof, leaving its cursor at the end. This lets
        // tests check that the ledger's position is restored afterwards.
        DataSet& rows = *declaration.DataSets.first();
        for (rows.First(); !rows.Eof(); rows.Next()) {
        }
    };
    TPrinting::SetHandler([this, walk](const TPrintDeclaration& declaration, QWidget*) {
        m_printed.append(declaration);
        walk(declaration);
    });
    TPrinting::SetPreviewHandler([this, walk](const TPrintDeclaration& declaration, int id, QWidget*) {
        m_previewed.append({id, declaration});
        walk(declaration);
    });
}

void tst_PrintMenus::cleanup() {
    TPrinting::SetHandler({});
    TPrinting::SetPreviewHandler({});
    TPrinting::SetTitlesHandler({});
    // Objects queued with deleteLater are deleted now, while the database is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    m_db.reset();
}

void tst_PrintMenus::dropDownListsDesignThenTitles() {
    TAssetListFrm list;
    QToolButton* button = list.PrintButton();
    QVERIFY(button && button->menu());
    QCOMPARE(button->parentWidget(), list.ToolBar());
    QCOMPARE(button->text(), QStringLiteral("打印"));
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    // Expected order: the design entry, a separator, the titles, another separator, then the
    // labels entry.
    QCOMPARE(Texts(*button->menu()), (QStringList{"打印设计...", "-", "设备卡片", "设备清单", "-", "打印标签..."}));
    QVERIFY(!m_titleGroups.isEmpty());
    // Every titles request is expected to name group 1.
    for (int group : m_titleGroups) QCOMPARE(group, 1);
    // The list base's plain 打印 is not shown beside it.
    QVERIFY(!list.ToolBar()->actions().contains(list.PrintAction()));
    QVERIFY(!list.EditMenu()->actions().contains(list.PrintAction()));

    // With no print handler set, a new ledger is expected to build neither the button nor the
    // submenu.
    TPrinting::SetHandler({});
    TAssetListFrm plain;
    QVERIFY(!plain.PrintButton() && !plain.EditPrintMenu());
}

// The chosen template previews the ledger's rows; the ledger stays on its machine.
void tst_PrintMenus::titlePreviewsOnTheLedgersRows() {
    TAssetListFrm list;
    DataSet& rows = list.Assets().Query();
    QVERIFY(rows.Locate(QStringLiteral("Id"), 2));
    Entry(*list.PrintButton()->menu(), QStringLiteral("设备清单"))->trigger();
    QCOMPARE(m_previewed.size(), 1);
    const auto& [id, declaration] = m_previewed.first();
    // 3 is the id of "设备清单" in m_titles.
    QCOMPARE(id, 3);
    QCOMPARE(declaration.Group, 1);
    QCOMPARE(declaration.DataSets, QList<DataSet*>{&rows});
    // The walk left the cursor past the last row, yet the ledger must be back on Id 2.
    QCOMPARE(CurrentId(list), 2);
    QVERIFY(m_printed.isEmpty());
}

// 打印设计... opens the report list; templates added there show in the menu afterwards.
void tst_PrintMenus::designOpensTheReportListAndRefreshes() {
    TAssetListFrm list;
    QVERIFY(list.Assets().Query().Locate(QStringLiteral("Id"), 3));
    // This handler adds a template while "design" is open, so the menu has to be rebuilt
    // afterwards to show it.
    TPrinting::SetHandler([this](const TPrintDeclaration& declaration, QWidget*) {
        m_printed.append(declaration);
        m_titles.append({9, QStringLiteral("新模板")});
    });
    Entry(*list.PrintButton()->menu(), QStringLiteral("打印设计..."))->trigger();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(m_printed.first().Group, 1);
    QCOMPARE(m_printed.first().DataSets, QList<DataSet*>{&list.Assets().Query()});
    QCOMPARE(Texts(*list.PrintButton()->menu()),
             (QStringList{"打印设计...", "-", "设备卡片", "设备清单", "新模板", "-", "打印标签..."}));
    QCOMPARE(CurrentId(list), 3);
    QVERIFY(m_previewed.isEmpty());
}

void tst_PrintMenus::editMenuMirrorsTheDropDown() {
    TAssetListFrm list;
    QMenu* submenu = list.EditPrintMenu();
    QVERIFY(submenu);
    QVERIFY(list.EditMenu()->actions().contains(submenu->menuAction()));
    QCOMPARE(submenu->title(), QStringLiteral("打印"));
    m_titles = {{4, QStringLiteral("标签")}};
    // Emitting aboutToShow makes the submenu rebuild from the new m_titles, which now hold only
    // "标签" with id 4.
    Q_EMIT list.EditMenu()->aboutToShow();
    QCOMPARE(Texts(*submenu), (QStringList{"打印设计...", "-", "标签", "-", "打印标签..."}));
    Q_EMIT list.PrintButton()->menu()->aboutToShow();
    // The drop-down, rebuilt the same way, must list exactly what the submenu lists.
    QCOMPARE(Texts(*list.PrintButton()->menu()), Texts(*submenu));
    Entry(*submenu, QStringLiteral("标签"))->trigger();
    QCOMPARE(m_previewed.size(), 1);
    QCOMPARE(m_previewed.first().first, 4);
    Entry(*submenu, QStringLiteral("打印设计..."))->trigger();
    QCOMPARE(m_printed.size(), 1);
}

// 打印标签... hands the selected machines to the labels' report group; the ledger keeps its row.
void tst_PrintMenus::labelsOfTheSelectedMachines() {
    TAssetListFrm list;
    DataSet& rows = list.Assets().Query();
    QStringList codes;
    TPrinting::SetHandler([&](const TPrintDeclaration& declaration, QWidget*) {
        m_printed.append(declaration);
        const DataSet& d0 = *declaration.DataSets.first();
        for (int row = 0; row < d0.RecordCount(); ++row)
            codes.append(d0.ValueAt(row, d0.FieldByName(QStringLiteral("Code")).Index()).toString());
    });
    // MultiSelection makes each selectRow add to the selection. Rows are picked as 2 then 0, but
    // codes are expected in row order 0 then 2.
    list.Grid()->setSelectionMode(QAbstractItemView::MultiSelection);
    list.Grid()->clearSelection();
    list.Grid()->selectRow(2);
    list.Grid()->selectRow(0);
    const int current = CurrentId(list);
    Entry(*list.PrintButton()->menu(), QStringLiteral("打印标签..."))->trigger();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(m_printed.first().Group, kAssetLabelGroup);
    QCOMPARE(codes, (QStringList{rows.ValueAt(0, rows.FieldByName(QStringLiteral("Code")).Index()).toString(),
                                 rows.ValueAt(2, rows.FieldByName(QStringLiteral("Code")).Index()).toString()}));
    QCOMPARE(CurrentId(list), current);
}

// The picture for a row is its machine's first stored photo, read without moving the ledger.
void tst_PrintMenus::rowPhotoIsTheMachinesFirstPhoto() {
    // Image 3 belongs to machine 2 and has no photo.
    DB.ExecSQL("insert into eqimages(Id,EqiId,Ext,Subject)values(3,2,'.jpg','空')");
    // Id 5 is inserted before id 4 for machine 2, yet "first" is expected. The test therefore ties
    // a machine's picture to its lowest-Id image that carries a photo, not to insertion order. Id
    // 6 belongs to machine 3.
    for (const auto& [id, bytes] : {std::pair{5, QByteArray("second")}, std::pair{4, QByteArray("first")},
                                    std::pair{6, QByteArray("other machine")}})
        DB.ExecSQL("insert into eqimages(Id,EqiId,Ext,Subject,Photo)values(:Id,:EqiId,'.jpg','照片',:Photo)",
                   {DBParam("Id", id), DBParam("EqiId", id == 6 ? 3 : 2)}, {xDBParam("Photo", bytes)});
    TAssetListFrm list;
    DataSet& rows = list.Assets().Query();
    QVERIFY(rows.Locate(QStringLiteral("Id"), 1));
    Entry(*list.PrintButton()->menu(), QStringLiteral("设备卡片"))->trigger();
    QCOMPARE(m_previewed.size(), 1);
    const TPrintDeclaration& declaration = m_previewed.first().second;
    QVERIFY(declaration.RowPhoto);
    QList<QByteArray> photos;
    for (int row = 0; row < rows.RecordCount(); ++row) photos.append(declaration.RowPhoto(row));
    // Machine 1 has no images, so its row gets an empty array.
    QCOMPARE(photos, (QList<QByteArray>{QByteArray(), "first", "other machine"}));
    // An index one past the last row returns an empty array.
    QCOMPARE(declaration.RowPhoto(rows.RecordCount()), QByteArray());
    QCOMPARE(CurrentId(list), 1);
}

LANYUE_ENGINE_TEST_MAIN(tst_PrintMenus)
#include "tst_printmenus.moc"

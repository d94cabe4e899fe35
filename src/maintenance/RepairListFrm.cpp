/*
 * Lists repairs with their machines in a grid, narrowed by a search panel whose inputs are bound
 * to the condition row m_where, and hosts the add, open, delete and hide commands. Each search
 * reloads m_repairs from m_where. Opening a row shows the repair bill, then refreshes the list and
 * re-adds any repair the bill wrote that the search would now drop. Hiding deletes the row from
 * the loaded query only, while deleting goes through DeleteRepair. The constructor runs a first
 * search for open repairs, then clears the state condition again.
 */
#include "RepairListFrm.h"

#include "AccidentUi_p.h"
#include "RepairBillFrm.h"
#include "RepairEditing.h"
#include "data/jtLib.h"
#include "equipment/AssetsSet.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"
#include "ui/jtPopupMenu.h"

#include <QGridLayout>
#include <QHBoxLayout>

using namespace accidentui;

namespace {

// kLayout and kReportGroup share a value but go to unrelated calls: the grid's row layout and the
// printing group.
constexpr int kLayout = 101;
constexpr int kReportGroup = 101;
constexpr int kManageRight = 103;
constexpr int kClassList = 104;
constexpr int kFactoryList = 105;
constexpr int kStaffList = 114;

} // namespace

TRepairListFrm::TRepairListFrm(QWidget* parent) : TListFrm(parent) {
    setWindowTitle(QStringLiteral("设备维修"));
    setObjectName(QStringLiteral("RepairListFrm"));
    SetRows(m_repairs.Query(), kLayout);
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row's text colour comes from RowColor, looked up by row index.
    Grid()->SetRowColor([this](int row) { return RowColor(row); });
    Grid()->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #FFFBF0; "
                                         "selection-color: black; }"));
    constexpr CommandPlaces onRow = CommandPlace::Bars | CommandPlace::NeedsRow;
    AddAddCommand(QStringLiteral("添加设备维修记录"), [this] { PickAndAddRepair(m_repairs, this); });
    // The add command is enabled only once a search has opened the query.
    SetEnabledWhen(AddAction(), [this] { return m_repairs.Query().Active(); });
    AddEditCommand(QStringLiteral("打开当前维修单"), [this] { EditClick(); }, -1, onRow);
    // The edit command passes -1 where the delete command passes kManageRight, the same value that
    // CanManageRepairs checks inside DeleteRepair.
    AddDeleteCommand(QStringLiteral("删除当前维修记录"), [this] { DeleteRepair(m_repairs); }, kManageRight, onRow);
    m_hide = AddCommand(QStringLiteral("隐藏"), QStringLiteral("从列表中隐藏当前行"), [this] { HideClick(); },
                        onRow | CommandPlace::GridMenu);
    AddSeparator();
    // 修改 and 删除 close the grid's menu, after its own entries.
    Grid()->PopupMenuJt()->addSeparator();
    Grid()->PopupMenuJt()->addAction(EditAction());
    Grid()->PopupMenuJt()->addAction(DeleteAction());
    SetSearchPanel(CreateSearchPanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    // Printing receives both datasets: the loaded repairs and the condition row.
    SetPrinting(kReportGroup, {&m_repairs.Query(), &m_where.DataSet()});
    FinishWindow();
    // The open repairs first; the state box is then left free for the operator's own search.
    m_where.IsFinishFld->SetAsString(QStringLiteral("未完成"));
    // Refreshes the condition source after each change to the field, so the bound state box shows
    // the value the search uses and then shows blank again.
    ConditionSource().Refresh();
    SearchClick();
    m_where.IsFinishFld->Clear();
    ConditionSource().Refresh();
}

TRepairListFrm::~TRepairListFrm() = default;

QColor TRepairListFrm::RowColor(int row) const {
    // Reads the value by row and column index rather than through the current record.
    const QVariant date = m_repairs.Query().ValueAt(row, m_repairs.RepairDateFld->Index());
    // A null or invalid repair date marks an open repair, drawn green (0x008000); any date gives
    // black.
    return date.isNull() || !date.isValid() ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black);
}

QWidget* TRepairListFrm::CreateSearchPanel() {
    auto* panel = new QWidget(this);
    m_sendFrom = DateCondition(panel);
    m_sendTo = DateCondition(panel);
    m_repairFrom = DateCondition(panel);
    m_repairTo = DateCondition(panel);
    m_class = PickListCombo(kClassList, panel);
    m_handman = PickListCombo(kStaffList, panel);
    m_factory = PickListCombo(kFactoryList, panel);
    m_sanctionman = PickListCombo(kStaffList, panel);
    m_state = new TjtComboBox(panel);
    m_state->addItems({QStringLiteral("已完成"), QStringLiteral("未完成"), QStringLiteral("全  部")});
    // Index -1 leaves the state box blank, and Conditions then adds no state clause, just as it
    // does for 全  部.
    m_state->setCurrentIndex(-1);
    m_keyword = new TjtEdit(panel);
    m_dept = new TjtEdit(panel);
    // The department edit cannot be typed into; PickDeptClick fills it through m_where.PickDept.
    m_dept->setReadOnly(true);
    m_code = new TjtEdit(panel);
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    auto* deptButton = TextButton(QStringLiteral("..."), panel);

    DataSource& source = BindConditions(m_where);
    source.Bind(m_sendFrom, *m_where.SendDate1Fld);
    source.Bind(m_sendTo, *m_where.SendDate2Fld);
    source.Bind(m_repairFrom, *m_where.RepairDate1Fld);
    source.Bind(m_repairTo, *m_where.RepairDate2Fld);
    source.Bind(m_class, *m_where.RepairClassFld);
    source.Bind(m_handman, *m_where.HandmanFld);
    source.Bind(m_factory, *m_where.RepairFactoryFld);
    source.Bind(m_sanctionman, *m_where.SanctionmanFld);
    source.Bind(m_state, *m_where.IsFinishFld);
    source.Bind(m_keyword, *m_where.KeywordFld);
    // The department path has no named member on m_where, so it is bound by field name.
    source.Bind(m_dept, m_where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    source.Bind(m_code, *m_where.AssetCodeFld);
    connect(m_search, &QToolButton::clicked, this, &TRepairListFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TRepairListFrm::ResetClick);
    connect(deptButton, &QToolButton::clicked, this, &TRepairListFrm::PickDeptClick);

    TPanelGrid grid(panel);
    grid.Add(0, 0, QStringLiteral("送修日期"), m_sendFrom);
    grid.Add(0, 2, QStringLiteral("至"), m_sendTo);
    grid.Add(0, 4, QStringLiteral("维修级别"), m_class);
    grid.Add(0, 6, QStringLiteral("申请人"), m_handman);
    grid.Add(1, 0, QStringLiteral("修复日期"), m_repairFrom);
    grid.Add(1, 2, QStringLiteral("至"), m_repairTo);
    grid.Add(1, 4, QStringLiteral("维修厂商"), m_factory);
    grid.Add(1, 6, QStringLiteral("批准人"), m_sanctionman);
    grid.Add(2, 0, QStringLiteral("关键描述"), m_keyword);
    grid.Add(2, 2, QStringLiteral("使用部门"), RangeRow(m_dept, deptButton));
    grid.Add(2, 4, QStringLiteral("设备编号"), m_code);
    grid.Add(2, 6, QStringLiteral("修复状态"), m_state);
    grid.Grid()->addWidget(m_search, 2, 8);
    grid.Grid()->addWidget(m_reset, 2, 9);
    return panel;
}

void TRepairListFrm::SearchClick() {
    // UpdateCommands re-checks the enabled conditions after the search, such as the add command's
    // test for an active query.
    RunSearch([this] { m_repairs.Search(m_where); });
    UpdateCommands();
}

void TRepairListFrm::ResetClick() {
    ResetConditions();
}

void TRepairListFrm::PickDeptClick() {
    m_where.PickDept(ConditionSource(), this);
}

void TRepairListFrm::EditClick() {
    const DataSet& data = m_repairs.Query();
    if (!data.Active() || data.IsEmpty()) return;
    // The key is read before the bill opens, so the same repair can be located again after the
    // refresh and any re-adding.
    const int key = m_repairs.IdFld->AsInteger();
    const QList<int> written = ShowRepairBill(key, this);
    // The bill works on its own copy: show what it changed.
    try {
        // Reloads the query keyed on IdFld. An EAbort leaves the rows as they were, and the steps
        // below still run.
        m_repairs.Refresh(m_repairs.IdFld);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays as it was.
    }
    // Runs after the refresh because, by then, a repair finished in the bill has dropped out of an
    // 未完成 search.
    KeepShown(written);
    if (m_repairs.Query().Active()) m_repairs.Query().Locate(QStringLiteral("Id"), key);
    UpdateCommands();
}

// A repair just finished in the bill no longer meets "未完成", yet the operator has just worked
// on it: it stays in the list, as it now stands.
void TRepairListFrm::KeepShown(const QList<int>& written) {
    DataSet& data = m_repairs.Query();
    if (!data.Active()) return;
    for (const int key : written) {
        TRepairSet one;
        // Skips keys already in the list, and keys that no longer open as exactly one repair, such
        // as a repair deleted in the bill.
        if (data.Locate(QStringLiteral("Id"), key) || !one.OpenById(key)) continue;
        // The row is appended and posted only in the loaded query, copying the key, the machine
        // columns and the repair fields from the single-row set.
        data.Append();
        m_repairs.IdFld->SetAsInteger(key);
        m_repairs.SetAssetData(one.GetAssetData());
        m_repairs.SetData(one.GetData());
        data.Post();
    }
}

void TRepairListFrm::HideClick() {
    // Calls the query's own Delete with no SQL statement, unlike DeleteRepair, so the row is gone
    // only until the next search.
    if (m_repairs.Query().Active() && !m_repairs.Query().IsEmpty()) m_repairs.Query().Delete();
}

/*
 * Builds the 设备变更 list window: a grid over the TChangesSet rows, commands to apply for, approve,
 * edit and delete requests, and a search panel whose controls are bound to the TChangeWhere
 * conditions. A search sends the conditions to the set, which reloads the rows. Every selection
 * change, reload, row change or cursor move runs UpdateActions, so the commands' enabled state and
 * the 批准 caption follow the current request. The window opens already searched on the requests
 * still waiting (待批准).
 */
#include "ChangeListFrm.h"

#include "AccidentUi_p.h"
#include "ChangeEditing.h"
#include "data/jtLib.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/MachineInputs.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace accidentui;

namespace {

constexpr int kLayout = 100;
constexpr int kReportGroup = 100;
constexpr int kApplyRight = 102;
constexpr int kApproveRight = 130;
constexpr int kPeopleList = 114;
// The picker closes with this when the editor opened from it was cancelled.
constexpr int kEditorCancelled = 2;
// Must equal both the combo item and the text TChangeWhere::Conditions tests for, or choosing it
// adds no clause.
const QString kPending = QStringLiteral("待批准");

} // namespace

TChangeListFrm::TChangeListFrm(QWidget* parent) : TListFrm(parent) {
    setWindowTitle(QStringLiteral("设备变更"));
    setObjectName(QStringLiteral("ChangeListFrm"));
    SetRows(m_changes.Query(), kLayout);
    // Commands given these flags also need a current row; 申请 has none of them because ApplyClick
    // copes with an empty list.
    constexpr CommandPlaces onRow = CommandPlace::Bars | CommandPlace::NeedsRow;
    m_apply = AddCommand(QStringLiteral("申请"), QStringLiteral("新的设备变更申请"), [this] { ApplyClick(); });
    m_approve = AddCommand(QStringLiteral("批准"), QStringLiteral("批准或撤消当前变更申请"),
                           [this] { ApproveClick(); }, onRow, kApproveRight);
    AddEditCommand(QStringLiteral("修改当前变更申请"), [this] { EditChange(m_changes, this); }, kApplyRight, onRow);
    AddDeleteCommand(QStringLiteral("删除当前变更申请"), [this] { DeleteChange(m_changes); }, -1, onRow);
    AddSeparator();
    // The grid's menu lists them from 删除 up; each needs exactly one selected request.
    for (QAction* action : {DeleteAction(), EditAction(), m_approve}) {
        Grid()->InsertMenuAction(action);
        SetEnabledWhen(action, [this] { return Grid()->SelectedCount() == 1; });
    }
    SetSearchPanel(CreateSearchPanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    SetPrinting(kReportGroup, {&m_changes.Query(), &m_where.DataSet()});
    FinishWindow();
    // Four signals feed UpdateActions, because a new selection, a reloaded result, an edited row
    // and a moved cursor can each change which commands apply and whether the current request is
    // approved.
    connect(Grid(), &TjtDBGrid::selectChanged, this, &TChangeListFrm::UpdateActions);
    connect(&m_changes.Query(), &DataSet::reset, this, &TChangeListFrm::UpdateActions);
    connect(&m_changes.Query(), &DataSet::rowChanged, this, &TChangeListFrm::UpdateActions);
    connect(&m_changes.Query(), &DataSet::currentChanged, this, &TChangeListFrm::UpdateActions);
    // The pending condition goes into the row before the source is refreshed and the first search
    // runs, so the window opens on 待批准 requests only.
    m_where.UnsancFld->SetAsString(kPending);
    ConditionSource().Refresh();
    SearchClick();
}

TChangeListFrm::~TChangeListFrm() = default;

QWidget* TChangeListFrm::CreateSearchPanel() {
    auto* panel = new QWidget(this);
    DataSource& source = BindConditions(m_where);
    // MachineInputs builds the machine code, name, class and department inputs on the same
    // conditions and source; the pointers are kept only for the accessors.
    const TMachineInputs machine = MachineInputs(panel, m_where, source, true);
    m_code = machine.Code;
    m_name = machine.Name;
    m_class = machine.Class;
    m_dept = machine.Dept;
    m_dateFrom = DateCondition(panel);
    m_dateTo = DateCondition(panel);
    m_item = new TjtEdit(panel);
    m_value1 = new TjtEdit(panel);
    m_value2 = new TjtEdit(panel);
    m_reason = new TjtEdit(panel);
    m_chgman = PickListCombo(kPeopleList, panel);
    m_sanctionman = PickListCombo(kPeopleList, panel);
    m_remarks = new TjtEdit(panel);
    m_state = new TjtComboBox(panel);
    // The texts must match what TChangeWhere::Conditions compares: 已批准 and 待批准 each add a clause,
    // while 全  部 matches neither and leaves approval unfiltered.
    m_state->addItems({QStringLiteral("已批准"), kPending, QStringLiteral("全  部")});
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    // Each control writes its condition field through the source, so Conditions reads what the
    // panel shows.
    source.Bind(m_dateFrom, *m_where.ChgDate1Fld);
    source.Bind(m_dateTo, *m_where.ChgDate2Fld);
    source.Bind(m_item, *m_where.ItmLabelFld);
    source.Bind(m_value1, *m_where.ItmValue1Fld);
    source.Bind(m_value2, *m_where.ItmValue2Fld);
    source.Bind(m_reason, *m_where.ChgReasonFld);
    source.Bind(m_chgman, *m_where.ChgmanFld);
    source.Bind(m_sanctionman, *m_where.SanctionmanFld);
    source.Bind(m_remarks, *m_where.RemarksFld);
    source.Bind(m_state, *m_where.UnsancFld);
    connect(m_search, &QToolButton::clicked, this, &TChangeListFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TChangeListFrm::ResetClick);

    // Add puts a label and its input in neighbouring columns, hence the even column steps; the end
    // date is placed by hand so it carries only the short label 至.
    TPanelGrid grid(panel);
    grid.Add(0, 0, QStringLiteral("申请日期"), m_dateFrom);
    grid.Grid()->addWidget(new QLabel(QStringLiteral("至"), panel), 0, 2, Qt::AlignRight);
    grid.Grid()->addWidget(m_dateTo, 0, 3);
    grid.Add(0, 4, QStringLiteral("变更项目"), m_item);
    grid.Add(0, 6, QStringLiteral("变更前"), m_value1);
    grid.Add(0, 8, QStringLiteral("变更后"), m_value2);
    grid.Add(1, 0, QStringLiteral("变更理由"), m_reason);
    grid.Add(1, 2, QStringLiteral("申请人"), m_chgman);
    grid.Add(1, 4, QStringLiteral("批准人"), m_sanctionman);
    grid.Add(1, 6, QStringLiteral("备注"), m_remarks);
    grid.Add(1, 8, QStringLiteral("批准情况"), m_state);
    grid.Add(2, 0, QStringLiteral("设备编号"), m_code);
    grid.Add(2, 2, QStringLiteral("设备名称"), m_name);
    grid.Add(2, 4, QStringLiteral("设备分类"), machine.ClassRow);
    grid.Add(2, 6, QStringLiteral("使用部门"), machine.DeptRow);
    grid.Grid()->addWidget(m_search, 2, 8);
    grid.Grid()->addWidget(m_reset, 2, 9);
    return panel;
}

void TChangeListFrm::SearchClick() {
    // UpdateActions follows the reload because the new result may have no current request at all.
    RunSearch([this] { m_changes.Search(m_where); });
    UpdateActions();
}

void TChangeListFrm::ResetClick() {
    ResetConditions();
}

void TChangeListFrm::PickClassClick() {
    m_where.PickClass(ConditionSource(), this);
}

void TChangeListFrm::PickDeptClick() {
    m_where.PickDept(ConditionSource(), this);
}

void TChangeListFrm::ApplyClick() {
    const DataSet& data = m_changes.Query();
    // The current row's machine is passed on, or -1 when the set is closed or empty and there is
    // no row to take it from.
    const int current = data.Active() && !data.IsEmpty() ? m_changes.AssetIdFld->AsInteger() : -1;
    PickAsset(current, [this](const TAssetData& asset) {
        return ApplyChange(m_changes, asset.Id, this) == QDialog::Accepted ? int(QDialog::Accepted)
                                                                           : kEditorCancelled;
    }, this);
    // The editor may have added a row, so the commands and caption are re-evaluated.
    UpdateActions();
}

void TChangeListFrm::ApproveClick() {
    ApproveChange(m_changes);
    UpdateActions();
}

void TChangeListFrm::UpdateActions() {
    UpdateCommands();
    m_approve->setText(ApproveCaption(m_changes));
}

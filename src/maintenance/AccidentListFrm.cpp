/*
 * Shows accident records joined with their machines, and edits them. The search panel's editors
 * are bound to the fields of m_where. Searching appends m_where's conditions to the accident set's
 * select and reopens it, and the constructor runs one search so the window opens with rows. The
 * add, edit and delete commands are each registered with kManageRight. Adding first lets the user
 * pick a machine and then opens the accident editor for it, while editing uses the machine of the
 * current row. 统计 opens the accident analysis, through the main window's command when one exists.
 */
#include "AccidentListFrm.h"

#include "AccidentCountFrm.h"
#include "AccidentEditing.h"
#include "AccidentUi_p.h"
#include "data/jtLib.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/MachineInputs.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"
#include "ui/mainFrm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

using namespace accidentui;

namespace {

constexpr int kLayout = 123;
constexpr int kReportGroup = 116;
constexpr int kManageRight = 128;
// The picker closes with this when the editor opened from it was cancelled.
constexpr int kEditorCancelled = 2;

} // namespace

TAccidentListFrm::TAccidentListFrm(QWidget* parent)
    : TListFrm(parent) {
    setWindowTitle(QStringLiteral("设备事故"));
    setObjectName(QStringLiteral("AccidentListFrm"));
    // The list shows m_accidents' query, laid out by kLayout; the search below reopens this same
    // query.
    SetRows(m_accidents.Query(), kLayout);
    AddAddCommand(QStringLiteral("添加设备事故记录"), [this] { AddClick(); }, kManageRight);
    AddEditCommand(QStringLiteral("修改当前事故记录"), [this] { EditClick(); }, kManageRight);
    AddDeleteCommand(QStringLiteral("删除当前事故记录"), [this] { DeleteAccident(m_accidents); }, kManageRight);
    AddSeparator();
    m_count = AddCommand(QStringLiteral("统计"), QStringLiteral("事故分析"), [this] { CountClick(); });
    AddSeparator();
    // SearchClick is reached both from the panel registration here and from the 查询 button
    // connected in CreateSearchPanel.
    SetSearchPanel(CreateSearchPanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    // The report group gets both the listed rows and the condition row that filtered them.
    SetPrinting(kReportGroup, {&m_accidents.Query(), &m_where.DataSet()});
    FinishWindow();
    // Runs last, once the panel and its bindings exist, so the window opens with a first result.
    SearchClick();
}

TAccidentListFrm::~TAccidentListFrm() = default;

// Builds the condition editors, binds each one to its m_where field through the source from
// BindConditions, and lays them out on a grid. Each label sits at the given column with its editor
// beside it; the date and money ranges take a from and a to editor. The machine code, class and
// department editors come ready from MachineInputs, which is given m_where and the same source, so
// only their pointers are kept here.
QWidget* TAccidentListFrm::CreateSearchPanel() {
    auto* panel = new QWidget(this);
    DataSource& source = BindConditions(m_where);
    // For class and department the grid places machine.ClassRow and machine.DeptRow rather than
    // the bare editors, while the code editor is placed directly.
    const TMachineInputs machine = MachineInputs(panel, m_where, source);
    m_code = machine.Code;
    m_class = machine.Class;
    m_dept = machine.Dept;
    m_dateFrom = DateCondition(panel);
    m_dateTo = DateCondition(panel);
    m_grade = PickListCombo(kGradeList, panel);
    m_nature = PickListCombo(kNatureList, panel);
    m_moneyFrom = NumberEdit(panel);
    m_moneyTo = NumberEdit(panel);
    m_keyword = new TjtEdit(panel);
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    // Both range bounds bind to separate fields (AccDate1/AccDate2, AccMoney1/AccMoney2), so
    // either end can be left empty on its own.
    source.Bind(m_dateFrom, *m_where.AccDate1Fld);
    source.Bind(m_dateTo, *m_where.AccDate2Fld);
    source.Bind(m_grade, *m_where.AccClassFld);
    source.Bind(m_nature, *m_where.AccPropFld);
    source.Bind(m_moneyFrom, *m_where.AccMoney1Fld);
    source.Bind(m_moneyTo, *m_where.AccMoney2Fld);
    source.Bind(m_keyword, *m_where.KeywordFld);
    connect(m_search, &QToolButton::clicked, this, &TAccidentListFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TAccidentListFrm::ResetClick);

    TPanelGrid grid(panel);
    grid.Add(0, 0, QStringLiteral("设备编号"), m_code);
    grid.Add(0, 2, QStringLiteral("设备分类"), machine.ClassRow);
    grid.Add(0, 4, QStringLiteral("使用部门"), machine.DeptRow);
    grid.Add(0, 6, QStringLiteral("关键字"), m_keyword, 3);
    grid.AddRange(1, 0, QStringLiteral("事故日期"), m_dateFrom, m_dateTo);
    grid.Add(1, 4, QStringLiteral("事故级别"), m_grade);
    grid.Add(1, 6, QStringLiteral("事故性质"), m_nature, 3);
    grid.AddRange(2, 0, QStringLiteral("经济损失"), m_moneyFrom, m_moneyTo);
    // The buttons go straight into the grid at row 2, columns 8 and 9, after the money range.
    grid.Grid()->addWidget(m_search, 2, 8);
    grid.Grid()->addWidget(m_reset, 2, 9);
    return panel;
}

void TAccidentListFrm::SearchClick() {
    // RunSearch wraps the reopen, whose SQL is kSelect plus m_where.Conditions().
    RunSearch([this] { m_accidents.Search(m_where); });
}

void TAccidentListFrm::ResetClick() {
    // Clears the conditions through the base form; no search is run from here.
    ResetConditions();
}

void TAccidentListFrm::PickClassClick() {
    // Lets m_where fill its class condition through the condition source, with this window as
    // dialog parent.
    m_where.PickClass(ConditionSource(), this);
}

void TAccidentListFrm::PickDeptClick() {
    m_where.PickDept(ConditionSource(), this);
}

void TAccidentListFrm::AddClick() {
    const DataSet& data = m_accidents.Query();
    // The machine of the current row, or -1 when the query is closed or empty; PickAsset receives
    // it as the current machine.
    const int current = data.Active() && !data.IsEmpty() ? m_accidents.AssetIdFld->AsInteger() : -1;
    // The editor's result is mapped for the picker: Accepted stays Accepted (1), and anything
    // else, such as Rejected (0), becomes kEditorCancelled (2).
    PickAsset(current, [this](const TAssetData& asset) {
        return EditAccident(m_accidents, true, asset.Id, this) == QDialog::Accepted ? int(QDialog::Accepted)
                                                                                     : kEditorCancelled;
    }, this);
}

void TAccidentListFrm::EditClick() {
    const DataSet& data = m_accidents.Query();
    // Without a current row there is nothing to edit, and nothing is shown.
    if (!data.Active() || data.IsEmpty()) return;
    // false opens the editor on the existing row, for the machine that row already names.
    EditAccident(m_accidents, false, m_accidents.AssetIdFld->AsInteger(), this);
}

void TAccidentListFrm::CountClick() {
    // Prefers the main window's AccidentCount command, so the analysis opens the way the main
    // window handles it.
    if (TmainFrm* main = TmainFrm::Instance()) {
        if (QAction* command = main->Command(TMainSlot::AccidentCount)) {
            command->trigger();
            return;
        }
    }
    // Used only when there is no main window or it has no such command; a new window is created on
    // every click.
    auto* window = new TAccidentCountFrm;
    window->show();
}

/*
 * A list window of parts consumption. The search panel edits TPartuseWhere fields through a bound
 * DataSource, and SearchClick passes those fields to TPartuseUnionSet::Search. Each row opens the
 * repair bill or the care-record bill it came from. The constructor sets up rows, commands, search
 * panel and printing, then calls FinishWindow. It then seeds 全部 and the first of the month and
 * runs a first search. The pick buttons write condition fields, both the Ids and the shown texts,
 * and then refresh the bound source so the controls show the new values.
 */
#include "PartustailReportFrm.h"

#include "equipment/AssetPickerFrm.h"
#include "platform/dataset/DataSource.h"
#include "ui/BillFrm.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QToolButton>

namespace {

// Layout id handed to SetRows.
constexpr int kLayout = 146;
// Report group handed to SetPrinting.
constexpr int kReportGroup = 131;
// Pick-list id for the operator combo.
constexpr int kStaffList = 114;
// The 类别 text that matches neither kind, so both branches stay. It is also the combo's first item.
const QString kAllKinds = QStringLiteral("全部");

// Read-only, because these edits only show what a pick button chose. The pick writes the fields
// that really narrow the list.
QLineEdit* PickedEdit(QWidget* panel) {
    auto* edit = new TjtEdit(panel);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TPartustailReportFrm::TPartustailReportFrm(QWidget* parent) : TListFrm(parent) {
    setWindowTitle(QStringLiteral("备件消耗明细"));
    setObjectName(QStringLiteral("PartustailReportFrm"));
    SetRows(m_usage.Query(), kLayout);
    // NeedsRow ties the command to a current row. OpenClick also checks for a row itself, since a
    // double-click calls it directly.
    m_open = AddCommand(QStringLiteral("打开"), QStringLiteral("打开当前记录的单据"), [this] { OpenClick(); },
                        CommandPlace::ToolBar | CommandPlace::GridMenu | CommandPlace::NeedsRow);
    AddSeparator(CommandPlace::ToolBar);
    SetDoubleClick([this] { OpenClick(); });
    SetSearchPanel(CreateSearchPanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    // Printing gets both the result rows and the condition data set.
    SetPrinting(kReportGroup, {&m_usage.Query(), &m_where.DataSet()});
    SetMenuLayout(MenuLayout::None);
    FinishWindow();
    // It opens on this month's usage of both kinds.
    const QDate today = QDate::currentDate();
    m_where.UseItemFld->SetAsString(kAllKinds);
    // Only the lower date bound is seeded, to midnight on day 1 of the current month; on day 18,
    // for example, the range starts at day 1 00:00. The upper bound stays empty.
    m_where.UseDate1Fld->SetAsDateTime(QDateTime(QDate(today.year(), today.month(), 1), QTime()));
    // Refresh pushes the seeded fields into the bound controls before the first search runs.
    ConditionSource().Refresh();
    SearchClick();
}

QWidget* TPartustailReportFrm::CreateSearchPanel() {
    auto* panel = new QWidget(this);
    DataSource& source = BindConditions(m_where);
    m_kind = new QComboBox(panel);
    m_kind->addItems({kAllKinds, QStringLiteral("保养"), QStringLiteral("维修")});
    m_dateFrom = DateCondition(panel);
    m_dateTo = DateCondition(panel);
    m_man = PickListCombo(kStaffList, panel);
    m_part = PickedEdit(panel);
    m_asset = PickedEdit(panel);
    m_dept = PickedEdit(panel);
    m_search = TextButton(QStringLiteral("查找"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    auto* partButton = TextButton(QStringLiteral("..."), panel);
    auto* assetButton = TextButton(QStringLiteral("..."), panel);
    auto* deptButton = TextButton(QStringLiteral("..."), panel);
    auto* menuButton = TextButton(QStringLiteral("功能 ▼"), panel);
    source.Bind(m_kind, *m_where.UseItemFld);
    source.Bind(m_dateFrom, *m_where.UseDate1Fld);
    source.Bind(m_dateTo, *m_where.UseDate2Fld);
    source.Bind(m_man, *m_where.UsemanFld);
    source.Bind(m_part, *m_where.PartS1Fld);
    source.Bind(m_asset, *m_where.AssetCodeFld);
    // The department edit shows UseDeptPath, which is looked up by name in the condition data set
    // rather than held as a member field.
    source.Bind(m_dept, m_where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    connect(m_search, &QToolButton::clicked, this, &TPartustailReportFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TPartustailReportFrm::ResetClick);
    connect(partButton, &QToolButton::clicked, this, &TPartustailReportFrm::PickPartClick);
    connect(assetButton, &QToolButton::clicked, this, &TPartustailReportFrm::PickAssetClick);
    connect(deptButton, &QToolButton::clicked, this, &TPartustailReportFrm::PickDeptClick);
    connect(menuButton, &QToolButton::clicked, Grid(), &TjtDBGrid::PopupButtonClick);

    // Labels and controls go in columns 0, 2 and 6, with the date range spread across its own
    // columns. Search and reset go in column 8, and the menu button spans both rows in column 9.
    TPanelGrid grid(panel);
    grid.Add(0, 0, QStringLiteral("类别"), m_kind);
    grid.AddRange(0, 2, QStringLiteral("消耗日期"), m_dateFrom, m_dateTo, QStringLiteral("-"));
    grid.Add(0, 6, QStringLiteral("经手人"), m_man);
    grid.Add(1, 0, QStringLiteral("备件"), RangeRow(m_part, partButton));
    grid.Add(1, 2, QStringLiteral("设备"), RangeRow(m_asset, assetButton));
    grid.Add(1, 6, QStringLiteral("使用部门"), RangeRow(m_dept, deptButton));
    grid.Grid()->addWidget(m_search, 0, 8);
    grid.Grid()->addWidget(m_reset, 1, 8);
    grid.Grid()->addWidget(menuButton, 0, 9, 2, 1);
    return panel;
}

void TPartustailReportFrm::SearchClick() {
    RunSearch([this] { m_usage.Search(m_where); });
}

void TPartustailReportFrm::ResetClick() {
    ResetConditions();
    // After ResetConditions the kind is set back to 全部 so that both branches are listed again. The
    // seeded month date is not restored here.
    m_where.UseItemFld->SetAsString(kAllKinds);
    ConditionSource().Refresh();
}

// A row of a care record has no repair.
void TPartustailReportFrm::OpenClick() {
    if (!HasCurrentRow()) return;
    const DataSet& rows = m_usage.Query();
    const int repairId = rows.FieldByName(QStringLiteral("RepairId")).AsInteger();
    const int carecordId = rows.FieldByName(QStringLiteral("CarecordId")).AsInteger();
    // A RepairId below 1 marks a care-record row. For example, RepairId 0 with CarecordId 57 opens
    // the care-record bill 57, while any positive RepairId opens that repair's bill.
    if (repairId < 1) TBillFrm::Open(QStringLiteral("CarecordId"), carecordId, this);
    else TBillFrm::Open(QStringLiteral("RepairId"), repairId, this);
}

void TPartustailReportFrm::PickPartClick() {
    // Typed conditions are committed first, and the pick is skipped when the commit fails.
    if (CommitConditions()) m_where.PickPart(ConditionSource(), this);
}

void TPartustailReportFrm::PickAssetClick() {
    if (!CommitConditions()) return;
    // -1 stands for no machine chosen yet; otherwise the picker receives the Id currently chosen.
    const int current = m_where.AssetIdFld->IsNull() ? -1 : m_where.AssetIdFld->AsInteger();
    // The callback sets the Id, which narrows the list, and the code, name and part number, which
    // the user sees. It then refreshes the controls and reports Accepted.
    PickAsset(current, [this](const TAssetData& asset) {
        m_where.AssetIdFld->SetAsInteger(asset.Id);
        m_where.AssetCodeFld->SetAsString(asset.Code);
        m_where.AssetNameFld->SetAsString(asset.EqiName);
        m_where.AssetPartnoFld->SetAsString(asset.PartNo);
        ConditionSource().Refresh();
        return int(QDialog::Accepted);
    }, this);
}

void TPartustailReportFrm::PickDeptClick() {
    m_where.PickDept(ConditionSource(), this);
}

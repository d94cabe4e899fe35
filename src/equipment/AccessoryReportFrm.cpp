/*
 * The window listing accessories of every visible machine. The constructor adds the commands, the
 * find panel and printing, then opens an empty set; Search reopens the set with the conditions
 * bound to the panel's inputs. Add goes through a machine picker and then the editor, while edit
 * and delete act on the current row through the shared editing functions. The stat command opens a
 * statistics window over the rows now listed.
 */
#include "AccessoryReportFrm.h"

#include "AccessoryEditing.h"
#include "AssetPickerFrm.h"
#include "MachineInputs.h"
#include "CustomStatFrm.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtComboBox.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int kLayout = 106;
constexpr int kClassList = 108;
constexpr int kReportGroup = 106;
// These right numbers gate the commands here and are checked again inside the shared editing
// functions.
constexpr int kAddRight = 115;
constexpr int kEditRight = 116;
constexpr int kDeleteRight = 117;
constexpr int kStatRight = 109;
// The picker closes with this when the editor opened from it was cancelled.
constexpr int kEditorCancelled = 2;

} // namespace

TAccessoryReportFrm::TAccessoryReportFrm(QWidget* parent)
    : TListFrm(parent) {
    setWindowTitle(QStringLiteral("设备附件"));
    setObjectName(QStringLiteral("AccessoryReportFrm"));
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid()->verticalHeader()->setVisible(true);
    SetRows(m_accessories.Query(), kLayout);
    // Edit and delete appear on the bars and need a current row.
    constexpr CommandPlaces bars = CommandPlace::Bars | CommandPlace::NeedsRow;
    AddAddCommand(QStringLiteral("添加设备附件"), [this] { AddClick(); }, kAddRight);
    AddEditCommand(QStringLiteral("修改当前附件"), [this] { EditClick(); }, kEditRight, bars);
    AddDeleteCommand(QStringLiteral("删除当前附件"), [this] { DeleteClick(); }, kDeleteRight, bars);
    // The grid's menu has them the other way round.
    Grid()->InsertMenuAction(DeleteAction());
    Grid()->InsertMenuAction(EditAction());
    AddSeparator();
    m_stat = AddCommand(QStringLiteral("统计"), QStringLiteral("统计当前附件信息"), [this] { StatClick(); },
                        CommandPlace::Bars | CommandPlace::NeedsRow, kStatRight);
    AddSeparator();
    SetSearchPanel(CreateFindPanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    // Printing gets both the accessory rows and the condition data.
    SetPrinting(kReportGroup, {&m_accessories.Query(), &m_where.DataSet()});
    FinishWindow();
    try {
        // -1 opens an empty set, so nothing is listed until the first search.
        m_accessories.OpenById(-1);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

TAccessoryReportFrm::~TAccessoryReportFrm() = default;

QWidget* TAccessoryReportFrm::CreateFindPanel() {
    auto* panel = new QWidget(this);
    DataSource& source = BindConditions(m_where);
    // Builds the machine condition inputs, bound to the same conditions and source as the
    // accessory inputs below.
    const TMachineInputs machine = MachineInputs(panel, m_where, source, true);
    m_assetCode = machine.Code;
    m_assetName = machine.Name;
    m_dept = machine.Dept;
    m_assetClass = machine.Class;
    const auto edit = [panel] { return new TjtEdit(panel); };
    m_name = edit();
    m_partNo = edit();
    m_madein = edit();
    m_class = PickListCombo(kClassList, panel);
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    source.Bind(m_name, *m_where.ProductNameFld);
    source.Bind(m_partNo, *m_where.PartNoFld);
    source.Bind(m_madein, *m_where.MadeinFld);
    source.Bind(m_class, *m_where.ClassAFld);
    connect(m_search, &QToolButton::clicked, this, &TAccessoryReportFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TAccessoryReportFrm::ResetClick);

    // Captions and inputs take two grid columns each, so the four pairs fill columns 0 to 7 and
    // the buttons stand in column 8.
    TPanelGrid grid(panel);
    grid.Add(0, 0, QStringLiteral("附件名称"), m_name);
    grid.Add(0, 2, QStringLiteral("规格型号"), m_partNo);
    grid.Add(0, 4, QStringLiteral("产地"), m_madein);
    grid.Add(0, 6, QStringLiteral("分类"), m_class);
    grid.Add(1, 0, QStringLiteral("设备编号"), m_assetCode);
    grid.Add(1, 2, QStringLiteral("设备名称"), m_assetName);
    grid.Add(1, 4, QStringLiteral("使用部门"), machine.DeptRow);
    grid.Add(1, 6, QStringLiteral("设备分类"), machine.ClassRow);
    grid.Grid()->addWidget(m_search, 0, 8);
    grid.Grid()->addWidget(m_reset, 1, 8);
    return panel;
}

void TAccessoryReportFrm::SearchClick() {
    RunSearch([this] { m_accessories.OpenByWhere(m_where); });
}

void TAccessoryReportFrm::ResetClick() {
    ResetConditions();
}

void TAccessoryReportFrm::PickDeptClick() {
    m_where.PickDept(ConditionSource(), this);
}

void TAccessoryReportFrm::PickClassClick() {
    m_where.PickClass(ConditionSource(), this);
}

void TAccessoryReportFrm::AddClick() {
    const DataSet& data = m_accessories.Query();
    // The current row's machine is offered first in the picker; with no rows -1 is passed.
    const int current = data.Active() && !data.IsEmpty() ? m_accessories.EqiIdFld->AsInteger() : -1;
    PickAsset(
        current,
        [this](const TAssetData& asset) {
            // Any result other than Accepted, whether the editor was cancelled (exec returns 0) or
            // the add right was refused (AddAccessory returns 0), becomes kEditorCancelled.
            return AddAccessory(m_accessories, asset.Id, this) == QDialog::Accepted
                       ? int(QDialog::Accepted)
                       : kEditorCancelled;
        },
        this);
}

void TAccessoryReportFrm::EditClick() {
    EditAccessory(m_accessories, this);
}

void TAccessoryReportFrm::DeleteClick() {
    DeleteAccessory(m_accessories);
}

void TAccessoryReportFrm::StatClick() {
    DataSet& data = m_accessories.Query();
    if (!data.Active() || data.IsEmpty()) return;
    // The window has this one as parent and reads the listed rows through the pointer given; an
    // empty list opens nothing.
    auto* window = new TAcsStatFrm(this);
    window->SetSourceSet(&data);
    window->show();
}

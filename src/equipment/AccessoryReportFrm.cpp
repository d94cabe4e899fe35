#include "AccessoryReportFrm.h"

#include "AccessoryEditing.h"
#include "AssetPickerFrm.h"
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
constexpr int kAddRight = 115;
constexpr int kEditRight = 116;
constexpr int kDeleteRight = 117;
constexpr int kStatRight = 109;
// The picker closes with this when the editor opened from it was cancelled.
constexpr int kEditorCancelled = 2;

} // namespace

TAccessoryReportFrm::TAccessoryReportFrm(QWidget* parent)
    : TListFrm(parent), m_whereSource(new DataSource(m_where.DataSet(), this)) {
    setWindowTitle(QStringLiteral("设备附件"));
    setObjectName(QStringLiteral("AccessoryReportFrm"));
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid()->verticalHeader()->setVisible(true);
    SetRows(m_accessories.Query(), kLayout);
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
    SetPrinting(kReportGroup, {&m_accessories.Query(), &m_where.DataSet()});
    FinishWindow();
    try {
        m_accessories.OpenById(-1);
    } catch (const EDatabaseError&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

TAccessoryReportFrm::~TAccessoryReportFrm() = default;

QWidget* TAccessoryReportFrm::CreateFindPanel() {
    auto* panel = new QWidget(this);
    const auto edit = [panel] { return new TjtEdit(panel); };
    m_name = edit();
    m_partNo = edit();
    m_madein = edit();
    m_assetCode = edit();
    m_assetName = edit();
    m_dept = edit();
    m_dept->setReadOnly(true);
    m_assetClass = edit();
    m_assetClass->setReadOnly(true);
    m_class = new TjtComboBox(panel);
    m_class->setEditable(true);
    m_class->addItems(PickLists.Items(kClassList));
    m_class->setCurrentIndex(-1);
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    auto* deptButton = TextButton(QStringLiteral("..."), panel);
    auto* classButton = TextButton(QStringLiteral("..."), panel);

    m_whereSource->Bind(m_name, *m_where.ProductNameFld);
    m_whereSource->Bind(m_partNo, *m_where.PartNoFld);
    m_whereSource->Bind(m_madein, *m_where.MadeinFld);
    m_whereSource->Bind(m_class, *m_where.ClassAFld);
    m_whereSource->Bind(m_assetCode, *m_where.AssetCodeFld);
    m_whereSource->Bind(m_assetName, *m_where.AssetNameFld);
    m_whereSource->Bind(m_dept, m_where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    m_whereSource->Bind(m_assetClass, *m_where.AssetClassFld);
    connect(m_search, &QToolButton::clicked, this, &TAccessoryReportFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TAccessoryReportFrm::ResetClick);
    connect(deptButton, &QToolButton::clicked, this, &TAccessoryReportFrm::PickDeptClick);
    connect(classButton, &QToolButton::clicked, this, &TAccessoryReportFrm::PickClassClick);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    const auto caption = [panel](const char* text) {
        return new QLabel(QString::fromUtf8(text), panel);
    };
    const auto withButton = [](QWidget* input, QToolButton* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(input, 1);
        row->addWidget(button);
        return row;
    };
    grid->addWidget(caption("附件名称"), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(caption("规格型号"), 0, 2);
    grid->addWidget(m_partNo, 0, 3);
    grid->addWidget(caption("产地"), 0, 4);
    grid->addWidget(m_madein, 0, 5);
    grid->addWidget(caption("分类"), 0, 6);
    grid->addWidget(m_class, 0, 7);
    grid->addWidget(caption("设备编号"), 1, 0);
    grid->addWidget(m_assetCode, 1, 1);
    grid->addWidget(caption("设备名称"), 1, 2);
    grid->addWidget(m_assetName, 1, 3);
    grid->addWidget(caption("使用部门"), 1, 4);
    grid->addLayout(withButton(m_dept, deptButton), 1, 5);
    grid->addWidget(caption("设备分类"), 1, 6);
    grid->addLayout(withButton(m_assetClass, classButton), 1, 7);
    grid->addWidget(m_search, 0, 8);
    grid->addWidget(m_reset, 1, 8);
    return panel;
}

// While the focus is in the find panel, Enter searches and Esc clears the conditions.
void TAccessoryReportFrm::SearchClick() {
    m_whereSource->CommitEdits();
    try {
        m_accessories.OpenByWhere(m_where);
    } catch (const EDatabaseError&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

void TAccessoryReportFrm::ResetClick() {
    m_where.Clear();
    m_whereSource->Refresh();
}

void TAccessoryReportFrm::PickDeptClick() {
    m_where.PickDept(*m_whereSource, this);
}

void TAccessoryReportFrm::PickClassClick() {
    m_where.PickClass(*m_whereSource, this);
}

void TAccessoryReportFrm::AddClick() {
    const DataSet& data = m_accessories.Query();
    const int current = data.Active() && !data.IsEmpty() ? m_accessories.EqiIdFld->AsInteger() : -1;
    PickAsset(
        current,
        [this](const TAssetData& asset) {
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
    auto* window = new TAcsStatFrm(this);
    window->SetSourceSet(&data);
    window->show();
}

/*
 * Builds the installation list window on the shared part-record list. It owns a TPartfixsSet, adds
 * installation and removal date ranges, reason, remarks and machine conditions to the search
 * panel, and opens the installation editor for adding and editing, saving through the set.
 */
#include "PartfixsReportFrm.h"

#include "PartfixEditorFrm.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// In TRecordList's order: grid layout, report group, the three command hints, then the rights for
// adding, editing and deleting.
const TPartRecordsFrm::TRecordList kList{116, 111, "添加备件安装记录", "修改当前安装记录", "删除当前安装记录",
                                         145, 146, 147};

} // namespace

TPartfixsReportFrm::TPartfixsReportFrm(QWidget* parent) : TPartRecordsFrm(parent) {
    setWindowTitle(QStringLiteral("备件安装"));
    setObjectName(QStringLiteral("PartfixsReportFrm"));
    // The order is required: SetRecords creates the panel, grid and where source that FillPanel
    // uses, and FinishRecords lays the window out and searches only once the panel is complete,
    // starting from the installation-date condition.
    SetRecords(m_partfixs, m_partfixs.Where, kList);
    FillPanel();
    FinishRecords(*m_partfixs.Where.Fixtime1Fld);
}

TPartfixsReportFrm::~TPartfixsReportFrm() = default;

void TPartfixsReportFrm::FillPanel() {
    QWidget* panel = Panel();
    m_fixFrom = DateCondition(panel);
    m_fixTo = DateCondition(panel);
    m_unfixFrom = DateCondition(panel);
    m_unfixTo = DateCondition(panel);
    m_reason = new TjtEdit(panel);
    m_remarks = new TjtEdit(panel);
    m_asset = new TjtEdit(panel);
    // Read-only: the machine condition is set by PickAssetClick, which also fills the Id that
    // narrows the list.
    m_asset->setReadOnly(true);
    auto* assetButton = TextButton(QStringLiteral("..."), panel);

    TPartfixsWhere& where = m_partfixs.Where;
    DataSource& source = WhereSource();
    source.Bind(m_fixFrom, *where.Fixtime1Fld);
    source.Bind(m_fixTo, *where.Fixtime2Fld);
    source.Bind(m_unfixFrom, *where.Unfixtime1Fld);
    source.Bind(m_unfixTo, *where.Unfixtime2Fld);
    source.Bind(m_reason, *where.UnfixReasonFld);
    source.Bind(m_remarks, *where.RemarksFld);
    source.Bind(m_asset, *where.AssetCodeFld);
    connect(assetButton, &QToolButton::clicked, this, &TPartfixsReportFrm::PickAssetClick);

    QGridLayout* grid = PanelGrid();
    grid->addWidget(Caption(QStringLiteral("安装日期")), 0, 0);
    grid->addLayout(RangeRow(m_fixFrom, m_fixTo, Caption(QStringLiteral("-"))), 0, 1);
    grid->addWidget(Caption(QStringLiteral("拆卸原因")), 0, 2);
    grid->addWidget(m_reason, 0, 3);
    grid->addWidget(Caption(QStringLiteral("拆卸日期")), 1, 0);
    grid->addLayout(RangeRow(m_unfixFrom, m_unfixTo, Caption(QStringLiteral("-"))), 1, 1);
    grid->addWidget(Caption(QStringLiteral("备注")), 1, 2);
    grid->addWidget(m_remarks, 1, 3);
    grid->addWidget(Caption(QStringLiteral("设备")), 1, 4);
    grid->addLayout(RangeRow(m_asset, assetButton), 1, 5);
}

void TPartfixsReportFrm::PickAssetClick() {
    // Committed first so typed conditions survive the Refresh that follows the pick.
    CommitWhere();
    m_partfixs.Where.PickAsset(WhereSource(), this);
}

int TPartfixsReportFrm::Edit(bool isNew) {
    const bool hasRow = HasCurrentRow();
    TPartfixInput input;
    // An edit starts from the current row's values; a new record starts blank except for an
    // installation time of now.
    if (!isNew) input = m_partfixs.Input();
    else input.Fixtime = QDateTime::currentDateTime();
    // A new installation starts from the part and machine of the current one.
    const TAssetData asset = hasRow ? m_partfixs.AssetData() : TAssetData{};
    const TPartData part = hasRow ? m_partfixs.PartData() : TPartData{};
    // The editor calls this on OK, and a false from Save keeps the editor open.
    const auto save = [this, isNew](const TAssetData& a, const TPartData& p, const TPartfixInput& typed) {
        return m_partfixs.Save(isNew, a, p, typed);
    };
    TPartfixEditorFrm editor(asset, part, input, save, this);
    return editor.exec();
}

void TPartfixsReportFrm::AddClick() {
    Edit(true);
}

void TPartfixsReportFrm::EditClick() {
    if (HasCurrentRow()) Edit(false);
}

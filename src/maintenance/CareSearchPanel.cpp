/*
 * Builds the search panel shared by the item list and the care record list. A DataSource binds
 * every input to a field of the where set. CommitEdits moves what is typed into the conditions,
 * and Refresh or Reset moves the conditions back into the inputs. forItems adds a next-care-date
 * input and a 到期保养 checkbox; otherwise the panel gets a keyword edit. The department and class
 * edits are read-only and are filled by pickers, opened from their buttons or by a double-click.
 */
#include "CareSearchPanel.h"

#include "CareitemWhere.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// These are the pick-list numbers given to PickListCombo. The staff list uses the same number as
// the care record editor's staff combo.
constexpr int kNameList = 112;
constexpr int kItemList = 113;
constexpr int kStaffList = 114;
constexpr int kPlaceList = 115;

// Day counts and the item number accept whole numbers only. The hour inputs keep NumberEdit's own
// type.
TjtEdit* WholeNumberEdit(QWidget* parent) {
    TjtEdit* edit = NumberEdit(parent);
    edit->SetEditType(etInteger);
    return edit;
}

} // namespace

TCareSearchPanel::TCareSearchPanel(TCareitemWhere& where, bool forItems, QWidget* parent)
    : QWidget(parent), m_where(where), m_source(new DataSource(where.DataSet(), this)),
      m_name(PickListCombo(kNameList, this)), m_item(PickListCombo(kItemList, this)),
      m_man(PickListCombo(kStaffList, this)), m_place(PickListCombo(kPlaceList, this)),
      m_code(new TjtEdit(this)), m_assetName(new TjtEdit(this)), m_dept(new TjtEdit(this)),
      m_class(new TjtEdit(this)), m_daysFrom(WholeNumberEdit(this)), m_daysTo(WholeNumberEdit(this)),
      m_hoursFrom(NumberEdit(this)), m_hoursTo(NumberEdit(this)),
      m_itemId(WholeNumberEdit(this)), m_dateFrom(DateCondition(this)), m_dateTo(DateCondition(this)),
      m_search(TextButton(QStringLiteral("查询"), this)), m_reset(TextButton(QStringLiteral("重置"), this)) {
    // These two conditions can be set only through their pickers.
    m_dept->setReadOnly(true);
    m_class->setReadOnly(true);
    auto* deptButton = TextButton(QStringLiteral("..."), this);
    auto* classButton = TextButton(QStringLiteral("..."), this);
    m_source->Bind(m_name, *where.ciCarenameFld);
    m_source->Bind(m_item, *where.ciCareitemFld);
    m_source->Bind(m_daysFrom, *where.ciFixedays1Fld);
    m_source->Bind(m_daysTo, *where.ciFixedays2Fld);
    m_source->Bind(m_hoursFrom, *where.ciPlanhours1Fld);
    m_source->Bind(m_hoursTo, *where.ciPlanhours2Fld);
    m_source->Bind(m_dateFrom, *where.crCaredate1Fld);
    m_source->Bind(m_dateTo, *where.crCaredate2Fld);
    m_source->Bind(m_man, *where.crCaremanFld);
    m_source->Bind(m_code, *where.AssetCodeFld);
    m_source->Bind(m_assetName, *where.AssetNameFld);
    // This field is looked up by its name, UseDeptPath, instead of through a field member of the
    // where set.
    m_source->Bind(m_dept, where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    m_source->Bind(m_class, *where.AssetClassFld);
    m_source->Bind(m_place, *where.AssetFixplaceFld);
    m_source->Bind(m_itemId, *where.ciIdFld);

    // Only one mode's widgets are created; the others stay nullptr. LayOut and the getters in the
    // header rely on that.
    if (forItems) {
        m_nextDate = DateCondition(this);
        m_hinted = new QCheckBox(QStringLiteral("到期保养"), this);
        m_source->Bind(m_nextDate, *where.NextCaredateFld);
        m_source->Bind(m_hinted, *where.CareHintedFld);
    } else {
        m_keyword = new TjtEdit(this);
        m_source->Bind(m_keyword, *where.KeywordFld);
    }
    // LayOut must run after the mode widgets exist, because it tells the mode from m_hinted.
    LayOut(deptButton, classButton);

    connect(m_search, &QToolButton::clicked, this, &TCareSearchPanel::searchRequested);
    connect(m_reset, &QToolButton::clicked, this, &TCareSearchPanel::Reset);
    connect(deptButton, &QToolButton::clicked, this, &TCareSearchPanel::PickDeptClick);
    connect(classButton, &QToolButton::clicked, this, &TCareSearchPanel::PickClassClick);
    // The filter turns a double-click on either read-only edit into its picker.
    m_dept->installEventFilter(this);
    m_class->installEventFilter(this);
}

void TCareSearchPanel::LayOut(QWidget* deptButton, QWidget* classButton) {
    // m_hinted is created only in item mode, so a non-null m_hinted means the item list.
    const bool forItems = m_hinted != nullptr;
    // Builds a from-至-to row from two inputs.
    const auto range = [this](QWidget* from, QWidget* to) {
        return RangeRow(from, to, new QLabel(QStringLiteral("至"), this));
    };
    TPanelGrid grid(this);
    grid.Add(0, 0, QStringLiteral("保养名称"), m_name);
    grid.Add(0, 2, QStringLiteral("保养项目"), m_item);
    grid.Add(0, 4, QStringLiteral("定检天数"), range(m_daysFrom, m_daysTo));
    grid.Add(0, 6, QStringLiteral("计划工时"), range(m_hoursFrom, m_hoursTo));
    // The date range spans three columns. In item mode the date and person labels read as the last
    // care, because an item row shows its latest record.
    grid.Add(1, 0, forItems ? QStringLiteral("上次保养日期") : QStringLiteral("保养日期"),
             range(m_dateFrom, m_dateTo), 3);
    grid.Add(1, 4, forItems ? QStringLiteral("上次保养人") : QStringLiteral("保养人"), m_man);
    grid.Add(1, 6, QStringLiteral("设备编号"), m_code);
    grid.Add(2, 0, QStringLiteral("设备名称"), m_assetName);
    grid.Add(2, 2, QStringLiteral("使用部门"), RangeRow(m_dept, deptButton));
    grid.Add(2, 4, QStringLiteral("设备分类"), RangeRow(m_class, classButton));
    grid.Add(2, 6, QStringLiteral("安装地点"), m_place);
    if (forItems) {
        grid.Add(3, 0, QStringLiteral("下次保养日期"), m_nextDate);
        grid.Add(3, 2, QStringLiteral("保养序号"), m_itemId);
        // The checkbox carries its own text, so it is placed without a label.
        grid.Grid()->addWidget(m_hinted, 3, 4);
    } else {
        grid.Add(3, 0, QStringLiteral("保养序号"), m_itemId);
        grid.Add(3, 2, QStringLiteral("关键描述"), m_keyword, 3);
    }
    grid.Grid()->addWidget(m_search, 3, 6);
    grid.Grid()->addWidget(m_reset, 3, 7, Qt::AlignLeft);
}

// An exception from committing is shown and becomes false. Searches and pickers then stop instead
// of running on half-typed conditions.
bool TCareSearchPanel::CommitEdits() {
    try {
        m_source->CommitEdits();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    return true;
}

// The inputs are refreshed after the conditions are cleared, so they show the emptied values.
void TCareSearchPanel::Reset() {
    m_where.Clear();
    m_source->Refresh();
}

void TCareSearchPanel::Refresh() {
    m_source->Refresh();
}

// Only a double-click on the department or class edit is consumed, by returning true. Every other
// event goes on to QWidget.
bool TCareSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_dept || watched == m_class)) {
        if (watched == m_dept) PickDeptClick();
        else PickClassClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The typed inputs are committed first, so the picker works on a where set holding them. If the
// commit fails, the picker does not open.
void TCareSearchPanel::PickClassClick() {
    if (CommitEdits()) m_where.PickClass(*m_source, this);
}

void TCareSearchPanel::PickDeptClick() {
    if (CommitEdits()) m_where.PickDept(*m_source, this);
}

/*
 * Builds the advanced search dialog. One tab holds inputs bound to the fields of an asset
 * condition set, and a second tab holds inputs bound to an accessory condition set, each through
 * its own DataSource. Edit and Combo put a caption and an input into two neighbouring grid cells,
 * and they choose the source by which set owns the field. The department is set through a picker
 * instead of being typed. On accept, both sources commit into their condition sets, and the caller
 * reads ByAccessories to learn which set to search by.
 */
#include "AssetFind2Frm.h"

#include "AssetRestriction.h"
#include "DeptPickerFrm.h"
#include "SystatuSet.h"
#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "platform/dataset/DataSource.h"
#include "ui/jtComboBox.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFundSourceList = 101;
constexpr int kChkAcptList = 102;
constexpr int kAccessoryClassList = 108;
// These are PickLists keys for the combos' values. The six class lists take consecutive keys
// starting at kClassValuesKey, so they use keys 6 to 11.
constexpr int kClassValuesKey = 6;

// Supplies the status names filled in by SystatuSet, used as the items of the status combo.
QStringList Statuses() {
    QStringList statuses;
    SystatuSet.StatusList(statuses);
    return statuses;
}
} // namespace

// Both sources are built in the initializer list on the condition sets' data sets, so m_assetWhere
// and m_accessoriesWhere must be declared before the sources. The pages are built in the body
// because Edit and Combo bind through those sources.
TAssetFind2Frm::TAssetFind2Frm(QWidget* parent)
    : TADlgFrm(parent), m_assetSource(new DataSource(m_assetWhere.DataSet(), this)),
      m_accessorySource(new DataSource(m_accessoriesWhere.DataSet(), this)), m_pages(new QTabWidget(Body())) {
    setWindowTitle(QStringLiteral("查找"));
    m_pages->addTab(AssetPage(), QStringLiteral("设备信息"));
    m_pages->addTab(AccessoryPage(), QStringLiteral("附件"));
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

TAssetFind2Frm::~TAssetFind2Frm() = default;

bool TAssetFind2Frm::ByAccessories() const {
    // Index 1 is the accessory tab, the second one added in the constructor.
    return m_pages->currentIndex() == 1;
}

// Each field takes two grid columns, the caption at column and the input at column + 1. A field
// owned by the asset condition set binds to the asset source, and any other field binds to the
// accessory source.
QLineEdit* TAssetFind2Frm::Edit(QGridLayout* grid, int row, int column, const QString& caption, Field& field) {
    auto* edit = new TjtEdit(grid->parentWidget());
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, column);
    grid->addWidget(edit, row, column + 1);
    (&field.Owner() == &m_assetWhere.DataSet() ? m_assetSource : m_accessorySource)->Bind(edit, field);
    return edit;
}

QComboBox* TAssetFind2Frm::Combo(QGridLayout* grid, int row, int column, const QString& caption, Field& field,
                                 const QStringList& items) {
    auto* combo = new TjtComboBox(grid->parentWidget());
    combo->setEditable(true);
    combo->addItems(items);
    // The combo starts with nothing chosen, so the first item is not shown as if it had been
    // picked.
    combo->setCurrentIndex(-1);
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, column);
    grid->addWidget(combo, row, column + 1);
    (&field.Owner() == &m_assetWhere.DataSet() ? m_assetSource : m_accessorySource)->Bind(combo, field);
    return combo;
}

QWidget* TAssetFind2Frm::AssetPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    TAssetWhere& w = m_assetWhere;
    Edit(grid, 0, 0, QStringLiteral("设备编码"), *w.CodeFld);
    Edit(grid, 0, 2, QStringLiteral("设备名称"), *w.EqiNameFld);
    // No input for a column the operator may not see: what it finds would tell its values.
    if (AssetColumnVisible(QStringLiteral("PartNo"))) Edit(grid, 1, 0, QStringLiteral("规格型号"), *w.PartNoFld);
    if (AssetColumnVisible(QStringLiteral("Manufactory")))
        Edit(grid, 1, 2, QStringLiteral("制造厂家"), *w.ManufactoryFld);
    Edit(grid, 2, 0, QStringLiteral("主机编号"), *w.MainCodeFld);
    // This edit shows UseDeptPath and is read-only. The department itself is written into
    // UseDeptFld by PickDept, which the button beside it opens.
    QLineEdit* dept = Edit(grid, 2, 2, QStringLiteral("使用部门"),
                           w.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    dept->setReadOnly(true);
    m_deptButton = new QToolButton(page);
    m_deptButton->setText(QStringLiteral("..."));
    // The button sits in column 4, right of the department input in column 3.
    grid->addWidget(m_deptButton, 2, 4);
    connect(m_deptButton, &QToolButton::clicked, this, &TAssetFind2Frm::PickDept);
    Edit(grid, 3, 0, QStringLiteral("安装地点"), *w.FixPlaceFld);

    auto* dates = new QHBoxLayout;
    auto* from = new TjtDateTimePicker(page);
    auto* to = new TjtDateTimePicker(page);
    for (TjtDateTimePicker* picker : {from, to}) {
        picker->SetShowCheckbox(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The check box sits inside the box, in front of the date: the year needs room after it.
        const auto* check = picker->findChild<QCheckBox*>();
        picker->setMinimumWidth(picker->sizeHint().width() + (check ? check->sizeHint().width() + 2 : 0));
    }
    // BuyDate1Fld and BuyDate2Fld are the two ends of the purchase date range.
    m_assetSource->Bind(from, *w.BuyDate1Fld);
    m_assetSource->Bind(to, *w.BuyDate2Fld);
    dates->addWidget(from);
    dates->addWidget(new QLabel(QStringLiteral("至"), page));
    dates->addWidget(to);
    grid->addWidget(new QLabel(QStringLiteral("购置日期"), page), 3, 2);
    grid->addLayout(dates, 3, 3);

    Combo(grid, 4, 0, QStringLiteral("设备状况"), *w.StatusFld, Statuses());
    Combo(grid, 4, 2, QStringLiteral("验收情况"), *w.ChkAcptFld, PickLists.Items(kChkAcptList));
    Combo(grid, 5, 0, QStringLiteral("资金来源"), *w.FundSourceFld, PickLists.Items(kFundSourceList));
    Field* classes[] = {w.AssetClassAFld, w.AssetClassBFld, w.AssetClassCFld,
                        w.AssetClassDFld, w.AssetClassEFld, w.AssetClassFFld};
    // The class combos run two to a row from row 6. For example, i = 3 lands at row 6 + 3/2 = 7,
    // column (3 % 2) * 2 = 2, with caption ClassLabels[3] and list key 6 + 3 = 9.
    for (int i = 0; i < 6; ++i)
        Combo(grid, 6 + i / 2, (i % 2) * 2, AppLabels.ClassLabels.value(i), *classes[i],
              PickLists.Items(kClassValuesKey + i));
    return page;
}

QWidget* TAssetFind2Frm::AccessoryPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    TAccessoriesWhere& w = m_accessoriesWhere;
    Edit(grid, 0, 0, QStringLiteral("附件名称"), *w.ProductNameFld);
    Edit(grid, 1, 0, QStringLiteral("规格型号"), *w.PartNoFld);
    Edit(grid, 2, 0, QStringLiteral("产地"), *w.MadeinFld);
    Combo(grid, 3, 0, QStringLiteral("分类"), *w.ClassAFld, PickLists.Items(kAccessoryClassList));
    // Stretch below the last row keeps the four inputs at the top of the tab.
    grid->setRowStretch(4, 1);
    return page;
}

void TAssetFind2Frm::PickDept() {
    // Values typed on the page are committed first, because the Refresh after the pick redraws the
    // inputs from the fields.
    m_assetSource->CommitEdits();
    PickDepartment(m_assetWhere.UseDeptFld->AsString(),
                   [this](const QString& code, const QString&, const QString&) {
                       m_assetWhere.UseDeptFld->SetAsString(code);
                       m_assetSource->Refresh();
                       return true;
                   },
                   this);
}

void TAssetFind2Frm::accept() {
    // Both sources commit whichever tab is in front, so each condition set holds what was typed
    // before the caller reads it.
    m_assetSource->CommitEdits();
    m_accessorySource->CommitEdits();
    TADlgFrm::accept();
}

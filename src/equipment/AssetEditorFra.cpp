/*
 * Builds the basic equipment tab as a grid of captions and inputs, filled down three caption–input
 * column pairs of nine rows each. Code and using department sit beside "..." buttons that open
 * their pickers. Columns the operator may not see get a disabled placeholder, and class levels not
 * in use get a disabled combo. When the options change, it rebuilds the class combos, reloads the
 * pick lists and statuses, reapplies the lock and shows the row again. Save checks the code's
 * prefix and whether it is already in use before SaveBasic writes the row.
 */
#include "AssetEditorFra.h"

#include "CodeInUse.h"
#include "CoderFrm.h"
#include "DeptPickerFrm.h"
#include "SystatuSet.h"
#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "ui/jtComboBox.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Key values of the six class levels: values offered, name and whether the level is in use.
constexpr int kClassValuesKey = 5;
// Level n reads its in-use flag at kClassInUseKey + n and its values at kClassValuesKey + n; level
// 1 gives 68 and 6.
constexpr int kClassInUseKey = 67;
// Pick lists.
constexpr int kFundSourceList = 101;
constexpr int kAcceptanceList = 102;
constexpr int kStaffList = 114;

const char* const kClassFields[] = {"ClassA", "ClassB", "ClassC", "ClassD", "ClassE", "ClassF"};

struct TPickListInput {
    const char* Field;
    int List;
};
// Combos found again by object name in OptionsChanged, to reload their lists.
const TPickListInput kPickListInputs[] = {
    {"ChkAcpt", kAcceptanceList}, {"Functionary", kStaffList}, {"FundSource", kFundSourceList}};

QWidget* WithButton(QWidget* input, QPushButton* button) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    // No margins and 1 pixel of spacing, so the input and its button fill the grid cell like a
    // single input.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(input, 1);
    row->addWidget(button);
    return box;
}

QStringList StatusItems() {
    QStringList items;
    SystatuSet.StatusList(items);
    return items;
}

} // namespace

// The code edit and both buttons are made in the initializer list, before FieldGrid places them.
TAssetEditorFra::TAssetEditorFra(QWidget* parent)
    : TAssetEditorBaseFra(parent), edtCode1(NewEdit(QStringLiteral("Code"))),
      btnCode1(NewLookupButton("btnCode1")), btnDept1(NewLookupButton("btnDept1")) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton());
    buttons->addWidget(CancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(FieldGrid());
    layout->addStretch();
    layout->addLayout(buttons);

    connect(btnCode1, &QPushButton::clicked, this, &TAssetEditorFra::CodeClick);
    connect(btnDept1, &QPushButton::clicked, this, &TAssetEditorFra::DeptClick);
    // The tab starts locked until SetAssetId opens a record that may be edited.
    SetEditable(false);
}

QLayout* TAssetEditorFra::FieldGrid() {
    auto* grid = new QGridLayout;
    m_grid = grid;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Cell n goes to row n % 9, caption column n / 9 * 2 and input column one to its right; cell
    // 10 gives row 1, columns 2 and 3.
    int cell = 0;
    // Three columns of caption and input, filled down.
    const auto put = [&](const QString& caption, QWidget* input, QWidget* shown = nullptr) {
        QLabel* caption1 = NewLabel(caption, input);
        // Inputs disabled from the start (restricted, class not in use) grey their caption.
        caption1->setEnabled(input->isEnabled());
        grid->addWidget(caption1, cell % 9, cell / 9 * 2);
        grid->addWidget(shown ? shown : input, cell % 9, cell / 9 * 2 + 1);
        ++cell;
        return caption1;
    };
    // Values for a combo's drop-down, read from PickLists by list number.
    const auto items = [](int key) { return PickLists.Items(key); };

    put(QStringLiteral("设备编号"), edtCode1, WithButton(edtCode1, btnCode1));
    put(Fld(QStringLiteral("EqiName")).DisplayLabel(), NewEdit(QStringLiteral("EqiName")));
    put(Fld(QStringLiteral("PartNo")).DisplayLabel(), RestrictedEdit(QStringLiteral("PartNo")));
    put(QStringLiteral("制造厂家"), RestrictedEdit(QStringLiteral("Manufactory")));
    put(QStringLiteral("设备状况"), NewCombo(QStringLiteral("Status"), StatusItems()));
    put(QStringLiteral("启用日期"), NewDate(QStringLiteral("UseDate")));
    put(QStringLiteral("购置日期"), NewDate(QStringLiteral("BuyDate")));
    put(QStringLiteral("出厂日期"), NewDate(QStringLiteral("FactoryDate")));
    put(QStringLiteral("出厂编号"), NewEdit(QStringLiteral("FactoryCode")));
    put(QStringLiteral("主机编号"), NewEdit(QStringLiteral("MainCode")));
    put(QStringLiteral("耐用年限"), NewEdit(QStringLiteral("DurableYears")));
    put(QStringLiteral("折旧年限"), NewEdit(QStringLiteral("DepreciationYears")));
    put(QStringLiteral("财务类别"), NewEdit(QStringLiteral("FinanceType")));
    put(QStringLiteral("验收情况"), NewCombo(QStringLiteral("ChkAcpt"), items(kAcceptanceList)));
    put(QStringLiteral("安装地点"), NewEdit(QStringLiteral("FixPlace")));
    TjtEdit* dept = NewShowEdit(QStringLiteral("UseDeptPath"));
    put(QStringLiteral("使用部门"), dept, WithButton(dept, btnDept1));
    put(QStringLiteral("操作人员"), NewCombo(QStringLiteral("Functionary"), items(kStaffList)));
    put(QStringLiteral("资金来源"), NewCombo(QStringLiteral("FundSource"), items(kFundSourceList)));
    // The last input before the classes; RebuildClass chains the first class combo after it in the
    // tab order.
    m_beforeClasses = RestrictedEdit(QStringLiteral("OriginalValue"));
    put(QStringLiteral("设备原值"), m_beforeClasses);
    for (int level = 1; level <= 6; ++level) {
        TClassCell& classCell = m_classes[level - 1];
        // Row and input column are kept so RebuildClass can put a new input in the same cell. The
        // classes take cells 19 to 24, so level 1 sits in row 1, input column 5.
        classCell = {cell % 9, cell / 9 * 2 + 1, nullptr, ClassCombo(level)};
        classCell.Caption = put(AppLabels.ClassLabels.value(level - 1), classCell.Input);
    }
    // Only the input columns 1, 3 and 5 stretch; the caption columns keep their width.
    for (int column = 1; column < 6; column += 2)
        grid->setColumnStretch(column, 1);
    return grid;
}

QWidget* TAssetEditorFra::RestrictedEdit(const QString& fieldName) {
    // A field the operator may see gets a normal bound edit. Otherwise the placeholder is neither
    // bound nor in m_inputs, so SetEditable never enables it.
    if (Fld(fieldName).Visible()) return NewEdit(fieldName);
    auto* edit = new TjtEdit(this);
    edit->setObjectName(fieldName);
    edit->setText(QStringLiteral("无权限"));
    edit->setEnabled(false);
    return edit;
}

QWidget* TAssetEditorFra::ClassCombo(int level) {
    const QString field = QString::fromLatin1(kClassFields[level - 1]);
    // A level not in use gets a single-item combo that is unbound and outside m_inputs and
    // m_combos.
    if (KeyValue2.GetBool(kClassInUseKey + level))
        return NewCombo(field, PickLists.Items(kClassValuesKey + level));
    auto* combo = new TjtComboBox(this);
    combo->setObjectName(field);
    combo->addItem(QStringLiteral("未启用"));
    combo->setEnabled(false);
    return combo;
}

void TAssetEditorFra::EditableChanged(bool) {
    // The buttons follow the read-only state that SetEditable has just set on the fields.
    btnCode1->setEnabled(!Fld(QStringLiteral("Code")).ReadOnly());
    btnDept1->setEnabled(!Fld(QStringLiteral("UseDeptId")).ReadOnly());
}

void TAssetEditorFra::OptionsChanged() {
    TAssetEditorBaseFra::OptionsChanged();
    for (int level = 1; level <= 6; ++level)
        RebuildClass(level);
    for (const TPickListInput& input : kPickListInputs) {
        auto* combo = findChild<TjtComboBox*>(QString::fromLatin1(input.Field));
        SetItems(combo, PickLists.Items(input.List));
    }
    SetItems(findChild<TjtComboBox*>(QStringLiteral("Status")), StatusItems());
    // SetEditable and ShowRow run again so the rebuilt class combos take the current lock and show
    // the row's values.
    SetEditable(Editable());
    ShowRow();
}

// A class taken into use or out of it needs the other kind of input.
void TAssetEditorFra::RebuildClass(int level) {
    TClassCell& cell = m_classes[level - 1];
    // The input is taken out of the base's lists before it is deleted, so those lists never point
    // to a deleted widget.
    ForgetInput(cell.Input);
    delete cell.Input;
    cell.Input = ClassCombo(level);
    m_grid->addWidget(cell.Input, cell.Row, cell.Column);
    // The new widget is re-chained after the input before it in the tab order, and the caption's
    // buddy and grey state move to it.
    setTabOrder(level == 1 ? m_beforeClasses : m_classes[level - 2].Input, cell.Input);
    cell.Caption->setBuddy(cell.Input);
    cell.Caption->setEnabled(cell.Input->isEnabled());
}

void TAssetEditorFra::CodeClick() {
    QString code;
    if (!PickCode(code, this) || code.isEmpty()) return;
    // Edit puts the row into editing, which enables "确定" and "取消" before the code is written.
    AssetsSet().Query().Edit();
    AssetsSet().CodeFld->SetAsString(code);
    // A code typed but not yet taken into the row would otherwise win over the generated one.
    edtCode1->setText(code);
}

void TAssetEditorFra::DeptClick() {
    Field& dept = Fld(QStringLiteral("UseDeptId"));
    PickDepartment(
        dept.AsString(),
        [this, &dept](const QString& code, const QString&, const QString&) {
            AssetsSet().Query().Edit();
            dept.SetAsString(code);
            return true;
        },
        this);
}

bool TAssetEditorFra::Save() {
    // The checks run in order and stop at the first failure, so SaveBasic runs only on a code that
    // passed both.
    return CheckCodePrefix(edtCode1->text()) && ConfirmCodeInUse(edtCode1->text(), AssetId()) &&
           AssetsSet().SaveBasic();
}

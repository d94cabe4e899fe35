/*
 * Runs a modal dialog that records one repair of a spare part. The part's profile is shown on the
 * left, and the repair fields are entered on the right. The part is fixed for the dialog's life.
 * On OK both cost fields must parse as numbers. The collected input then goes, with the part, to
 * the m_edited callback, and the dialog closes only if the callback accepts it or no callback is
 * set.
 */
#include "PartrepairEditorFrm.h"

#include "PrtProfile.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/ListParts.h"
#include "ui/jtCtrls.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace {

// The pick list of staff names.
constexpr int kStaffList = 114;

// Each memo gets the shared focus colouring, like the other inputs.
QPlainTextEdit* Memo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    InstallFocusColour(memo);
    return memo;
}

// The number in the input, or the input focused after the number-input error was shown.
bool ReadNumber(TjtEdit* edit, double& value) {
    // An EConvertError is shown to the user and turned into false, so the caller only has to
    // return.
    try {
        value = edit->AsDouble();
        return true;
    } catch (const EConvertError& e) {
        ShowError(e);
        edit->setFocus();
        return false;
    }
}

} // namespace

TPartrepairEditorFrm::TPartrepairEditorFrm(const TPartData& part, const TPartrepairInput& input,
                                           TPartrepairEdited edited, QWidget* parent)
    : TADlgFrm(parent), m_edited(std::move(edited)), m_part(part), m_profile(new TPrtProfile(Body())) {
    setWindowTitle(QStringLiteral("备件维修"));
    setObjectName(QStringLiteral("PartrepairEditorFrm"));
    // Loads the part by its Id so the profile shows its stored record, not just the texts passed
    // in.
    m_parts.OpenById(part.Id);
    m_profile->ShowPart(m_parts);
    // The profile keeps a fixed width, and the input column takes the rest because its stretch is
    // 1.
    m_profile->setFixedWidth(230);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_profile);
    layout->addWidget(CreateInputs(), 1);
    Show(input);
    resize(640, 420);
}

QWidget* TPartrepairEditorFrm::CreateInputs() {
    auto* box = new QWidget(Body());
    m_date = new TjtDateTimePicker(box);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_troubles = Memo(box);
    m_repairman = PickListCombo(kStaffList, box);
    m_details = Memo(box);
    m_costTime = NumberEdit(box);
    m_costMoney = NumberEdit(box);
    m_notes = new TjtEdit(box);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("维修日期"), m_date);
    form->addRow(QStringLiteral("故障描述"), m_troubles);
    form->addRow(QStringLiteral("维修人"), m_repairman);
    form->addRow(QStringLiteral("维修描述"), m_details);
    form->addRow(QStringLiteral("维修工时"), m_costTime);
    form->addRow(QStringLiteral("维修费用"), m_costMoney);
    form->addRow(QStringLiteral("备注"), m_notes);
    return box;
}

void TPartrepairEditorFrm::Show(const TPartrepairInput& input) {
    // An invalid date leaves the picker empty instead of showing a default date.
    m_date->SetAsDate(input.RepairDate.isValid() ? QVariant(input.RepairDate) : QVariant());
    m_troubles->setPlainText(input.Troubles);
    m_repairman->setEditText(input.Repairman);
    m_details->setPlainText(input.RepairDetails);
    m_costTime->SetAsDouble(input.CostTime);
    m_costMoney->SetAsDouble(input.CostMoney);
    m_notes->setText(input.Notes);
}

void TPartrepairEditorFrm::accept() {
    TPartrepairInput input;
    // Because of short-circuiting, cost money is parsed only after cost time succeeds. The focus
    // therefore goes to the first field that fails.
    if (!ReadNumber(m_costTime, input.CostTime) || !ReadNumber(m_costMoney, input.CostMoney)) return;
    input.RepairDate = m_date->date();
    input.Troubles = m_troubles->toPlainText();
    input.Repairman = m_repairman->currentText();
    input.RepairDetails = m_details->toPlainText();
    input.Notes = m_notes->text();
    // The part passed on is the one the dialog opened with. A false result from the callback keeps
    // the dialog open with what was typed.
    if (m_edited && !m_edited(m_part, input)) return;
    TADlgFrm::accept();
}

/*
 * Part editor dialog: eight text inputs S1–S8, five numbers F1–F5, editable class and status
 * lists, a stock minimum and remarks, each registered in m_inputs under its field name. SetValues
 * and Values move a TPartValues to and from the inputs by those names. On 确定, accept checks every
 * number input, hands the values to the callback and only then closes; a bad number keeps the
 * dialog open.
 */
#include "PartEditorFrm.h"

#include "PartLabels.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "ui/ADlgFrm.h"
#include "ui/jtComboBox.h"
#include "ui/jtEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pick-list ids passed to PickLists.Items for the class and status combos.
constexpr int kClassList = 109;
constexpr int kStatusList = 107;

// Builds a name from a zero-based index: ('S', 0) gives "S1" and ('F', 4) gives "F5".
QString Numbered(char prefix, size_t index) {
    return QStringLiteral("%1%2").arg(QLatin1Char(prefix)).arg(index + 1);
}

} // namespace

TPartEditorFrm::TPartEditorFrm(TEdited edited, QWidget* parent)
    : TaFrm(parent), m_edited(std::move(edited)), m_remarks(new QPlainTextEdit(this)),
      m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("备件"));
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Titles come from PartLabel, so the form names the fields the way the catalogue does.
    for (size_t i = 0; i < 8; ++i)
        left->addRow(PartLabel(Numbered('S', i)), NewEdit(Numbered('S', i), false));
    for (size_t i = 0; i < 5; ++i)
        right->addRow(PartLabel(Numbered('F', i)), NewEdit(Numbered('F', i), true));
    right->addRow(PartLabel(QStringLiteral("ClassA")),
                  NewCombo(QStringLiteral("ClassA"), kClassList));
    right->addRow(PartLabel(QStringLiteral("Status")),
                  NewCombo(QStringLiteral("Status"), kStatusList));
    right->addRow(QStringLiteral("库存下限"), NewEdit(QStringLiteral("MinQty"), true));
    // Registered by hand so that Input("Remarks") finds it like the other fields.
    m_inputs.insert(QStringLiteral("Remarks"), m_remarks);
    // Tab moves to the next input instead of typing a tab character.
    m_remarks->setTabChangesFocus(true);
    m_remarks->setFixedHeight(60);

    auto* columns = new QGridLayout;
    columns->addLayout(left, 0, 0);
    columns->addLayout(right, 0, 1);
    auto* remarks = new QFormLayout;
    remarks->addRow(PartLabel(QStringLiteral("Remarks")), m_remarks);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(remarks);
    layout->addLayout(ButtonRow({m_ok, m_cancel}));
    connect(m_ok, &QPushButton::clicked, this, &TPartEditorFrm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Filling the form with a default TPartValues shows the minimum's 0 from the start.
    SetValues(TPartValues());
}

TjtEdit* TPartEditorFrm::NewEdit(const QString& fieldName, bool number) {
    auto* edit = new TjtEdit(this);
    if (number) {
        edit->SetEditType(etNumber);
        edit->SetAlignment(taRightJustify);
        // Collected so that NumbersValid can check each number input before accepting.
        m_numbers.append(edit);
    } else {
        edit->setMaxLength(50);
    }
    edit->setMinimumWidth(180);
    m_inputs.insert(fieldName, edit);
    return edit;
}

QComboBox* TPartEditorFrm::NewCombo(const QString& fieldName, int pickList) {
    auto* combo = new TjtComboBox(this);
    combo->setEditable(true);
    combo->addItems(PickLists.Items(pickList));
    // ClassA's text is capped at 30 characters and Status's at 20.
    combo->lineEdit()->setMaxLength(fieldName == u"ClassA" ? 30 : 20);
    m_inputs.insert(fieldName, combo);
    return combo;
}

void TPartEditorFrm::SetValues(const TPartValues& v) {
    for (size_t i = 0; i < v.S.size(); ++i)
        qobject_cast<QLineEdit*>(Input(Numbered('S', i)))->setText(v.S[i]);
    for (size_t i = 0; i < v.F.size(); ++i)
        qobject_cast<TjtEdit*>(Input(Numbered('F', i)))->SetAsDouble(v.F[i]);
    qobject_cast<QComboBox*>(Input(QStringLiteral("ClassA")))->setEditText(v.ClassA);
    qobject_cast<QComboBox*>(Input(QStringLiteral("Status")))->setEditText(v.Status);
    m_remarks->setPlainText(v.Remarks);
    auto* minimum = qobject_cast<TjtEdit*>(Input(QStringLiteral("MinQty")));
    minimum->SetAsDouble(v.MinQty);
    // The minimum shows its 0, which a number input would leave blank.
    if (minimum->text().isEmpty()) minimum->setText(QStringLiteral("0"));
}

QString TPartEditorFrm::Text(const QString& fieldName) const {
    QWidget* input = Input(fieldName);
    // The combo test comes first; any other input is read as a line edit.
    if (auto* combo = qobject_cast<QComboBox*>(input)) return combo->currentText();
    return qobject_cast<QLineEdit*>(input)->text();
}

double TPartEditorFrm::Number(const QString& fieldName) const {
    return qobject_cast<TjtEdit*>(Input(fieldName))->AsDouble();
}

TPartValues TPartEditorFrm::Values() const {
    TPartValues v;
    for (size_t i = 0; i < v.S.size(); ++i)
        v.S[i] = Text(Numbered('S', i));
    for (size_t i = 0; i < v.F.size(); ++i)
        v.F[i] = Number(Numbered('F', i));
    v.ClassA = Text(QStringLiteral("ClassA"));
    v.Status = Text(QStringLiteral("Status"));
    v.Remarks = m_remarks->toPlainText();
    v.MinQty = Number(QStringLiteral("MinQty"));
    return v;
}

bool TPartEditorFrm::NumbersValid() {
    for (TjtEdit* edit : m_numbers) {
        try {
            // Called only for the EConvertError it raises on text that is not a number.
            edit->AsDouble();
        } catch (const EConvertError& e) {
            ShowError(e);
            // The first bad input is reported and focused, and the inputs after it are not
            // checked.
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TPartEditorFrm::accept() {
    if (!NumbersValid()) return;
    const TPartValues values = Values();
    // The callback sees the values before the dialog closes; with no callback the dialog simply
    // closes.
    if (m_edited) m_edited(values);
    TaFrm::accept();
}

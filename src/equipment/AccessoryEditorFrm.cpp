/*
 * Dialog for one accessory: the machine's profile on top and the accessory's inputs below. The
 * constructor looks the machine up into m_asset and fills the inputs from the given values; accept
 * gathers the typed values, reading the three numbers first, and hands machine and values to the
 * callback, closing only when it reports success.
 */
#include "AccessoryEditorFrm.h"

#include "AstProfile.h"
#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "ui/ListParts.h"
#include "ui/jtComboBox.h"
#include "ui/jtEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kUnitList = 106;
constexpr int kClassList = 108;

TjtEdit* TextInput(const QString& name, int size, QWidget* parent) {
    auto* edit = new TjtEdit(parent);
    edit->setObjectName(name);
    // Limits the typed length to the column size passed in.
    edit->setMaxLength(size);
    return edit;
}

// Null when left empty; a text that is no number raises its message in Chinese.
QVariant NumberOf(const TjtEdit* edit) {
    // Text of spaces only counts as empty and gives null.
    return edit->text().trimmed().isEmpty() ? QVariant() : QVariant(edit->AsDouble());
}

} // namespace

TAccessoryEditorFrm::TAccessoryEditorFrm(int assetId, const TAccessoryInput& input,
                                         TAccessoryEdited edited, QWidget* parent)
    : TADlgFrm(parent), m_edited(std::move(edited)), m_profile(new TAstProfile(Body())) {
    setWindowTitle(QStringLiteral("附件"));
    setObjectName(QStringLiteral("AccessoryEditorFrm"));
    // Fills m_asset from the machine's profile; accept later passes this copy to the callback.
    m_profile->ShowAsset(assetId, m_asset);
    m_profile->setFixedHeight(150);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_profile);
    layout->addWidget(CreateInputs(), 1);
    Show(input);
    resize(520, 460);
}

QWidget* TAccessoryEditorFrm::CreateInputs() {
    auto* box = new QWidget(Body());
    m_name = TextInput(QStringLiteral("ProductName"), 50, box);
    m_partNo = TextInput(QStringLiteral("PartNo"), 50, box);
    m_madein = TextInput(QStringLiteral("Madein"), 50, box);
    m_unit = PickListCombo(QStringLiteral("Unit"), kUnitList, 20, box);
    m_class = PickListCombo(QStringLiteral("ClassA"), kClassList, 30, box);
    m_remark = TextInput(QStringLiteral("Remark"), 50, box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 0);
    // Each call places a caption and its input side by side: the caption goes to grid column
    // column*2 and the input to the next one, so row(1, 1, ...) fills grid columns 2 and 3.
    const auto row = [box, grid](int line, int column, const QString& caption, QWidget* input) {
        grid->addWidget(new QLabel(caption, box), line, column * 2);
        grid->addWidget(input, line, column * 2 + 1);
    };
    row(0, 0, QStringLiteral("名称"), m_name);
    row(0, 1, QStringLiteral("规格"), m_partNo);
    row(1, 0, QStringLiteral("产地"), m_madein);
    row(1, 1, QStringLiteral("单位"), m_unit);
    row(2, 0, QStringLiteral("分类"), m_class);
    for (int i = 0; i < 3; ++i) {
        m_texts[size_t(i)] = TextInput(QStringLiteral("S%1").arg(i + 1), 50, box);
        m_numbers[size_t(i)] = TextInput(QStringLiteral("F%1").arg(i + 1), 32, box);
        m_numbers[size_t(i)]->SetEditType(etNumber);
        m_numbers[size_t(i)]->SetAlignment(taRightJustify);
        row(3 + i, 0, AppLabels.AccessoryStr.value(i), m_texts[size_t(i)]);
        row(3 + i, 1, AppLabels.AccessoryFloat.value(i), m_numbers[size_t(i)]);
    }
    grid->addWidget(new QLabel(QStringLiteral("备注"), box), 6, 0);
    // The remark spans one line and three grid columns, from 1 to 3, under both pairs.
    grid->addWidget(m_remark, 6, 1, 1, 3);
    // The stretch on the empty line below takes spare height, keeping the inputs at the top.
    grid->setRowStretch(7, 1);
    return box;
}

void TAccessoryEditorFrm::Show(const TAccessoryInput& input) {
    m_name->setText(input.ProductName);
    m_partNo->setText(input.PartNo);
    m_madein->setText(input.Madein);
    // setEditText puts a value into the combo's text even when it is not among its list entries.
    m_unit->setEditText(input.Unit);
    m_class->setEditText(input.ClassA);
    for (size_t i = 0; i < 3; ++i) {
        m_texts[i]->setText(input.S[i]);
        m_numbers[i]->SetAsVariant(input.F[i]);
    }
    m_remark->setText(input.Remark);
}

void TAccessoryEditorFrm::accept() {
    TAccessoryInput input;
    for (size_t i = 0; i < 3; ++i) {
        // The first number that fails to convert shows its error, takes the focus and keeps the
        // dialog open; the numbers after it are not checked.
        try {
            input.F[i] = NumberOf(m_numbers[i]);
        } catch (const EConvertError& e) {
            ShowError(e);
            m_numbers[i]->setFocus();
            return;
        }
        input.S[i] = m_texts[i]->text();
    }
    input.ProductName = m_name->text();
    input.PartNo = m_partNo->text();
    input.Madein = m_madein->text();
    input.Unit = m_unit->currentText();
    input.ClassA = m_class->currentText();
    input.Remark = m_remark->text();
    // A callback that returns false keeps the dialog open; with no callback the dialog just
    // closes.
    if (m_edited && !m_edited(m_asset, input)) return;
    TADlgFrm::accept();
}

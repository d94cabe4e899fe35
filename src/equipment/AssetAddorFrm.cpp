/*
 * Dialog that adds a machine from its code, name, model and maker; the button beside the code
 * picks a code into it. Accept checks the required inputs, the code's prefix and its use, then
 * appends a row through an empty machine set, writes it, posts it and keeps the new id. The
 * callback gets the set still on the new row before the dialog closes.
 */
#include "AssetAddorFrm.h"

#include "CodeInUse.h"
#include "CoderFrm.h"
#include "data/jtLib.h"
#include "ui/jtEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

TAssetAddorFrm::TAssetAddorFrm(std::function<void(TAssetsSet&)> added, QWidget* parent)
    : TADlgFrm(parent), m_added(std::move(added)) {
    setWindowTitle(QStringLiteral("添加设备"));
    m_code = new TjtEdit(Body());
    m_name = new TjtEdit(Body());
    m_partNo = new TjtEdit(Body());
    m_factory = new TjtEdit(Body());
    m_codeButton = new QToolButton(Body());
    m_codeButton->setText(QStringLiteral("..."));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_codeButton);
    auto* form = new QFormLayout(Body());
    form->addRow(QStringLiteral("设备编号"), codeRow);
    form->addRow(QStringLiteral("设备名称"), m_name);
    form->addRow(QStringLiteral("型号规格"), m_partNo);
    form->addRow(QStringLiteral("制造厂家"), m_factory);
    for (QLineEdit* edit : {m_code, m_name, m_partNo, m_factory}) edit->setMinimumWidth(260);
    connect(m_codeButton, &QToolButton::clicked, this, [this] {
        QString code;
        if (PickCode(code, this)) m_code->setText(code);
    });
}

// Text of spaces only counts as missing; the message names the caption and the focus moves to that
// input.
bool TAssetAddorFrm::Required(QLineEdit* edit, const QString& caption) {
    if (!edit->text().trimmed().isEmpty()) return true;
    ShowMessage(QStringLiteral("\r") + caption + QStringLiteral("必须填写.\t"), QMessageBox::Information,
                QMessageBox::Ok);
    edit->setFocus();
    return false;
}

void TAssetAddorFrm::accept() {
    if (!Required(m_code, QStringLiteral("设备编号")) || !Required(m_name, QStringLiteral("设备名称"))) return;
    // A code outside the operator's prefix would leave his ledger at the next refresh.
    if (!CheckCodePrefix(m_code->text())) return;
    // A refusal keeps the dialog open with the focus on the code.
    if (!ConfirmCodeInUse(m_code->text(), -1)) {
        m_code->setFocus();
        return;
    }
    TAssetsSet set;
    // -1 opens an empty set, used only to append the new row.
    set.OpenById(-1);
    set.Query().Append();
    set.CodeFld->SetAsString(m_code->text());
    set.EqiNameFld->SetAsString(m_name->text());
    set.PartNoFld->SetAsString(m_partNo->text());
    set.ManufactoryFld->SetAsString(m_factory->text());
    // When nothing was written the row is not posted and the dialog stays open.
    if (!set.AddNew()) return;
    set.Query().Post();
    // The id is read after posting, from the row just written.
    m_newId = set.IdFld->AsInteger();
    if (m_added) m_added(set);
    TADlgFrm::accept();
}

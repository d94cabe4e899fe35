/*
 * Dialog that edits one maintenance item of a machine. The constructor shows the machine's profile
 * beside a form filled from the given item. accept() reads the form back into a copy of that item,
 * so fields the form does not show carry over from m_data, whose asset id is set to the machine
 * shown. The edited callback gets the asset handed to the profile and the new values. The dialog
 * closes only when there is no callback or the callback returns true.
 */
#include "CareitemEditorFrm.h"

#include "data/jtLib.h"
#include "equipment/AstProfile.h"
#include "platform/Exceptions.h"
#include "ui/ListParts.h"
#include "ui/jtCtrls.h"
#include "ui/jtEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace {

constexpr int kNameList = 112;
constexpr int kItemList = 113;

TjtEdit* WholeNumberEdit(const QVariant& value, QWidget* parent) {
    auto* edit = new TjtEdit(parent);
    edit->SetEditType(etInteger);
    edit->SetAlignment(taRightJustify);
    if (!value.isNull() && value.isValid()) edit->setText(QString::number(value.toDouble()));
    return edit;
}

// An empty edit gives 0.
int WholeNumber(const TjtEdit* edit) {
    // Whitespace-only text also counts as empty. Any other text goes to AsInteger, whose
    // conversion error accept() catches and shows.
    return edit->text().trimmed().isEmpty() ? 0 : edit->AsInteger();
}

} // namespace

TCareitemEditorFrm::TCareitemEditorFrm(int assetId, const TCareitemData& item, TCareitemEdited edited,
                                       QWidget* parent)
    : TADlgFrm(parent), m_edited(std::move(edited)), m_data(item), m_profile(new TAstProfile(Body())),
      m_name(PickListCombo(kNameList, Body())), m_item(PickListCombo(kItemList, Body())),
      m_works(new QPlainTextEdit(Body())), m_days(WholeNumberEdit(item.ciFixedays, Body())),
      m_hours(WholeNumberEdit(item.ciPlanhours, Body())) {
    setWindowTitle(QStringLiteral("保养点"));
    setObjectName(QStringLiteral("CareitemEditorFrm"));
    m_profile->setFixedWidth(230);
    // m_asset is handed to ShowAsset here and passed on to the callback in accept. The item's
    // asset id is then set to the same machine, whatever it held before.
    m_profile->ShowAsset(assetId, m_asset);
    m_data.ciAssetId = assetId;
    m_name->setEditText(item.ciCarename);
    m_item->setEditText(item.ciCareitem);
    m_works->setPlainText(item.ciCareworks);
    InstallFocusColour(m_works);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("保养名称"), m_name);
    form->addRow(QStringLiteral("保养项目"), m_item);
    form->addRow(QStringLiteral("定检天数"), m_days);
    form->addRow(QStringLiteral("计划工时"), m_hours);
    form->addRow(QStringLiteral("保养说明"), m_works);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_profile);
    layout->addLayout(form, 1);
    resize(640, 360);
}

void TCareitemEditorFrm::accept() {
    // Starting from the stored item keeps its id and asset id; only the five form fields are
    // replaced.
    TCareitemData item = m_data;
    // Both numbers are converted before any other step, so a bad entry returns without calling the
    // callback and the dialog stays open.
    try {
        item.ciFixedays = WholeNumber(m_days);
        // The hours column is a float, but it is entered through an integer edit, so fractions
        // cannot be typed.
        item.ciPlanhours = double(WholeNumber(m_hours));
    } catch (const EConvertError& e) {
        ShowError(e);
        return;
    }
    item.ciCarename = m_name->currentText();
    item.ciCareitem = m_item->currentText();
    item.ciCareworks = m_works->toPlainText();
    // A callback that returns false keeps the dialog open for correction.
    if (m_edited && !m_edited(m_asset, item)) return;
    TADlgFrm::accept();
}

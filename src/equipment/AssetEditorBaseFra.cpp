/*
 * Serves as the common base of the equipment editor tabs. It owns a TAssetsSet and a DataSource
 * that binds each input made by the New* helpers to the field of the same name. m_inputs holds the
 * inputs that SetEditable locks and unlocks, and m_combos holds those whose list selection follows
 * the shown text. Signals from the set's query drive the enabled state of the two buttons and
 * combo syncing, and the options notice triggers relabelling. SetAssetId opens the record and
 * decides whether it may be edited; SaveEdits checks the number inputs, calls the subclass Save,
 * then posts and calls Saved.
 */
#include "AssetEditorBaseFra.h"

#include "AssetLabels.h"
#include "AssetRelabel.h"
#include "data/jtLib.h"
#include "platform/dataset/DataSource.h"
#include "ui/jtComboBox.h"
#include "ui/jtCtrls.h"
#include "ui/jtDateTimePicker.h"
#include "ui/Notices.h"
#include "ui/jtEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void SetInputReadOnly(QWidget* input, bool readOnly) {
    // Each kind of input is locked in its own way: edits and memos stay readable, a date picker
    // also locks its checkbox, and any other input is disabled.
    if (auto* edit = qobject_cast<TjtEdit*>(input)) {
        edit->setReadOnly(readOnly);
        // A read-only input is not lit up on entry.
        edit->SetColorOnEnter(readOnly ? edit->Color() : clAqua);
    } else if (auto* picker = qobject_cast<TjtDateTimePicker*>(input)) {
        picker->setReadOnly(readOnly);
        picker->CheckBox()->setEnabled(!readOnly);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(input)) {
        memo->setReadOnly(readOnly);
    } else {
        input->setEnabled(!readOnly);
    }
}

} // namespace

// m_source is built on m_set's query in the initializer list, so m_set must stay declared before
// m_source.
TAssetEditorBaseFra::TAssetEditorBaseFra(QWidget* parent)
    : TAssetPageFra(parent), m_source(new DataSource(m_set.Query(), this)),
      btnOk1(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel1(new QPushButton(QStringLiteral("取消"), this)) {
    btnOk1->setObjectName(QStringLiteral("btnOk1"));
    btnCancel1->setObjectName(QStringLiteral("btnCancel1"));
    // Without auto-default, neither button becomes the one that Enter in an input would press.
    for (QPushButton* button : {btnOk1, btnCancel1})
        button->setAutoDefault(false);
    connect(btnOk1, &QPushButton::clicked, this, &TAssetEditorBaseFra::SaveEdits);
    connect(btnCancel1, &QPushButton::clicked, this, &TAssetEditorBaseFra::DropEdits);
    DataSet& data = m_set.Query();
    connect(&data, &DataSet::stateChanged, this, &TAssetEditorBaseFra::StateChanged);
    // After the data source has shown the row.
    connect(&data, &DataSet::reset, this, &TAssetEditorBaseFra::SyncCombos);
    connect(&data, &DataSet::currentChanged, this, &TAssetEditorBaseFra::SyncCombos);
    connect(&data, &DataSet::rowChanged, this, &TAssetEditorBaseFra::SyncCombos);
    connect(&TNotices::Instance(), &TNotices::optionsChanged, this, [this] { OptionsChanged(); });
    // Sets the buttons' first state: disabled unless the query is already editing.
    StateChanged();
}

Field& TAssetEditorBaseFra::Fld(const QString& name) const {
    return m_set.Query().FieldByName(name);
}

void TAssetEditorBaseFra::Bind(QWidget* input, const QString& fieldName) {
    // The object name is the field name; NumbersValid, NewLabel and OptionsChanged find the field
    // again through it.
    input->setObjectName(fieldName);
    Field& field = Fld(fieldName);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        m_source->Bind(edit, field);
    else if (auto* combo = qobject_cast<QComboBox*>(input))
        m_source->Bind(combo, field);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        m_source->Bind(memo, field);
    else
        m_source->Bind(input, field);
}

TjtEdit* TAssetEditorBaseFra::NewEdit(const QString& fieldName) {
    auto* edit = new TjtEdit(this);
    const Field& field = Fld(fieldName);
    // Integer fields take integer typing and float fields number typing; other kinds stay free
    // text, which NumbersValid skips.
    if (field.Kind() == FieldKind::Integer) edit->SetEditType(etInteger);
    if (field.Kind() == FieldKind::Float) edit->SetEditType(etNumber);
    Bind(edit, fieldName);
    m_inputs.append(edit);
    return edit;
}

// This edit is never added to m_inputs, so SetEditable never unlocks it.
TjtEdit* TAssetEditorBaseFra::NewShowEdit(const QString& fieldName) {
    auto* edit = new TjtEdit(this);
    Bind(edit, fieldName);
    edit->setReadOnly(true);
    edit->SetColorOnEnter(edit->Color());
    return edit;
}

TjtComboBox* TAssetEditorBaseFra::NewCombo(const QString& fieldName, const QStringList& items) {
    auto* combo = new TjtComboBox(this);
    combo->setEditable(true);
    combo->addItems(items);
    // The drop-down offers the usual values; the box holds no more than the column does.
    combo->lineEdit()->setMaxLength(std::max(1, Fld(fieldName).Size()));
    Bind(combo, fieldName);
    m_inputs.append(combo);
    m_combos.append(combo);
    return combo;
}

TjtDateTimePicker* TAssetEditorBaseFra::NewDate(const QString& fieldName) {
    auto* picker = new TjtDateTimePicker(this);
    picker->SetShowCheckbox(true);
    Bind(picker, fieldName);
    m_inputs.append(picker);
    return picker;
}

QPlainTextEdit* TAssetEditorBaseFra::NewMemo(const QString& fieldName) {
    auto* memo = new QPlainTextEdit(this);
    InstallFocusColour(memo);
    Bind(memo, fieldName);
    m_inputs.append(memo);
    return memo;
}

QLabel* TAssetEditorBaseFra::NewLabel(const QString& caption, QWidget* input) {
    auto* label = new QLabel(caption, this);
    // "lbl" plus the input's name, e.g. "lblEqiName", which OptionsChanged uses to retitle it; the
    // input must already be bound so that it has a name.
    label->setObjectName(QStringLiteral("lbl") + input->objectName());
    label->setBuddy(input);
    return label;
}

QPushButton* TAssetEditorBaseFra::NewLookupButton(const char* objectName) {
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setFixedWidth(24);
    return button;
}

void TAssetEditorBaseFra::SetAssetId(int id) {
    if (id == AssetId()) return;
    // Locked first, so that a failed open leaves nothing to type into.
    SetEditable(false);
    m_set.OpenById(id);
    // The record is editable only when a row was found and the set permits editing.
    SetEditable(!m_set.Query().IsEmpty() && m_set.CanEdit());
    TAssetPageFra::SetAssetId(id);
}

void TAssetEditorBaseFra::SetEditable(bool editable) {
    m_editable = editable;
    DataSet& data = m_set.Query();
    // Both the fields and the inputs are locked, so typing is refused and so is any write made
    // through the fields.
    for (int i = 0; i < data.FieldCount(); ++i)
        data.Fields(i).SetReadOnly(!editable);
    for (QWidget* input : m_inputs)
        SetInputReadOnly(input, !editable);
    btnOk1->setVisible(editable);
    btnCancel1->setVisible(editable);
    EditableChanged(editable);
}

void TAssetEditorBaseFra::EditableChanged(bool) {}

void TAssetEditorBaseFra::OptionsChanged() {
    // Typed text is first taken into the fields, so relabelling the set does not drop it.
    m_source->CommitEdits();
    RelabelAssetFields(m_set.Query());
    const QString prefix = QStringLiteral("lbl");
    for (QLabel* caption : findChildren<QLabel*>()) {
        // For "lblEqiName" this gives "EqiName"; the caption is retitled only when ConfiguredLabel
        // reports that column as configured.
        const QString field = caption->objectName().mid(prefix.size());
        if (caption->objectName().startsWith(prefix) && ConfiguredLabel(field))
            caption->setText(AssetLabel(field));
    }
}

void TAssetEditorBaseFra::ForgetInput(QWidget* input) {
    m_inputs.removeAll(input);
    if (auto* combo = qobject_cast<TjtComboBox*>(input)) m_combos.removeAll(combo);
}

void TAssetEditorBaseFra::SetItems(TjtComboBox* combo, const QStringList& items) {
    // Signals are blocked while the list is rebuilt, so clearing it does not write an empty text
    // into the field. findText gives -1 when the old text is not in the new list, and setEditText
    // then restores the text.
    const QSignalBlocker quiet(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

void TAssetEditorBaseFra::ShowRow() {
    // Refresh shows the row in every bound input, including ones made after the row was loaded;
    // SyncCombos then matches their list positions.
    m_source->Refresh();
    SyncCombos();
}

// A shown value picks its item in the list, or none, so that the arrow keys start from it.
void TAssetEditorBaseFra::SyncCombos() {
    for (TjtComboBox* combo : m_combos) {
        const QString text = combo->currentText();
        const int index = combo->findText(text);
        // Combos already at the right item are skipped; for the others, the blocked signals keep
        // setting the index from writing into the field. A text absent from the list gives index
        // -1.
        if (index == combo->currentIndex()) continue;
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
        combo->setEditText(text);
    }
}

void TAssetEditorBaseFra::StateChanged() {
    const bool editing = m_set.Query().Editing();
    // After a post or cancel, the shown values may have changed, so the combos are matched again.
    if (!editing) SyncCombos();
    btnOk1->setEnabled(editing);
    btnCancel1->setEnabled(editing);
}

// A number input holds only digits and a point when typed, but not when pasted into.
bool TAssetEditorBaseFra::NumbersValid() {
    for (QWidget* input : m_inputs) {
        auto* edit = qobject_cast<TjtEdit*>(input);
        // Only number-typed TjtEdits are checked; Convert throws on text its field kind cannot
        // hold, and the first bad input takes the focus.
        if (!edit || edit->EditType() == etFree) continue;
        try {
            Field::Convert(Fld(edit->objectName()).Kind(), edit->text());
        } catch (const Exception& e) {
            ShowError(e);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

bool TAssetEditorBaseFra::Modified() const {
    return m_set.Query().Active() && m_set.Query().Editing();
}

bool TAssetEditorBaseFra::SaveEdits() {
    // With nothing being edited there is nothing to save, which counts as success.
    if (!m_set.Query().Editing()) return true;
    if (!NumbersValid()) return false;
    if (!Save()) {
        // The save says nothing when no row was written: the record went meanwhile.
        if (!AssetStored(AssetId())) ShowInfo(QStringLiteral("保存失败, 该设备已被删除."));
        return false;
    }
    // The row is posted only after Save has succeeded, then Saved follows.
    m_set.Query().Post();
    Saved();
    return true;
}

void TAssetEditorBaseFra::DropEdits() {
    m_set.CancelEdits();
}

/*
 * Keeps Qt editor widgets in step with the fields of a DataSet's current row. Each binding pairs a
 * widget with a field and a modified flag. Show writes the field's value into the widget. The
 * widget's change signal calls Modified, which puts the set into edit state and flags the binding.
 * When the set asks for pending values, CommitEdits pushes each flagged editor into its field.
 * Moves, resets and leaving edit state redisplay every editor and clear the flags.
 */
#include "DataSource.h"

#include "DataSet.h"
#include "Field.h"
#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// An editor that shows no time edits a date: it writes that day's midnight, never the time of
// day it happens to hold.
QVariant EditedDateTime(const QDateTimeEdit& edit) {
    // A shown time section means the full date-time is edited; otherwise the time part held by the
    // widget is discarded.
    if (edit.displayedSections() & QDateTimeEdit::TimeSections_Mask) return edit.dateTime();
    return QDateTime(edit.date(), QTime(0, 0));
}

} // namespace

DataSource::DataSource(DataSet& dataSet, QObject* parent) : QObject(parent), m_dataSet(&dataSet) {
    // UpdateRecord's request pushes the flagged editors into their fields.
    connect(&dataSet, &DataSet::updateRecordRequested, this, &DataSource::CommitEdits);
    connect(&dataSet, &DataSet::currentChanged, this, &DataSource::Refresh);
    connect(&dataSet, &DataSet::reset, this, &DataSource::Refresh);
    // Post and Cancel leave edit state and so redisplay the stored row, while entering Edit or
    // Insert leaves typed text alone.
    connect(&dataSet, &DataSet::stateChanged, this, [this] {
        if (m_dataSet && !m_dataSet->Editing()) Refresh();
    });
    connect(&dataSet, &DataSet::rowChanged, this, [this] {
        // Values assigned by code while editing show at once; typed ones are not overwritten.
        for (const Binding& b : m_bindings)
            if (!b.modified) Show(b);
    });
}

// Only a user property typed as QVariant counts, so the value can carry null as well as any field
// type; a QLineEdit, whose user property is a QString, gets an invalid property here and uses its
// typed overload.
QMetaProperty DataSource::OwnValue(const QWidget* editor) {
    const QMetaProperty user = editor->metaObject()->userProperty();
    return user.isValid() && user.metaType() == QMetaType::fromType<QVariant>() ? user
                                                                              : QMetaProperty();
}

DataSource::Binding& DataSource::Add(QWidget* widget, Field& field, const QMetaProperty& value) {
    m_bindings.push_back({widget, &field, false, value});
    Show(m_bindings.back());
    return m_bindings.back();
}

void DataSource::Bind(QWidget* editor, Field& field) {
    const QMetaProperty value = OwnValue(editor);
    // Without a notify signal, edits could not be noticed, so such a widget is refused with
    // EDatabaseError.
    if (!value.isValid() || !value.hasNotifySignal())
        throw EDatabaseError(QStringLiteral("%1 has no value property to bind to field %2")
                                 .arg(QString::fromLatin1(editor->metaObject()->className()),
                                      field.FieldName()));
    if (editor->metaObject()->indexOfProperty("readOnly") >= 0)
        editor->setProperty("readOnly", field.ReadOnly());
    Add(editor, field, value);
    // The notify signal is known only as a QMetaMethod, so it is connected to the OwnValueEdited
    // slot looked up by signature, which finds the widget through sender().
    connect(editor, value.notifySignal(), this,
            metaObject()->method(metaObject()->indexOfSlot("OwnValueEdited()")));
}

void DataSource::OwnValueEdited() {
    Modified(qobject_cast<QWidget*>(sender()));
}

void DataSource::Bind(QLineEdit* edit, Field& field) {
    // Text fields cap the typed length at the field size, never below one character.
    if (field.IsText()) edit->setMaxLength(std::max(1, field.Size()));
    edit->setReadOnly(field.ReadOnly());
    Add(edit, field);
    // textEdited fires only for user edits, not for the setText calls Show makes.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Modified(edit); });
}

void DataSource::Bind(QComboBox* combo, Field& field) {
    Add(combo, field);
    connect(combo, &QComboBox::activated, this, [this, combo] { Modified(combo); });
    // Editable combos also flag edits of their text; the same signal raised by Show's setEditText
    // is dropped by the m_showing check.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { Modified(combo); });
}

void DataSource::Bind(QDateTimeEdit* edit, Field& field) {
    // A subclass with its own QVariant value property binds through it; otherwise the minimum
    // date-time stands for null, shown as the blank special value text.
    if (OwnValue(edit).isValid()) return Bind(static_cast<QWidget*>(edit), field);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setReadOnly(field.ReadOnly());
    Add(edit, field);
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] { Modified(edit); });
}

void DataSource::Bind(QCheckBox* check, Field& field) {
    Add(check, field);
    connect(check, &QCheckBox::toggled, this, [this, check] { Modified(check); });
}

void DataSource::Bind(QPlainTextEdit* memo, Field& field) {
    memo->setReadOnly(field.ReadOnly());
    Add(memo, field);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { Modified(memo); });
}

void DataSource::Modified(QWidget* widget) {
    // Signals raised by Show's own writes are ignored, and so are edits made while the set is
    // closed.
    if (m_showing || !m_dataSet || !m_dataSet->Active()) return;
    // Entering edit state refreshes the editors; the one being typed into keeps its text.
    m_typing = widget;
    // Edit() may refresh the editors; m_typing keeps Show from overwriting this widget meanwhile.
    if (!m_dataSet->Editing()) m_dataSet->Edit();
    m_typing = nullptr;
    // Every binding of the widget is flagged, since one widget can be added more than once.
    for (Binding& b : m_bindings)
        if (b.widget == widget) b.modified = true;
}

void DataSource::CommitEdits() {
    // Outside Edit or Insert there is no edit buffer, so flagged values stay pending.
    if (!m_dataSet || !m_dataSet->Editing()) return;
    for (Binding& b : m_bindings)
        if (b.modified && b.widget) Push(b);
}

// The editor stays modified until its value has reached the field: text the field refuses
// is refused again at the next commit instead of being dropped silently.
void DataSource::Push(Binding& b) {
    Field& f = *b.field;
    // The widget's own value property takes precedence over the type checks; a date editor at its
    // minimum writes null, mirroring Show.
    if (b.value.isValid()) f.SetValue(b.value.read(b.widget));
    else if (auto* e = qobject_cast<QLineEdit*>(b.widget)) f.SetValue(e->text());
    else if (auto* c = qobject_cast<QComboBox*>(b.widget)) f.SetValue(c->currentText());
    else if (auto* d = qobject_cast<QDateTimeEdit*>(b.widget))
        f.SetValue(d->dateTime() == d->minimumDateTime() ? QVariant() : EditedDateTime(*d));
    else if (auto* x = qobject_cast<QCheckBox*>(b.widget)) f.SetValue(x->isChecked());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) f.SetValue(m->toPlainText());
    b.modified = false;
}

void DataSource::Refresh() {
    // While controls are disabled, nothing is redisplayed and the flags are kept.
    if (!m_dataSet || m_dataSet->ControlsDisabled()) return;
    for (Binding& b : m_bindings) {
        // Clearing the flags drops text that was typed but never committed, and the editor shows
        // the stored value again.
        b.modified = false;
        Show(b);
    }
}

void DataSource::Show(const Binding& b) {
    // A cleared widget pointer, and the editor being typed into, are skipped.
    if (!b.widget || !m_dataSet || b.widget == m_typing) return;
    const bool active = m_dataSet->Active();
    // A closed set shows every editor empty, unchecked or at its null date.
    const QVariant v = active ? b.field->Value() : QVariant();
    const QString text = active ? b.field->AsString() : QString();
    // m_showing stays set during the writes so the widget's change signals do not reach Modified.
    m_showing = true;
    if (b.value.isValid()) b.value.write(b.widget, v);
    else if (auto* e = qobject_cast<QLineEdit*>(b.widget)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(b.widget)) {
        // findText gives -1 for a value not in the list, which clears the selection of a
        // non-editable combo.
        const int i = c->findText(text);
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(i);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(b.widget))
        d->setDateTime(v.isValid() ? v.toDateTime() : d->minimumDateTime());
    else if (auto* x = qobject_cast<QCheckBox*>(b.widget)) x->setChecked(active && b.field->AsBoolean());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) m->setPlainText(text);
    m_showing = false;
}

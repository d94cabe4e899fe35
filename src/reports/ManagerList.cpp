/*
 * Shared helpers for the library manager windows. A QListWidget gets one entry per row, with the
 * row's Id stored under Qt::UserRole. Afterwards the selected entry's Id can be read back, and
 * that entry renamed or removed without refilling the list.
 */
#include "ManagerList.h"

#include "data/RecordSet.h"

#include <QListWidget>
#include <QPushButton>

void FillList(QListWidget* list, TRecordSet& rows, const Field& id, const Field& title) {
    // Clearing first lets a refill replace the entries instead of adding to them.
    list->clear();
    DataSet& data = rows.DataSet();
    // The id and title fields read the current record, so they must belong to rows; the cursor
    // ends at Eof.
    for (data.First(); !data.Eof(); data.Next()) {
        auto* item = new QListWidgetItem(title.AsString(), list);
        item->setData(Qt::UserRole, id.AsInteger());
    }
}

int SelectedKey(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Only the first selected entry counts, so -1 must never be used as a real Id.
    return selected.isEmpty() ? -1 : selected.first()->data(Qt::UserRole).toInt();
}

void SetSelectedTitle(QListWidget* list, const QString& title) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty()) selected.first()->setText(title);
}

void RemoveSelected(QListWidget* list) {
    // Deleting a QListWidgetItem also takes it out of its list.
    qDeleteAll(list->selectedItems());
}

QPushButton* ManagerButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog, a button without auto-default does not become the default when it gets focus,
    // so Enter still reaches the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

#pragma once

#include <QString>

class Field;
class QListWidget;
class QPushButton;
class QWidget;
class TRecordSet;

// The list of a library's manager window: one title per row, each keeping its row's Id.
void FillList(QListWidget* list, TRecordSet& rows, const Field& id, const Field& title);
// The selected entry's Id; -1 when none is selected.
int SelectedKey(const QListWidget* list);
void SetSelectedTitle(QListWidget* list, const QString& title);
void RemoveSelected(QListWidget* list);
QPushButton* ManagerButton(const char* name, const QString& text, QWidget* parent);

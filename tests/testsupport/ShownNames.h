#pragma once

// Field names that reach the user: in the Chinese program a user reads labels, never keys.

#include "ui/jtDBGrid.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

// A text made only of ASCII letters and digits (Id, ciId, dlId, Configs) is a field's name,
// not something a user of the Chinese program reads.
inline bool IsInternalName(const QString& text) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return name.match(text.trimmed()).hasMatch();
}

// The grid's shown column titles that are field names.
inline QStringList InternalTitles(const TjtDBGrid& grid) {
    QStringList found;
    for (const int column : grid.Columns())
        if (grid.ColumnShown(column) && IsInternalName(grid.ColumnTitle(column)))
            found.append(grid.ColumnTitle(column));
    return found;
}

// What a user sees of the window that is a field name: its labels and its grids' titles.
inline QStringList InternalNames(QWidget& window) {
    QStringList found;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window) && IsInternalName(label->text())) found.append(label->text());
    for (const TjtDBGrid* grid : window.findChildren<TjtDBGrid*>()) found += InternalTitles(*grid);
    return found;
}

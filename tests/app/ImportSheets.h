#pragma once

// Spreadsheets the import tests write for themselves, and the steps that bring a wizard to
// its preview.

#include "platform/dataset/DataSet.h"
#include "reports/import/DataImporterFrm.h"
#include "ui/TableText.h"
#include "ui/jtDBGrid.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>

using Rows = QList<QStringList>;

// The rows as a spreadsheet file of the kind the suffix names: .csv in UTF-8 or GB18030,
// .xlsx with every cell as text.
inline QString WriteSheet(const QTemporaryDir& dir, const QString& name, const Rows& rows) {
    const QString path = dir.filePath(name);
    if (name.endsWith(u".xlsx")) {
        WriteXlsxCells(rows, path);
        return path;
    }
    QStringList lines;
    for (const QStringList& row : rows)
        lines.append(row.join(u','));
    const QString text = lines.join(QStringLiteral("\r\n"));
    QStringEncoder encoder(name.contains(u"gb") ? "GB18030" : "UTF-8");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(encoder.encode(text));
    return path;
}

// The mapping row of the target field with that label; -1 when it is not offered.
inline int TargetRow(TDataImporterFrm& wizard, const QString& label) {
    for (int row = 0; row < wizard.MappingTable()->rowCount(); ++row)
        if (wizard.MappingTable()->item(row, 0)->text() == label) return row;
    return -1;
}

// The wizard brought to the preview of the file.
inline bool ToPreview(TDataImporterFrm& wizard, const QString& file) {
    wizard.FileEdit()->setText(file);
    for (int page = 0; page < TDataImporterFrm::PreviewPage; ++page)
        wizard.Next();
    return wizard.PageIndex() == TDataImporterFrm::PreviewPage;
}

inline QString Column(const DataSet& data, int row, const char* field) {
    return data.ValueAt(row, data.FieldByName(QString::fromLatin1(field)).Index()).toString();
}

// Selects whole rows of the preview and puts the focus into the column.
inline void SelectRows(TDataImporterFrm& wizard, const QList<int>& rows, int column) {
    TjtDBGrid* grid = wizard.PreviewGrid();
    grid->setCurrentIndex(grid->model()->index(rows.first(), column));
    grid->selectionModel()->clearSelection();
    for (const int row : rows)
        grid->selectionModel()->select(grid->model()->index(row, column),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

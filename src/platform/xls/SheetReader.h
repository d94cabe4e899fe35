#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// A workbook opened for import: its sheet names and, per sheet, the first row as column titles
// and the rows below it. Cells come as QString (text), double (numbers), bool and QDateTime;
// an empty cell is an invalid QVariant that keeps its column, and a row without any value is
// still returned so that row numbers match what the user sees in the spreadsheet program.
class SheetReader {
public:
    virtual ~SheetReader() = default;

    // Picks the reader from the file's suffix (.xls, .xlsx, .csv, .txt); null with a Chinese
    // message in *error when the file cannot be read.
    static std::unique_ptr<SheetReader> Open(const QString& path, QString* error);
    // The open dialog's filter: every readable kind together, then each kind.
    static QString FileFilter();

    virtual QStringList Sheets() const = 0;
    bool ReadSheet(int index, QStringList* titles, QList<QVariantList>* rows, QString* error);

protected:
    // All rows of the sheet, titles included, as stored.
    virtual bool ReadTable(int index, QList<QVariantList>* table, QString* error) = 0;
};

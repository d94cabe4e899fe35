/*
 * Chooses a reader by file suffix and shapes what every reader returns. ReadSheet asks the
 * subclass's ReadTable for the raw rows, pads them to one width and splits off the first row as
 * trimmed column titles.
 */
#include "platform/xls/SheetReader.h"

#include "platform/xls/CsvReader.h"
#include "platform/xls/XlsReader.h"
#include "platform/xls/XlsxReader.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Every row as wide as the widest, so a column index means the same column in every row.
qsizetype PadRows(QList<QVariantList>* table)
{
    // For rows of 2, 5 and 0 cells the width is 5, and every row is resized to 5, the added cells
    // being invalid QVariants.
    qsizetype width = 0;
    for (const QVariantList& row : std::as_const(*table))
        width = std::max(width, row.size());
    for (QVariantList& row : *table)
        row.resize(width);
    return width;
}

} // namespace

std::unique_ptr<SheetReader> SheetReader::Open(const QString& path, QString* error)
{
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = u"无法打开文件 %1"_s.arg(path);
        return nullptr;
    }
    const QString suffix = info.suffix().toLower();
    if (suffix == "xls"_L1)
        return XlsReader::Open(path, error);
    if (suffix == "xlsx"_L1)
        return XlsxReader::Open(path, error);
    if (suffix == "csv"_L1 || suffix == "txt"_L1)
        return CsvReader::Open(path, error);
    *error = u"不支持的文件类型 %1"_s.arg(path);
    return nullptr;
}

QString SheetReader::FileFilter()
{
    return u"电子表格 (*.xls *.xlsx *.csv *.txt);;Excel 97-2003 工作簿 (*.xls);;"
           "Excel 工作簿 (*.xlsx);;CSV 或文本文件 (*.csv *.txt)"_s;
}

bool SheetReader::ReadSheet(int index, QStringList* titles, QList<QVariantList>* rows,
                            QString* error)
{
    // Both outputs are cleared first, so on any failure the caller gets no titles and no rows.
    titles->clear();
    rows->clear();
    if (index < 0 || index >= Sheets().size()) {
        *error = u"工作表 %1 不存在"_s.arg(index + 1);
        return false;
    }
    QList<QVariantList> table;
    if (!ReadTable(index, &table, error))
        return false;
    PadRows(&table);
    // An empty sheet is not an error: it returns true with no titles.
    if (table.isEmpty())
        return true;
    for (const QVariant& title : table.takeFirst())
        titles->append(title.toString().trimmed());
    *rows = std::move(table);
    return true;
}

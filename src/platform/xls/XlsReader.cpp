/*
 * Reads Excel 97-2003 workbooks through FreeXL. Open opens the file and reads every sheet name,
 * and ReadTable selects a sheet and converts each cell within its dimensions to the variant kinds
 * SheetReader promises.
 */
#include "platform/xls/XlsReader.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace {

QString InvalidFile()
{
    return u"不是有效的 Excel 文件"_s;
}

// FreeXL gives dates and times as text; a time alone falls on Excel's day zero.
QVariant DateValue(const FreeXL_CellValue& cell)
{
    // The text is taken before the switch because each date, datetime and time cell carries its
    // value as text.
    const QString text = QString::fromUtf8(cell.value.text_value);
    switch (cell.type) {
    case FREEXL_CELL_DATE:
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
    default:
        // A time alone gets 1899-12-30 as its date, so 06:30 becomes 1899-12-30 06:30.
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(text, Qt::ISODate));
    }
}

QVariant Value(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        // Integers become double so that numbers read from .xls and .xlsx files have the same
        // type.
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return DateValue(cell);
    default:
        // Any other cell type gives an invalid QVariant, SheetReader's empty cell.
        return {};
    }
}

} // namespace

XlsReader::~XlsReader()
{
    // Open returns null by dropping the reader, so this also closes a handle left open by a
    // failure partway through Open.
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<XlsReader> XlsReader::Open(const QString& path, QString* error)
{
    auto reader = std::make_unique<XlsReader>();
    if (freexl_open(QFile::encodeName(path).constData(), &reader->m_handle) != FREEXL_OK) {
        *error = InvalidFile();
        return nullptr;
    }
    unsigned int count = 0;
    if (freexl_get_info(reader->m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = InvalidFile();
        return nullptr;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(reader->m_handle, i, &name) != FREEXL_OK) {
            *error = InvalidFile();
            return nullptr;
        }
        reader->m_sheets.append(QString::fromUtf8(name));
    }
    return reader;
}

bool XlsReader::ReadTable(int index, QList<QVariantList>* table, QString* error)
{
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(m_handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
        *error = InvalidFile();
        return false;
    }
    // Every cell of the sheet's dimensions is read, so a blank row still appears as a row of
    // invalid cells; one failing cell fails the whole sheet.
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK) {
                *error = InvalidFile();
                return false;
            }
            row.append(Value(cell));
        }
        table->append(row);
    }
    return true;
}

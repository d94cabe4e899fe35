#pragma once

#include "platform/xls/SheetReader.h"
#include "platform/xls/ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

// An Excel 2007+ workbook (.xlsx): the zip's workbook, shared strings, styles and sheet parts
// read with QXmlStreamReader. A number whose cell style has a date format is a date.
class XlsxReader : public SheetReader {
public:
    static std::unique_ptr<XlsxReader> Open(const QString& path, QString* error);
    // Whether a number format shows a date or time: the built-in date ids, or a format code
    // with y, m, d, h or s outside quoted text and brackets.
    static bool IsDateFormat(int id, const QString& code);
    // Excel's serial day number as a moment, in the 1900 system (which counts a 1900-02-29
    // that never was) or the 1904 one.
    static QDateTime SerialToDateTime(double serial, bool date1904);

    QStringList Sheets() const override { return m_sheets; }

protected:
    bool ReadTable(int index, QList<QVariantList>* table, QString* error) override;

private:
    bool ReadWorkbook();
    bool ReadSharedStrings();
    bool ReadStyles();
    QVariant CellValue(const QString& type, const QString& style, const QString& value) const;

    ZipArchive m_zip;
    QStringList m_sheets;
    QStringList m_sheetParts;
    QStringList m_strings;
    QSet<int> m_dateStyles;
    bool m_date1904 = false;
};

/*
 * Reads .xlsx workbooks straight from their zip parts. Open reads, in order, the workbook and its
 * relationships, the shared strings and the styles, and keeps the sheet names, each sheet's part
 * path, the string table, the date cell styles and the 1904 flag. ReadTable then streams one sheet
 * part and turns each <c> cell into a variant through CellValue, which draws on that kept state.
 */
#include "platform/xls/XlsxReader.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString InvalidFile()
{
    return u"不是有效的 Excel 文件"_s;
}

// The text of an <si> or <is> element: its <t> and its runs' <t>, leaving out phonetic runs.
QString ReadRichText(QXmlStreamReader& xml)
{
    // Called with the reader on the element's start tag; it reads until that element's own end
    // tag. readElementText leaves the reader on </t>, so no <t> is read twice.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == end)) {
        if (xml.isStartElement() && xml.name() == "rPh"_L1)
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == "rPh"_L1)
            --phonetic;
        else if (xml.isStartElement() && xml.name() == "t"_L1 && phonetic == 0)
            text += xml.readElementText();
    }
    return text;
}

// "C12" -> 2 (zero-based column), or -1 when the reference is missing.
int ColumnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    // Letters are read in base 26 with A as 1: "AB7" gives 1×26+2 = 28, so column 27. The first
    // digit ends the letters.
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        column = column * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

void PutCell(QVariantList* row, int column, const QVariant& value)
{
    // The row grows to reach the column, with the cells in between staying invalid, so a sparse
    // row keeps every value at its own index.
    if (row->size() <= column)
        row->resize(column + 1);
    (*row)[column] = value;
}

} // namespace

std::unique_ptr<XlsxReader> XlsxReader::Open(const QString& path, QString* error)
{
    auto reader = std::make_unique<XlsxReader>();
    if (!reader->m_zip.Open(path) || !reader->ReadWorkbook() || !reader->ReadSharedStrings()
        || !reader->ReadStyles()) {
        *error = InvalidFile();
        return nullptr;
    }
    return reader;
}

bool XlsxReader::ReadWorkbook()
{
    QByteArray workbook, rels;
    if (!m_zip.Read(u"xl/workbook.xml"_s, &workbook)
        || !m_zip.Read(u"xl/_rels/workbook.xml.rels"_s, &rels))
        return false;
    QHash<QString, QString> targets;
    for (QXmlStreamReader xml(rels); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == "Relationship"_L1) {
            // A target starting with / is already a path from the zip's root; any other is
            // relative to xl/, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
            const QString target = xml.attributes().value("Target"_L1).toString();
            targets.insert(xml.attributes().value("Id"_L1).toString(),
                           target.startsWith(u'/') ? target.mid(1) : "xl/"_L1 + target);
        }
    }
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == "workbookPr"_L1) {
            const auto value = attributes.value("date1904"_L1);
            m_date1904 = value == "1"_L1 || value == "true"_L1;
        } else if (xml.name() == "sheet"_L1) {
            // The attribute's local name is matched, so the namespaced r:id counts, and its
            // relationship id is looked up in the targets.
            for (const auto& attribute : attributes) {
                if (attribute.name() == "id"_L1)
                    m_sheetParts.append(targets.value(attribute.value().toString()));
            }
            m_sheets.append(attributes.value("name"_L1).toString());
        }
    }
    // A sheet without an id attribute leaves the two lists at different sizes, which fails the
    // whole workbook.
    return !xml.hasError() && !m_sheets.isEmpty() && m_sheets.size() == m_sheetParts.size();
}

bool XlsxReader::ReadSharedStrings()
{
    QByteArray data;
    if (!m_zip.Read(u"xl/sharedStrings.xml"_s, &data))
        return true;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == "si"_L1)
            m_strings.append(ReadRichText(xml));
    }
    return !xml.hasError();
}

bool XlsxReader::ReadStyles()
{
    QByteArray data;
    if (!m_zip.Read(u"xl/styles.xml"_s, &data))
        return true;
    QHash<int, QString> codes;
    int xfIndex = 0;
    bool inCellXfs = false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // Both the start and the end of cellXfs pass here, so the flag is true only between them,
        // and the xf records of cellStyleXfs are not counted.
        if (xml.name() == "cellXfs"_L1)
            inCellXfs = xml.isStartElement();
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == "numFmt"_L1) {
            codes.insert(attributes.value("numFmtId"_L1).toInt(),
                         attributes.value("formatCode"_L1).toString());
        } else if (inCellXfs && xml.name() == "xf"_L1) {
            const int id = attributes.value("numFmtId"_L1).toInt();
            // An xf's position in cellXfs is the number a cell's s attribute refers to; numFmt
            // entries come before cellXfs, so custom codes are known by then.
            if (IsDateFormat(id, codes.value(id)))
                m_dateStyles.insert(xfIndex);
            ++xfIndex;
        }
    }
    return !xml.hasError();
}

bool XlsxReader::IsDateFormat(int id, const QString& code)
{
    if (code.isEmpty()) {
        // 27-36 and 50-58 are the dates of Chinese (and other East Asian) Excel's built-ins.
        return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36)
               || (id >= 50 && id <= 58);
    }
    bool quoted = false;
    bool bracketed = false;
    // For "[h]:mm" the h is skipped inside brackets but the m returns true; "[Red]0.00" and
    // "General" return false; after \, _ or * the next character is skipped.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[')
            bracketed = true;
        else if (c == u']')
            bracketed = false;
        else if (!bracketed && QStringView(u"ymdhs").contains(c))
            return true;
    }
    return false;
}

QDateTime XlsxReader::SerialToDateTime(double serial, bool date1904)
{
    double days = std::floor(serial);
    QDate base(1904, 1, 1);
    if (!date1904) {
        // Serial 60 is the 1900-02-29 that Excel counts; it shows as the last day of February.
        base = QDate(1899, 12, 31);
        if (days >= 60)
            days -= 1;
    }
    // Only the fraction gives the time, rounded to whole milliseconds. In the 1900 system, serial
    // 61.5 becomes day 60 after the leap-day shift, which is 1900-03-01, at 12:00.
    const qint64 msecs = std::llround((serial - std::floor(serial)) * 86400000.0);
    return QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

QVariant XlsxReader::CellValue(const QString& type, const QString& style,
                               const QString& value) const
{
    // An index outside the shared strings gives an empty string, which ReadTable leaves out so the
    // cell stays empty; a cell without an s attribute counts as style 0 below.
    if (type == "s"_L1)
        return m_strings.value(value.toInt());
    if (type == "b"_L1)
        return value == "1"_L1 || value == "true"_L1;
    if (type == "d"_L1)
        return QDateTime::fromString(value, Qt::ISODate);
    if (type == "str"_L1 || type == "inlineStr"_L1 || type == "e"_L1)
        return value;
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    if (m_dateStyles.contains(style.toInt()))
        return SerialToDateTime(number, m_date1904);
    return number;
}

bool XlsxReader::ReadTable(int index, QList<QVariantList>* table, QString* error)
{
    QByteArray data;
    if (!m_zip.Read(m_sheetParts.at(index), &data)) {
        *error = InvalidFile();
        return false;
    }
    QXmlStreamReader xml(data);
    QVariantList* row = nullptr;
    QString type, style, value;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == "row"_L1) {
            const int number = xml.attributes().value("r"_L1).toInt();
            // Rows missing from the part are filled in as empty rows, so row r lands at index r-1;
            // a row without r simply follows the last one.
            while (table->size() < number - 1)
                table->append(QVariantList());
            table->append(QVariantList());
            row = &table->last();
            column = -1;
        } else if (xml.isStartElement() && xml.name() == "c"_L1 && row) {
            const auto attributes = xml.attributes();
            const int named = ColumnOf(attributes.value("r"_L1));
            // column restarts at -1 for each row, so a cell without a reference takes the column
            // after the previous cell, and the first such cell takes column 0.
            column = named >= 0 ? named : column + 1;
            type = attributes.value("t"_L1).toString();
            style = attributes.value("s"_L1).toString();
            value.clear();
        } else if (xml.isStartElement() && xml.name() == "v"_L1) {
            value = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == "is"_L1) {
            value = ReadRichText(xml);
        } else if (xml.isEndElement() && xml.name() == "c"_L1 && row) {
            const QVariant cell = CellValue(type, style, value);
            // Empty text is not stored, so an empty cell stays an invalid QVariant as SheetReader
            // promises.
            if (!(cell.typeId() == QMetaType::QString && cell.toString().isEmpty()))
                PutCell(row, column, cell);
        }
    }
    if (xml.hasError()) {
        *error = InvalidFile();
        return false;
    }
    return true;
}

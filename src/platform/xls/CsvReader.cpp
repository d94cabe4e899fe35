/*
 * Reads a delimited text file as a single sheet. Open loads and decodes the whole file once and
 * picks the separator, and each ReadTable call parses that stored text again into rows. An empty
 * field becomes an invalid QVariant; any other field stays text.
 */
#include "platform/xls/CsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

QVariant Cell(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Quoted fields may hold separators, doubled quotes and line breaks.
QList<QVariantList> Parse(const QString& text, QChar separator)
{
    QList<QVariantList> table;
    QVariantList row;
    QString field;
    bool quoted = false;
    bool rowStarted = false;
    // Outside quotes, a double quote anywhere opens quoting, so a"b,c"d reads as the one field
    // ab,cd. Inside quotes, a doubled quote gives one quote and a single quote closes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else
                quoted = false;
            continue;
        }
        rowStarted = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row.append(Cell(field));
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // \r\n, \r and \n each end a row; the \n of a \r\n pair is skipped so it does not end
            // a second, empty row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row.append(Cell(field));
            field.clear();
            table.append(std::exchange(row, {}));
            rowStarted = false;
        } else {
            field += c;
        }
    }
    // rowStarted is false after a final line break, so a trailing newline adds no extra row, while
    // text ending without one keeps its last row.
    if (rowStarted) {
        row.append(Cell(field));
        table.append(row);
    }
    return table;
}

} // namespace

std::unique_ptr<CsvReader> CsvReader::Open(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"无法打开文件 %1"_s.arg(path);
        return nullptr;
    }
    auto reader = std::make_unique<CsvReader>();
    reader->m_name = QFileInfo(path).completeBaseName();
    reader->m_text = Decode(file.readAll());
    const QString firstLine = reader->m_text.section(u'\n', 0, 0);
    if (QFileInfo(path).suffix().toLower() == "txt"_L1 && firstLine.contains(u'\t'))
        reader->m_separator = u'\t';
    return reader;
}

QString CsvReader::Decode(const QByteArray& bytes)
{
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded again as GB18030; when no GB18030 decoder exists,
    // the UTF-8 text with its replacement characters is returned.
    if (!utf8.hasError())
        return text;
    // Chinese spreadsheet programs save in the system code page; GB18030 covers GBK and GB2312.
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid())
        return gb18030(bytes);
    return text;
}

bool CsvReader::ReadTable(int, QList<QVariantList>* table, QString*)
{
    *table = Parse(m_text, m_separator);
    return true;
}

/*
 * Turns the rows of a data set into export formats: an HTML table or separator-delimited text
 * built in memory, or an .xlsx workbook written to disk through libxlsxwriter. Every text line
 * goes through Line, so each ends with CRLF. Values are read by row and field index with ValueAt
 * and turned to text with Field::ToText. Both workbook writers use XlsxSheet, which must be given
 * rows in ascending order and then closed with Close so that a failed write surfaces as an
 * Exception.
 */
#include "TableText.h"

#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

void Line(QString& text, const QString& content) {
    text += content;
    text += QStringLiteral("\r\n");
}

QString Cell(const QString& content) {
    // The trailing non-breaking space gives every cell some content, even when the value is empty.
    return QStringLiteral("<td nowrap>") + content + QStringLiteral("&nbsp;</td>");
}

bool IsNumber(const Field& field) {
    return field.Kind() == FieldKind::Integer || field.Kind() == FieldKind::Float;
}

// Closes the workbook on every path, so that a failed write leaves no open handle behind.
struct Workbook {
    // Null once Close has run, so the destructor does not close the workbook a second time.
    lxw_workbook* book;
    ~Workbook() {
        if (book) workbook_close(book);
    }
    lxw_error Close() {
        const lxw_error error = workbook_close(book);
        book = nullptr;
        return error;
    }
};

} // namespace

// titles fill the heading row and fields the data rows, each on its own, so callers pass them with
// the same length and order.
QString HtmlTableText(const DataSet& data, const QList<int>& fields, const QStringList& titles) {
    QString text;
    for (const char* head : {"<html>", "<head>"}) Line(text, QString::fromLatin1(head));
    Line(text, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    for (const char* head : {"<title></title>", "</head>", "<body>", "<table>", "<tr>"})
        Line(text, QString::fromLatin1(head));
    for (const QString& title : titles) Line(text, Cell(title));
    Line(text, QStringLiteral("</tr>"));
    for (int row = 0, rows = data.RecordCount(); row < rows; ++row) {
        Line(text, QStringLiteral("<tr>"));
        for (const int field : fields) Line(text, Cell(Field::ToText(data.ValueAt(row, field))));
        Line(text, QStringLiteral("</tr>"));
    }
    for (const char* tail : {"</table>", "</body>", "</html>"}) Line(text, QString::fromLatin1(tail));
    return text;
}

QString SeparatedValue(const QString& value, const QString& separator) {
    // Example with separator ",": a,"b" becomes "a,""b""" while abc stays as it is.
    const bool quoted = value.contains(separator) || value.contains(u'"') ||
                        value.contains(u'\r') || value.contains(u'\n');
    if (!quoted) return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString SeparatedText(const DataSet& data, const QList<int>& fields, const QStringList& titles,
                      const QString& separator) {
    QString text;
    QStringList cells;
    for (const QString& title : titles) cells.append(SeparatedValue(title, separator));
    Line(text, cells.join(separator));
    for (int row = 0, rows = data.RecordCount(); row < rows; ++row) {
        cells.clear();
        for (const int field : fields)
            cells.append(SeparatedValue(Field::ToText(data.ValueAt(row, field)), separator));
        Line(text, cells.join(separator));
    }
    return text;
}

namespace {

// One sheet of a workbook written row by row; text cells are marked as text so that codes
// such as "0012" do not turn into numbers.
class XlsxSheet {
public:
    explicit XlsxSheet(const QString& fileName) : m_fileName(fileName) {
        const QByteArray path = QFile::encodeName(fileName);
        lxw_workbook_options options{};
        // In constant-memory mode the library writes out each row once a later row is started,
        // which is why both writers go strictly downwards.
        options.constant_memory = LXW_TRUE;
        m_book.book = workbook_new_opt(path.constData(), &options);
        if (!m_book.book) throw Exception(QStringLiteral("无法创建文件 %1").arg(fileName));
        m_sheet = workbook_add_worksheet(m_book.book, nullptr);
        m_text = workbook_add_format(m_book.book);
        // "@" is the spreadsheet text format, attached to every text cell.
        format_set_num_format(m_text, "@");
    }
    void Text(int row, int column, const QString& value) {
        // The sheet takes UTF-8, so the QString is converted on each write.
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(), m_text);
    }
    void Number(int row, int column, double value) {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
    }
    void Close() {
        const lxw_error error = m_book.Close();
        if (error != LXW_NO_ERROR)
            throw Exception(QStringLiteral("无法写入文件 %1: %2")
                                .arg(m_fileName, QString::fromUtf8(lxw_strerror(error))));
    }

private:
    QString m_fileName;
    // Starts null, so a constructor that throws before the workbook exists leaves nothing for the
    // destructor to close.
    Workbook m_book{nullptr};
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_text = nullptr;
};

} // namespace

void WriteXlsxTable(const DataSet& data, const QList<int>& fields, const QStringList& titles,
                    const QString& fileName) {
    // Rows go out in order, so the worksheet need not be held in memory.
    XlsxSheet sheet(fileName);
    for (int i = 0; i < titles.size(); ++i) sheet.Text(0, i, titles[i]);
    for (int row = 0, rows = data.RecordCount(); row < rows; ++row)
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = data.ValueAt(row, fields[i]);
            // Null or invalid values leave the cell empty rather than writing 0 or an empty
            // string.
            if (!value.isValid() || value.isNull()) continue;
            // The field's kind decides, not the value's type: an Integer or Float field writes a
            // number, anything else its display text. Row 0 holds the titles, so data row r goes
            // to sheet row r + 1.
            if (IsNumber(data.Fields(fields[i]))) sheet.Number(row + 1, i, value.toDouble());
            else sheet.Text(row + 1, i, Field::ToText(value));
        }
    sheet.Close();
}

void WriteXlsxCells(const QList<QStringList>& rows, const QString& fileName) {
    XlsxSheet sheet(fileName);
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (!rows[row][column].isEmpty()) sheet.Text(row, column, rows[row][column]);
    sheet.Close();
}

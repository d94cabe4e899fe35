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
    return QStringLiteral("<td nowrap>") + content + QStringLiteral("&nbsp;</td>");
}

bool IsNumber(const Field& field) {
    return field.Kind() == FieldKind::Integer || field.Kind() == FieldKind::Float;
}

// Closes the workbook on every path, so that a failed write leaves no open handle behind.
struct Workbook {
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

void WriteXlsxTable(const DataSet& data, const QList<int>& fields, const QStringList& titles,
                    const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    // Rows go out in order, so the worksheet need not be held in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    Workbook workbook{workbook_new_opt(path.constData(), &options)};
    if (!workbook.book) throw Exception(QStringLiteral("无法创建文件 %1").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, nullptr);
    // Codes such as "0012" must not turn into numbers, so text cells are marked as text.
    lxw_format* text = workbook_add_format(workbook.book);
    format_set_num_format(text, "@");

    for (int i = 0; i < titles.size(); ++i)
        worksheet_write_string(sheet, 0, lxw_col_t(i), titles[i].toUtf8().constData(), text);
    for (int row = 0, rows = data.RecordCount(); row < rows; ++row)
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = data.ValueAt(row, fields[i]);
            const auto r = lxw_row_t(row + 1);
            const auto c = lxw_col_t(i);
            if (!value.isValid() || value.isNull()) continue;
            if (IsNumber(data.Fields(fields[i])))
                worksheet_write_number(sheet, r, c, value.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, r, c, Field::ToText(value).toUtf8().constData(), text);
        }
    const lxw_error error = workbook.Close();
    if (error != LXW_NO_ERROR)
        throw Exception(QStringLiteral("无法写入文件 %1: %2")
                            .arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

/*
 * Turns bound data sets and variables into a Mustache context and renders template text over it.
 * RenderReportText first checks the template, turning the library's parse errors into Chinese
 * messages, then Context scans the tags with TagNames so that rows, fields and extras are built
 * only where a tag names them. RowsBuilder decides once per data set what each row carries; photos
 * and QR codes are stored in the caller's TReportImages and appear in the text as addresses.
 * ReportFieldAllowed and ReportColumns filter every field a template can read.
 */
#include "ReportData.h"

#include "QrImage.h"
#include "equipment/AssetColumns.h"
#include "equipment/AssetRestriction.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <kainjow/mustache.hpp>

#include <QBuffer>
#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace mu = kainjow::mustache;

namespace {

// Converts to the UTF-8 std::string the template library works with.
std::string Std(const QString& text) {
    return text.toStdString();
}

// Every name a tag mentions, dotted names in parts, so rows carry only the fields in use.
QSet<QString> TagNames(const QString& text) {
    // Takes the name after "{{" or "{{{", skipping a #, ^, / or & sigil; comments are left out
    // because "!" cannot start a name. For example, "{{#d0}}" gives "d0", and "{{d0.Name}}" gives
    // "d0" and "Name".
    static const QRegularExpression tag(QStringLiteral(R"(\{\{\{?\s*[#^/&]?\s*([^}\s!]+))"));
    QSet<QString> names;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        for (const QString& part : it.next().captured(1).split(u'.')) names.insert(part);
    return names;
}

// The value as the field formats it for display, not the raw value.
QString CellText(const DataSet& data, int row, const Field& field) {
    return field.FormatValue(data.ValueAt(row, field.Index()));
}

// The template library's reasons, said in Chinese; the position counts characters from the start.
QString TemplateError(const std::string& message) {
    // Each pattern is tried in turn against the library's message, and its captures fill %1, %2 in
    // order.
    static const QList<std::pair<QRegularExpression, QString>> reasons{
        {QRegularExpression(QStringLiteral(R"re(^Unclosed section "(.*)" at (\d+))re")),
         QStringLiteral("区段 %1 没有结束标记 {{/%1}} (位置 %2)")},
        {QRegularExpression(QStringLiteral(R"re(^Unopened section "(.*)" at (\d+))re")),
         QStringLiteral("结束标记 {{/%1}} 前没有对应的 {{#%1}} (位置 %2)")},
        {QRegularExpression(QStringLiteral(R"re(^Unclosed tag at (\d+))re")),
         QStringLiteral("标记没有以 }} 结束 (位置 %1)")},
        {QRegularExpression(QStringLiteral(R"re(^Invalid set delimiter tag at (\d+))re")),
         QStringLiteral("分隔符设置有误 (位置 %1)")}};
    const QString text = QString::fromStdString(message);
    for (const auto& [pattern, reason] : reasons) {
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch()) continue;
        QString said = reason;
        // QString::arg fills every copy of the lowest marker. "Unclosed section "d0" at 12" puts
        // "d0" into both %1 and "12" into %2.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) said = said.arg(m.captured(i));
        return said;
    }
    // Any message no pattern matches gets this general text.
    return QStringLiteral("标记书写不正确");
}

// Builds the Name/Label list behind dN_columns.
mu::data Columns(const QList<const Field*>& columns) {
    mu::data list{mu::data::type::list};
    for (const Field* f : columns) {
        mu::data column;
        column.set("Name", Std(f->FieldName()));
        column.set("Label", Std(f->DisplayLabel()));
        list.push_back(column);
    }
    return list;
}

// Holds a reference to the data set, so it must not outlive binding.Data.
class RowsBuilder {
public:
    // A field becomes a row value only when a tag names it and ReportFieldAllowed passes it, so a
    // row never carries fields the template does not use.
    RowsBuilder(const TReportBinding& binding, const QSet<QString>& names) : m_data(*binding.Data) {
        const DataSet& data = m_data;
        for (int i = 0; i < data.FieldCount(); ++i) {
            const Field& f = data.Fields(i);
            if (names.contains(f.FieldName()) && ReportFieldAllowed(f)) m_fields.append(&f);
        }
        if (names.contains(QStringLiteral("Cells")) || names.contains(QStringLiteral("Items")))
            m_columns = ReportColumns(data, binding.Shown);
        m_cells = names.contains(QStringLiteral("Cells"));
        m_items = names.contains(QStringLiteral("Items"));
        // FilledItems ignores binding.Shown and takes the data set's own visible fields. When none
        // are allowed, m_filled stays empty and rows get no FilledItems key.
        if (names.contains(QStringLiteral("FilledItems"))) m_filled = ReportColumns(data);
        m_rowNo = names.contains(QStringLiteral("RowNo"));
        m_first = names.contains(QStringLiteral("First"));
    }

    // RowNo counts from 1 (row 0 gives "1"). First is true only for row 0, so {{#First}} renders
    // once.
    mu::data Row(int row) const {
        mu::data values;
        for (const Field* f : m_fields) values.set(Std(f->FieldName()), Std(CellText(m_data, row, *f)));
        if (m_rowNo) values.set("RowNo", std::to_string(row + 1));
        if (m_first) values.set("First", row == 0);
        if (m_cells) values.set("Cells", Cells(row));
        if (m_items) values.set("Items", Items(row, m_columns, false));
        if (!m_filled.isEmpty()) values.set("FilledItems", Items(row, m_filled, true));
        return values;
    }

private:
    mu::data Cells(int row) const {
        mu::data cells{mu::data::type::list};
        for (const Field* f : m_columns) cells.push_back(Std(CellText(m_data, row, *f)));
        return cells;
    }
    // With filledOnly, values that are blank after trimming, such as "  ", are dropped, so
    // FilledItems can be shorter than the field list.
    mu::data Items(int row, const QList<const Field*>& fields, bool filledOnly) const {
        mu::data items{mu::data::type::list};
        for (const Field* f : fields) {
            const QString value = CellText(m_data, row, *f);
            if (filledOnly && value.trimmed().isEmpty()) continue;
            mu::data item;
            item.set("Label", Std(f->DisplayLabel()));
            item.set("Value", Std(value));
            items.push_back(item);
        }
        return items;
    }

    const DataSet& m_data;
    QList<const Field*> m_fields;
    QList<const Field*> m_columns;
    QList<const Field*> m_filled;
    bool m_cells = false;
    bool m_items = false;
    bool m_rowNo = false;
    bool m_first = false;
};

// Gives an empty address, storing nothing, when there is no image map, the bytes are empty or they
// do not decode. Addresses are keyed by row, so each row's photo is distinct.
QString AddPhoto(const QByteArray& bytes, int row, TReportImages* images) {
    QImage image;
    if (!images || bytes.isEmpty() || !image.loadFromData(bytes)) return QString();
    const QString address = QStringLiteral("lanyue-photo:%1").arg(row);
    images->insert(address, image);
    return address;
}

// The fields a template wants as QR codes: {{QR_Code}} is the picture of the row's Code.
QList<const Field*> QrFields(const DataSet& data, const QSet<QString>& names) {
    QList<const Field*> fields;
    for (const QString& name : names) {
        if (!name.startsWith(u"QR_")) continue;
        const Field* field = data.FindField(name.mid(3));
        if (field && ReportFieldAllowed(*field)) fields.append(field);
    }
    return fields;
}

// Empty text, or no image map, leaves QR_<field> unset for that row. The address holds the data
// set name, row and field, so it is unique across data sets.
void AddQrCodes(mu::data& values, const TReportBinding& binding, int row, const QList<const Field*>& fields,
                TReportImages* images) {
    for (const Field* field : fields) {
        const QString text = CellText(*binding.Data, row, *field);
        if (!images || text.isEmpty()) continue;
        const QString address = QStringLiteral("lanyue-qr:%1:%2:%3").arg(binding.Name).arg(row).arg(field->FieldName());
        images->insert(address, QrImage(text));
        values.set(Std(QStringLiteral("QR_") + field->FieldName()), Std(address));
    }
}

// An inactive data set yields an empty list. Photos go only to the first binding, and only when a
// tag names Photo.
mu::data Rows(const TReportInput& input, int index, const QSet<QString>& names, int rowLimit,
              TReportImages* images) {
    const DataSet& data = *input.DataSets[index].Data;
    mu::data list{mu::data::type::list};
    if (!data.Active()) return list;
    const RowsBuilder builder(input.DataSets[index], names);
    const bool photos = index == 0 && input.RowPhoto && names.contains(QStringLiteral("Photo"));
    const QList<const Field*> qrFields = QrFields(data, names);
    // A negative limit takes every record. Otherwise the smaller count wins: a limit of 20 gives 5
    // rows out of 5, or 20 out of 100.
    const int count = rowLimit < 0 ? data.RecordCount() : std::min(rowLimit, data.RecordCount());
    for (int row = 0; row < count; ++row) {
        mu::data values = builder.Row(row);
        if (photos) {
            const QString address = AddPhoto(input.RowPhoto(row), row, images);
            if (!address.isEmpty()) values.set("Photo", Std(address));
        }
        AddQrCodes(values, input.DataSets[index], row, qrFields, images);
        list.push_back(values);
    }
    return list;
}

// dN_in3 and the like: the rows in groups of K, each group's rows as Rows, for sheets of labels
// K across.
void AddGroups(mu::data& context, const QString& name, const mu::data& rows, const QSet<QString>& names) {
    for (int across = 2; across <= 9; ++across) {
        const QString group = QStringLiteral("%1_in%2").arg(name).arg(across);
        if (!names.contains(group)) continue;
        mu::data groups{mu::data::type::list};
        const auto& all = rows.list_value();
        for (size_t first = 0; first < all.size(); first += size_t(across)) {
            mu::data members{mu::data::type::list};
            for (size_t i = first; i < std::min(all.size(), first + size_t(across)); ++i) members.push_back(all[i]);
            mu::data entry;
            entry.set("Rows", members);
            groups.push_back(entry);
        }
        context.set(Std(group), groups);
    }
}

// Any tag beginning with name + "_in" counts here, including ones AddGroups does not fill, and
// makes Context build the rows.
bool NamesGroups(const QSet<QString>& names, const QString& name) {
    for (const QString& n : names)
        if (n.startsWith(name + QStringLiteral("_in"))) return true;
    return false;
}

// Variables go in first, then PrintDate and the data set keys, so a variable with one of those
// names is overwritten.
mu::data Context(const QString& text, const TReportInput& input, int rowLimit, TReportImages* images) {
    const QSet<QString> names = TagNames(text);
    mu::data context;
    for (const auto& [name, value] : input.Variables) context.set(Std(name), Std(value));
    context.set("PrintDate", Std(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    for (int i = 0; i < input.DataSets.size(); ++i) {
        const TReportBinding& binding = input.DataSets[i];
        // A binding without data gets no keys at all, not even _count.
        if (!binding.Data) continue;
        if (names.contains(binding.Name) || NamesGroups(names, binding.Name)) {
            const mu::data rows = Rows(input, i, names, rowLimit, images);
            context.set(Std(binding.Name), rows);
            AddGroups(context, binding.Name, rows, names);
        }
        // _count and _columns are set for every bound data set, whether or not a tag names it. An
        // inactive one counts 0.
        const int count = binding.Data->Active() ? binding.Data->RecordCount() : 0;
        context.set(Std(binding.Name + QStringLiteral("_count")), std::to_string(count));
        context.set(Std(binding.Name + QStringLiteral("_columns")), Columns(ReportColumns(*binding.Data, binding.Shown)));
    }
    return context;
}

} // namespace

// Names starting with "Asset" are checked for ledger visibility without that prefix, so
// "AssetPrice" is checked as "Price".
bool ReportFieldAllowed(const Field& field) {
    if (field.Kind() == FieldKind::Blob) return false;
    const QString& name = field.FieldName();
    if (!MachineColumnShown(name)) return false;
    const QString ledger = name.startsWith(u"Asset") ? name.mid(5) : name;
    return AssetColumnVisible(ledger);
}

// A non-empty shown list is taken in its own order, ignoring Visible and dropping indices out of
// range or not allowed. With 5 fields, {3, -1, 99, 0} gives fields 3 then 0. Duplicate indices
// appear twice.
QList<const Field*> ReportColumns(const DataSet& data, const QList<int>& shown) {
    QList<const Field*> columns;
    if (!shown.isEmpty()) {
        for (const int i : shown)
            if (i >= 0 && i < data.FieldCount() && ReportFieldAllowed(data.Fields(i))) columns.append(&data.Fields(i));
        return columns;
    }
    for (int i = 0; i < data.FieldCount(); ++i) {
        const Field& f = data.Fields(i);
        if (f.Visible() && ReportFieldAllowed(f)) columns.append(&f);
    }
    return columns;
}

// The template is checked before the context is built, so a bad template builds no rows and stores
// no images.
QString RenderReportText(const QString& text, const TReportInput& input, int rowLimit, TReportImages* images) {
    mu::mustache tmpl{Std(text)};
    if (!tmpl.is_valid()) throw Exception(QStringLiteral("报表模板有误: %1").arg(TemplateError(tmpl.error_message())));
    return QString::fromStdString(tmpl.render(Context(text, input, rowLimit, images)));
}

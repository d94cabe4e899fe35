/*
 * Keeps a table in memory: fields describe the columns, rows are loaded between BeginLoad and
 * EndLoad and each is stored as one packed byte block built by Layout, and m_view lists stored-row
 * indices in the filtered, sorted order that the cursor walks. Editing copies the current row into
 * m_buffer as QVariants, and Post encodes it back into the row's block. A deleted row leaves an
 * empty block, so the stored index that serves as a bookmark stays put. Calculated fields are
 * filled through OnCalcFields on load and on post. Model signals are held back while controls are
 * disabled, and flags record the reset or move that is owed.
 */
#include "DataSet.h"

#include "FilterExpression.h"
#include "RowBlock.h"
#include "TextSortKeys.h"
#include "platform/Ascii.h"
#include "platform/Exceptions.h"

#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

namespace {

QString NotActiveText() {
    return QStringLiteral("数据集没有打开,无法进行此操作");
}

bool IsTextKind(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::Memo;
}

// Whether a value is stored as null. An empty text ('') is a value of a text field, as SQL
// tells it from null, so that the filter agrees with the database on the same rows; in
// every other field, and as Qt's null string, it is null.
bool IsNullValue(const QVariant& v, FieldKind kind) {
    const int type = v.typeId();  // read once: every cell of a load comes through here
    if (type == QMetaType::UnknownType || v.isNull()) return true;
    if (type == QMetaType::QString) {
        const auto& text = *static_cast<const QString*>(v.constData());
        // For example, QString() is null in every field; "" is a value in a String or Memo field
        // but null in an Integer field.
        return text.isNull() || (text.isEmpty() && !IsTextKind(kind));
    }
    // An empty byte array counts as null in any field.
    if (type == QMetaType::QByteArray)
        return static_cast<const QByteArray*>(v.constData())->isEmpty();
    return false;
}

// A text as read keeps its '' (see IsNullValue); other values take the field's type.
QVariant Loaded(const Field& field, const QVariant& value) {
    // A non-null QString in a text field is returned as it is, so '' survives; everything else
    // goes through the field's Normalize.
    if (field.IsText() && !IsNullValue(value, field.Kind()) && value.typeId() == QMetaType::QString)
        return value;
    return field.Normalize(value);
}

} // namespace

// A stored row is one block: a null bitmap, one 8-byte slot per field (the number itself, or
// offset and length of the text or bytes kept after the slots), then the UTF-8 text.
// Encoding takes values as the driver returns them or as the fields normalise them.
struct DataSet::Layout {
    // The kinds are captured at construction, so the kinds in use change only when BeginLoad
    // builds a new Layout.
    const std::vector<std::unique_ptr<Field>>& fields;
    std::vector<FieldKind> kinds;
    size_t nullBytes = 0;
    size_t slots = 0;

    explicit Layout(const std::vector<std::unique_ptr<Field>>& all) : fields(all) {
        for (const auto& f : all) kinds.push_back(f->Kind());
        // Worked out: 10 fields take 2 null bytes, so the slots start at byte 8; 70 fields take 9
        // null bytes, so the slots start at byte 16.
        nullBytes = (kinds.size() + 7) / 8;
        slots = (nullBytes + 7) & ~size_t(7);
    }

    std::unique_ptr<char[]> Encode(const std::vector<QVariant>& values) const {
        // One encoder for each thread, stateless so that nothing carries over from one cell to the
        // next.
        thread_local QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return Build([&](size_t i) { return VariableBound(i, values[i]); },
                     [&](size_t i, char* block, char* slot, size_t* tail) {
                         return EncodeCell(i, values[i], block, slot, tail, utf8);
                     });
    }

    // Cells the field stores as they are skip the QVariant: a number into its own kind, valid
    // UTF-8 into a text field, a date from its text. The rest are converted as the driver would.
    std::unique_ptr<char[]> Encode(const std::vector<DataSet::LoadCell>& cells) const {
        using Type = DataSet::LoadCell::Type;
        // Scratch vectors are kept across rows of the same thread and resized to this row's cell
        // count; slot i of each belongs to cell i.
        thread_local std::vector<QVariant> converted;
        thread_local std::vector<qint64> dates;
        thread_local std::vector<char> direct;
        thread_local QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        converted.resize(cells.size());
        dates.resize(cells.size());
        direct.resize(cells.size());
        const auto bound = [&](size_t i) -> size_t {
            direct[i] = IsDirect(i, cells[i], &dates[i]);
            // A direct text is copied byte for byte, so its bound is exact; direct numbers, dates
            // and nulls add nothing after the slots.
            if (direct[i]) return cells[i].type == Type::Text ? size_t(cells[i].bytes.size()) : 0;
            converted[i] = Converted(cells[i]);
            return VariableBound(i, converted[i]);
        };
        const auto write = [&](size_t i, char* block, char* slot, size_t* tail) {
            if (!direct[i]) return EncodeCell(i, converted[i], block, slot, tail, utf8);
            const DataSet::LoadCell& cell = cells[i];
            switch (cell.type) {
            // Returning false makes Build set the cell's null bit.
            case Type::Null: return false;
            // IsDirect lets an Integer cell through only into an Integer field (and a Float only
            // into a Float field), so the raw number is the stored form.
            case Type::Integer: Put(slot, cell.integer); return true;
            case Type::Float: Put(slot, cell.number); return true;
            default: break;
            }
            // IsDirect has already packed this date text into dates[i].
            if (kinds[i] == FieldKind::DateTime) {
                Put(slot, dates[i]);
                return true;
            }
            // The first 4 bytes of the slot hold the text's offset from the block start, and the
            // next 4 hold its length in bytes.
            Put(slot, quint32(*tail));
            Put(slot + 4, quint32(cell.bytes.size()));
            std::memcpy(block + *tail, cell.bytes.data(), size_t(cell.bytes.size()));
            *tail += size_t(cell.bytes.size());
            return true;
        };
        auto row = Build(bound, write);
        // Converted values are released so that the thread-local vector does not hold this row's
        // strings until the next row.
        for (size_t i = 0; i < cells.size(); ++i)
            if (!direct[i]) converted[i] = QVariant();
        return row;
    }

    bool IsDirect(size_t i, const DataSet::LoadCell& cell, qint64* date) const {
        using Type = DataSet::LoadCell::Type;
        const FieldKind kind = kinds[i];
        switch (cell.type) {
        case Type::Null: return true;
        case Type::Integer: return kind == FieldKind::Integer;
        case Type::Float: return kind == FieldKind::Float;
        case Type::Text:
            // Invalid UTF-8 is not copied; it goes through Converted and EncodeCell instead.
            if (kind == FieldKind::String || kind == FieldKind::Memo) return cell.bytes.isValidUtf8();
            // Only ASCII text that PackText accepts is stored directly; since it is all ASCII,
            // reading it as Latin-1 gives the same characters.
            return kind == FieldKind::DateTime && Ascii::IsAscii(cell.bytes) &&
                   Field::PackText(QLatin1StringView(cell.bytes.data(), cell.bytes.size()), date);
        case Type::Blob:
        case Type::Value: return false;
        }
        return false;
    }

    // The value the Qt driver would have given.
    static QVariant Converted(const DataSet::LoadCell& cell) {
        using Type = DataSet::LoadCell::Type;
        switch (cell.type) {
        case Type::Integer: return cell.integer;
        case Type::Float: return cell.number;
        case Type::Text: return QString::fromUtf8(cell.bytes);
        case Type::Blob: return cell.bytes.toByteArray();
        case Type::Value: return cell.value;
        case Type::Null: break;
        }
        return {};
    }

    // A row block: the null bits, an 8-byte slot per field, then the texts; bound(i) is the
    // most a cell may add after the slots, write(i, ...) fills its slot (false for null).
    template <typename Bound, typename Write>
    std::unique_ptr<char[]> Build(Bound bound, Write write) const {
        thread_local std::vector<char> buffer;
        // Example: with 3 fields the slots begin at 8, so fixed is 8 + 24 = 32, and the first text
        // begins at byte 32.
        const size_t fixed = slots + 8 * kinds.size();
        size_t size = fixed;
        // The bounds add up to the most room the row can need; the row that is kept is cut to the
        // bytes actually written.
        for (size_t i = 0; i < kinds.size(); ++i) size += bound(i);
        // The thread's buffer only ever grows, and it is reused for every row.
        if (buffer.size() < size) buffer.resize(size);
        char* block = buffer.data();
        // Only the null bitmap is cleared; a null cell's slot keeps stale bytes, and every reader
        // tests the null bit before reading a slot.
        std::memset(block, 0, slots);
        size_t tail = fixed;
        for (size_t i = 0; i < kinds.size(); ++i) {
            char* slot = block + slots + 8 * i;
            // Field i's null bit is bit i % 8 of byte i / 8; for example, field 10 is bit 2 of
            // byte 1.
            if (!write(i, block, slot, &tail)) block[i / 8] = char(block[i / 8] | (1 << (i % 8)));
        }
        // The kept block is exactly tail bytes long, so texts take up only their real length.
        auto row = std::make_unique_for_overwrite<char[]>(tail);
        std::memcpy(row.get(), block, tail);
        return row;
    }

    size_t VariableBound(size_t i, const QVariant& v) const {
        if (kinds[i] != FieldKind::String && kinds[i] != FieldKind::Memo && kinds[i] != FieldKind::Blob)
            return 0;
        const int type = v.typeId();
        // UTF-8 needs at most 3 bytes for each UTF-16 code unit (a surrogate pair of two units
        // takes 4 bytes), so 3 × size is enough room.
        if (type == QMetaType::QString)
            return 3 * size_t(static_cast<const QString*>(v.constData())->size());
        if (type == QMetaType::QByteArray)
            return size_t(static_cast<const QByteArray*>(v.constData())->size());
        // A value of another type may end up written as Normalize's text or as bytes, so the bound
        // covers both forms.
        return 3 * size_t(fields[i]->Normalize(v).toString().size() + 1) +
               size_t(v.toByteArray().size());
    }

    // Writes one cell; false when it is null.
    bool EncodeCell(size_t i, const QVariant& raw, char* block, char* slot, size_t* tail,
                    QStringEncoder& utf8) const {
        const FieldKind kind = kinds[i];
        // The null test uses the field's kind, so '' stays a value in text fields.
        if (IsNullValue(raw, kind)) return false;
        const int type = raw.typeId();
        // These branches store values that are already in their stored form without calling
        // Normalize.
        if ((kind == FieldKind::String || kind == FieldKind::Memo) && type == QMetaType::QString)
            return PutText(*static_cast<const QString*>(raw.constData()), block, slot, tail, utf8);
        if (kind == FieldKind::DateTime && type == QMetaType::QString) {
            qint64 packed = 0;
            // A date text that PackText cannot read falls through to Normalize.
            if (Field::PackText(*static_cast<const QString*>(raw.constData()), &packed)) {
                Put(slot, packed);
                return true;
            }
        }
        if (kind == FieldKind::DateTime && type == QMetaType::QDateTime) {
            Put(slot, Field::PackDateTime(*static_cast<const QDateTime*>(raw.constData())));
            return true;
        }
        // Int and LongLong are both stored as a qint64.
        if (kind == FieldKind::Integer && (type == QMetaType::Int || type == QMetaType::LongLong)) {
            Put(slot, raw.toLongLong());
            return true;
        }
        if (kind == FieldKind::Float && type == QMetaType::Double) {
            Put(slot, raw.toDouble());
            return true;
        }
        const QVariant v = fields[i]->Normalize(raw);
        // A value that Normalize turns into an invalid QVariant is stored as null.
        if (!v.isValid()) return false;
        switch (kind) {
        case FieldKind::Integer: Put(slot, v.toLongLong()); return true;
        case FieldKind::Float: Put(slot, v.toDouble()); return true;
        // A boolean is stored as 0 or 1 in the 64-bit slot; Decode treats any non-zero value as
        // true.
        case FieldKind::Boolean: Put(slot, qint64(v.toBool())); return true;
        case FieldKind::DateTime: Put(slot, Field::PackDateTime(v.toDateTime())); return true;
        case FieldKind::Blob: {
            const QByteArray bytes = v.toByteArray();
            Put(slot, quint32(*tail));
            Put(slot + 4, quint32(bytes.size()));
            std::memcpy(block + *tail, bytes.constData(), size_t(bytes.size()));
            *tail += size_t(bytes.size());
            return true;
        }
        // String and Memo values that were not QStrings are stored as their toString text.
        default: return PutText(v.toString(), block, slot, tail, utf8);
        }
    }

    static bool PutText(const QString& text, char* block, char* slot, size_t* tail,
                        QStringEncoder& utf8) {
        // appendToBuffer writes the UTF-8 at the tail and returns the end; VariableBound's 3×
        // bound guarantees the room.
        char* end = utf8.appendToBuffer(block + *tail, text);
        const size_t length = size_t(end - (block + *tail));
        Put(slot, quint32(*tail));
        Put(slot + 4, quint32(length));
        *tail += length;
        return true;
    }

    QVariant Decode(const char* block, int field) const {
        // The null bit is read first because a null cell's slot holds stale bytes.
        if (RowBlock::IsNull(block, field)) return {};
        const char* slot = RowBlock::Slot(block, slots, field);
        switch (kinds[size_t(field)]) {
        case FieldKind::Integer: return Get<qint64>(slot);
        case FieldKind::Float: return Get<double>(slot);
        case FieldKind::Boolean: return Get<qint64>(slot) != 0;
        case FieldKind::DateTime: return Field::UnpackDateTime(Get<qint64>(slot));
        case FieldKind::Blob: return RowBlock::Text(block, slots, field).toByteArray();
        default: {
            const QByteArrayView text = RowBlock::Text(block, slots, field);
            return QString::fromUtf8(text.data(), text.size());
        }
        }
    }

    // The 8-byte slot of a number field, which the filter compares without a QVariant.
    FilterRow::Slot Number(const char* block, int field, qint64* bits) const {
        // Text and Blob slots hold an offset and length, not a value, so they are reported as
        // Unavailable and the filter reads them through Value instead.
        const FieldKind kind = kinds[size_t(field)];
        if (kind != FieldKind::Integer && kind != FieldKind::Float && kind != FieldKind::Boolean &&
            kind != FieldKind::DateTime)
            return FilterRow::Slot::Unavailable;
        if (RowBlock::IsNull(block, field)) return FilterRow::Slot::Null;
        *bits = Get<qint64>(RowBlock::Slot(block, slots, field));
        return FilterRow::Slot::Number;
    }

    // The value as the filter reads it: date-times stay packed, which spares a local-time
    // QDateTime per row.
    QVariant FilterValue(const char* block, int field) const {
        qint64 bits = 0;
        if (kinds[size_t(field)] != FieldKind::DateTime) return Decode(block, field);
        if (Number(block, field, &bits) == FilterRow::Slot::Null) return {};
        // The date is returned as the packed qint64, not as a QDateTime.
        return bits;
    }

    // A text cell's UTF-8 as stored; false when it is null.
    bool Utf8(const char* block, int field, QByteArrayView* text) const {
        if (RowBlock::IsNull(block, field)) return false;
        *text = RowBlock::Text(block, slots, field);
        return true;
    }

    // The value as a number for ordering (dates by their packed form); false when null.
    bool SortNumber(const char* block, int field, double* number) const {
        if (RowBlock::IsNull(block, field)) return false;
        const char* slot = RowBlock::Slot(block, slots, field);
        switch (kinds[size_t(field)]) {
        case FieldKind::Float: *number = Get<double>(slot); break;
        // Integer, Boolean and DateTime slots are all read as qint64 and turned into a double.
        default: *number = double(Get<qint64>(slot)); break;
        }
        return true;
    }

    // memcpy reads and writes the bytes without relying on the slot's alignment.
    template <typename T> static void Put(char* to, T value) { std::memcpy(to, &value, sizeof value); }
    template <typename T> static T Get(const char* from) { return RowBlock::Get<T>(from); }
};

struct DataSet::SortKey {
    int field;
    bool descending;
};

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

Field* DataSet::AddField(FieldKind kind, const QString& name, int size, bool visible,
                         const QString& label) {
    // The fields are fixed while the set is active, because the Layout and every stored block
    // depend on them.
    if (Active()) throw EDatabaseError(QStringLiteral("数据集打开时不能添加字段 %1").arg(name));
    // A new field's index is the current count, so Index() always equals its position in m_fields.
    auto field = std::make_unique<Field>(*this, FieldCount(), kind, name);
    // A negative size leaves the field's own default size.
    if (size >= 0) field->SetSize(size);
    field->SetVisible(visible);
    field->SetDisplayLabel(label);
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

void DataSet::ClearFields() {
    // The set is closed before the fields go, so that no block outlives the layout it was built
    // for. The filter is dropped because it was compiled against these fields; its text is kept,
    // so SetFiltered or EndLoad can compile it again.
    Close();
    m_fields.clear();
    m_filter.reset();
}

// Names are matched without regard to case, and the first match wins if two fields share a name.
Field* DataSet::FindField(const QString& name) const {
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const {
    if (Field* f = FindField(name)) return *f;
    throw EDatabaseError(QStringLiteral("字段 '%1' 不存在").arg(name));
}

// Opens an empty set with the current fields.
void DataSet::CreateDataSet() {
    BeginLoad();
    EndLoad();
}

void DataSet::Close() {
    // Closing a set that is already closed sends no signals. The sort and filter texts outlive
    // Close.
    if (m_state == DataSetState::Inactive) return;
    m_state = DataSetState::Inactive;
    m_modified = false;
    m_rows.clear();
    m_columns.clear();
    m_view.clear();
    m_buffer.clear();
    m_pos = 0;
    m_eof = m_bof = true;
    NotifyReset();
    Q_EMIT stateChanged();
}

void DataSet::BeginLoad() {
    Close();
    // A new Layout for every load takes the fields' kinds as they are now.
    m_layout = std::make_unique<Layout>(m_fields);
    m_hasCalcFields = std::any_of(m_fields.begin(), m_fields.end(),
                                  [](const auto& f) { return f->Calculated(); });
    m_state = DataSetState::Browse;
}

void DataSet::LoadRow(std::vector<QVariant>& values) {
    // The driver's values are typed in place in the caller's vector before the calculation reads
    // them.
    if (m_hasCalcFields && OnCalcFields) {
        // Calculations read typed values; plain rows are encoded straight from the driver's.
        for (size_t i = 0; i < m_fields.size(); ++i) values[i] = Loaded(*m_fields[i], values[i]);
        CalcFields(values);
    }
    m_rows.push_back(m_layout->Encode(values));
}

void DataSet::LoadRow(const std::vector<LoadCell>& cells) {
    // Without calculated fields, cells are encoded directly; otherwise each becomes the driver's
    // QVariant and takes the QVariant path.
    if (!(m_hasCalcFields && OnCalcFields)) {
        m_rows.push_back(m_layout->Encode(cells));
        return;
    }
    std::vector<QVariant> values(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) values[i] = Layout::Converted(cells[i]);
    LoadRow(values);
}

void DataSet::EndLoad() {
    // Cached columns are dropped because they were built from the rows before this load.
    m_columns.clear();
    // Fields made anew from a result are matched to the sort and filter texts again.
    m_sortKeys = ParseSort(m_sortText);
    // The filter is compiled again only when ClearFields dropped it and filtering is on.
    if (m_filtered && !m_filter && !m_filterText.isEmpty()) SetFilter(m_filterText);
    RebuildView();
    m_pos = 0;
    m_bof = true;
    // Both bof and eof are true only when the view is empty.
    m_eof = m_view.empty();
    NotifyReset();
    Q_EMIT stateChanged();
    // Scrolled runs AfterScroll for the row that is now first.
    Scrolled();
}

void DataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(NotActiveText());
}

void DataSet::SetState(DataSetState state) {
    m_state = state;
    Q_EMIT stateChanged();
}

// Any navigation first commits or drops a pending edit. An insert that nothing touched after
// OnNewRecord is not modified, so it is cancelled and its row leaves the view.
void DataSet::CheckBrowseMode() {
    CheckActive();
    if (!Editing()) return;
    UpdateRecord();
    if (m_modified) Post();
    else Cancel();
}

void DataSet::SetRecNo(int recNo) {
    CheckBrowseMode();
    if (m_view.empty()) return;
    // recNo is 1-based and is clamped to the view; with 5 rows, SetRecNo(9) moves to position 4
    // and SetRecNo(0) to position 0.
    MoveTo(std::clamp(recNo - 1, 0, RecordCount() - 1));
    m_bof = m_eof = false;
}

void DataSet::First() {
    CheckBrowseMode();
    MoveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::Last() {
    CheckBrowseMode();
    // An empty view moves to position 0; bof is then true too.
    MoveTo(std::max(0, RecordCount() - 1));
    m_eof = true;
    m_bof = m_view.empty();
}

void DataSet::Next() {
    CheckBrowseMode();
    // On the last row, Next only sets eof, and that row stays current.
    if (m_pos + 1 >= RecordCount()) {
        m_eof = true;
        return;
    }
    MoveTo(m_pos + 1);
    m_bof = m_eof = false;
}

void DataSet::Prior() {
    CheckBrowseMode();
    if (m_pos == 0) {
        m_bof = true;
        return;
    }
    MoveTo(m_pos - 1);
    m_bof = m_eof = false;
}

void DataSet::MoveTo(int pos) {
    const bool moved = pos != m_pos;
    m_pos = pos;
    // Moving to the same row still notifies when the view has rows; on an empty view only a real
    // move does.
    if (moved || !m_view.empty()) Scrolled();
}

void DataSet::Scrolled() {
    // While controls are disabled, the move is only noted for EnableControls; AfterScroll runs
    // either way.
    if (Notifying()) Q_EMIT currentChanged(m_view.empty() ? -1 : m_pos);
    else m_movedWhileDisabled = true;
    if (AfterScroll) AfterScroll(*this);
}

bool DataSet::RowMatches(int viewRow, const std::vector<int>& fields, const QVariantList& values,
                         int options) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = *m_fields[size_t(fields[i])];
        const QVariant have = ValueAt(viewRow, fields[i]);
        if (f.IsText()) {
            // Locating a text asks for what a grid shows: '' and null alike.
            const QString h = have.toString(), w = Field::ToText(values[qsizetype(i)]);
            const auto cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // Example: with loPartialKey and loCaseInsensitive, "Ab" matches "abc"; without
            // loPartialKey it matches only "ab" in any case.
            const bool ok = (options & loPartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            if (!ok) return false;
            continue;
        }
        QVariant want;
        // A wanted value that the field cannot normalize means no match, not an error.
        try {
            want = f.Normalize(values[qsizetype(i)]);
        } catch (const EDatabaseError&) {
            return false;
        }
        // Null matches only null; otherwise QVariant equality decides.
        if (have.isValid() != want.isValid() || (have.isValid() && have != want)) return false;
    }
    return true;
}

bool DataSet::Locate(const QString& fieldNames, const QVariantList& values, int options) {
    CheckBrowseMode();
    std::vector<int> fields;
    // The names are separated by ';' and trimmed; an unknown name throws through FieldByName.
    for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts))
        fields.push_back(FieldByName(name.trimmed()).Index());
    if (qsizetype(fields.size()) != values.size())
        throw EDatabaseError(QStringLiteral("查找的字段与值的个数不一致: %1").arg(fieldNames));
    // The scan runs in view order and the first match becomes current; when nothing matches, the
    // position is left as it was.
    for (int row = 0; row < RecordCount(); ++row) {
        if (!RowMatches(row, fields, values, options)) continue;
        MoveTo(row);
        m_bof = m_eof = false;
        return true;
    }
    return false;
}

DataSet::Bookmark DataSet::GetBookmark() const {
    // A bookmark is the stored-row index, so it stays valid across sorting and filtering; an empty
    // view gives -1.
    return m_view.empty() ? -1 : Bookmark(m_view[size_t(m_pos)]);
}

bool DataSet::BookmarkValid(Bookmark bookmark) const {
    // A deleted row has an empty block, and a row the filter has hidden is not in the view;
    // neither is valid.
    if (bookmark < 0 || bookmark >= Bookmark(m_rows.size()) || !m_rows[size_t(bookmark)])
        return false;
    return std::find(m_view.begin(), m_view.end(), quint32(bookmark)) != m_view.end();
}

void DataSet::GotoBookmark(Bookmark bookmark) {
    CheckBrowseMode();
    const auto it = std::find(m_view.begin(), m_view.end(), quint32(bookmark));
    if (bookmark < 0 || it == m_view.end())
        throw EDatabaseError(QStringLiteral("书签指向的记录不存在"));
    MoveTo(int(it - m_view.begin()));
    m_bof = m_eof = false;
}

// The new stored row starts with no block, which is why ValueAt reads the edited row from m_buffer
// and not from its block. The view insert is bracketed by the about-to/after signals so that
// models stay in step.
void DataSet::StartInsert(int pos) {
    CheckBrowseMode();
    m_buffer.assign(m_fields.size(), QVariant());
    if (Notifying()) Q_EMIT rowAboutToBeInserted(pos);
    m_rows.emplace_back();
    m_columns.clear();
    m_view.insert(m_view.begin() + pos, quint32(m_rows.size() - 1));
    m_pos = pos;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    if (OnNewRecord) OnNewRecord(*this);
    // Reset after OnNewRecord, so defaults set there do not count as a change (see
    // CheckBrowseMode).
    m_modified = false;
    if (Notifying()) Q_EMIT rowInserted(pos);
    else m_changedWhileDisabled = true;
    Q_EMIT stateChanged();
    Scrolled();
    if (AfterInsert) AfterInsert(*this);
}

void DataSet::Append() {
    CheckActive();
    StartInsert(RecordCount());
}

void DataSet::Insert() {
    CheckActive();
    // Inserts before the current row, or at 0 when the view is empty.
    StartInsert(m_view.empty() ? 0 : m_pos);
}

void DataSet::Edit() {
    CheckActive();
    if (Editing()) return;
    // Editing an empty set appends a new row instead.
    if (m_view.empty()) {
        Append();
        return;
    }
    m_buffer.resize(m_fields.size());
    // The buffer is filled through ValueAt, so lookups hold their resolved values.
    for (int i = 0; i < FieldCount(); ++i) m_buffer[size_t(i)] = ValueAt(m_pos, i);
    m_modified = false;
    SetState(DataSetState::Edit);
}

void DataSet::UpdateRecord() {
    // Lets bound editors write their pending values into the buffer before it is read.
    if (Editing()) Q_EMIT updateRecordRequested();
}

void DataSet::Post() {
    CheckActive();
    if (!Editing()) return;
    UpdateRecord();
    // Nothing has changed yet, so an exception from BeforePost or from the calculation leaves the
    // set in its edit state.
    if (BeforePost) BeforePost(*this);
    CalcFields(m_buffer);
    // For an insert, this is the new stored row that had no block until now.
    const Bookmark stored = m_view[size_t(m_pos)];
    m_rows[size_t(stored)] = m_layout->Encode(m_buffer);
    m_columns.clear();
    m_buffer.clear();
    m_modified = false;
    SetState(DataSetState::Browse);
    // A posted row that no longer passes the filter stays stored but leaves the view; the sort is
    // not applied again here.
    if (m_filtered && !PassesFilter(stored)) RemoveViewRow(m_pos);
    else NotifyRow(m_pos);
    if (AfterPost) AfterPost(*this);
}

void DataSet::Cancel() {
    if (!Editing()) return;
    // The stored row of a cancelled insert never got a block, so RebuildView skips it.
    const bool inserting = m_state == DataSetState::Insert;
    m_buffer.clear();
    m_modified = false;
    SetState(DataSetState::Browse);
    if (inserting) RemoveViewRow(m_pos);
    else NotifyRow(m_pos);
}

void DataSet::Delete() {
    CheckActive();
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    // A pending edit is dropped before the row it belongs to is deleted.
    if (m_state == DataSetState::Edit) Cancel();
    if (m_view.empty()) return;
    if (BeforeDelete) BeforeDelete(*this);
    // The block is released but its index is kept, so the other rows' bookmarks stay valid.
    m_rows[m_view[size_t(m_pos)]].reset();
    m_columns.clear();
    RemoveViewRow(m_pos);
}

void DataSet::RemoveViewRow(int pos) {
    if (Notifying()) Q_EMIT rowAboutToBeRemoved(pos);
    m_view.erase(m_view.begin() + pos);
    if (Notifying()) Q_EMIT rowRemoved(pos);
    else m_changedWhileDisabled = true;
    // Example: deleting position 4 of 5 rows leaves position 3 current.
    m_pos = std::clamp(pos, 0, std::max(0, RecordCount() - 1));
    m_eof = m_view.empty();
    m_bof = m_view.empty();
    Scrolled();
}

void DataSet::DisableControls() {
    ++m_disableCount;
}

void DataSet::EnableControls() {
    // An unmatched EnableControls does nothing; only the outermost call sends what was held back.
    if (m_disableCount == 0 || --m_disableCount > 0) return;
    // A reset wins over a plain move, since NotifyReset also sends currentChanged.
    if (m_changedWhileDisabled) NotifyReset();
    else if (m_movedWhileDisabled) Q_EMIT currentChanged(m_view.empty() ? -1 : m_pos);
    m_changedWhileDisabled = m_movedWhileDisabled = false;
}

void DataSet::NotifyReset() {
    if (!Notifying()) {
        m_changedWhileDisabled = true;
        return;
    }
    Q_EMIT reset();
    Q_EMIT currentChanged(m_view.empty() ? -1 : m_pos);
}

void DataSet::NotifyRow(int row) {
    if (Notifying()) Q_EMIT rowChanged(row);
    else m_changedWhileDisabled = true;
}

void DataSet::CalcFields(std::vector<QVariant>& values) {
    if (!m_hasCalcFields || !OnCalcFields) return;
    // m_calcRow and the Calc state send CurrentValue and SetCurrentValue to the row being
    // calculated; both are restored even when the handler throws.
    m_calcRow = &values;
    m_calcSavedState = m_state;
    m_state = DataSetState::Calc;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_state = m_calcSavedState;
        m_calcRow = nullptr;
        throw;
    }
    m_state = m_calcSavedState;
    m_calcRow = nullptr;
}

QVariant DataSet::ValueAt(int row, int field) const {
    const Field& f = *m_fields[size_t(field)];
    if (f.IsLookup()) return f.Resolve(ValueAt(row, f.LookupKey()));
    // The edited row is read from the buffer before the range test, because an inserted row has no
    // block to decode.
    if (row == m_pos && Editing()) return m_buffer[size_t(field)];
    if (row < 0 || row >= RecordCount()) return {};
    return m_layout->Decode(m_rows[m_view[size_t(row)]].get(), field);
}

double DataSet::NumberAt(int row, int field) const {
    const Field& f = *m_fields[size_t(field)];
    // The slot is read directly only for a stored row of a numeric field that is not a lookup; a
    // null there gives 0.
    const bool stored = row >= 0 && row < RecordCount() && !(row == m_pos && Editing());
    if (!f.IsNumeric() || f.IsLookup() || !stored) return ValueAt(row, field).toDouble();
    double number = 0;
    return m_layout->SortNumber(m_rows[m_view[size_t(row)]].get(), field, &number) ? number : 0;
}

namespace {

// Numbers distinct keys in the order they first appear.
template <typename Key>
class RowGrouper {
public:
    // Group numbers index firstRows. Example: the keys A, null, A, B give the groups 0, 1, 0, 2
    // and firstRows [0, 1, 3].
    explicit RowGrouper(std::vector<int>& firstRows) : m_firstRows(firstRows) {}

    int Add(int row, const Key* key) {
        // All nulls share one group, opened at the first null row.
        if (!key) return m_null >= 0 ? m_null : (m_null = Start(row));
        const auto found = m_index.constFind(*key);
        return found != m_index.cend() ? *found : *m_index.insert(*key, Start(row));
    }
    int Start(int row) {
        m_firstRows.push_back(row);
        return int(m_firstRows.size()) - 1;
    }

private:
    QHash<Key, int> m_index;
    int m_null = -1;
    std::vector<int>& m_firstRows;
};

} // namespace

std::vector<int> DataSet::GroupRows(int field, std::vector<int>& firstRows) const {
    const Field& f = *m_fields[size_t(field)];
    // The row being edited always gets a group of its own, since its buffer may differ from its
    // stored block.
    const int edited = Editing() ? m_pos : -1;
    firstRows.clear();
    std::vector<int> groups(m_view.size());
    const auto each = [&](auto& grouper, auto keyOf) {
        for (int row = 0; row < int(m_view.size()); ++row)
            groups[size_t(row)] =
                row == edited ? grouper.Start(row) : keyOf(row, m_rows[m_view[size_t(row)]].get());
    };
    // The keys point into the row blocks; a null has no key, so '' and null fall into different
    // groups.
    if (f.IsText() && !f.IsLookup()) {
        RowGrouper<QByteArrayView> grouper(firstRows);
        each(grouper, [&](int row, const char* block) {
            QByteArrayView text;
            return grouper.Add(row, m_layout->Utf8(block, field, &text) ? &text : nullptr);
        });
    } else if (!f.IsLookup() && f.Kind() != FieldKind::Blob) {  // an 8-byte slot
        RowGrouper<qint64> grouper(firstRows);
        each(grouper, [&](int row, const char* block) {
            qint64 bits = 0;
            const bool null = m_layout->Number(block, field, &bits) == FilterRow::Slot::Null;
            return grouper.Add(row, null ? nullptr : &bits);
        });
    } else {
        // Lookups and blobs are grouped by their text form.
        RowGrouper<QString> grouper(firstRows);
        each(grouper, [&](int row, const char*) {
            const QVariant value = ValueAt(row, field);
            const QString text = value.toString();
            return grouper.Add(row, value.isNull() ? nullptr : &text);
        });
    }
    return groups;
}

bool DataSet::SetValueAt(int row, int field, const QVariant& value) {
    // row is 0-based; SetRecNo first commits any pending edit elsewhere.
    SetRecNo(row + 1);
    Edit();
    // A failed set or post cancels the edit and rethrows, so the result is true whenever the call
    // returns.
    try {
        Fields(field).SetValue(value);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
    return true;
}

QVariant DataSet::StoredValue(Bookmark storedRow, int field) const {
    const Field& f = *m_fields[size_t(field)];
    if (f.IsLookup()) return f.Resolve(StoredValue(storedRow, f.LookupKey()));
    return m_layout->Decode(m_rows[size_t(storedRow)].get(), field);
}

QVariant DataSet::CurrentValue(int field) const {
    const Field& f = *m_fields[size_t(field)];
    if (f.IsLookup()) return f.Resolve(CurrentValue(f.LookupKey()));
    // During a calculation this reads the row being calculated, before the active check.
    if (m_state == DataSetState::Calc) return (*m_calcRow)[size_t(field)];
    CheckActive();
    if (Editing()) return m_buffer[size_t(field)];
    return ValueAt(m_pos, field);
}

void DataSet::SetCurrentValue(int field, const QVariant& value) {
    // During loading, a value written to a lookup field is dropped instead of raising an error.
    if (m_fields[size_t(field)]->IsLookup()) {
        // Loading hands every field a value; a lookup keeps none of its own.
        if (m_state == DataSetState::Calc) return;
        throw EDatabaseError(QStringLiteral("字段 %1 是查找字段,不能修改")
                                 .arg(m_fields[size_t(field)]->FieldName()));
    }
    if (m_state == DataSetState::Calc) {
        (*m_calcRow)[size_t(field)] = value;
        return;
    }
    CheckActive();
    if (!Editing())
        throw EDatabaseError(QStringLiteral("数据集不在编辑状态,不能修改字段 %1")
                                 .arg(m_fields[size_t(field)]->FieldName()));
    m_buffer[size_t(field)] = value;
    // Any write marks the row as modified, even one that writes the same value again.
    m_modified = true;
    NotifyRow(m_pos);
}

// Example: "[Name] desc, Age" gives {Name, descending} and {Age, ascending}. The direction is not
// case-sensitive, and a part of three words throws.
std::vector<DataSet::SortKey> DataSet::ParseSort(const QString& sortText) const {
    std::vector<SortKey> keys;
    const auto bad = [&] { return EDatabaseError(QStringLiteral("排序文本不正确: %1").arg(sortText)); };
    for (const QString& part : sortText.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 2) throw bad();
        const QString dir = words.value(1).toUpper();
        if (!dir.isEmpty() && dir != u"ASC" && dir != u"DESC") throw bad();
        QString name = words[0];
        if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
        Field* f = FindField(name);
        if (!f) throw EDatabaseError(QStringLiteral("排序字段 '%1' 不存在: %2").arg(name, sortText));
        keys.push_back({f->Index(), dir == u"DESC"});
    }
    return keys;
}

void DataSet::SetSort(const QString& sortText) {
    // With no fields the text is kept unparsed; EndLoad parses it once fields exist.
    std::vector<SortKey> keys = m_fields.empty() ? std::vector<SortKey>() : ParseSort(sortText);
    m_sortText = sortText;
    m_sortKeys = std::move(keys);
    if (!Active()) return;
    // A pending edit is committed before the rows are reordered, and the cursor goes back to the
    // first row.
    CheckBrowseMode();
    RebuildView();
    MoveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
    NotifyReset();
}

void DataSet::SetFilter(const QString& filterText) {
    std::unique_ptr<FilterExpression> filter;
    if (!m_fields.empty()) {
        std::vector<FilterField> fields;
        for (const auto& f : m_fields) fields.push_back({f->FieldName(), f->Kind()});
        filter = std::make_unique<FilterExpression>(filterText, fields);
    }
    // The text and the compiled filter are replaced only after compiling has returned.
    m_filterText = filterText;
    m_filter = std::move(filter);
    if (m_filtered) SetFiltered(true);
}

void DataSet::SetFiltered(bool filtered) {
    // A filter that ClearFields dropped is compiled again from its text.
    if (filtered && !m_filter && !m_filterText.isEmpty()) SetFilter(m_filterText);
    m_filtered = filtered;
    if (!Active()) return;
    CheckBrowseMode();
    const Bookmark current = GetBookmark();
    RebuildView();
    // The current record stays current if it survives; otherwise position 0 does. An empty view's
    // -1 is searched as 0.
    const auto it = std::find(m_view.begin(), m_view.end(), quint32(std::max<Bookmark>(current, 0)));
    m_pos = it == m_view.end() ? 0 : int(it - m_view.begin());
    m_bof = m_pos == 0;
    m_eof = m_view.empty();
    NotifyReset();
    // AfterScroll is called directly; currentChanged comes only from NotifyReset.
    if (AfterScroll) AfterScroll(*this);
}

// One stored row as the filter reads it: numbers and dates from their slots without a
// QVariant, lookups through their fields.
class DataSet::StoredRow : public FilterRow {
public:
    // Holds a pointer to the row's block, which holds only as long as that row is not stored
    // again.
    StoredRow(const DataSet& set, Bookmark row) : m_set(set), m_stored(row), m_block(set.m_rows[size_t(row)].get()) {}
    QVariant Value(int field) const override {
        // Lookups are resolved through their key field's stored value.
        if (Lookup(field)) return m_set.StoredValue(m_stored, field);
        return m_set.m_layout->FilterValue(m_block, field);
    }
    Slot Number(int field, qint64* bits) const override {
        return Lookup(field) ? Slot::Unavailable : m_set.m_layout->Number(m_block, field, bits);
    }

private:
    bool Lookup(int field) const { return m_set.m_fields[size_t(field)]->IsLookup(); }

    const DataSet& m_set;
    Bookmark m_stored;
    const char* m_block;
};

// The stored rows for narrowing a whole view at once.
class DataSet::StoredRows : public FilterRows {
public:
    explicit StoredRows(const DataSet& set) : m_set(set) {}
    // This counts all stored rows, deleted ones included; the view that Select narrows holds only
    // live rows.
    size_t Count() const override { return m_set.m_rows.size(); }
    const FilterColumn* Column(int field) const override { return m_set.CachedColumn(field); }
    const FilterColumn* KeyColumn(int field) const override {
        const Field& f = *m_set.m_fields[size_t(field)];
        return f.IsLookup() ? m_set.CachedColumn(f.LookupKey()) : nullptr;
    }
    const FilterRow& Row(quint32 row) const override {
        // One StoredRow is reused, so each reference returned holds only until the next Row call.
        m_row.emplace(m_set, Bookmark(row));
        return *m_row;
    }

private:
    const DataSet& m_set;
    mutable std::optional<StoredRow> m_row;
};

// A field's column, read out of the rows once and kept until a row changes: a filter then
// runs through contiguous values instead of one row block after another.
const FilterColumn* DataSet::CachedColumn(int field) const {
    const Field& f = *m_fields[size_t(field)];
    // Lookups and blobs have no column, and a null pointer is returned for them.
    if (f.IsLookup() || f.Kind() == FieldKind::Blob) return nullptr;
    // Any change to the rows clears m_columns, so the cache is rebuilt here at the current field
    // count.
    if (m_columns.size() != m_fields.size()) m_columns.resize(m_fields.size());
    std::unique_ptr<FilterColumn>& column = m_columns[size_t(field)];
    if (column) return column.get();
    column = std::make_unique<FilterColumn>();
    const size_t n = m_rows.size();
    column->nulls.resize(n);
    // The row blocks lie apart in memory: the next ones are asked for ahead of their turn.
    const auto block = [&](size_t i) {
        // __builtin_prefetch is the GCC/Clang hint to start loading the block 16 rows ahead.
        if (i + 16 < n) __builtin_prefetch(m_rows[i + 16].get());
        return m_rows[i].get();
    };
    // The texts are gathered in two passes: first their total size, then one contiguous copy.
    // Example: "ab", null, "c" give text "abc", start [0, 2, 2, 3] and nulls [0, 1, 0]; row i's
    // text is [start[i], start[i+1]).
    if (f.IsText()) {
        std::vector<QByteArrayView> texts(n);
        size_t bytes = 0;
        for (size_t i = 0; i < n; ++i) {
            column->nulls[i] = !m_layout->Utf8(block(i), field, &texts[i]);
            bytes += size_t(texts[i].size());
        }
        column->text.resize(bytes);
        column->start.resize(n + 1);
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            column->start[i] = quint32(at);
            std::memcpy(column->text.data() + at, texts[i].data(), size_t(texts[i].size()));
            at += size_t(texts[i].size());
        }
        column->start[n] = quint32(at);
        return column.get();
    }
    column->bits.resize(n);
    for (size_t i = 0; i < n; ++i)
        column->nulls[i] = m_layout->Number(block(i), field, &column->bits[i]) != FilterRow::Slot::Number;
    return column.get();
}

bool DataSet::PassesFilter(Bookmark storedRow) const {
    // With no compiled filter, every row passes.
    return !m_filter || m_filter->Matches(StoredRow(*this, storedRow));
}

void DataSet::RebuildView() {
    m_view.clear();
    m_view.reserve(m_rows.size());
    // The view starts as every live stored row in stored order; the stable sort keeps that order
    // among equal keys.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]) m_view.push_back(quint32(i));
    if (m_filtered && m_filter) m_filter->Select(m_view, StoredRows(*this));
    SortView();
}

namespace {

// One sort key's values for every row of the view, read once.
struct SortColumn {
    TextSortKeys texts;
    std::vector<double> numbers;
    std::vector<bool> nulls;
    bool text = false;

    // Nulls come before values: with a null and b not, nulls[b] − nulls[a] is −1, so a comes
    // first; two nulls compare equal.
    int Compare(quint32 a, quint32 b) const {
        if (text) return texts.Compare(a, b);
        if (nulls[a] || nulls[b]) return int(nulls[b]) - int(nulls[a]);
        return numbers[a] < numbers[b] ? -1 : numbers[a] > numbers[b] ? 1 : 0;
    }
};

// One column, the usual title click: the keys sort with their rows beside them, without a
// look-up per comparison. Nulls come first ascending, last descending, as in the general
// comparison.
template <typename Key, typename Less>
void SortKeyed(std::vector<Key>& keys, bool descending, Less less) {
    // Descending swaps the arguments of less instead of negating it, so equal keys keep their
    // earlier order in both directions.
    if (descending)
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return less(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), less);
}

template <typename Decode> void SortByNumber(std::vector<quint32>& view, bool descending, Decode decode) {
    struct Key {
        double number;
        quint32 row;
        bool present;
    };
    std::vector<Key> keys(view.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].row = view[i];
        keys[i].present = decode(view[i], &keys[i].number);
    }
    SortKeyed(keys, descending, [](const Key& a, const Key& b) {
        // An absent key comes before a present one; two absent keys are equal.
        return a.present != b.present ? b.present : a.present && a.number < b.number;
    });
    for (size_t i = 0; i < keys.size(); ++i) view[i] = keys[i].row;
}

void SortByText(std::vector<quint32>& view, bool descending, const TextSortKeys& texts) {
    struct Key {
        const char* text;  // null for a null value
        quint32 row;
    };
    std::vector<Key> keys(view.size());
    // Key i of texts belongs to view position i, the order in which BuildTextKeys read them.
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = {texts.IsNull(i) ? nullptr : texts.Key(i), view[i]};
    SortKeyed(keys, descending, [](const Key& a, const Key& b) {
        // A null comes before any text, the empty text included.
        if (!a.text || !b.text) return !a.text && b.text;
        return std::strcmp(a.text, b.text) < 0;
    });
    for (size_t i = 0; i < keys.size(); ++i) view[i] = keys[i].row;
}

} // namespace

// The view's texts of a field as UTF-8, read in place unless the field looks its text up.
void DataSet::BuildTextKeys(int field, TextSortKeys& keys) const {
    // The keys point into the row blocks, so they hold only while the rows are unchanged.
    if (!m_fields[size_t(field)]->IsLookup()) {
        keys.Build(m_view.size(), [&](size_t i, QByteArrayView* utf8) {
            return m_layout->Utf8(m_rows[m_view[i]].get(), field, utf8);
        });
        return;
    }
    // The resolved texts are kept in these vectors so that the views given to Build stay valid; an
    // invalid resolved value counts as null.
    std::vector<QVariant> resolved(m_view.size());
    std::vector<QByteArray> texts(m_view.size());
    for (size_t i = 0; i < m_view.size(); ++i) {
        resolved[i] = StoredValue(m_view[i], field);
        texts[i] = resolved[i].toString().toUtf8();
    }
    keys.Build(m_view.size(), [&](size_t i, QByteArrayView* utf8) {
        *utf8 = texts[i];
        return resolved[i].isValid();
    });
}

void DataSet::SortView() {
    // A view of fewer than two rows is already in order.
    if (m_sortKeys.empty() || m_view.size() < 2) return;
    // A single key goes through the keyed sorts, which move each key with its row.
    if (const SortKey key = m_sortKeys[0]; m_sortKeys.size() == 1) {
        if (m_fields[size_t(key.field)]->IsText()) {
            TextSortKeys texts;
            BuildTextKeys(key.field, texts);
            SortByText(m_view, key.descending, texts);
        } else {
            SortByNumber(m_view, key.descending, [&](quint32 row, double* number) {
                return m_layout->SortNumber(m_rows[row].get(), key.field, number);
            });
        }
        return;
    }
    const size_t n = m_view.size();
    std::vector<SortColumn> columns(m_sortKeys.size());
    for (size_t k = 0; k < m_sortKeys.size(); ++k) {
        const int field = m_sortKeys[k].field;
        SortColumn& c = columns[k];
        c.text = m_fields[size_t(field)]->IsText();
        if (c.text) {
            BuildTextKeys(field, c.texts);
            continue;
        }
        c.nulls.resize(n);
        c.numbers.resize(n);
        for (size_t i = 0; i < n; ++i)
            c.nulls[i] = !m_layout->SortNumber(m_rows[m_view[i]].get(), field, &c.numbers[i]);
    }
    // Sorting positions in the view lets the comparisons index the columns, which were built in
    // view order.
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const int cmp = columns[k].Compare(a, b);
            if (cmp != 0) return m_sortKeys[k].descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    std::vector<quint32> view(n);
    // The view is then put in the sorted order of those positions.
    for (size_t i = 0; i < n; ++i) view[i] = m_view[order[i]];
    m_view = std::move(view);
}

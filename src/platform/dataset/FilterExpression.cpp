/*
 * Compiles a SQL-like filter text over a list of named, typed fields into a tree of Nodes, then
 * judges rows with three-valued logic. Parser tokenizes the text and descends recursively,
 * building And, Or, Not, IsNull, Compare and Like nodes whose constants are bound to each field's
 * kind, and records which fields the text names. Evaluate judges one row through FilterRow. Select
 * narrows a list of row indices against FilterRows: by whole-column scans on raw numbers or stored
 * UTF-8 where a column is offered, once per key for lookup fields, and otherwise row by row. Every
 * syntax error throws EDatabaseError.
 */
#include "FilterExpression.h"

#include "platform/Ascii.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// A moment packs a date and a time as Julian day × this + milliseconds into the day.
constexpr qint64 kMsecsPerDay = 86400000;
// Deeper nesting than this is no hand-written filter; refusing it keeps the recursion bounded.
constexpr int kMaxDepth = 200;

// Comparisons with a null row value are unknown rather than false, so that NOT and NOT LIKE
// leave null rows out exactly as the same condition does in SQL.
enum class Truth : signed char { False, True, Unknown };

Truth FromBool(bool value) {
    return value ? Truth::True : Truth::False;
}

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// Maps a three-way order (negative, zero, positive) to whether the operator is satisfied;
// LessEqual, for example, holds for -1 and 0.
bool Holds(CompareOp op, int order) {
    switch (op) {
    case CompareOp::Equal:
        return order == 0;
    case CompareOp::NotEqual:
        return order != 0;
    case CompareOp::Less:
        return order < 0;
    case CompareOp::LessEqual:
        return order <= 0;
    case CompareOp::Greater:
        return order > 0;
    case CompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

// Uses only operator<, so one helper serves qint64, double and converted values alike; the result
// is always -1, 0 or 1.
template <typename T> int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Date-times compare as one number, so rows need no time-zone work. An invalid date sorts
// first rather than overflowing.
qint64 MomentOf(QDate date, QTime time) {
    if (!date.isValid()) return std::numeric_limits<qint64>::min();
    // Example: Julian day 2 at 12:00 gives 2 × 86400000 + 43200000 = 216000000, so for valid dates
    // a later moment is always a larger number.
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

// A date-time value as its moment: the data set hands over the packed number, other callers
// a QDateTime or QDate. Reading a local QDateTime's parts costs a time-zone lookup each.
qint64 MomentOfValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        // The date and time are taken as the value carries them, so two values with the same
        // wall-clock parts give the same moment whatever their time specs.
        const auto& dt = *static_cast<const QDateTime*>(value.constData());
        return MomentOf(dt.date(), dt.time());
    }
    case QMetaType::QDate:
        return MomentOf(*static_cast<const QDate*>(value.constData()), QTime(0, 0));
    case QMetaType::LongLong:
        // A LongLong is taken as an already packed moment.
        return *static_cast<const qint64*>(value.constData());
    default:
        // Any other type goes through QVariant::toDate; a value that does not convert gives an
        // invalid date and so the minimum moment.
        return MomentOf(value.toDate(), QTime(0, 0));
    }
}

// The text form of a non-text value, written into caller-owned storage so that matching a
// row allocates nothing. Forms follow what the grids show: floats to 15 digits, True/False,
// and dates without their time at midnight.
struct TextBuffer {
    // The longest forms written here (a date with time, a 15-digit float, a 64-bit integer) fit
    // well within 64 units.
    char16_t chars[64];
};

QStringView MomentText(qint64 moment, TextBuffer& buffer) {
    // Floor division, so that moments before day 0 still get a non-negative time of day: moment -1
    // gives day (-1 − 86400000 + 1) / 86400000 = -1 and 86399999 ms into it, shown as 23:59:59.
    const qint64 day =
        moment >= 0 ? moment / kMsecsPerDay : (moment - kMsecsPerDay + 1) / kMsecsPerDay;
    const QDate d = QDate::fromJulianDay(day);
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(moment - day * kMsecsPerDay));
    char ascii[64];
    // Milliseconds are dropped, and the time is appended only when the moment is not exactly
    // midnight.
    int length = std::snprintf(ascii, sizeof ascii, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    if (t.msecsSinceStartOfDay() != 0)
        length += std::snprintf(ascii + length, sizeof ascii - size_t(length), " %02d:%02d:%02d",
                                t.hour(), t.minute(), t.second());
    // ASCII bytes widen one-to-one into char16_t, so length counts both.
    std::copy(ascii, ascii + length, buffer.chars);
    return QStringView(buffer.chars, length);
}

QStringView TextForm(const QVariant& value, FieldKind kind, TextBuffer& buffer) {
    // A DateTime field's packed LongLong must show as a date rather than as its raw integer, so
    // this check comes before the type switch.
    if (kind == FieldKind::DateTime && value.typeId() == QMetaType::LongLong)
        return MomentText(MomentOfValue(value), buffer);
    char ascii[64];
    int length = 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        // Text comes back as a view of the variant's own string, so the view lives only as long as
        // value; the buffer is not used.
        return *static_cast<const QString*>(value.constData());
    case QMetaType::Double: {
        const auto r = std::to_chars(ascii, ascii + sizeof ascii, value.toDouble(),
                                     std::chars_format::general, 15);
        length = int(r.ptr - ascii);
        break;
    }
    case QMetaType::Bool:
        return value.toBool() ? u"True" : u"False";
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return MomentText(MomentOfValue(value), buffer);
    default: {
        // Every other type, integers included, is written as its toLongLong value.
        const auto r = std::to_chars(ascii, ascii + sizeof ascii, value.toLongLong());
        length = int(r.ptr - ascii);
        break;
    }
    }
    std::copy(ascii, ascii + length, buffer.chars);
    return QStringView(buffer.chars, length);
}

char16_t Fold(QChar c) {
    // Folds one UTF-16 unit; pattern literals and row text are both compared in this form.
    return char16_t(QChar::toCaseFolded(char32_t(c.unicode())));
}

// A LIKE pattern compiled once: % and * match any run, _ one character, the rest literally
// and without regard to case.
class LikePattern {
public:
    LikePattern() = default;
    // Runs of % and * collapse into one Any unit, so 'a%*%b' compiles to Literal a, Any, Literal
    // b. Literals are folded once here, so Matches folds only the text side.
    explicit LikePattern(QStringView pattern) {
        for (const QChar c : pattern) {
            if (c == u'%' || c == u'*') {
                if (m_units.empty() || m_units.back().kind != Unit::Any)
                    m_units.push_back({0, Unit::Any});
            } else if (c == u'_') {
                m_units.push_back({0, Unit::One});
            } else {
                m_units.push_back({Fold(c), Unit::Literal});
            }
        }
    }

    // Greedy scan that falls back to the last wildcard on a mismatch; no allocation.
    bool Matches(QStringView text) const {
        const size_t count = m_units.size();
        constexpr size_t none = size_t(-1);
        size_t p = 0;
        qsizetype s = 0;
        size_t starP = none;
        qsizetype starS = 0;
        while (s < text.size()) {
            if (p < count && m_units[p].kind == Unit::Any) {
                // Remember where the latest Any started; it first tries to match nothing.
                starP = p++;
                starS = s;
            } else if (p < count &&
                       (m_units[p].kind == Unit::One || m_units[p].ch == Fold(text[s]))) {
                ++p;
                ++s;
            } else if (starP != none) {
                // A mismatch after an Any lets that Any swallow one more text unit and retries the
                // units after it. Example: %ab on "aab" fails at the second a, retries from text
                // position 1 and succeeds.
                p = starP + 1;
                s = ++starS;
            } else {
                // With no earlier Any the pattern's start is anchored, so a mismatch cannot
                // recover.
                return false;
            }
        }
        // Trailing Any units match the empty rest; any other unit left over means the text ran out
        // first, so 'ab_' rejects "ab".
        while (p < count && m_units[p].kind == Unit::Any)
            ++p;
        return p == count;
    }

private:
    struct Unit {
        char16_t ch;
        // ch holds the folded character and is unused for One and Any.
        enum Kind : char { Literal, One, Any } kind;
    };
    std::vector<Unit> m_units;
};

// Whether a pattern character can be matched on UTF-8 bytes: ASCII, folded there, or a
// character without case (Chinese, digits, punctuation), which only matches itself.
bool ByteComparable(QChar c) {
    if (c.unicode() < 0x80) return true;
    const char32_t u = c.unicode();
    // A non-ASCII character qualifies only when no case mapping changes it, so only its exact
    // UTF-8 bytes can match it.
    return !c.isSurrogate() && !c.isUpper() && !c.isLower() && !c.isTitleCase() &&
           QChar::toCaseFolded(u) == u && QChar::toUpper(u) == u && QChar::toLower(u) == u;
}

// A literal for byte matching: ASCII letters lower-cased. Empty optional when a character
// needs full case folding.
std::optional<std::string> ByteLiteral(QStringView text) {
    // A single character with case outside ASCII, such as a Greek or Cyrillic letter, makes the
    // whole literal unusable on bytes.
    if (!std::all_of(text.begin(), text.end(), ByteComparable)) return std::nullopt;
    std::string bytes = text.toUtf8().toStdString();
    // Lowered with the same function EqualAt applies to each text byte, so both sides meet in one
    // form.
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), Ascii::Lower);
    return bytes;
}

// Precondition: at + lower.size() must not exceed text.size(); every caller checks this first.
// lower is already lowered; only the text bytes are lowered here.
bool EqualAt(std::string_view text, size_t at, std::string_view lower) {
    for (size_t i = 0; i < lower.size(); ++i)
        if (Ascii::Lower(text[at + i]) != lower[i]) return false;
    return true;
}

// Leftmost place of lower in text from `from` on, ASCII letters in any case.
size_t FindFolded(std::string_view text, std::string_view lower, size_t from) {
    // Without letters no folding is needed, and the plain substring search serves.
    if (std::none_of(lower.begin(), lower.end(), Ascii::IsLetter)) return text.find(lower, from);
    if (lower.size() > text.size()) return std::string_view::npos;
    // Otherwise every start position is tried in turn. Runs reaching here are never empty, because
    // AddRun drops empty ones.
    for (size_t at = from; at + lower.size() <= text.size(); ++at)
        if (EqualAt(text, at, lower)) return at;
    return std::string_view::npos;
}

// A LIKE pattern without _ matched on the stored UTF-8: the literal runs between the
// wildcards are found left to right, the first at the start and the last at the end unless
// a wildcard stands there.
class Utf8Like {
public:
    static std::optional<Utf8Like> From(QStringView pattern) {
        // _ stands for one character, which in UTF-8 may be one to four bytes, so such patterns
        // are left to LikePattern.
        if (pattern.contains(u'_')) return std::nullopt;
        Utf8Like like;
        // m_anyFirst and m_anyLast say whether anything may come before the first run or after the
        // last.
        like.m_anyFirst = pattern.startsWith(u'%') || pattern.startsWith(u'*');
        like.m_anyLast = pattern.endsWith(u'%') || pattern.endsWith(u'*');
        QString run;
        for (const QChar c : pattern) {
            if (c != u'%' && c != u'*') {
                run += c;
                continue;
            }
            // The whole byte form is given up when any run needs full case folding; SelectText
            // then declines and rows are judged by LikePattern.
            if (!like.AddRun(run)) return std::nullopt;
            run.clear();
        }
        if (!like.AddRun(run)) return std::nullopt;
        return like;
    }

    bool Matches(std::string_view text) const {
        // No literal runs: an all-wildcard pattern matches every text, and the empty pattern only
        // the empty text.
        if (m_runs.empty()) return m_anyFirst || text.empty();
        size_t from = 0;
        for (size_t i = 0; i < m_runs.size(); ++i) {
            const std::string& run = m_runs[i];
            const bool first = i == 0 && !m_anyFirst;
            const bool last = i + 1 == m_runs.size() && !m_anyLast;
            // Example: 'ab%cd' on "abxcd": ab is anchored at 0 so from becomes 2, then cd must end
            // the text at 3 without reaching back before from.
            if (last) {
                if (text.size() < from + run.size()) return false;
                // A run that is both first and last, a pattern without wildcards, must equal the
                // whole text.
                if (first && text.size() != run.size()) return false;
                return EqualAt(text, text.size() - run.size(), run);
            }
            if (first) {
                if (text.size() < run.size() || !EqualAt(text, 0, run)) return false;
                from = run.size();
                continue;
            }
            // Middle runs are taken at their leftmost place, which leaves the most room for later
            // runs, so no backtracking is needed.
            const size_t at = FindFolded(text, run, from);
            if (at == std::string_view::npos) return false;
            from = at + run.size();
        }
        return true;
    }

private:
    bool AddRun(const QString& run) {
        // Empty runs come from leading, trailing or adjacent wildcards and carry no condition.
        if (run.isEmpty()) return true;
        const std::optional<std::string> bytes = ByteLiteral(run);
        if (bytes) m_runs.push_back(*bytes);
        return bytes.has_value();
    }

    std::vector<std::string> m_runs;
    bool m_anyFirst = false;
    bool m_anyLast = false;
};

// Accepts yyyy-MM-dd and yyyy/M/d with an optional h:mm[:ss], and Jet's M/d/yyyy.
// A date without time is midnight.
bool ParseMoment(QStringView text, qint64* moment) {
    // Shared time tail: whitespace or T, then h:mm with optional :ss, then the end of the text, so
    // anything trailing after the date makes the parse fail.
    static const QString time = uR"((?:(?:\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"_s;
    // \2 repeats the captured separator, so yyyy-MM-dd and yyyy/M/d pass but a mix of - and / does
    // not.
    static const QRegularExpression ymd(uR"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2}))"_s + time);
    static const QRegularExpression mdy(uR"(^(\d{1,2})/(\d{1,2})/(\d{4}))"_s + time);
    text = text.trimmed();
    int year = 0, month = 0, day = 0, timeGroup = 0;
    QRegularExpressionMatch m = ymd.match(text);
    if (m.hasMatch()) {
        year = m.capturedView(1).toInt();
        month = m.capturedView(3).toInt();
        day = m.capturedView(4).toInt();
        // In ymd the time groups follow the three date groups and the separator group; in mdy they
        // follow only the three date groups.
        timeGroup = 5;
    } else {
        m = mdy.match(text);
        if (!m.hasMatch()) return false;
        month = m.capturedView(1).toInt();
        day = m.capturedView(2).toInt();
        year = m.capturedView(3).toInt();
        timeGroup = 4;
    }
    const QDate date(year, month, day);
    QTime clock(0, 0);
    if (m.hasCaptured(timeGroup)) {
        // A missing seconds group gives an empty capture, which toInt turns into 0.
        clock = QTime(m.capturedView(timeGroup).toInt(), m.capturedView(timeGroup + 1).toInt(),
                      m.capturedView(timeGroup + 2).toInt());
    }
    // QDate and QTime refuse out-of-range parts such as month 13 or hour 25, so these make the
    // literal unreadable instead of rolling over.
    if (!date.isValid() || !clock.isValid()) return false;
    *moment = MomentOf(date, clock);
    return true;
}

// String and Memo are the text kinds, as in Field::IsText.
bool IsText(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::Memo;
}

// Name covers keywords as well as plain field names; BracketedName is a [..] name and Date a #..#
// literal.
enum class TokenType { End, Name, BracketedName, Text, Number, Date, LeftParen, RightParen, Op };

struct Token {
    TokenType type = TokenType::End;
    QString value; // name, text or date without their delimiters; a number as written
    CompareOp op = CompareOp::Equal;
    // Start and length index into the filter text and are used to quote the token in error
    // messages.
    qsizetype start = 0;
    qsizetype length = 0;
};

} // namespace

// One condition or connective. The fields after type hold the comparison constant in the slot that
// suits kind, filled in by Parser::Bind.
struct FilterExpression::Node {
    enum class Type { And, Or, Not, IsNull, Compare, Like };

    Truth Evaluate(const FilterRow& row) const;
    std::optional<Truth> CompareNumber(const FilterRow& row) const;
    void Select(std::vector<quint32>& selected, const FilterRows& rows) const;
    void SelectAny(std::vector<quint32>& selected, const FilterRows& rows) const;
    bool SelectOnColumn(std::vector<quint32>& selected, const FilterRows& rows) const;
    bool SelectByKey(std::vector<quint32>& selected, const FilterRows& rows) const;
    bool SelectNumber(std::vector<quint32>& selected, const FilterColumn& column) const;
    bool SelectText(std::vector<quint32>& selected, const FilterColumn& column) const;
    int CompareWith(const QVariant& value) const;

    Type type = Type::Compare;
    std::vector<std::unique_ptr<Node>> children; // And, Or, Not
    // Index into the FilterField list given to the parser; -1 for And, Or and Not.
    int field = -1;
    FieldKind kind = FieldKind::String;
    CompareOp op = CompareOp::Equal;
    bool negated = false; // IS NOT NULL, NOT LIKE
    QString text;
    // The literal as a double; integer with isInteger holds the same literal when it reads as a
    // whole qint64.
    double number = 0;
    qint64 integer = 0;
    bool isInteger = false;
    bool flag = false;
    qint64 moment = 0;
    LikePattern pattern;
    std::optional<Utf8Like> bytePattern;   // the same LIKE on stored UTF-8, when it can be
    std::optional<std::string> byteText;   // the compared text for = and <> on stored UTF-8
};

Truth FilterExpression::Node::Evaluate(const FilterRow& row) const {
    switch (type) {
    case Type::And: {
        // Three-valued AND: a False child decides at once; otherwise any Unknown makes the result
        // Unknown, so a null operand with every other operand True still leaves the row out.
        Truth result = Truth::True;
        for (const auto& child : children) {
            const Truth t = child->Evaluate(row);
            if (t == Truth::False) return Truth::False;
            if (t == Truth::Unknown) result = Truth::Unknown;
        }
        return result;
    }
    case Type::Or: {
        // The dual of And: True decides at once, and Unknown outranks False.
        Truth result = Truth::False;
        for (const auto& child : children) {
            const Truth t = child->Evaluate(row);
            if (t == Truth::True) return Truth::True;
            if (t == Truth::Unknown) result = Truth::Unknown;
        }
        return result;
    }
    case Type::Not: {
        const Truth t = children.front()->Evaluate(row);
        // NOT keeps Unknown, so NOT (x = 1) still excludes rows where x is null.
        return t == Truth::Unknown ? t : FromBool(t == Truth::False);
    }
    case Type::IsNull:
        // IS NULL (negated false) holds exactly when the value is invalid and IS NOT NULL the
        // reverse; never Unknown.
        return FromBool(row.Value(field).isValid() == negated);
    case Type::Like: {
        const QVariant value = row.Value(field);
        if (!value.isValid()) return Truth::Unknown;
        TextBuffer buffer;
        // Non-text values are matched against their display text from TextForm, so LIKE '2%' on a
        // number field tests its digits.
        return FromBool(pattern.Matches(TextForm(value, kind, buffer)) != negated);
    }
    case Type::Compare: {
        // Fast path on the raw number; it declines for text and blob kinds and for rows without a
        // number slot, and then the QVariant path follows.
        if (const auto t = CompareNumber(row)) return *t;
        const QVariant value = row.Value(field);
        if (!value.isValid()) return Truth::Unknown;
        return FromBool(Holds(op, CompareWith(value)));
    }
    }
    return Truth::Unknown;
}

// The comparison straight on the row's number, when the row hands one over.
std::optional<Truth> FilterExpression::Node::CompareNumber(const FilterRow& row) const {
    if (IsText(kind) || kind == FieldKind::Blob) return std::nullopt;
    qint64 bits = 0;
    // row.Number fills bits with the cell's raw 64-bit value; Null reports a null cell.
    switch (row.Number(field, &bits)) {
    case FilterRow::Slot::Unavailable:
        return std::nullopt;
    case FilterRow::Slot::Null:
        return Truth::Unknown;
    case FilterRow::Slot::Number:
        break;
    }
    int order = 0;
    switch (kind) {
    case FieldKind::Float: {
        double real = 0;
        // Float cells carry the double's bit pattern in the 64 bits.
        std::memcpy(&real, &bits, sizeof real);
        order = Order(real, number);
        break;
    }
    case FieldKind::Integer:
        // An integer literal compares exactly in qint64; a fractional one such as 2.5 compares in
        // double, so Qty > 2.5 keeps 3 and not 2.
        order = isInteger ? Order(bits, integer) : Order(double(bits), number);
        break;
    case FieldKind::Boolean:
        // Bind allows only = and <> on Boolean fields, so reporting inequality as 1 is enough.
        order = (bits != 0) == flag ? 0 : 1;
        break;
    default:
        // The kind left here is DateTime, whose cell is the packed moment.
        order = Order(bits, moment);
        break;
    }
    return FromBool(Holds(op, order));
}

int FilterExpression::Node::CompareWith(const QVariant& value) const {
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
        // Same split as CompareNumber, except that a Double value is compared in double even
        // against an integer literal.
        if (isInteger && value.typeId() != QMetaType::Double)
            return Order(value.toLongLong(), integer);
        return Order(value.toDouble(), number);
    case FieldKind::Boolean:
        return value.toBool() == flag ? 0 : 1;
    case FieldKind::DateTime:
        return Order(MomentOfValue(value), moment);
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Blob:
        break;
    }
    TextBuffer buffer;
    // Text compares case-insensitively with the literal; Blob never reaches here, since
    // RequireComparable refuses Blob comparisons.
    return TextForm(value, kind, buffer).compare(text, Qt::CaseInsensitive);
}

namespace {

// Keeps the rows that pass, in their order.
template <typename Keep> void KeepRows(std::vector<quint32>& selected, Keep keep) {
    // Stable in-place compaction: kept rows move forward in their order, with no allocation.
    size_t kept = 0;
    for (const quint32 row : selected)
        if (keep(row)) selected[kept++] = row;
    selected.resize(kept);
}

} // namespace

// And narrows step by step; Or gathers what each branch keeps from the rows the earlier
// branches left. Only True keeps a row, so Unknown needs no care at these two.
void FilterExpression::Node::Select(std::vector<quint32>& selected, const FilterRows& rows) const {
    // Each child narrows the same list; once it is empty, later children are skipped.
    if (type == Type::And) {
        for (const auto& child : children)
            if (!selected.empty()) child->Select(selected, rows);
        return;
    }
    if (type == Type::Or) {
        SelectAny(selected, rows);
        return;
    }
    // A leaf tries a whole-column scan, then a once-per-key judgment for lookup fields, and only
    // then evaluates each row; only True keeps a row.
    if (SelectOnColumn(selected, rows) || SelectByKey(selected, rows)) return;
    std::erase_if(selected, [&](quint32 row) { return Evaluate(rows.Row(row)) != Truth::True; });
}

namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

} // namespace

const std::vector<quint32>& FilterColumn::KeyNumbers() const {
    // The numbering is cached and rebuilt when the row count no longer matches it.
    if (m_keyNumbers.size() == nulls.size()) return m_keyNumbers;
    std::unordered_map<std::string_view, quint32, KeyHash> numbers;
    // Text columns are the ones with a start table; the others key on the eight raw bytes of bits.
    const bool isText = !start.empty();
    m_keyNumbers.resize(nulls.size());
    for (quint32 row = 0; row < quint32(nulls.size()); ++row) {
        const std::string_view key =
            nulls[row] ? std::string_view("\0null", 5)
            : isText   ? Text(row)
                       : std::string_view(reinterpret_cast<const char*>(&bits[row]), 8);
        // Dense numbers by first appearance: keys A, B, A, null become 0, 1, 0, 2 and KeyCount
        // becomes 3.
        m_keyNumbers[row] = numbers.try_emplace(key, quint32(numbers.size())).first->second;
    }
    m_keyCount = numbers.size();
    return m_keyNumbers;
}

// A condition on a lookup field holds alike for every row with the same key, so each key is
// looked up and judged once; the rows with it follow from the key's column.
bool FilterExpression::Node::SelectByKey(std::vector<quint32>& selected, const FilterRows& rows) const {
    // When the rows offer no key column for this field, the caller falls back to evaluating each
    // row.
    const FilterColumn* keys = field < 0 ? nullptr : rows.KeyColumn(field);
    if (!keys) return false;
    const std::vector<quint32>& numbers = keys->KeyNumbers();
    // Indexed by key number: -1 not judged yet, 0 fails, 1 holds.
    std::vector<signed char> judged(keys->KeyCount(), -1);
    KeepRows(selected, [&](quint32 row) {
        signed char& holds = judged[numbers[row]];
        // The first row with a key is evaluated in full, and its answer is reused for every later
        // row with that key.
        if (holds < 0) holds = Evaluate(rows.Row(row)) == Truth::True;
        return holds != 0;
    });
    return true;
}

void FilterExpression::Node::SelectAny(std::vector<quint32>& selected, const FilterRows& rows) const {
    // kept is indexed by row number, so every index in selected must be below rows.Count().
    std::vector<bool> kept(rows.Count());
    std::vector<quint32> rest = selected;
    for (const auto& child : children) {
        // Each branch sees only the rows no earlier branch kept, so a row stops being judged as
        // soon as one branch keeps it.
        std::vector<quint32> hits = rest;
        child->Select(hits, rows);
        for (const quint32 row : hits) kept[row] = true;
        std::erase_if(rest, [&](quint32 row) { return kept[row]; });
        if (rest.empty()) break;
    }
    // Filtering selected itself by kept preserves the original row order rather than branch order.
    std::erase_if(selected, [&](quint32 row) { return !kept[row]; });
}

bool FilterExpression::Node::SelectOnColumn(std::vector<quint32>& selected, const FilterRows& rows) const {
    const FilterColumn* column = field < 0 ? nullptr : rows.Column(field);
    if (!column) return false;
    // Text kinds go to the byte matchers; SelectText can still decline, and then the caller moves
    // on.
    if (IsText(kind)) return SelectText(selected, *column);
    // Non-text kinds are scanned only for Compare; IsNull and Like fall through to the other
    // paths.
    return type == Type::Compare && SelectNumber(selected, *column);
}

bool FilterExpression::Node::SelectNumber(std::vector<quint32>& selected, const FilterColumn& column) const {
    // Bit order + 1 says whether the operator holds for that order, spared a switch per row.
    unsigned holds = 0;
    // Example: for < only order -1 holds, setting bit 0, so holds = 1; for >= orders 0 and 1 hold,
    // so holds = 6.
    for (int order = -1; order <= 1; ++order) holds |= unsigned(Holds(op, order)) << (order + 1);
    const auto keep = [&](auto order) {
        KeepRows(selected, [&](quint32 row) {
            // Null cells are never kept, matching Unknown in Evaluate.
            return !column.nulls[row] && (holds >> (order(column.bits[row]) + 1) & 1);
        });
    };
    switch (kind) {
    case FieldKind::Float:
        // bit_cast reinterprets the stored bits as the double they hold.
        keep([&](qint64 bits) { return Order(std::bit_cast<double>(bits), number); });
        return true;
    case FieldKind::Integer:
        if (isInteger) keep([&](qint64 bits) { return Order(bits, integer); });
        else keep([&](qint64 bits) { return Order(double(bits), number); });
        return true;
    case FieldKind::Boolean:
        keep([&](qint64 bits) { return (bits != 0) == flag ? 0 : 1; });
        return true;
    case FieldKind::DateTime:
        keep([&](qint64 bits) { return Order(bits, moment); });
        return true;
    // Text and Blob kinds have no numeric scan.
    default:
        return false;
    }
}

bool FilterExpression::Node::SelectText(std::vector<quint32>& selected, const FilterColumn& column) const {
    const auto keep = [&](auto matches) {
        // Null rows are dropped here for NOT LIKE and <> too, just as Unknown drops them in
        // Evaluate.
        KeepRows(selected, [&](quint32 row) { return !column.nulls[row] && matches(column.Text(row)); });
    };
    // bytePattern exists only when the pattern has no _ and every literal run is byte comparable.
    if (type == Type::Like && bytePattern) {
        keep([&](std::string_view text) { return bytePattern->Matches(text) != negated; });
        return true;
    }
    if (type == Type::Compare && byteText) {
        const std::string_view literal = *byteText;
        keep([&](std::string_view text) {
            const bool equal = text.size() == literal.size() && EqualAt(text, 0, literal);
            // byteText is set only for = and <>, so this keeps equal rows for = and unequal rows
            // for <>.
            return equal == (op == CompareOp::Equal);
        });
        return true;
    }
    // Ordering comparisons on text and patterns needing full folding are left to per-row
    // evaluation.
    return false;
}

class FilterExpression::Parser {
public:
    Parser(const QString& text, const std::vector<FilterField>& fields)
        : m_text(text), m_fields(fields) {}

    // Empty or blank text gives a null root, which matches every row.
    std::unique_ptr<Node> Parse() {
        Tokenize();
        if (Peek().type == TokenType::End) return nullptr;
        auto root = ParseExpression();
        const Token& rest = Peek();
        // A stray ) ends ParseExpression early, so it gets its own message apart from other
        // leftover text.
        if (rest.type == TokenType::RightParen) Fail(u"多余的右括号"_s);
        if (rest.type != TokenType::End) Fail(u"多余的内容 "_s + m_text.mid(rest.start).trimmed());
        return root;
    }

    std::vector<int> UsedFields() {
        std::sort(m_used.begin(), m_used.end());
        m_used.erase(std::unique(m_used.begin(), m_used.end()), m_used.end());
        return m_used;
    }

private:
    [[noreturn]] void Fail(const QString& reason) const {
        // Every syntax error throws EDatabaseError carrying the full filter text and the reason.
        throw EDatabaseError(u"过滤条件不正确: "_s + m_text + u"\r\n"_s + reason);
    }

    // Scanning

    static bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

    // Length in UTF-16 units of the name character at i, or 0 when there is none: ASCII
    // letters, digits and _, and any other letter (Chinese field names are common).
    qsizetype NameCharAt(qsizetype i, bool first) const {
        const char16_t c = m_text[i].unicode();
        if (c < 0x80)
            return IsAsciiLetter(c) || c == u'_' || (!first && c >= u'0' && c <= u'9') ? 1 : 0;
        char32_t ucs = c;
        qsizetype length = 1;
        // A surrogate pair is read as one code point, so letters beyond the BMP count as name
        // characters; a lone surrogate is tested as it is and fails.
        if (QChar::isHighSurrogate(c) && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate()) {
            ucs = QChar::surrogateToUcs4(c, m_text[i + 1].unicode());
            length = 2;
        }
        const bool ok =
            QChar::isLetter(ucs) || (!first && (QChar::isNumber(ucs) || QChar::isMark(ucs)));
        return ok ? length : 0;
    }

    bool IsDigitAt(qsizetype i) const {
        return i < m_text.size() && m_text[i] >= u'0' && m_text[i] <= u'9';
    }

    void Tokenize() {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.start = i;
            if (c == u'(' || c == u')') {
                t.type = c == u'(' ? TokenType::LeftParen : TokenType::RightParen;
                ++i;
            } else if (c == u'\'') {
                t.type = TokenType::Text;
                // Inside quotes '' stands for one quote, so 'it''s' gives it's; the closing quote
                // is consumed after the loop.
                for (++i;; ++i) {
                    if (i >= n) Fail(u"文本缺少结束的单引号"_s);
                    if (m_text[i] != u'\'') {
                        t.value += m_text[i];
                    } else if (i + 1 < n && m_text[i + 1] == u'\'') {
                        t.value += u'\'';
                        ++i;
                    } else {
                        break;
                    }
                }
                ++i;
            } else if (c == u'#' || c == u'[') {
                const QChar close = c == u'#' ? u'#' : u']';
                // # and [ have no escape: the first closing character ends the token, so a
                // bracketed name cannot contain ].
                const qsizetype end = m_text.indexOf(close, i + 1);
                if (end < 0) Fail(c == u'#' ? u"日期缺少结束的 #"_s : u"字段名缺少结束的 ]"_s);
                t.type = c == u'#' ? TokenType::Date : TokenType::BracketedName;
                t.value = m_text.mid(i + 1, end - i - 1);
                i = end + 1;
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                t.type = TokenType::Op;
                const QChar next = i + 1 < n ? m_text[i + 1] : QChar();
                if (c == u'=') {
                    t.op = CompareOp::Equal;
                } else if (c == u'!') {
                    // ! is only accepted as part of !=.
                    if (next != u'=') Fail(u"无法识别的字符 !"_s);
                    t.op = CompareOp::NotEqual;
                } else if (c == u'<' && next == u'>') {
                    t.op = CompareOp::NotEqual;
                } else if (next == u'=') {
                    t.op = c == u'<' ? CompareOp::LessEqual : CompareOp::GreaterEqual;
                } else {
                    t.op = c == u'<' ? CompareOp::Less : CompareOp::Greater;
                }
                // The two-character operators are !=, <>, <= and >=; every other operator
                // character advances by one.
                const bool pair =
                    c == u'!' || (c == u'<' && next == u'>') || (c != u'=' && next == u'=');
                i += pair ? 2 : 1;
            } else if (IsDigitAt(i) || (c == u'.' && IsDigitAt(i + 1)) ||
                       ((c == u'+' || c == u'-') &&
                        (IsDigitAt(i + 1) ||
                         (i + 1 < n && m_text[i + 1] == u'.' && IsDigitAt(i + 2))))) {
                t.type = TokenType::Number;
                // The sign stays in the number's text, which Bind parses later.
                if (c == u'+' || c == u'-') ++i;
                while (IsDigitAt(i))
                    ++i;
                if (i < n && m_text[i] == u'.') ++i;
                while (IsDigitAt(i))
                    ++i;
                // "5abc" or "1.2.3" is one unreadable value, not a number and a name.
                if (i < n && (NameCharAt(i, false) > 0 || m_text[i] == u'.')) {
                    while (i < n && (NameCharAt(i, false) > 0 || m_text[i] == u'.'))
                        ++i;
                    Fail(u"无法识别的值 "_s + m_text.mid(t.start, i - t.start));
                }
                t.value = m_text.mid(t.start, i - t.start);
            } else if (const qsizetype len = NameCharAt(i, true); len > 0) {
                t.type = TokenType::Name;
                i += len;
                while (i < n) {
                    const qsizetype more = NameCharAt(i, false);
                    if (more == 0) break;
                    i += more;
                }
                t.value = m_text.mid(t.start, i - t.start);
            } else {
                Fail(u"无法识别的字符 "_s + m_text.mid(i, c.isHighSurrogate() ? 2 : 1));
            }
            t.length = i - t.start;
            m_tokens.push_back(std::move(t));
        }
        // The End token marks the text's end position and keeps Peek and Next inside the vector.
        Token end;
        end.start = n;
        m_tokens.push_back(end);
    }

    // Parsing

    const Token& Peek() const { return m_tokens[m_pos]; }
    // Next never moves past End, so reading past the end keeps returning End, which FailAt reports
    // as an incomplete condition.
    const Token& Next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    static bool Is(const Token& t, QLatin1StringView keyword) {
        return t.type == TokenType::Name && t.value.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    // Reserved words cannot be bare field names; a field so named must be bracketed. collate and
    // nocase are not reserved.
    static bool IsReserved(const Token& t) {
        for (const auto keyword :
             {"and"_L1, "or"_L1, "not"_L1, "like"_L1, "is"_L1, "null"_L1, "true"_L1, "false"_L1})
            if (Is(t, keyword)) return true;
        return false;
    }

    QString Source(const Token& t) const { return m_text.mid(t.start, t.length); }

    [[noreturn]] void FailAt(const Token& t, const QString& reason) const {
        if (t.type == TokenType::End) Fail(u"条件不完整"_s);
        Fail(reason + u' ' + Source(t));
    }

    // Gathers every operand of a repeated keyword into one flat node, so a OR b OR c is a single
    // Or with three children; without the keyword the first operand comes back unchanged.
    std::unique_ptr<Node> Combine(Node::Type type, std::unique_ptr<Node> first,
                                  QLatin1StringView keyword,
                                  std::unique_ptr<Node> (Parser::*operand)()) {
        if (!Is(Peek(), keyword)) return first;
        auto node = std::make_unique<Node>();
        node->type = type;
        node->children.push_back(std::move(first));
        while (Is(Peek(), keyword)) {
            ++m_pos;
            node->children.push_back((this->*operand)());
        }
        return node;
    }

    std::unique_ptr<Node> ParseExpression() {
        // OR binds loosest, then AND, then a factor: parentheses, NOT or a comparison.
        return Combine(Node::Type::Or, ParseTerm(), "or"_L1, &Parser::ParseTerm);
    }

    std::unique_ptr<Node> ParseTerm() {
        return Combine(Node::Type::And, ParseFactor(), "and"_L1, &Parser::ParseFactor);
    }

    std::unique_ptr<Node> ParseFactor() {
        // Depth rises with each nested parenthesis or NOT and falls on return; a failing parse
        // throws, so the count needs no reset.
        if (++m_depth > kMaxDepth) Fail(u"括号嵌套过深"_s);
        std::unique_ptr<Node> node;
        if (Peek().type == TokenType::LeftParen) {
            ++m_pos;
            if (Peek().type == TokenType::RightParen) Fail(u"括号内缺少条件"_s);
            node = ParseExpression();
            if (Peek().type != TokenType::RightParen) Fail(u"缺少右括号"_s);
            ++m_pos;
        } else if (Is(Peek(), "not"_L1)) {
            ++m_pos;
            node = std::make_unique<Node>();
            node->type = Node::Type::Not;
            node->children.push_back(ParseFactor());
        } else {
            node = ParseComparison();
        }
        --m_depth;
        return node;
    }

    int FieldIndex(const Token& t) const {
        // Names compare case-insensitively, and the first match in list order wins.
        if (t.type == TokenType::BracketedName || (t.type == TokenType::Name && !IsReserved(t))) {
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (m_fields[i].name.compare(t.value, Qt::CaseInsensitive) == 0) return int(i);
            Fail(u"未知的字段 "_s + t.value);
        }
        // Any other token, a bare reserved word included, is reported as it appears.
        FailAt(t, u"此处应为字段名"_s);
    }

    std::unique_ptr<Node> ParseComparison() {
        const Token& name = Next();
        auto node = std::make_unique<Node>();
        node->field = FieldIndex(name);
        node->kind = m_fields[size_t(node->field)].kind;
        m_used.push_back(node->field);
        const Token& t = Next();
        if (Is(t, "is"_L1)) {
            node->type = Node::Type::IsNull;
            // IS may be followed by NOT, giving IS NOT NULL.
            node->negated = Is(Peek(), "not"_L1);
            if (node->negated) ++m_pos;
            const Token& null = Next();
            if (!Is(null, "null"_L1)) FailAt(null, u"IS 之后应为 NULL"_s);
        } else if (Is(t, "like"_L1) || Is(t, "not"_L1)) {
            node->type = Node::Type::Like;
            node->negated = Is(t, "not"_L1);
            if (node->negated) {
                const Token& like = Next();
                if (!Is(like, "like"_L1)) FailAt(like, u"NOT 之后应为 LIKE"_s);
            }
            RequireComparable(*node, name);
            const Token& pattern = Next();
            if (pattern.type != TokenType::Text) FailAt(pattern, u"LIKE 之后应为带引号的文本"_s);
            node->pattern = LikePattern(pattern.value);
            // The byte form is tried only for text kinds.
            if (IsText(node->kind)) node->bytePattern = Utf8Like::From(pattern.value);
        } else if (t.type == TokenType::Op) {
            node->op = t.op;
            Bind(*node, name, Next());
            // COLLATE NOCASE may follow any comparison and changes nothing.
            SkipNocase();
        } else {
            FailAt(t, u"缺少比较运算符"_s);
        }
        return node;
    }

    // "Name = 'x' collate nocase", as the search conditions write their exact matches: the
    // filter compares text without regard to case anyway.
    void SkipNocase() {
        if (!Is(Peek(), "collate"_L1)) return;
        ++m_pos;
        const Token& collation = Next();
        if (!Is(collation, "nocase"_L1)) FailAt(collation, u"不支持的排序规则"_s);
    }

    void RequireComparable(const Node& node, const Token& name) const {
        // Blob fields allow only null tests: IS [NOT] NULL, or = and <> against NULL or a blank
        // text.
        if (node.kind == FieldKind::Blob) Fail(u"字段 "_s + name.value + u" 只能判断是否为空"_s);
    }

    [[noreturn]] void BadValue(const Token& value) const { FailAt(value, u"无法识别的值"_s); }

    static bool ParseNumber(QStringView text, Node& node) {
        bool ok = false;
        // The C locale makes '.' the decimal point whatever the user's locale; infinite and NaN
        // results are refused.
        node.number = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(node.number)) return false;
        // isInteger is toLongLong's ok flag: 42 gives integer 42, while 2.5 leaves isInteger false
        // and keeps number 2.5.
        node.integer = QLocale::c().toLongLong(text.trimmed(), &node.isInteger);
        return true;
    }

    // Turns the literal into the constant the rows are compared with, by the field's kind.
    void Bind(Node& node, const Token& name, const Token& value) {
        const bool equality = node.op == CompareOp::Equal || node.op == CompareOp::NotEqual;
        const bool null = Is(value, "null"_L1);
        // A blank text is how the data set stores null in every non-text field.
        if (null ||
            (value.type == TokenType::Text && value.value.isEmpty() && !IsText(node.kind))) {
            if (!equality) {
                if (null) Fail(u"NULL 只能用 = 或 <> 比较"_s);
                // An ordering against a blank text on a non-text field is reported as an
                // unreadable value.
                BadValue(value);
            }
            node.type = Node::Type::IsNull;
            node.negated = node.op == CompareOp::NotEqual;
            return;
        }
        RequireComparable(node, name);
        switch (node.kind) {
        case FieldKind::String:
        case FieldKind::Memo:
            if (value.type == TokenType::Number) {
                // A number compared with a text field is taken as written, minus a leading +, so
                // Code = 007 compares with "007".
                node.text = value.value.startsWith(u'+') ? value.value.mid(1) : value.value;
            } else if (value.type == TokenType::Text) {
                node.text = value.value;
            } else {
                BadValue(value);
            }
            // The byte form stays empty when the text needs full case folding.
            if (equality) node.byteText = ByteLiteral(node.text);
            return;
        case FieldKind::Integer:
        case FieldKind::Float:
            // Numbers may also be written as quoted text.
            if ((value.type != TokenType::Number && value.type != TokenType::Text) ||
                !ParseNumber(value.value, node))
                BadValue(value);
            return;
        case FieldKind::Boolean:
            if (!equality) Fail(u"布尔字段只能用 = 或 <> 比较"_s);
            if (Is(value, "true"_L1) || Is(value, "false"_L1)) {
                node.flag = Is(value, "true"_L1);
            } else if (value.type == TokenType::Text &&
                       (value.value.trimmed().compare("true"_L1, Qt::CaseInsensitive) == 0 ||
                        value.value.trimmed().compare("false"_L1, Qt::CaseInsensitive) == 0)) {
                node.flag = value.value.trimmed().compare("true"_L1, Qt::CaseInsensitive) == 0;
            } else if ((value.type == TokenType::Number || value.type == TokenType::Text) &&
                       ParseNumber(value.value, node) && node.isInteger && node.integer >= -1 &&
                       node.integer <= 1) {
                node.flag = node.integer != 0;
            } else {
                BadValue(value);
            }
            return;
        case FieldKind::DateTime:
            // Date literals may be written between # or in quotes, in the forms ParseMoment reads.
            if ((value.type != TokenType::Date && value.type != TokenType::Text) ||
                !ParseMoment(value.value, &node.moment))
                BadValue(value);
            return;
        case FieldKind::Blob:
            // Blob was refused by RequireComparable above, so there is nothing to bind.
            break;
        }
    }

    // These refer to the constructor's arguments, so the parser must not outlive them.
    const QString& m_text;
    const std::vector<FilterField>& m_fields;
    std::vector<Token> m_tokens;
    // Index of the next unread token.
    size_t m_pos = 0;
    int m_depth = 0;
    std::vector<int> m_used;
};

FilterExpression::FilterExpression(const QString& text, const std::vector<FilterField>& fields) {
    Parser parser(text, fields);
    m_root = parser.Parse();
    // The used fields are only known after Parse, which records them as comparisons are read.
    m_used = parser.UsedFields();
}

FilterExpression::~FilterExpression() = default;

bool FilterExpression::Matches(const std::function<QVariant(int)>& valueOf) const {
    // Row refers to the callback without owning it, so it is valid only during this call.
    struct Row : FilterRow {
        explicit Row(const std::function<QVariant(int)>& f) : valueOf(f) {}
        QVariant Value(int field) const override { return valueOf(field); }
        const std::function<QVariant(int)>& valueOf;
    };
    return Matches(Row(valueOf));
}

bool FilterExpression::Matches(const FilterRow& row) const {
    // No root means no condition, so every row matches; an Unknown result counts as not matching.
    return !m_root || m_root->Evaluate(row) == Truth::True;
}

void FilterExpression::Select(std::vector<quint32>& selected, const FilterRows& rows) const {
    // Without a root selected is left as it is, keeping every candidate row.
    if (m_root) m_root->Select(selected, rows);
}

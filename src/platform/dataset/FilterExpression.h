#pragma once

#include "Field.h" // FieldKind

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FilterField {
    QString name;
    FieldKind kind;
};

// One row as a filter reads it. Number spares building a QVariant for the fields that hold
// one 8-byte number: Integer, Boolean and DateTime (packed) as qint64, Float as a double's
// bits.
class FilterRow {
public:
    enum class Slot { Null, Number, Unavailable };
    virtual ~FilterRow() = default;
    virtual QVariant Value(int field) const = 0;
    virtual Slot Number(int field, qint64* bits) const {
        Q_UNUSED(field);
        Q_UNUSED(bits);
        return Slot::Unavailable;
    }
};

// One field's values for every stored row, side by side so that a filter runs through them
// at the speed of a plain loop: numbers as FilterRow::Number hands them over, texts as UTF-8
// one after the other (row i's from start[i] to start[i + 1]).
struct FilterColumn {
    std::vector<bool> nulls;
    std::vector<qint64> bits;
    std::vector<quint32> start;
    std::string text;

    std::string_view Text(quint32 row) const {
        return std::string_view(text).substr(start[row], start[row + 1] - start[row]);
    }
    // A key column's distinct values numbered per row (nulls one value); made on the first
    // lookup filter that follows the column, so the later ones judge a number per row.
    const std::vector<quint32>& KeyNumbers() const;
    size_t KeyCount() const { return m_keyCount; }

private:
    mutable std::vector<quint32> m_keyNumbers;
    mutable size_t m_keyCount = 0;
};

// Many stored rows of a data set at once, so that a filter narrows a whole view with one pass
// per condition over a column instead of one tree walk per row.
class FilterRows {
public:
    virtual ~FilterRows() = default;
    virtual size_t Count() const = 0;
    // The field's column, or null when its values are worked out per row (lookups).
    virtual const FilterColumn* Column(int field) const = 0;
    // For a lookup field, the column of the key it looks up; null otherwise.
    virtual const FilterColumn* KeyColumn(int field) const = 0;
    // One row for the conditions that are not read off a column.
    virtual const FilterRow& Row(quint32 row) const = 0;
};

// An ADO-style filter parsed once and evaluated per row, e.g.
// "Name like 'abc%' and (Qty > 5 or Flag = 1)".
class FilterExpression {
public:
    // Throws EDatabaseError naming the text when it does not parse or names an unknown field.
    FilterExpression(const QString& text, const std::vector<FilterField>& fields);
    ~FilterExpression();
    FilterExpression(const FilterExpression&) = delete;
    FilterExpression& operator=(const FilterExpression&) = delete;

    // valueOf(fieldIndex) gives the row's stored value: an invalid QVariant for null, else
    // qint64, double, bool, QString or QByteArray by the field's kind; a date-time either as
    // QDateTime or, cheaper, as its packed qint64 (Field::PackDateTime).
    bool Matches(const std::function<QVariant(int)>& valueOf) const;
    bool Matches(const FilterRow& row) const;
    // Keeps, in their order, the rows (indices into rows' blocks) that Matches would keep.
    void Select(std::vector<quint32>& selected, const FilterRows& rows) const;
    // Indices of the fields the expression reads, ascending (the caller may prefetch them).
    const std::vector<int>& UsedFields() const { return m_used; }

private:
    struct Node;
    class Parser;

    std::unique_ptr<Node> m_root; // null for a blank filter, which matches every row
    std::vector<int> m_used;
};

#pragma once

#include "Field.h" // FieldKind

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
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

// Many stored rows of a data set at once, so that a filter narrows a whole view with one pass
// per condition over the blocks (see RowBlock.h) instead of one tree walk per row.
class FilterRows {
public:
    FilterRows(const std::unique_ptr<char[]>* blocks, size_t count, size_t slots)
        : m_blocks(blocks), m_count(count), m_slots(slots) {}
    virtual ~FilterRows() = default;
    const char* Block(quint32 row) const { return m_blocks[row].get(); }
    size_t Count() const { return m_count; }
    size_t Slots() const { return m_slots; }
    // Whether a field's value is in the block (a lookup field's is worked out elsewhere).
    virtual bool InBlock(int field) const = 0;
    // One row for the conditions that are not read off the blocks.
    virtual const FilterRow& Row(quint32 row) const = 0;

private:
    const std::unique_ptr<char[]>* m_blocks;
    size_t m_count;
    size_t m_slots;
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

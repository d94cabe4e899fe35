#pragma once

#include <QByteArrayView>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The sort keys of one text column, kept one after another in one block so that a sort
// compares them with strcmp: the lower-cased text when the whole column is ASCII (a plain
// compare then orders as a case-insensitive one), else the Chinese collation's binary key,
// which orders as QCollator(zh_CN, case-insensitive) does.
class TextSortKeys {
public:
    // text(i, &utf8) gives row i's text as UTF-8, false when it is null.
    void Build(size_t rows, const std::function<bool(size_t, QByteArrayView*)>& text);

    bool IsNull(size_t i) const { return m_offsets[i] == kNull; }
    const char* Key(size_t i) const { return m_block.data() + m_offsets[i]; }
    // Nulls first, as the other columns order them ascending.
    int Compare(size_t a, size_t b) const {
        if (IsNull(a) || IsNull(b)) return int(IsNull(b)) - int(IsNull(a));
        return std::strcmp(Key(a), Key(b));
    }

private:
    static constexpr quint32 kNull = quint32(-1);
    void AddCollated(QByteArrayView utf8);

    std::string m_block;
    std::vector<quint32> m_offsets;
};

#pragma once

#include <QByteArrayView>

#include <cstring>

// How a data set keeps one row: a null bit per field, the fields' 8-byte slots from `slots`
// on (the number itself, or offset and length of the text kept after the slots), then the
// UTF-8 text. The filter reads the same blocks in place.
namespace RowBlock {

template <typename T> T Get(const char* from) {
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

inline bool IsNull(const char* block, int field) {
    return !block || (block[field / 8] & (1 << (field % 8)));
}

inline const char* Slot(const char* block, size_t slots, int field) {
    return block + slots + 8 * size_t(field);
}

inline QByteArrayView Text(const char* block, size_t slots, int field) {
    const char* slot = Slot(block, slots, field);
    return {block + Get<quint32>(slot), qsizetype(Get<quint32>(slot + 4))};
}

} // namespace RowBlock

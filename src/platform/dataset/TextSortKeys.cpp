/*
 * Builds a text column's sort keys into one block. When every non-null text is ASCII, each key is
 * the lower-cased text plus a zero byte. Otherwise every key is an ICU sort key from one shared
 * zh_CN collator, so all keys of a column come from one scheme and strcmp orders them alike. Null
 * rows get no bytes, only the kNull offset.
 */
#include "TextSortKeys.h"

#include "platform/Ascii.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <mutex>

namespace {

// Set up as QCollator sets up ICU for a case-insensitive Chinese collation, so that keys
// order rows as the collator compares them. Opened once: making keys leaves it unchanged.
const UCollator* ChineseCollator() {
    // Opened once for all threads; if ucol_open fails it stays null and AddCollated falls back to
    // the raw UTF-8 bytes.
    static UCollator* collator = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open("zh_CN", &status);
        if (U_FAILURE(status)) {
            collator = nullptr;
            return;
        }
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    });
    return collator;
}

} // namespace

void TextSortKeys::Build(size_t rows, const std::function<bool(size_t, QByteArrayView*)>& text) {
    std::vector<QByteArrayView> texts(rows);
    std::vector<bool> nulls(rows);
    // A single non-ASCII text switches the whole column to collation keys; null rows do not count.
    bool ascii = true;
    size_t bytes = 0;
    for (size_t i = 0; i < rows; ++i) {
        nulls[i] = !text(i, &texts[i]);
        ascii = ascii && (nulls[i] || Ascii::IsAscii(texts[i]));
        bytes += size_t(texts[i].size()) + 1;
    }
    m_offsets.assign(rows, kNull);
    m_block.clear();
    // Only a starting size: collation keys may outgrow it, and the string then grows as usual.
    m_block.reserve(ascii ? bytes : 3 * bytes);
    for (size_t i = 0; i < rows; ++i) {
        if (nulls[i]) continue;
        m_offsets[i] = quint32(m_block.size());
        if (!ascii) {
            AddCollated(texts[i]);
            continue;
        }
        for (const char c : texts[i]) m_block.push_back(Ascii::Lower(c));
        m_block.push_back('\0');
    }
}

void TextSortKeys::AddCollated(QByteArrayView utf8) {
    thread_local std::vector<UChar> wide(256);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // UTF-16 never needs more code units than the UTF-8 has bytes, so this size always fits the
    // text plus a terminator.
    if (wide.size() < size_t(utf8.size()) + 1) wide.resize(size_t(utf8.size()) + 1);
    u_strFromUTF8Lenient(wide.data(), int32_t(wide.size()), &length, utf8.data(),
                         int32_t(utf8.size()), &status);
    const UCollator* collator = ChineseCollator();
    const size_t at = m_block.size();
    if (!collator || U_FAILURE(status)) {
        m_block.append(utf8.data(), size_t(utf8.size()));
        m_block.push_back('\0');
        return;
    }
    // First guess at the key's size. ucol_getSortKey returns the full size when the room is short,
    // so the second call writes the whole key into a buffer of exactly that size.
    int32_t room = 4 * length + 16;
    m_block.resize(at + size_t(room));
    // Recomputed after each resize, because resizing may move the block's data.
    const auto keyAt = [&] { return reinterpret_cast<uint8_t*>(m_block.data() + at); };
    int32_t size = ucol_getSortKey(collator, wide.data(), length, keyAt(), room);
    if (size > room) {
        m_block.resize(at + size_t(size));
        size = ucol_getSortKey(collator, wide.data(), length, keyAt(), size);
    }
    m_block.resize(at + size_t(size));  // the key's own terminating zero included
}

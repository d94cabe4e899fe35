#pragma once

#include <QByteArrayView>

#include <algorithm>

// UTF-8 text handled byte by byte where only its ASCII part needs care (case, plain compares).
namespace Ascii {

inline bool IsAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

inline bool IsLetter(char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

} // namespace Ascii

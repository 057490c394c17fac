// Turns fuzz input into a text of Name=Value pairs over a given key list, so
// that the readers meet their own keys from the first run on: each pair takes
// one byte for the key, one for its form (bare or in double quotes) and one
// for the length of its value, then the value's bytes.
#pragma once
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvale::fuzzing {

inline QString PairsFromBytes(const uint8_t* data, size_t size, const std::vector<const char*>& keys) {
    QByteArray text;
    size_t at = 0;
    while (at + 3 <= size && !keys.empty()) {
        const char* key = keys[data[at] % keys.size()];
        const bool quoted = data[at + 1] & 1;
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        at += 3;
        if (!text.isEmpty() || (data[at - 2] & 2))
            text += ' ';
        text += key;
        text += '=';
        if (quoted)
            text += '"';
        text.append(reinterpret_cast<const char*>(data + at), qsizetype(length));
        if (quoted)
            text += '"';
        at += length;
    }
    return QString::fromUtf8(text);
}

} // namespace orvale::fuzzing

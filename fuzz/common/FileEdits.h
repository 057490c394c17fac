// Damages a good file by the fuzz input, so that the readers of SQLite files
// (and other formats random bytes never hit) meet files that are nearly
// right.  The input is a list of edits, each starting with an operation byte:
//   0: overwrite  3-byte offset, 1-byte length n, n bytes
//   1: truncate   3-byte length
//   2: zero-fill  3-byte offset, 1-byte count of 16-byte blocks
// Offsets and lengths are little-endian, taken modulo the file's size (a
// truncation modulo size + 1); an edit cut short by the end of the input
// is left out.  An empty input leaves the file intact.
#pragma once
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orvale::fuzzing {

inline QByteArray EditedFile(QByteArray file, const uint8_t* data, size_t size) {
    auto offset = [&](size_t at) { return size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16; };
    size_t at = 0;
    while (at + 4 <= size && !file.isEmpty()) {
        const uint8_t op = data[at] % 3;
        const size_t where = offset(at + 1);
        if (op == 1) {
            file.truncate(qsizetype(where % (size_t(file.size()) + 1)));
            at += 4;
            continue;
        }
        if (at + 5 > size) break;
        const size_t start = where % size_t(file.size());
        const size_t count = data[at + 4];
        if (op == 0) {
            if (at + 5 + count > size) break;
            const size_t n = std::min(count, size_t(file.size()) - start);
            std::copy(data + at + 5, data + at + 5 + n, file.begin() + qsizetype(start));
            at += 5 + count;
        } else {
            const size_t n = std::min(count * 16, size_t(file.size()) - start);
            std::fill(file.begin() + qsizetype(start), file.begin() + qsizetype(start + n), '\0');
            at += 5;
        }
    }
    return file;
}

} // namespace orvale::fuzzing

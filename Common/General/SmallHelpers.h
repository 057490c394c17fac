// Small helpers of the general module: the process's memory counters, copying
// a text into a fixed byte array, and the "never given storage" array test.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvale {

// Working-set size and page-file usage of this process in bytes; 0 when the
// counters cannot be read.
void GetProcessMemoryUsage(uint64_t& WorkingSet, uint64_t& PagefileUsage);

// Element k receives the code-page code of character k + 1 of Text, or 0 past
// its end: a longer text is cut to the array's size, a shorter one is followed
// by zero bytes.
void StringToByteArray(QByteArray& Bytes, const QString& Text);
void StringToByteArray(std::span<char> Bytes, const QString& Text);
void StringToByteArray(std::span<unsigned char> Bytes, const QString& Text);

// True when the array has never been given storage (or was erased): a null
// byte array, or an optional vector without a value.  An array of any size,
// even one element, is not empty.
inline bool IsArrayEmpty(const QByteArray& array) { return array.isNull(); }
template <typename T>
bool IsArrayEmpty(const std::optional<std::vector<T>>& array) {
    return !array.has_value();
}

} // namespace orvale

/*
 * Reads the process's memory counters and fills fixed-size byte buffers from text, with one
 * template doing the copying for the three buffer types.
 */
#include "Common/General/SmallHelpers.h"
#include "platform/CodePage.h"
#include "platform/SystemInfo.h"

namespace orvale {
namespace {

template <typename Byte>
void copyTextInto(std::span<Byte> bytes, const QString& text) {
    // The buffer's size drives the loop: "AB" into four bytes gives A, B, 0, 0, but into two bytes
    // it leaves no terminating zero.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = k < static_cast<std::size_t>(text.size())
                       ? static_cast<Byte>(platform::codepage::AnsiCode(text.at(qsizetype(k))))
                       : Byte(0);
    }
}

} // namespace

void GetProcessMemoryUsage(uint64_t& WorkingSet, uint64_t& PagefileUsage) {
    // Cleared first so that both results are defined even if the call below stores nothing.
    WorkingSet = 0;
    PagefileUsage = 0;
    platform::sysinfo::ProcessMemory(&WorkingSet, &PagefileUsage);
}

void StringToByteArray(QByteArray& Bytes, const QString& Text) {
    // The array's present size is the target length and is never changed, so the caller must size
    // it beforehand.
    if (Bytes.isEmpty()) return;
    copyTextInto(std::span<char>(Bytes.data(), std::size_t(Bytes.size())), Text);
}

void StringToByteArray(std::span<char> Bytes, const QString& Text) { copyTextInto(Bytes, Text); }

void StringToByteArray(std::span<unsigned char> Bytes, const QString& Text) {
    copyTextInto(Bytes, Text);
}

} // namespace orvale

// Feeds arbitrary bytes to the number reader, the date formatter and the
// code-page codec (single- and double-byte).
#include "platform/CodePage.h"
#include "platform/VbText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cp = orvale::platform::codepage;
namespace vb = orvale::platform::vb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int codePages[] = {1252, 1251, 932, 936};
    // The first byte picks the page, so 6 gives index 2 and page 932; the remaining bytes are the
    // text.
    cp::SetCurrentCodePage(codePages[data[0] % 4]);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);

    const QString text = cp::FromAnsi(bytes, length);
    const QByteArray back = cp::ToAnsi(text);
    // Only 1252 is held to an exact round trip; the other three pages run without a check on their
    // bytes.
    if (cp::CurrentCodePage() == 1252 && back != QByteArray(bytes, length)) __builtin_trap();

    (void)vb::Val(text);
    (void)vb::IsNumeric(text);
    (void)vb::CDbl(text);
    double date = 0.0;
    // Needs nine bytes in all; a shorter input keeps the date at 0.0. Copying avoids a misaligned
    // read at data + 1.
    if (size >= 1 + sizeof date) std::memcpy(&date, data + 1, sizeof date);
    (void)vb::FormatDate(date, text);
    (void)vb::FromVbDate(date);
    (void)vb::CStrDouble(date);
    return 0;
}

// Notes files from any bytes, RTF or not.
#include "adapter/RtfText.h"

#include "platform/CodePage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = orvale::platform::codepage::FromAnsi(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString plain = orvale::RtfToPlainText(QStringLiteral("{\\rtf1 ") + text);
    // Every character of the plain text comes from at most one of the input
    // (CR LF for a paragraph mark, which takes at least four).
    if (plain.size() > text.size() + 2) std::abort();
    orvale::RtfToPlainText(text);
    return 0;
}

// Reads the input as a log XML document and each entry read back through the
// writer, and evaluates the input as a date expression: nothing may crash,
// and a document written from what was read must read back to as many entries.
#include "tools/rundownoutput/XML.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    orvale::XML::ParseDateExpressionAt(QString::fromUtf8(input), {45413, 48000.0f});
    const auto items = orvale::XML::ReadLogDocumentText(input);
    const auto again = orvale::XML::ReadLogDocumentText(orvale::XML::LogDocumentText(items, false));
    if (again.size() != items.size()) std::abort();
    return 0;
}

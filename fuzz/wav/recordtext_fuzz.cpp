// Arbitrary text as the cart record's text form: reading never throws, and
// a record read from a text writes a text that reads back to the same record.
#include "cartbank/cHardDiskItem.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    cHardDiskItem first;
    first.SetSerialisation(text);
    const QString written = first.Serialisation();
    cHardDiskItem second;
    second.SetSerialisation(written);
    if (second.Serialisation() != written) std::abort();
    return 0;
}

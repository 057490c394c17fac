// A cart's ".INF" file from any bytes.
#include "adapter/ExtraInfoFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto info = orvale::ExtraInfo::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)info;
    return 0;
}

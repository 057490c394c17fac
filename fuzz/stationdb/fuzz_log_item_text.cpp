// Reads the input (UTF-8) as a log item's text form, with and without a
// cart record in it, and writes the item out again both ways.
#include "engine/stationdb/cLogItem.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    orvale::cLogItem item;
    item.Notes = QStringLiteral("before");
    (void)item.SetItemSerialisation(text);

    // What was read must write and read again without harm.
    orvale::cLogItem copy;
    (void)copy.SetItemSerialisation(item.Serialisation(true));
    (void)copy.Serialisation(false);
    for (int16_t version = 0; version <= 4; ++version) (void)item.ItemTypeDescription(version);
    return 0;
}

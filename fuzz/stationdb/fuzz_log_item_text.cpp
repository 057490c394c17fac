// Reads the input (UTF-8) as a log item's text form, and as pairs of the
// item's own keys, with and without a cart record in it, and writes the item
// out again both ways.
#include "engine/stationdb/cLogItem.h"
#include "fuzz/common/PairText.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const std::vector<const char*> kKeys = {
    "Reference", "ItemType", "ItemTypeDescription", "ItemReference", "SchedulerReference", "ItemStatus",
    "ItemFlags", "OriginalItemFlags", "ScheduledEndType", "ActualEndType", "ItemEndingType", "PreCueOverride",
    "ItemDate", "EstimatedStartTime", "ReferenceTime", "HardwareEndNumber1", "HardwareEndState1",
    "HardwareEndNumber2", "HardwareEndState2", "ItemTitle", "Artist1", "Artist2", "Artist3", "VoiceHDReference",
    "VoiceStartOffset", "Description1", "Description2", "Description3", "Description4", "Information1",
    "Information2", "Information3", "Information4", "InformationString1", "InformationString2",
    "InformationString3", "InformationString4", "HDReference", "AutoFadeStart", "AutoFadeLength",
    "EarlyFadeStart", "EarlyFadeLength", "ExtroOverride", "EstimatedLength", "ScheduledLength",
    "HDItem.Serialisation", "LogNotes", "WebText", "DabText", "RDSText"};

void ReadAndWrite(const QString& text) {
    orvale::cLogItem item;
    item.Notes = QStringLiteral("before");
    (void)item.SetItemSerialisation(text);

    // What was read must write and read again without harm.
    orvale::cLogItem copy;
    (void)copy.SetItemSerialisation(item.Serialisation(true));
    (void)copy.Serialisation(false);
    for (int16_t version = 0; version <= 4; ++version) (void)item.ItemTypeDescription(version);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndWrite(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    ReadAndWrite(orvale::fuzzing::PairsFromBytes(data, size, kKeys));
    return 0;
}

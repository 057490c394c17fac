// Arbitrary text as the cart record's text form, and as pairs of the
// record's own keys (so short runs reach every reader): reading never
// throws, and a record read from a text writes a text that reads back to the
// same record.
#include "cartbank/cHardDiskItem.h"
#include "fuzz/common/PairText.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvale;

namespace {

// The entries point to string literals, which live as long as the process, so the vector can be
// handed to PairsFromBytes on every run without copying.
const std::vector<const char*> kKeys = {
    "Reference", "ItemType", "AudioFileName", "AudioFileLength", "ItemTitle", "OtherInformation",
    "ArtistName1", "ArtistName2", "ArtistName3", "LastPlay1", "LastPlay2", "LastPlay3", "LastPlay4", "LastPlay5",
    "LastPlayLocation1", "LastPlayLocation2", "LastPlayLocation3", "LastPlayLocation4", "LastPlayLocation5",
    "Description1", "Description2", "Description3", "Description4", "Year", "EndType", "BackColour",
    "TextColour", "Category", "Client", "OutCue", "ItemURL", "ArtistURL", "OnlineStoreReference",
    "SchedulerReference", "RightsManagementReference", "AirStartDate", "AirStartTime", "AirEndDate",
    "AirEndTime", "CreatedDate", "CreatedTime", "StudioNotes", "StudioNotesRTF", "StudioNotesFileName",
    "DABNotes", "DABNotesRTF", "WebNotes", "CodingHistory", "Originator", "OriginatorReference",
    "OriginationDate", "OriginationTime", "ProducerAppName", "ProducerAppVersion", "Version", "PictureCount",
    "CopyrightProductTitle", "CopyrightMusicTitle", "CopyrightRecordLabel", "CopyrightRecordNumber",
    "CopyrightComposer", "CopyrightPerformer", "CopyrightPublisher", "CopyrightCode", "CopyrightTotalDuration",
    "CopyrightMusicDuration", "AudioStartEx1", "AudioStartEx2", "AudioStartEx3", "IntroEx1", "IntroEx2",
    "IntroEx3", "ExtroEx1", "ExtroEx2", "ExtroEx3", "OutroEx1", "OutroEx2", "OutroEx3", "AudioEnd",
    "TotalLength", "HookStart", "HookEnd", "LoopStart", "LoopEnd", "LoopNumberLoops", "LoopPlayToEnd",
    "IntroStartHW", "IntroEndHW", "ExtroHW", "HookStartHW", "HookEndHW"};

// The input is not compared with what is written, since arbitrary text need not be in the form the
// record writes. The first pass brings it into that form, and the second must then reproduce it
// exactly. Records are compared only through their text, so a field that Serialisation leaves out
// goes unnoticed here.
void readAndCheck(const QString& text) {
    cHardDiskItem first;
    first.SetSerialisation(text);
    const QString written = first.Serialisation();
    // A fresh record, so that a value the written text fails to carry cannot survive from the
    // first one.
    cHardDiskItem second;
    second.SetSerialisation(written);
    // abort, unlike assert, still fires in builds with NDEBUG, and libFuzzer reports it as a
    // crash.
    if (second.Serialisation() != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is passed because the data has no terminating zero; malformed UTF-8 becomes U+FFFD
    // instead of failing.
    readAndCheck(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    readAndCheck(fuzzing::PairsFromBytes(data, size, kKeys));
    return 0;
}

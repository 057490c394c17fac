// Reads the input (UTF-8) as a library item's text form into a filled item,
// then checks that whatever was read writes and reads back to the same item:
// texts and whole numbers exactly, Singles to the 7 digits they are written with.
#include "engine/stationdb/cDatabaseItem.h"
#include "fuzz/common/PairText.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using orvale::cDatabaseItem;

namespace {

// The tolerance is relative to the larger magnitude: at 180.5 it is about 0.00018. The tiny
// constant covers zero and the smallest subnormal Singles, where the relative part vanishes. A NaN
// on either side is never close.
bool Close(float a, float b) {
    return std::fabs(double(a) - double(b)) <= 1e-6 * std::max(std::fabs(double(a)), std::fabs(double(b))) + 1e-44;
}

// Has a comparison for each key in kKeys. A key added to that list needs its field here too, or a
// value lost in the round trip goes unnoticed.
bool Same(const cDatabaseItem& a, const cDatabaseItem& b) {
    return a.Reference == b.Reference && a.ItemNumber == b.ItemNumber && a.ItemType == b.ItemType &&
           a.Media == b.Media && a.MediaItemNumber == b.MediaItemNumber && a.MediaTrackNumber == b.MediaTrackNumber &&
           a.ItemTitle == b.ItemTitle && a.Artists == b.Artists && a.Description == b.Description &&
           a.HDReference == b.HDReference && a.CategoryString == b.CategoryString && a.TypeString == b.TypeString &&
           a.Gender == b.Gender && a.Notes == b.Notes && a.WebNotes == b.WebNotes && a.DABNotes == b.DABNotes &&
           a.Year == b.Year && a.EndingType == b.EndingType && a.RecordingNumber == b.RecordingNumber &&
           a.RecordLabel == b.RecordLabel && a.Composer == b.Composer && a.Publisher == b.Publisher &&
           a.Promoter == b.Promoter && Close(a.Length, b.Length) && Close(a.IntroStart, b.IntroStart) &&
           Close(a.IntroEnd, b.IntroEnd) && Close(a.Extro, b.Extro) && a.Sweeper == b.Sweeper;
}

const std::vector<const char*> kKeys = {
    "Reference", "ItemNumber", "ItemType", "Media", "MediaItemNumber", "MediaTrackNumber", "ItemTitle", "Artists",
    "Description", "HDReference", "CategoryString", "TypeString", "Gender", "Notes", "WebNotes", "DABNotes", "Year",
    "EndingType", "RecordingNumber", "RecordLabel", "Composer", "Publisher", "Promoter", "Length", "IntroStart",
    "IntroEnd", "Extro", "Sweeper"};

void ReadAndCheck(const QString& text) {
    cDatabaseItem item;
    // These three start non-blank, so the reader works over existing values, and whatever the text
    // leaves in place must survive the round trip as well.
    item.ItemTitle = QStringLiteral("before");
    item.Year = 1990;
    item.Length = 12.5f;
    (void)item.SetSerialisation(text);

    cDatabaseItem copy;
    // The first read may refuse its text, since any input is possible, but text written by the
    // item itself must be accepted.
    if (!copy.SetSerialisation(item.Serialisation())) __builtin_trap();
    if (!Same(copy, item)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndCheck(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Arbitrary bytes seldom spell a key, so the same input is also turned into pairs built from
    // kKeys.
    ReadAndCheck(orvale::fuzzing::PairsFromBytes(data, size, kKeys));
    return 0;
}

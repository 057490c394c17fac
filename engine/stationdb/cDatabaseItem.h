// One item of the station's library (a song or a link of the table
// "Database") as a plain record, and its one-line text form of Name=Value
// pairs.  Library queries hand out a new item for every row they read;
// changing an item changes nothing in the query or the table.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include "engine/stationdb/cLogItem.h"
#include <QString>
#include <cstdint>

namespace orvale {

class HVORVALE3_EXPORT cDatabaseItem {
public:
    int32_t Reference = 0;              // the row's automatic number
    int32_t ItemNumber = 0;
    enLogItemTypes ItemType = litEmpty;
    QString Media;
    int32_t MediaItemNumber = 0;
    int16_t MediaTrackNumber = 0;
    QString ItemTitle;
    QString Artists;
    QString Description;
    QString HDReference;                // the cart that holds the item's audio
    QString CategoryString;             // column "Category"
    QString TypeString;                 // column "Type"
    QString Gender;
    QString Notes;
    QString WebNotes;
    QString DABNotes;
    int16_t Year = 0;
    enHDEND EndingType = cheNonSpecific;
    QString RecordingNumber;
    QString RecordLabel;
    QString Composer;
    QString Publisher;
    QString Promoter;
    float Length = 0.0f;
    float IntroStart = 0.0f;
    float IntroEnd = 0.0f;
    float Extro = 0.0f;
    int16_t Sweeper = 0;

    // The 28 pairs in field order: numbers bare, texts trimmed, encoded and
    // in double quotes.
    QString Serialisation() const;
    // Fills every field from a text form; a key the text lacks gives 0 or an
    // empty text.  An empty (or blank) text changes nothing.  A number too
    // large for its field keeps the field's old value, and the result is
    // then false; the other fields are read all the same.
    bool SetSerialisation(const QString& Value);
};

} // namespace orvale

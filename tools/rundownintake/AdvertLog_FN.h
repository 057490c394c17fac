// The advert log file of the outside advert scheduler: one text file a day,
// the adverts of one break on consecutive lines (the first with the break's
// time), a blank line ending the break.  A line has the full layout or the
// short one (a "|" at position 6, no seconds); every field reader first
// brings a short line into the full layout.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {
class cStationDatabase;
}

namespace orvale::rundownintake {

QString NormaliseAdvertLine(const QString& Line);
// hours x 3600 + minutes x 60 + seconds; -1 for an empty line.
float GetAdvertLineTime(const QString& Line);
QString GetAdvertLineChain(const QString& Line);
// "0" for an empty line; with AddOffset and a database, the cart number plus
// the station's advert cart offset as plain decimal text.
QString GetAdvertLineCart(const cStationDatabase* Database, const QString& Line, bool AddOffset);
QString GetAdvertLineTitle(const QString& Line);
QString GetAdvertLineReference(const QString& Line);
// The day's file name ("*" as date part for Day -1); empty without a database.
QString GetAdvertLogFileName(const cStationDatabase* Database, int32_t Day);

// The cart field read with an offset (the part of GetAdvertLineCart that
// needs no database).
QString AdvertCartWithOffset(const QString& Line, bool AddOffset, int32_t offset);

} // namespace orvale::rundownintake

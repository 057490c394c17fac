// When a music log and an advert log were last sent into the station
// database, and by whom: kept in the station settings object and as two rows
// each of the Settings table.  These are the steps of cStationDatabase's
// UpdateMusicLastSent and UpdateAdvertsLastSent; the station database hands
// over its open database, its settings object and its SilentMode.
#pragma once
#include "engine/export.h"
#include <QString>

namespace orvale {

namespace platform::dao { class Database; }
class cStationDatabaseSettings;

// Nothing happens without an open database, with a zero SentDate (a VB date)
// or with an empty SentBy.  Problems are reported, silently in silent mode.
HVORVALE3_EXPORT void RecordMusicLastSent(platform::dao::Database* dbStation, cStationDatabaseSettings& Settings,
                                          const QString& SentBy, double SentDate, bool SilentMode);
HVORVALE3_EXPORT void RecordAdvertsLastSent(platform::dao::Database* dbStation, cStationDatabaseSettings& Settings,
                                            const QString& SentBy, double SentDate, bool SilentMode);

} // namespace orvale

// The import of legacy station information: a station database of the older
// 2.6 layout keeps its library in two tables of its own, Songs and Jingles.
// The import replaces the library (table Database) of the same file with
// them: every song becomes an item of type litSong, every jingle one of type
// litLink, in the order of each table's index Main.
//
// Both legacy tables are looked for before anything is removed, and the
// whole import is one transaction: an import that fails leaves the library
// as it was.
#pragma once
#include <QString>

namespace orvale {

namespace platform::dao { class Database; }

// The steps of cStationDatabase::ImportLegacyInformation on its open
// database: true when the library now holds the legacy items; false without
// an open database, without both legacy tables, or when a step failed
// (reported; the message boxes are left out when silent).
bool ImportLegacyLibrary(platform::dao::Database* dbStation, bool silent);

} // namespace orvale

// The description record of a database file: its Description row plus where
// the file is.  Filled by ReadDatabaseInformation.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {

struct tyDatabaseInfo {
    QString Location;               // full path as the caller gave it
    QString FileName;               // file-name part of Location
    QString Description;            // the title; a station database's station name
    float Version = 0.0f;           // structure version, 0 when the row has none
    QString EngineVersion;          // the engine's version text of the open file
    int32_t Type = 0;               // database type number (14: station database)
    QString Folder;                 // folder part of Location
    double LastAccessed = 0.0;      // VB date of the last close; 0 when none reads as a date
    QString LastAccessedSoftware;
    QString LastBackup;
};

} // namespace orvale

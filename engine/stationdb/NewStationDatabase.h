// A new station database file, made as the database chooser's "New
// Database" makes one (the same call, so the same Description row), then
// opened once as a station database: that builds its tables and confirms its
// first settings (the defaults), so that the log tools open it unattended.
// Used by orvale-stationdb and the demo station.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>

namespace orvale {

// Makes FileName (which must not exist yet) titled Title.  0 when the file is
// whole; otherwise the error number, the reason in `problem`, and no file
// left behind.
HVORVALE3_EXPORT int32_t CreateStationDatabaseFile(const QString& FileName, const QString& Title, QString* problem);

} // namespace orvale

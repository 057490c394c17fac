// The play-log day files "yyyymmdd.PLY": 512-byte records, only ever
// appended, no header; the day is the file's name.  Texts are code-page
// bytes, space-padded by the writer; fields never written are zero bytes.
#pragma once
#include "adapter/InfoRecord.h"
#include "adapter/export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale {

#pragma pack(push, 1)
struct PlayLogRecord {
    char Reference[32];      // the cart's reference, trimmed; zero bytes without a cart
    char LoginName[20];
    char Unused52[8];
    int32_t Flags;           // enPlayLogFlags
    InfoRecord Info;         // the cart's record before this play was added to its last plays
    int16_t PlayerNumber;
    float StartTime;         // seconds after midnight
    float Duration;
    int16_t ComputerID;
    char Unused376[8];
    double LogReference;
    char PlayReference[20];
    char Unused412[30];
    char Unused442[30];
    char HardwareState[40];
};
#pragma pack(pop)

inline constexpr int32_t kPlayLogRecordSize = 512;
static_assert(sizeof(PlayLogRecord) == kPlayLogRecordSize);
static_assert(offsetof(PlayLogRecord, Flags) == 60);
static_assert(offsetof(PlayLogRecord, Info) == 64);
static_assert(offsetof(PlayLogRecord, PlayerNumber) == 364);
static_assert(offsetof(PlayLogRecord, ComputerID) == 374);
static_assert(offsetof(PlayLogRecord, LogReference) == 384);
static_assert(offsetof(PlayLogRecord, PlayReference) == 392);
static_assert(offsetof(PlayLogRecord, HardwareState) == 472);

// A record of zero bytes.
HVORVALEV2_EXPORT PlayLogRecord ZeroPlayLogRecord();
// Sets a text field: the text's code-page bytes cut to the width, then blanks.
HVORVALEV2_EXPORT void SetPlayLogText(char* field, int width, const QString& text);
// A text field as text with its blanks trimmed (zero bytes stay).
HVORVALEV2_EXPORT QString PlayLogText(const char* field, int width);

// "yyyymmdd.PLY" of a day number.
HVORVALEV2_EXPORT QString PlayLogFileName(int32_t day);

// Appends one record to the day file with one write, under a lock of the
// whole file, at record number round(length / 512) + 1: writers on other
// workstations wait (a few seconds at most, then kErrPermissionDenied), so
// no record is lost.  The folder is not created.  0, or a file error number;
// then no part of the record stays, and `reason` (when given) receives the
// system's reason ("No space left on device").
HVORVALEV2_EXPORT int32_t AppendPlayLogRecord(const QString& path, const PlayLogRecord& record,
                                              QString* reason = nullptr);

// The records of a day file's bytes: a trailing part shorter than a record
// reads as one more record with zero bytes for the missing ones.
HVORVALEV2_EXPORT std::vector<PlayLogRecord> ParsePlayLogRecords(const QByteArray& bytes);

} // namespace orvale

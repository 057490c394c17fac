// A station for the log import to import into, and generated music and
// advert day files for it, under the current machine root: the workstation
// of the cart import demo (profile "Profile1", a Cartbank, a directory user
// who logs in automatically), 40 songs (3001-3040, 210 s to their segue) and
// 40 adverts (1001-1040, 30 s), and a station database "Intake.mdb" in the
// profile's scheduled logs folder whose settings point at d:\Logs\Music and
// d:\Logs\Adverts.  Each generated hour holds 18 songs and two advert
// breaks (at :20 and :40) of three adverts each: 20 log items before the
// adverts are pushed, 24 after.
#pragma once
#include "components/common/hvcomct3.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvale::demo {

inline const QString kIntakeDatabase = QStringLiteral("Intake.mdb");
inline constexpr int kIntakeSongsPerHour = 18;
inline constexpr int kIntakeBreaksPerHour = 2;
inline constexpr int kIntakeAdvertsPerBreak = 3;
// The advert files number their carts this much below the Cartbank.
inline constexpr int kIntakeAdvertCartOffset = 1000;

// The carts the generated day files name.
struct tyIntakeCarts {
    int32_t FirstSong = 3001;   // 40 songs from this cart on
    int32_t FirstAdvert = 1;    // 40 adverts, as the advert files number them
};

// True when everything was written.  cartRight: the directory user's overall
// cart right (below 0: the user may not edit the scheduled log).
bool MakeIntakeStation(int32_t cartRight = 1);
// The full path of the station database file (Windows form).
QString IntakeDatabasePath();
// Record-only carts (title and length, no audio) in profile "Profile1"'s
// Cartbank for the carts the generated day files name.
bool AddIntakeCarts(const tyIntakeCarts& carts = {});
// Points the station database's settings at the generated day files
// (d:\Logs\Music\OVyymmdd.LOG, d:\Logs\Adverts\ADyymmdd.LOG, chain "PRIM")
// and makes those folders; entries older than removeLogEntriesAfterDays days
// (above 0) are purged by each import.
bool WriteIntakeSettings(const QString& database, int32_t removeLogEntriesAfterDays = 0);
// The music and advert day files of `hours` hours from 00:00 of firstDay.
bool WriteIntakeLogs(int32_t firstDay, int hours, const tyIntakeCarts& carts = {});
// What is wrong with the station's log after those files were imported:
// each hour missing, not marked as having its songs and adverts, or not
// holding its songs and every advert of its breaks in place (no break left
// empty); the error report when it holds anything (unless withReport is
// false: a resumed run reports the hours it found in place).  Empty when all
// is well.
QStringList CheckIntakeLog(int32_t firstDay, int hours, bool withReport = true);
// A copy of the station database beside it, and the database put back from
// that copy (the error report removed too): rounds of a test start there.
bool KeepIntakeDatabase();
bool RestoreIntakeDatabase();
// Removes one hour (the hour of `hour`) from the station's log, as a write
// of it that failed leaves the log; true when it was there and went.
bool RemoveIntakeHour(const tySerialDate& hour);
// Every row of the station's log in log order, one line each (reference,
// type, status, cart, flags, start and length), to compare two runs' logs.
QStringList IntakeLogRows();
// Runs an SQL action statement on the station database, as another program
// may (a row damaged, a trigger); true when it ran.
bool ExecuteOnIntakeLog(const QString& sql);

} // namespace orvale::demo

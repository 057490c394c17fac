/*
 * Builds a station that the log import can run against, generates day files for it and inspects
 * the resulting log. MakeIntakeStation comes first, then WriteIntakeLogs, then an import, then
 * CheckIntakeLog with the same first day and hour count. The functions that keep, restore or alter
 * the database serve repeated rounds and prepared failures. No station stays open between calls:
 * each function works from the profile and the files on disk, so what one leaves there is what the
 * next one finds.
 */
#include "tools/rundownintake/demo/IntakeDemo.h"
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/NewStationDatabase.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "platform/dao/Dao.h"
#include "platform/Paths.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/rundownintake/LogFileText.h"
#include <QDate>
#include <QFile>

namespace orvale::demo {

namespace {

// Both folders go into the station settings and into the paths WriteIntakeLogs writes to, so the
// import looks where the files are. They are in Windows form; WriteLines converts them before
// opening a file.
const QString kMusicFolder = QStringLiteral("d:\\Logs\\Music");
const QString kAdvertFolder = QStringLiteral("d:\\Logs\\Adverts");

// Accepts the settings the station was given, so that they count as confirmed.
class AcceptingDialog : public iStationSettingsDialog {
public:
    // Returning true without touching the settings accepts them as they are.
    bool Show(cStationDatabaseSettings&) override { return true; }
};

// The profile is loaded afresh at each call, so it must exist first; MakeIntakeStation therefore
// makes the workstation before it asks for this folder.
QString ScheduleFolder() {
    cOrvale3Settings settings;
    settings.LoadProfile(kImportProfile);
    return settings.ScheduledLogsLocation();
}

// Writes `count` consecutive carts from `first` on. The first failed write ends the run, and the
// carts written before it stay.
bool AddCarts(int first, int count, const QString& title, float length) {
    auto cartbank = std::make_shared<cCartbank>();
    cartbank->LoadProfile(kImportProfile);
    CartStore store(cartbank);
    if (store.OpenLocations(0, true)) return false;
    for (int n = first; n < first + count; ++n) {
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(QStringLiteral("%1 %2").arg(title).arg(n), InfoWorkRecord::kLineLength);
        // All lengths and the segue point get the same value, so a cart counts in full: 18 songs
        // of 210 s make 3780 s, more than the 3600 s of an hour.
        w.TotalLength = w.AudioEnd = w.AudioLength = length;
        w.Extro = length;
        if (store.WriteInfoRecord(w, n, false) != 0) return false;
    }
    return true;
}

// A line with texts at 1-based columns.
QString Columns(std::initializer_list<std::pair<int, QString>> parts) {
    QString line;
    for (const auto& [column, text] : parts) {
        // Pads up to the column before the text: after an eight-character time, a part at column
        // 10 gets one space in front of it.
        if (line.size() < column - 1) line += QString(column - 1 - line.size(), u' ');
        // Cuts whatever ran past the column, so a long text loses its end and the next field keeps
        // its place. Parts must therefore come in ascending column order; an earlier column given
        // later would erase what follows it.
        line = line.left(column - 1) + text;
    }
    return line;
}

// Replaces the file and ends each line, the last one too, with CR LF. An empty list still gives
// one blank line.
bool WriteLines(const QString& path, const QStringList& lines) {
    QFile file(platform::paths::ToNative(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) >= 0;
}

} // namespace

QString IntakeDatabasePath() { return ScheduleFolder() + QStringLiteral("\\") + kIntakeDatabase; }

bool AddIntakeCarts(const tyIntakeCarts& carts) {
    // Songs keep their numbers, while adverts are stored higher than the day files name them: file
    // cart 1 becomes Cartbank cart 1 + 1000 = 1001.
    return AddCarts(carts.FirstSong, 40, QStringLiteral("Song"), 210.0f) &&
           AddCarts(carts.FirstAdvert + kIntakeAdvertCartOffset, 40, QStringLiteral("Advert"), 30.0f);
}

bool WriteIntakeSettings(const QString& database, int32_t removeLogEntriesAfterDays) {
    for (const QString& folder : {kMusicFolder, kAdvertFolder})
        if (!platform::fs::MakeFolder(folder)) return false;
    cStationDatabase station;
    auto settings = station.Settings();
    // Opened with a dialog that accepts them, the settings count as
    // confirmed, so that the programs open the database without asking.
    settings->SetDialog(std::make_shared<AcceptingDialog>());
    station.OpenStationDatabase(database, QString());
    station.SetSilentMode(true);
    if (!station.dbDatabase()) return false;
    settings->MusicLogPath = kMusicFolder;
    settings->MusicFilenamePrefix = QStringLiteral("OV");
    settings->MusicFilenameFormat = QStringLiteral("yymmdd");
    settings->AdsLogPath = kAdvertFolder;
    settings->AdsFilenamePrefix = QStringLiteral("AD");
    settings->AdsFilenameFormat = QStringLiteral("yymmdd");
    settings->AdsTXChainCode = QStringLiteral("PRIM");
    // Must be the offset AddIntakeCarts used, or the adverts' file numbers would not lead to the
    // carts made for them.
    settings->AdsCartOffset = kIntakeAdvertCartOffset;
    settings->RemoveLogEntriesAfterDays = removeLogEntriesAfterDays;
    settings->ReportLogUnderrunningThreshold = 3600;
    // The result is held back so that the database is closed whether or not the write worked.
    const bool written = settings->WriteSettings(station.dbDatabase().get());
    station.CloseStationDatabase();
    return written;
}

bool MakeIntakeStation(int32_t cartRight) {
    tyImportStation workstation;
    // The cart range has to take in both the adverts at 1001-1040 and the songs at 3001-3040.
    workstation.NumberCarts = 9999;
    workstation.CartRight = cartRight;
    if (!MakeImportStation(workstation)) return false;
    // The program's folder, where its report files go.
    helpers::Registry().WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Halvern\\Orvale v3"),
                                            QStringLiteral("InstallationPath"), QStringLiteral("c:\\Orvale"));
    for (const QString& folder : {QStringLiteral("c:\\Orvale"), ScheduleFolder()})
        if (!platform::fs::MakeFolder(folder)) return false;
    if (!AddIntakeCarts()) return false;
    QString problem;
    // The database file can only be created once its folder exists, and the settings are written
    // into the finished file, so these steps keep this order.
    if (CreateStationDatabaseFile(IntakeDatabasePath(), QStringLiteral("Intake Station"), &problem) != 0) return false;
    return WriteIntakeSettings(IntakeDatabasePath());
}

bool WriteIntakeLogs(int32_t firstDay, int hours, const tyIntakeCarts& carts) {
    // Rounds up to whole days: 24 hours give one day, 25 give two, and 0 gives none, so no file is
    // written.
    const int days = (hours + 23) / 24;
    for (int d = 0; d < days; ++d) {
        const int32_t day = firstDay + d;
        // Day numbers count from 30 December 1899, so day 38353 is 1 January 2005.
        const QString date = QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("dd/MM/yyyy"));
        QStringList music, adverts;
        // The second condition ends the last day early: with 25 hours, the second day holds hour 0
        // only.
        for (int h = 0; h < 24 && d * 24 + h < hours; ++h) {
            const QString hh = QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
            music << QStringLiteral("+") + date + QStringLiteral(" ") + hh + QStringLiteral(" Clock ") + hh;
            for (int s = 0; s < kIntakeSongsPerHour; ++s) {
                // Songs run on from hour to hour and wrap after 40: hour 2 reaches cart 3040 at s
                // = 3 and is back at 3001 at s = 4. Each day starts again at the first song.
                const int cart = carts.FirstSong + (h * kIntakeSongsPerHour + s) % 40;
                music << Columns({{1, QStringLiteral("#")}, {2, QString::number(cart).rightJustified(6)}});
                // A break follows the 6th and 12th songs (s = 5 and 11). The 18th also ends a
                // group of six, but s / 6 is then 2 and the limit of two breaks leaves it out.
                if (s % 6 == 5 && s / 6 < kIntakeBreaksPerHour) {
                    // Gives minute 20 for the first break and 40 for the second. The same time
                    // goes into the music line and the advert lines, which ties the adverts to
                    // their break.
                    const QString at = hh + QStringLiteral(":%1:00").arg(20 * (s / 6 + 1));
                    music << Columns({{1, QStringLiteral(":")}, {15, QStringLiteral("$$ ") + at}});
                    for (int a = 0; a < kIntakeAdvertsPerBreak; ++a) {
                        // Six adverts an hour are two breaks of three, so 6 and 3 must stay in
                        // step with the constants in the header. Hour 1, second break, third
                        // advert: 6 + 3 + 2 = 11, which is file cart 12 when FirstAdvert is 1.
                        const int cart = carts.FirstAdvert + (h * 6 + s / 6 * 3 + a) % 40;
                        adverts << Columns({{1, at}, {10, QStringLiteral("PRIM")},
                                            {15, QString::number(cart).rightJustified(8)},
                                            {24, QStringLiteral("Advert %1").arg(cart)},
                                            {60, QStringLiteral("REF%1-%2").arg(h).arg(a)}});
                    }
                    // A blank line closes each break's group of adverts.
                    adverts << QString();
                }
            }
        }
        // Pattern and prefixes have to match those WriteIntakeSettings stores, or the import would
        // look for other file names.
        const QString stamp = rundownintake::FormatFileDate(day, QStringLiteral("yymmdd"));
        if (!WriteLines(kMusicFolder + QStringLiteral("\\OV") + stamp + QStringLiteral(".LOG"), music) ||
            !WriteLines(kAdvertFolder + QStringLiteral("\\AD") + stamp + QStringLiteral(".LOG"), adverts))
            return false;
    }
    return true;
}

QStringList CheckIntakeLog(int32_t firstDay, int hours, bool withReport) {
    QStringList problems;
    QFile report(platform::paths::ToNative(QStringLiteral("c:\\Orvale\\ERROR.LOG")));
    // A report that is missing or empty counts as no problem; with withReport false it is not even
    // opened.
    if (withReport && report.open(QIODevice::ReadOnly) && report.size() > 0)
        problems << QStringLiteral("error report: ") + QString::fromLatin1(report.readAll()).trimmed();
    cStationDatabase station;
    station.SetSilentMode(true);
    station.Settings()->SetDialog(std::make_shared<AcceptingDialog>());
    station.OpenStationDatabase(IntakeDatabasePath(), QString());
    if (!station.dbDatabase()) return problems << QStringLiteral("the station database does not open");
    for (int i = 0; i < hours; ++i) {
        // Splits the running hour into day and seconds: i = 25 is the day after firstDay at 3600
        // s.
        const tySerialDate moment{firstDay + i / 24, float(i % 24 * 3600)};
        const QString at = QStringLiteral("day %1 hour %2: ").arg(moment.SerialDate).arg(i % 24);
        const auto start = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(moment));
        if (!start) {
            problems << at + QStringLiteral("missing");
            continue;
        }
        // Both marks are needed; an hour with its songs in but its adverts not yet pushed is
        // listed with its flags.
        if ((start->ItemFlags & (rhsfSongsScheduled | rhsfAdvertsScheduled)) != (rhsfSongsScheduled | rhsfAdvertsScheduled))
            problems << at + QStringLiteral("flags %1").arg(start->ItemFlags);
        int songs = 0, adverts = 0, empty = 0;
        // Walks from the hour's start entry to the next start entry, or to the end of the log for
        // the last hour.
        for (auto e = station.GetNextLogItem(start->Reference, false); e && e->ItemType != litHourStart;
             e = station.GetNextLogItem(e->Reference, false)) {
            if (e->ItemType == litSong) ++songs;
            else if (e->ItemType == litAdvert && e->ItemStatus == rstBad) ++empty;
            else if (e->ItemType == litAdvert && e->ItemStatus == rstGood && !e->HDReference.isEmpty()) ++adverts;
        }
        if (songs != kIntakeSongsPerHour || adverts != kIntakeBreaksPerHour * kIntakeAdvertsPerBreak || empty != 0)
            problems << at + QStringLiteral("%1 songs, %2 adverts, %3 empty breaks").arg(songs).arg(adverts).arg(empty);
    }
    station.CloseStationDatabase();
    return problems;
}

namespace {
QString databaseFile() { return platform::paths::ToNative(IntakeDatabasePath()); }
QString keptCopy() { return databaseFile() + QStringLiteral(".kept"); }
} // namespace

bool KeepIntakeDatabase() {
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(keptCopy());
    return QFile::copy(databaseFile(), keptCopy());
}

bool RestoreIntakeDatabase() {
    QFile::remove(platform::paths::ToNative(QStringLiteral("c:\\Orvale\\ERROR.LOG")));
    // The database is deleted before the copy is put in its place, so KeepIntakeDatabase must have
    // succeeded beforehand. A database already gone is no error, but one that cannot be deleted
    // is.
    return (!QFile::exists(databaseFile()) || QFile::remove(databaseFile())) && QFile::copy(keptCopy(), databaseFile());
}

bool RemoveIntakeHour(const tySerialDate& hour) {
    cStationDatabase station;
    station.SetSilentMode(true);
    station.Settings()->SetDialog(std::make_shared<AcceptingDialog>());
    station.OpenStationDatabase(IntakeDatabasePath(), QString());
    if (!station.dbDatabase()) return false;
    const auto start = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(hour));
    // An hour that is not in the log gives false and nothing is deleted; the database is closed
    // either way.
    const bool removed = start && station.DeleteHour(start->Reference);
    station.CloseStationDatabase();
    return removed;
}

QStringList IntakeLogRows() {
    QStringList rows;
    cStationDatabase station;
    station.SetSilentMode(true);
    station.Settings()->SetDialog(std::make_shared<AcceptingDialog>());
    station.OpenStationDatabase(IntakeDatabasePath(), QString());
    // A failed open gives one line of text, not an empty list, so it cannot pass for an empty log.
    if (!station.dbDatabase()) return {QStringLiteral("the station database does not open")};
    // References are written with eight fixed decimals, so that rows close together in the log
    // still differ in the text.
    for (auto e = station.GetFirstLogItem(0, false); e; e = station.GetNextLogItem(e->Reference, false))
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(e->Reference, 0, 'f', 8)
                    .arg(int(e->ItemType))
                    .arg(int(e->ItemStatus))
                    .arg(e->HDReference.trimmed())
                    .arg(e->ItemFlags)
                    .arg(double(e->EstimatedStartTime))
                    .arg(double(e->EstimatedLength));
    station.CloseStationDatabase();
    return rows;
}

bool ExecuteOnIntakeLog(const QString& sql) {
    // Goes to the database file directly, past cStationDatabase, so the log can be brought into
    // states that class did not write. A failed open gives false and runs nothing.
    auto db = platform::dao::Workspace::Default().OpenDatabase(IntakeDatabasePath());
    const bool done = db && db->Execute(sql);
    if (db) db->Close();
    return done;
}

} // namespace orvale::demo

// RundownIntake3 run from the command line, as a scheduler runs it, on a
// station under the test's machine root.
#include "components/directory/DirectoryObject.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/OwnerFile.h"
#include "tools/common/frame/LogImportHold.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/LogFileText.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

std::string Joined(const QStringList& lines) { return lines.join("\n").toStdString(); }

struct RundownIntakeProgram : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "scheduler"); }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }

    // A station with two days of day files whose first advert log has not
    // come yet: it is kept in `adverts`, for `lateAdverts`.
    void TwoDaysWithTheFirstAdvertLogLate(int32_t day) {
        ASSERT_TRUE(demo::MakeIntakeStation());
        ASSERT_TRUE(demo::WriteIntakeLogs(day, 48));
        lateAdverts = NativePath("d:\\Logs\\Adverts\\AD" + rundownintake::FormatFileDate(day, "yymmdd") + ".LOG");
        adverts = ReadFile(lateAdverts);
        ASSERT_TRUE(QFile::remove(lateAdverts));
    }
    // The same, after a run that imported both days and pushed the adverts
    // of the second: the first day's 24 hours wait for theirs.
    void FirstDayWaitingForItsAdverts(int32_t day) {
        ASSERT_NO_FATAL_FAILURE(TwoDaysWithTheFirstAdvertLogLate(day));
        EXPECT_EQ(RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase}).exitCode, 1);
        ASSERT_EQ(demo::CheckIntakeLog(day, 48, false).filter("empty breaks").size(), 24);
    }
    // The rows of an hour of the day, as an SQL condition.
    static QString InHour(int32_t day, int hour) {
        const auto bound = [&](int h) {
            return QString::number(cStationDatabase::GetFirstReference(day, float(h * 3600)) - 1e-6, 'f', 9);
        };
        return QString("RIndex > %1 AND RIndex < %2").arg(bound(hour), bound(hour + 1));
    }
    QString lateAdverts;
    QByteArray adverts;
};

TEST_F(RundownIntakeProgram, HelpNamesTheSwitches) {
    const ProgramRun run = RunProgram("RundownIntake3", {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: RundownIntake3 [/DATABASE=<file>] [/AUTO [/QUIT]]")) << run.out.data();
}

// An unattended run imports music and then adverts over the proposed range
// (every hour of the files), waits for nobody, and records both imports.
TEST_F(RundownIntakeProgram, ImportsMusicAndAdvertsUnattended) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 30));
    // Switch names in any case; the value keeps its own.
    const ProgramRun run = RunProgram("RundownIntake3", {"/auto", "/Quit", "/database=" + demo::kIntakeDatabase});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(firstDay, 30)), "");

    components::DirectoryObject directory;
    ASSERT_EQ(directory.OpenDirectoryFile("d:\\Orvale\\Data\\Directory.db"), 0);
    QStringList events;
    for (const auto& e : directory.EventLog()->Events(100))
        if (e.ApplicationCode == 4 && (e.EventCode == 201 || e.EventCode == 211))
            events << QString("%1 %2 %3").arg(e.EventCode).arg(e.Title).arg(e.Result);
    EXPECT_EQ(events.size(), 2) << Joined(events);
    EXPECT_TRUE(events.contains("201 Log Added 1") && events.contains("211 Log Adverts Added 1")) << Joined(events);

    // A second run finds nothing new: the music import writes no hour, every
    // hour already has its adverts, and the exit status says so.
    const ProgramRun again = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_EQ(again.exitCode, 1) << again.err.data();
    EXPECT_TRUE(again.err.contains("was already in the Station Database Log so was not re-sent")) << again.err.data();
    EXPECT_TRUE(ReadFile("c:\\Orvale\\ERROR.LOG").contains("was already in the Station Database Log so was not re-sent"));
    EXPECT_TRUE(ReadFile("c:\\Orvale\\ERROR.LOG").contains("already had adverts in the Scheduled Log so was not re-sent"));
}

const QStringList kAuto = {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase};

// Without a display (Qt's offscreen platform) nobody sees the windows: an
// unattended import asks Qt to paint none of its widgets.  Qt's painting log
// names every widget marked for painting ("Marking ... of QLabel ..."); the
// window's showing is still logged ("Syncing"), so the log is known to be on.
TEST_F(RundownIntakeProgram, WithoutADisplayTheWindowsPaintNothing) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    ASSERT_TRUE(demo::WriteIntakeLogs(rundownintake::TodayNumber() + 1, 6));
    qputenv("QT_LOGGING_RULES", "qt.widgets.painting=true");
    const ProgramRun run = RunProgram("RundownIntake3", kAuto);
    qunsetenv("QT_LOGGING_RULES");
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.err.contains("qt.widgets.painting: Syncing")) << run.err.data();
    EXPECT_FALSE(run.err.contains("qt.widgets.painting: Marking")) << run.err.data();
}

// The log import decodes no audio, so its run loads none of the codec
// libraries (they are a module that the first audio loads).
TEST_F(RundownIntakeProgram, AnImportLoadsNoAudioCodec) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 6));
    const LoaderRecordRun run = RunProgramRecordingLoads("RundownIntake3", kAuto);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(firstDay, 6)), "");
    ASSERT_TRUE(run.loaded.contains("libQt6Core")) << "no loader record";
    for (const char* library : {"liborvale_codecs", "libsndfile", "libmpg123", "libmp3lame", "libtwolame", "libsoxr",
                                "libtag", "libFLAC", "libvorbis", "libopus", "libogg", "liborvale_ffmpeg", "libav"})
        EXPECT_FALSE(run.loaded.contains(library)) << library;
}

void RemoveAdvertLogs() {
    QDir folder(NativePath("d:\\Logs\\Adverts"));
    for (const QString& name : folder.entryList(QDir::Files)) folder.remove(name);
}

// A run that stopped after some hours of music, and one that stopped before
// the adverts: the next run writes the rest of the music and pushes the
// adverts into every hour without them, whether or not it wrote music.
TEST_F(RundownIntakeProgram, RunsCutShortAreTakenUpByTheNext) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 6));
    RemoveAdvertLogs();
    RunProgram("RundownIntake3", kAuto);
    ASSERT_TRUE(demo::CheckIntakeLog(day, 1, false).contains(QString("day %1 hour 0: flags %2").arg(day).arg(int(rhsfSongsScheduled))))
        << Joined(demo::CheckIntakeLog(day, 1, false));

    ASSERT_TRUE(demo::WriteIntakeLogs(day, 12));
    ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 12, false)), "");

    ASSERT_TRUE(demo::WriteIntakeLogs(day, 18));
    RemoveAdvertLogs();
    RunProgram("RundownIntake3", kAuto);
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 18));
    // No new music, but the adverts go into the hours without them: the hours
    // already in the log are named as warnings and the run did its work.
    run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.err.contains("was already in the Station Database Log so was not re-sent")) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 18, false)), "");
}

// Killed at random moments (during start-up, the music import, an hour's
// advert push), the import is taken up by the next run: every hour whole
// with its songs and adverts, none doubled, none lost.
TEST_F(RundownIntakeProgram, KilledAtRandomMomentsTheNextRunsCompleteTheLog) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    constexpr int kHours = 24;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
    ASSERT_TRUE(demo::KeepIntakeDatabase());

    // One whole run sets the scale of the kill moments, and its log is the one
    // every round must end with.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(RunProgram("RundownIntake3", kAuto).exitCode, 0);
    const int whole = int(clock.elapsed());
    const QStringList expected = demo::IntakeLogRows();
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "");

    std::mt19937 random(53);
    std::uniform_int_distribution<int> moment(whole / 5, whole);
    int kills = 0;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        for (int k = 0; k < 3; ++k) kills += RunProgramKilledAfter("RundownIntake3", kAuto, moment(random)).killed;
        const ProgramRun last = RunProgram("RundownIntake3", kAuto);
        EXPECT_NE(last.exitCode, -1) << last.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "round " << round;
        EXPECT_EQ(demo::IntakeLogRows(), expected) << "round " << round;
    }
    EXPECT_GT(kills, 0);
}

// The station database's drive fills up during an unattended run: the run
// ends with 1, naming the hours it could not write with the reason; the next
// run, with room, writes the rest of the music and puts the adverts into
// every hour without them, wherever those hours lie: 72 hours, all 432
// adverts in place.
TEST_F(RundownIntakeProgram, AfterTheDatabaseDriveFilledUpTheNextRunWithRoomCompletesTheLog) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    constexpr int kHours = 72;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
    const QString folder = QFileInfo(NativePath(demo::IntakeDatabasePath())).absolutePath();
    // Room for some hours of music (some 18 of them), not for all.
    const SmallDiskRun full = RunProgramWithFolderFull(folder, 300000, "RundownIntake3", kAuto);
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains(" - could not be written to the Log: Not enough space on disk: database or disk is full."))
        << full.run.err.data();
    EXPECT_FALSE(demo::CheckIntakeLog(day, kHours, false).isEmpty());

    const ProgramRun roomy = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(roomy.exitCode, 0) << roomy.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "");
}

// An I/O error of the station database's drive in the middle of an
// unattended run: the run ends with 1, naming the hours it could not write
// with the reason; the next run puts in everything that is missing.
TEST_F(RundownIntakeProgram, AfterAnIOErrorTheNextRunCompletesTheLog) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 24));
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    // From the 60th write on the music fails, from the 240th the adverts.
    for (const auto& [from, line] : {std::pair{60, " - could not be written to the Log: "},
                                     {240, " - the adverts could not be written to the Scheduled Log: "}}) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        const ProgramRun failing = RunProgramWithFailingWrites({demo::kIntakeDatabase, from}, "RundownIntake3", kAuto);
        EXPECT_EQ(failing.exitCode, 1) << failing.err.data();
        EXPECT_TRUE(failing.err.contains(QByteArray(line) + "Disk or network error. (disk I/O error")) << failing.err.data();
        EXPECT_FALSE(demo::CheckIntakeLog(day, 24, false).isEmpty());
        const ProgramRun next = RunProgram("RundownIntake3", kAuto);
        EXPECT_EQ(next.exitCode, 0) << next.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 24, false)), "");
    }
}

// One I/O error on an early write of the station database's -wal fails the
// run's first hour; the next run takes that hour up, although the log now
// starts after it.
TEST_F(RundownIntakeProgram, AnHourThatFailedAtTheRunsStartIsTakenUpByTheNextRun) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    constexpr int kHours = 72;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
    FailingWrites once{demo::kIntakeDatabase + "-wal", 1};
    once.count = 1;
    once.fsyncToo = false;
    const ProgramRun failing = RunProgramWithFailingWrites(once, "RundownIntake3", kAuto);
    EXPECT_EQ(failing.exitCode, 1) << failing.err.data();
    EXPECT_TRUE(failing.err.contains(" 00:00:00 - could not be written to the Log: Disk or network error.")) << failing.err.data();
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), QString("day %1 hour 0: missing").arg(day).toStdString());

    for (int run = 0; run < 2; ++run) {
        const ProgramRun next = RunProgram("RundownIntake3", kAuto);
        if (run == 0) EXPECT_EQ(next.exitCode, 0) << next.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "run " << run;
    }
}

// Another program holding a station database's write lock: the SQLite shell
// inside a write transaction, until it is let go (or, with `seconds`, until
// it lets go itself that long after taking it).
class WriteLockHolder {
public:
    explicit WriteLockHolder(const QString& file, int seconds = 0) : file_(file) {
        // The shell waits for the lock: a probe of Held() may hold it for a
        // moment just as the shell begins, and a shell that gave up at once
        // would never hold it.
        shell_.start("sqlite3", {"-cmd", ".timeout 30000", file});
        if (!shell_.waitForStarted()) return;
        shell_.write("BEGIN IMMEDIATE;\n");
        if (seconds > 0) shell_.write(QString(".shell sleep %1\nROLLBACK;\n").arg(seconds).toLatin1());
        shell_.waitForBytesWritten();
    }
    ~WriteLockHolder() { Release(); }
    // True once another connection finds the lock taken.
    bool Held() {
        for (int i = 0; i < 100 && shell_.state() == QProcess::Running; ++i) {
            QProcess probe;
            probe.start("sqlite3", {"-cmd", ".timeout 0", file_, "BEGIN IMMEDIATE; ROLLBACK;"});
            if (probe.waitForFinished() && probe.exitCode() != 0 && probe.readAllStandardError().contains("locked"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    void Release() {
        if (shell_.state() == QProcess::NotRunning) return;
        shell_.write("ROLLBACK;\n.quit\n");
        shell_.closeWriteChannel();
        shell_.waitForFinished();
    }

private:
    QString file_;
    QProcess shell_;
};

// A station database that another program keeps locked past the wait ends
// the run once, naming the database and the lock, whether the music or the
// adverts meet it; the next run imports what was not imported.  A lock let
// go within the wait is waited for.
TEST_F(RundownIntakeProgram, ALockedDatabaseEndsTheRunOnce) {
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_NO_FATAL_FAILURE(TwoDaysWithTheFirstAdvertLogLate(day));
    const auto waitSeconds = [](int seconds) {
        helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, "Software\\Halvern\\Orvale v3\\Tools",
                                                "LogImportWaitSeconds", seconds);
    };
    waitSeconds(1);
    const QString file = NativePath(demo::IntakeDatabasePath());
    const auto runLocked = [&] {
        WriteLockHolder other(file);
        ASSERT_TRUE(other.Held());
        const ProgramRun run = RunProgram("RundownIntake3", kAuto);
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        const QStringList locked = QString::fromLocal8Bit(run.err).split('\n').filter("locked");
        ASSERT_EQ(locked.size(), 1) << run.err.data();
        EXPECT_TRUE(locked[0].contains(file) && locked[0].contains("Could not update; currently locked.")) << run.err.data();
    };
    ASSERT_NO_FATAL_FAILURE(runLocked());
    EXPECT_TRUE(demo::IntakeLogRows().isEmpty());
    {
        waitSeconds(60);
        WriteLockHolder brief(file, 4);
        ASSERT_TRUE(brief.Held());
        const ProgramRun run = RunProgram("RundownIntake3", kAuto);
        EXPECT_EQ(run.exitCode, 1);   // the first day's advert log is missing
        EXPECT_FALSE(run.err.contains("locked")) << run.err.data();
        ASSERT_EQ(demo::CheckIntakeLog(day, 48, false).filter("empty breaks").size(), 24);
        waitSeconds(1);
    }

    ASSERT_TRUE(WriteFile(lateAdverts, adverts));
    ASSERT_NO_FATAL_FAILURE(runLocked());
    EXPECT_EQ(demo::CheckIntakeLog(day, 48, false).filter("empty breaks").size(), 24);
    const ProgramRun next = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(next.exitCode, 0) << next.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 48, false)), "");
}

// The report folder's drive (c:) is full: the import itself goes on, but a
// history that cannot be written is a problem of the run, named with the
// reason, and the run ends with 1.
TEST_F(RundownIntakeProgram, AHistoryThatCannotBeWrittenFailsTheRun) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 2));
    const SmallDiskRun full = RunProgramWithFolderFull(NativePath("c:\\Orvale"), 0, "RundownIntake3", kAuto);
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains("history.log: the import history could not be written: No space left on device"))
        << full.run.err.data();
    // said once, however many lines of the history were lost
    EXPECT_EQ(full.run.err.count("history.log"), 1) << full.run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 2, false)), "");
}

// Hours earlier runs left behind are taken up by the next run wherever they
// lie: a day whose advert log came late, before a day that has its adverts,
// gets them; an hour of music missing between hours of the log (its write
// failed) is written again, with its adverts.
TEST_F(RundownIntakeProgram, HoursLeftBehindAreTakenUpWhereverTheyLie) {
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_NO_FATAL_FAILURE(FirstDayWaitingForItsAdverts(day));

    ASSERT_TRUE(WriteFile(lateAdverts, adverts));
    ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 48, false)), "");

    // The next run's range is the day after (its files have come).
    ASSERT_TRUE(demo::RemoveIntakeHour(tySerialDate{day + 1, 5 * 3600}));
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, 48, false)), QString("day %1 hour 5: missing").arg(day + 1).toStdString());
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 72));
    run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 72, false)), "");
}

// Two days in the log with their adverts (the run that pushed the first
// day's late adverts ended 0), and the day files of a third day come.
void ThreeDaysOfFilesTwoInTheLog(RundownIntakeProgram& t, int32_t day) {
    ASSERT_NO_FATAL_FAILURE(t.FirstDayWaitingForItsAdverts(day));
    ASSERT_TRUE(WriteFile(t.lateAdverts, t.adverts));
    const ProgramRun run = RunProgram("RundownIntake3", kAuto);
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 72));
}

// A purge of old entries that the database refuses is named, and the run
// ends with 1; the import itself goes on.
TEST_F(RundownIntakeProgram, APurgeThatFailsIsNamed) {
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_NO_FATAL_FAILURE(ThreeDaysOfFilesTwoInTheLog(*this, day));
    ASSERT_TRUE(demo::WriteIntakeSettings(demo::IntakeDatabasePath(), 7));
    // an hour of a month ago, whose rows the database refuses to delete
    ASSERT_TRUE(demo::ExecuteOnIntakeLog("UPDATE Log SET RIndex = RIndex - 30 WHERE " + InHour(day + 1, 23)));
    const QString today = QString::number(cStationDatabase::GetFirstReference(rundownintake::TodayNumber(), 0), 'f', 9);
    ASSERT_TRUE(demo::ExecuteOnIntakeLog("CREATE TRIGGER KeepOldRows BEFORE DELETE ON Log WHEN old.RIndex < " + today +
                                         " BEGIN SELECT RAISE(ABORT, 'old rows are kept'); END"));
    const ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    // with the database's reason
    EXPECT_TRUE(run.err.contains("The entries older than 7 days could not all be purged from the Log: ")) << run.err.data();
    EXPECT_TRUE(ReadFile("c:\\Orvale\\ERROR.LOG").contains("could not all be purged from the Log"));
    EXPECT_EQ(demo::CheckIntakeLog(day, 72, false).filter(QString("day %1 ").arg(day + 2)).size(), 0)
        << Joined(demo::CheckIntakeLog(day, 72, false));
}

// A break that another program damaged in an hour waiting for its adverts:
// the catch-up passes it by and fills every other hour, the hour is named
// with the row, left unmarked and the run ends with 1; once the row is
// mended the next run completes the hour.
TEST_F(RundownIntakeProgram, AnUnreadableBreakIsNamedAndTheHoursAfterItAreTakenUp) {
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_NO_FATAL_FAILURE(FirstDayWaitingForItsAdverts(day));

    // the last break of 03:00 holds a type that is no number
    ASSERT_TRUE(demo::ExecuteOnIntakeLog(QString("UPDATE Log SET EntryType = 'x' || EntryType WHERE RIndex = (SELECT "
                                                 "max(RIndex) FROM Log WHERE EntryType = %1 AND %2)")
                                             .arg(int(litAdvert))
                                             .arg(InHour(day, 3))));
    ASSERT_TRUE(WriteFile(lateAdverts, adverts));
    ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(QRegularExpression(
        " 03:00:00 - could not be read in the Scheduled log \\(The log entry at [^)]*\\(reference [0-9.]+\\) cannot be "
        "read: its EntryType holds the text 'x[0-9]+', not a number\\.\\), so the adverts of the breaks after it were "
        "not sent")))
        << err.toStdString();
    const QStringList left = demo::CheckIntakeLog(day, 48, false);
    EXPECT_FALSE(left.isEmpty());
    EXPECT_EQ(left.filter(QString("day %1 hour 3: ").arg(day)).size(), left.size()) << Joined(left);

    ASSERT_TRUE(demo::ExecuteOnIntakeLog("UPDATE Log SET EntryType = CAST(substr(EntryType, 2) AS INTEGER) "
                                   "WHERE typeof(EntryType) = 'text'"));
    run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 48, false)), "");
}

// A song row of an hour waiting for its adverts holds a damaged value: the
// hour cannot be timed with them, so the hour is named with the row, its
// adverts are not pushed and it is left unmarked (exit 1); once the row is
// mended the next run pushes them and the hour's length is that of a clean
// hour.
TEST_F(RundownIntakeProgram, AnHourThatCannotBeTimedIsNamedAndLeftForTheNextRun) {
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_NO_FATAL_FAILURE(FirstDayWaitingForItsAdverts(day));
    const auto inHour = [&](int hour) { return InHour(day, hour); };
    ASSERT_TRUE(demo::ExecuteOnIntakeLog(QString("UPDATE Log SET EstimatedLength = 'abc' WHERE RIndex = (SELECT "
                                                 "min(RIndex) FROM Log WHERE EntryType = %1 AND %2)")
                                             .arg(int(litSong))
                                             .arg(inHour(3))));
    ASSERT_TRUE(WriteFile(lateAdverts, adverts));
    ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QRegularExpression(
        " 03:00:00 - the hour could not be timed again \\(The log entry at [^)]*\\(reference [0-9.]+\\) cannot be "
        "read: its EstimatedLength holds the text 'abc', not a number\\.\\), so its adverts were not sent")))
        << run.err.data();
    const QStringList left = demo::CheckIntakeLog(day, 48, false);
    // unmarked; the check's own walk stops at the damaged row
    EXPECT_TRUE(left.contains(QString("day %1 hour 3: flags %2").arg(day).arg(int(rhsfSongsScheduled)))) << Joined(left);
    EXPECT_EQ(left.filter(QString("day %1 hour 3: ").arg(day)).size(), left.size()) << Joined(left);

    ASSERT_TRUE(demo::ExecuteOnIntakeLog("UPDATE Log SET EstimatedLength = 0 WHERE typeof(EstimatedLength) = 'text'"));
    run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 48, false)), "");
    // timed with its adverts, as the hour after it
    QProcess lengths;
    lengths.start("sqlite3", {NativePath(demo::IntakeDatabasePath()),
                              QString("SELECT EstimatedLength FROM Log WHERE EntryType = %1 AND (%2 OR %3) ORDER BY RIndex")
                                  .arg(int(litHourStart))
                                  .arg(inHour(3), inHour(4))});
    ASSERT_TRUE(lengths.waitForFinished());
    const QStringList hourLengths = QString::fromLatin1(lengths.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(hourLengths.size(), 2) << Joined(hourLengths);
    EXPECT_EQ(hourLengths[0], hourLengths[1]);
}

// Two unattended runs at once on one station database: one imports, the
// other waits for it and then finds everything in place; the log is the log
// of one run.
TEST_F(RundownIntakeProgram, TwoRunsAtOnceWriteTheLogOfOne) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 12));
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    ASSERT_EQ(RunProgram("RundownIntake3", kAuto).exitCode, 0);
    const QStringList one = demo::IntakeLogRows();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        auto first = StartProgram("RundownIntake3", kAuto);
        auto second = StartProgram("RundownIntake3", kAuto);
        ASSERT_TRUE(first && second);
        const ProgramRun a = FinishProgram(*first), b = FinishProgram(*second);
        EXPECT_EQ(std::min(a.exitCode, b.exitCode), 0) << a.err.data() << b.err.data();
        EXPECT_EQ(std::max(a.exitCode, b.exitCode), 1) << a.err.data() << b.err.data();   // nothing new for the second
        EXPECT_EQ(demo::IntakeLogRows(), one) << "round " << round;
    }
}

// While another import holds the station database, a run waits up to the
// tools' bound, then says so and ends with 1, writing nothing.
TEST_F(RundownIntakeProgram, AnotherImportRunningEndsTheRunAfterTheWait) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 2));
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, "Software\\Halvern\\Orvale v3\\Tools",
                                            "LogImportWaitSeconds", 1);
    cLogImportHold other;
    ASSERT_EQ(other.Take(demo::IntakeDatabasePath(), 0), cLogImportHold::enTake::Held);
    ASSERT_TRUE(WriteFile("c:\\Orvale\\ERROR.LOG", "a problem of an earlier run\r\n"));
    const ProgramRun run = RunProgram("RundownIntake3", kAuto);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Another log import into the Station Database")) << run.err.data();
    // The refusal is this run's report, as every problem of such a run.
    const QByteArray report = ReadFile("c:\\Orvale\\ERROR.LOG");
    EXPECT_TRUE(report.startsWith("Another log import into the Station Database")) << report.data();
    EXPECT_FALSE(report.contains("earlier run")) << report.data();
    EXPECT_TRUE(demo::IntakeLogRows().isEmpty());

    // Once it has gone (however it ended), the next run imports.
    other.Release();
    EXPECT_EQ(RunProgram("RundownIntake3", kAuto).exitCode, 0);
    EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 2, false)), "");
    EXPECT_FALSE(QFile::exists(NativePath(cLogImportHold::HoldFileOf(demo::IntakeDatabasePath()))));
}

// The hold a killed import of another account (root, umask 022) left beside
// the station database is stale whoever made it: the next account's run
// removes it, makes its own and imports; only a hold a live import has
// makes it wait and give up, and one the folder does not let it remove is
// named with that reason, not as another import.  So is a private temporary
// file a killed conversion of that account left in a cart folder: the run
// that opens the Cartbank removes it, and leaves one a live writer holds.
TEST_F(RundownIntakeProgram, AnotherAccountsStaleHoldIsRemovedAndALiveOneWaitedFor) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 2));
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, "Software\\Halvern\\Orvale v3\\Tools",
                                            "LogImportWaitSeconds", 1);
    const QString hold = NativePath(cLogImportHold::HoldFileOf(demo::IntakeDatabasePath()));
    const QByteArray folder = QFile::encodeName(QFileInfo(hold).absolutePath());
    const struct {
        const char* what;
        unsigned mode;      // of the hold's file
        bool live;          // its import still runs (this process holds it)
        bool keptFolder;    // the folder lets only a file's owner remove it
        int status;
        QString said;
    } cases[] = {
        {"a stale hold the account may read", 0644, false, false, 0, ""},
        {"a stale hold the account may not read", 0600, false, false, 0, ""},
        {"a live hold", 0644, true, false, 1,
         "Another log import into the Station Database " + demo::IntakeDatabasePath() + " is running"},
        {"a stale hold the folder keeps", 0644, false, true, 1,
         "The lock file " + cLogImportHold::HoldFileOf(demo::IntakeDatabasePath()) +
             ", left by a log import into the Station Database that is no longer running, cannot be removed: "
             "Operation not permitted; nothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        ASSERT_EQ(QProcess::execute("chmod", {"-R", "a+rwX", MachineRoot()}), 0);
        if (c.keptFolder) ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
        platform::OwnerFile theirs;
        ASSERT_TRUE(theirs.Create(hold, c.mode));
        ASSERT_EQ(::chmod(QFile::encodeName(hold).constData(), c.mode), 0);
        if (!c.live) theirs.Close();   // its import killed
        const QString leftAudio = NativePath("d:\\Cartbank\\Carts0\\.~OV00005.WAV.~TMab12cd");
        const QString writtenAudio = NativePath("d:\\Cartbank\\Carts0\\.~OV00006.WAV.~TMcd34ef");
        platform::OwnerFile writing;
        {
            platform::OwnerFile killed;
            ASSERT_TRUE(killed.Create(leftAudio, 0600));
            ASSERT_TRUE(killed.Append(QByteArray(1 << 20, 'a')));
        }
        ASSERT_TRUE(writing.Create(writtenAudio, 0600));

        // a second account (uid and gid 65534, no groups) of the station
        const AccountRun other = RunProgramAsAccount(65534, "RundownIntake3", kAuto);
        if (!other.skipped.isEmpty()) GTEST_SKIP() << other.skipped.toStdString();
        const ProgramRun& run = other.run;
        EXPECT_EQ(run.exitCode, c.status) << run.err.data();
        if (c.status == 0) {
            EXPECT_EQ(Joined(demo::CheckIntakeLog(day, 2, false)), "");
            EXPECT_FALSE(QFile::exists(hold));
            EXPECT_FALSE(run.err.contains("Another log import")) << run.err.data();
            EXPECT_FALSE(QFile::exists(leftAudio));
            EXPECT_TRUE(QFile::exists(writtenAudio));
        } else {
            EXPECT_TRUE(run.err.contains(c.said.toLocal8Bit())) << run.err.data();
            EXPECT_TRUE(demo::IntakeLogRows().isEmpty());
            EXPECT_TRUE(QFile::exists(hold));
        }
        theirs.Close();
        ::chmod(folder.constData(), 0777);
        for (const QString& file : {hold, leftAudio, writtenAudio}) QFile::remove(file);
    }
}

// Each command line ends at once with its status and the line that says why.
TEST_F(RundownIntakeProgram, EachCommandLineEndsWithItsTrueStatus) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const struct {
        QStringList arguments;
        int status;
        QString line;
    } cases[] = {
        {{"/AUTO", "/QUIT", "/DATABASE=Missing.mdb"}, 1,
         "RundownIntake3: d:\\Orvale\\Data\\Schedule\\Missing.mdb: the station database does not exist"},
        {{"/DATABSE=X.MDB", "/AUTO", "/QUIT"}, 2, "RundownIntake3: unknown switch \"/DATABSE=X.MDB\""},
        {{"/AUTO", "/QUTI"}, 2, "RundownIntake3: unknown switch \"/QUTI\""},
        {{"/DATABASE=", "/AUTO", "/QUIT"}, 2, "RundownIntake3: the switch \"/DATABASE\" needs a value"},
        {{"/AUTO=yes", "/QUIT"}, 2, "RundownIntake3: the switch \"/AUTO\" takes no value: \"/AUTO=yes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram("RundownIntake3", c.arguments);
        EXPECT_EQ(run.exitCode, c.status) << run.err.data();
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(c.line)) << run.err.data();
        if (c.status == 2) EXPECT_TRUE(run.err.contains("\nUsage: RundownIntake3 ")) << run.err.data();
    }
}

// ERROR.LOG belongs to the last run, however early it stops: a run on a
// database that does not exist, and one on a new database whose scheduler
// folders are not set, each leave there every problem they said and nothing
// of the run before.
TEST_F(RundownIntakeProgram, ARunThatStopsBeforeImportingLeavesItsOwnReport) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const ProgramRun made =
        RunProgram("orvale-stationdb", {"create", NativePath("d:\\Orvale\\Data\\Schedule\\Fresh.mdb"), "Fresh"});
    ASSERT_EQ(made.exitCode, 0) << made.err.data();
    const struct {
        const char* database;
        const char* problem;
    } cases[] = {
        {"Missing.mdb", "the station database does not exist"},
        {"Fresh.mdb", "Music Logs Directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        ASSERT_TRUE(WriteFile("c:\\Orvale\\ERROR.LOG", "a problem of an earlier run\r\n"));
        const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", QString("/DATABASE=") + c.database});
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_TRUE(run.err.contains(c.problem)) << run.err.data();
        const QString report = QString::fromLatin1(ReadFile("c:\\Orvale\\ERROR.LOG"));
        EXPECT_FALSE(report.contains("earlier run")) << report.toStdString();
        for (QString line : QString::fromLocal8Bit(run.err).split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("RundownIntake3: "))
                EXPECT_TRUE(report.contains(line.mid(16))) << line.toStdString() << "\n" << report.toStdString();
    }
}

// The music day files of the station, by name.
QStringList MusicFiles() {
    return QDir(NativePath("d:\\Logs\\Music")).entryList({"OV*.LOG"}, QDir::Files, QDir::Name);
}

// Cart 3001 of the first day's music log becomes 3999, which is not in the Cartbank.
bool ScheduleAMissingCart() {
    const QString first = "d:\\Logs\\Music\\" + MusicFiles().value(0);
    QByteArray text = ReadFile(first);
    const qsizetype at = text.indexOf("  3001");
    if (at < 0) return false;
    text.replace(at, 6, "  3999");
    return WriteFile(first, text);
}

// Problems are told on stderr and kept in ERROR.LOG: a report folder that is
// missing is said and fails the run; an earlier run's report is never read
// as this one's; the advert import of the same run adds to the music import's.
TEST_F(RundownIntakeProgram, TheProblemReportIsTrueAndComplete) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 48));
    ASSERT_TRUE(ScheduleAMissingCart());
    const QString secondAdverts = NativePath("d:\\Logs\\Adverts\\AD" + MusicFiles().value(1).mid(2));
    ASSERT_TRUE(QFile::remove(secondAdverts));
    ASSERT_TRUE(WriteFile("c:\\Orvale\\ERROR.LOG", "a problem of an earlier run\r\n"));

    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("Cart 3999 ('') has been scheduled to play")) << run.err.data();
    const QByteArray report = ReadFile("c:\\Orvale\\ERROR.LOG");
    EXPECT_FALSE(report.contains("an earlier run")) << report.data();
    EXPECT_TRUE(report.contains("Cart 3999")) << report.data();
    EXPECT_TRUE(report.contains("could not be found.")) << report.data();   // the advert import's line

    // The install folder the report goes to is missing: the run says so and fails.
    QFile::remove(NativePath(demo::IntakeDatabasePath()));
    ASSERT_TRUE(demo::MakeIntakeStation());
    ASSERT_TRUE(QDir(NativePath("c:\\Orvale")).removeRecursively());
    ASSERT_TRUE(QDir(NativePath("c:\\Orvale\\..")).exists());
    const ProgramRun lost = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_EQ(lost.exitCode, 1) << lost.err.data();
    EXPECT_TRUE(QString::fromLocal8Bit(lost.err).contains(
        NativePath("c:\\Orvale\\ERROR.LOG") + ": the problem report could not be written"))
        << lost.err.data();
}

// A run in which a whole day's music file reads as nothing, or every advert
// file is missing, did not do what it was asked.
TEST_F(RundownIntakeProgram, AnUnreadableDayOrNoAdvertFilesFailsTheRun) {
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    // the second of three music day files, made unreadable
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> spoil;
    } unreadable[] = {
        {"garbage", [](const QByteArray&) { return QByteArray("\x01\x02garbage\xff\xfe no hour here\r\n"); }},
        {"CR only", [](QByteArray text) { return text.replace("\r\n", "\r"); }},
        {"UTF-16", [](const QByteArray& text) {
             const QString wide = QString::fromLatin1(text);
             return QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
         }},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(demo::MakeIntakeStation());
        ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 72));
        const QString middle = "d:\\Logs\\Music\\" + MusicFiles().value(1);
        ASSERT_TRUE(WriteFile(middle, c.spoil(ReadFile(middle))));
        const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains("RundownIntake3: " + middle + ": "))
            << run.err.data();
        QFile::remove(NativePath(demo::IntakeDatabasePath()));
    }

    QFile::remove(NativePath(demo::IntakeDatabasePath()));
    ASSERT_TRUE(demo::MakeIntakeStation());
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 24));
    for (const QString& name : QDir(NativePath("d:\\Logs\\Adverts")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(NativePath("d:\\Logs\\Adverts\\" + name)));
    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("could not be found.")) << run.err.data();
}

// An hour of 32,767 entries in a day file (the most a list of entries holds)
// is refused at once, and the hours around it are imported.
TEST_F(RundownIntakeProgram, AnHourOfTheLargestCountIsRefusedAndTheRestImported) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 3));
    const QString music = "d:\\Logs\\Music\\OV" + rundownintake::FormatFileDate(day, "yymmdd") + ".LOG";
    QStringList lines = QString::fromLatin1(ReadFile(NativePath(music))).split("\r\n");
    const qsizetype first = lines.indexOf(QRegularExpression("^\\+.* 01 Clock 01$"));
    const qsizetype next = lines.indexOf(QRegularExpression("^\\+.* 02 Clock 02$"));
    ASSERT_GT(first, 0);
    ASSERT_GT(next, first);
    QStringList big;
    for (int i = 0; i < 32766; ++i) big << "#" + QString::number(3001 + i % 40).rightJustified(6);
    lines = lines.mid(0, first + 1) + big + lines.mid(next);
    ASSERT_TRUE(WriteFile(NativePath(music), lines.join("\r\n").toLatin1()));

    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_NE(run.exitCode, -1) << "did not end";
    EXPECT_LT(timer.elapsed(), 100000);
    const QStringList problems = demo::CheckIntakeLog(day, 3);
    EXPECT_TRUE(problems.contains(QString("day %1 hour 1: missing").arg(day))) << Joined(problems);
    for (const QString& problem : problems)
        EXPECT_TRUE(problem.startsWith("error report:") || problem.contains("hour 1:")) << problem.toStdString();
}

} // namespace

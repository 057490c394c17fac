// Sending music logs into a temporary station database: the hours written,
// the report files' exact lines and what a silent run leaves out.
#include "platform/VbText.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/tests/IntakeStation.h"
#include <algorithm>

using namespace orvale;
using namespace orvale::testing;

namespace {

class SendMusicLogs : public IntakeStation {
protected:
    void SetUp() override {
        IntakeStation::SetUp();
        tyApplicationInfo app;
        app.Major = 3;
        app.Minor = 1;
        app.Revision = 7;
        SetToolApplication(app);
        music.SetReportFolder("c:\\prog");
    }
    bool Import(int32_t firstDay, int firstHour, int32_t lastDay, int lastHour) {
        tySerialDate start{firstDay, float(firstHour * 3600)}, end{lastDay, float(lastHour * 3600 + 3599)};
        return music.ImportLogFiles(start, end);
    }
    // The history's lines without their stamps.
    QStringList History() {
        QStringList lines;
        for (const QString& line : ReportLines("history.log")) lines << line.mid(20);
        return lines;
    }
    cMusicRundownIntake music{Shared(), nullptr};
};

TEST_F(SendMusicLogs, WritesTheHoursOfTheFileAndReportsCartsAndLengths) {
    store->Add("3001", 200, 190).ItemTitle = "Song One";
    store->MakeUnreadable("3003");
    station.Settings()->ReportLogUnderrunningThreshold = 3600;
    WriteMusicDay(kLogDay, {"+01/12/2026 09 Morning", MusicItem("3001"), BreakNote("09:15:00"),
                            MusicItem("3002", "Silent one"), "+01/12/2026 10 Midday", MusicItem("3003", "Gone")});
    ModalCloser closer;
    ASSERT_TRUE(Import(kLogDay, 9, kLogDay, 11));   // hour 11 is not in the file: skipped, not reported

    EXPECT_EQ(closer.Shown(), QStringList({"Import Log"}));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 09:00:00 - Cart 3002 ('Silent one') has been scheduled to play, but has no audio",
                           "2026-12-01 09:00:00 - this hour is only 00:03:10 minutes long, so may underrun",
                           "2026-12-01 10:00:00 - Cart 3003 ('Gone') has been scheduled to play, but does not exist",
                           "2026-12-01 10:00:00 - this hour is only 00:00:00 minutes long, so may underrun"}));
    EXPECT_EQ(Joined(History()), Joined({"Begin send new entries, 2026-12-01 09:00:00 to 2026-12-01 11:59:59",
                                      "Importing log into Station Database Log Station"}));

    const auto nine = HourRows(kLogDay, 9);
    ASSERT_EQ(nine.size(), 4u);
    EXPECT_EQ(nine[0]->ItemReference, "Morning");
    EXPECT_EQ(nine[0]->ItemFlags, rhsfSongsScheduled);
    EXPECT_EQ(nine[1]->ItemType, litSong);
    EXPECT_EQ(nine[1]->Description(1), "Song One");   // the cart's title for a line without one
    EXPECT_EQ(nine[1]->ScheduledLength, 190.0f);
    EXPECT_EQ(nine[2]->ItemType, litAdvert);
    EXPECT_EQ(nine[2]->ItemStatus, rstBad);            // the empty break the advert push fills
    EXPECT_EQ(nine[3]->HDReference, "3002");            // a silent cart is still scheduled
    EXPECT_EQ(HourRows(kLogDay, 10).size(), 2u);
    EXPECT_TRUE(HourRows(kLogDay, 11).empty());
    EXPECT_EQ(station.Settings()->MusicSentBy, "Music Rundown Intake v3.1.7");
}

// A run reads each scheduled cart from the store once, however often it is
// scheduled and timed, and every entry still gets the cart's own values; the
// next run reads the store again, so a cart changed between runs is seen.
TEST_F(SendMusicLogs, ARunReadsEachCartOnceAndTheNextRunReadsAgain) {
    store->Add("3001", 200, 190).ItemTitle = "Song One";
    store->Add("3002", 100, 95);
    WriteMusicDay(kLogDay, {"+01/12/2026 09 Morning", MusicItem("3001"), MusicItem("3002"), MusicItem("3001"),
                            "+01/12/2026 10 Midday", MusicItem("3001")});
    store->ClearReads();
    ModalCloser closer;
    ASSERT_TRUE(Import(kLogDay, 9, kLogDay, 9));
    EXPECT_EQ(std::count(store->Reads().begin(), store->Reads().end(), QString("3001")), 1);
    EXPECT_EQ(std::count(store->Reads().begin(), store->Reads().end(), QString("3002")), 1);
    const auto nine = HourRows(kLogDay, 9);
    ASSERT_EQ(nine.size(), 4u);
    EXPECT_EQ(nine[1]->ScheduledLength, 190.0f);
    EXPECT_EQ(nine[2]->ScheduledLength, 95.0f);
    EXPECT_EQ(nine[3]->ScheduledLength, 190.0f);
    EXPECT_EQ(nine[3]->Description(1), "Song One");
    EXPECT_EQ(station.PlayoutSysAudio(), store);   // the database's own store again after the run

    store->Add("3001", 150, 140);
    store->ClearReads();
    ASSERT_TRUE(Import(kLogDay, 10, kLogDay, 10));
    EXPECT_EQ(std::count(store->Reads().begin(), store->Reads().end(), QString("3001")), 1);
    EXPECT_EQ(HourRows(kLogDay, 10)[1]->ScheduledLength, 140.0f);
}

// An hour already in the log is not re-sent; a run that writes nothing is
// abandoned.  Across midnight the next day's file is read, and a missing one
// is a message; a silent run shows nothing and writes the same reports.
TEST_F(SendMusicLogs, SkipsHoursInTheLogAndAbandonsARunThatWroteNothing) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        station.RemoveEntireLog();
        AddHourOf({MakeEntry(litCart, "3001")}, 23 * 3600);
        WriteMusicDay(kLogDay, {"+01/12/2026 23 Late", MusicItem("3001")});
        station.SetSilentMode(silent);
        Ui().Clear();
        ModalCloser closer;
        EXPECT_FALSE(Import(kLogDay, 23, kLogDay + 1, 0));
        EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
                  Joined({"2026-12-01 23:00:00 - was already in the Station Database Log so was not re-sent",
                               "Importing log was abandoned"}));
        if (silent) {
            EXPECT_TRUE(Ui().Prompts().isEmpty()) << Ui().Prompts().join("|").toStdString();
            EXPECT_TRUE(closer.Shown().isEmpty());
        } else {
            EXPECT_EQ(Ui().Prompts(), QStringList({"The log file : d:\\music\\OV261202.LOG for " +
                                                   rundownintake::LongDayText(kLogDay + 1) + " could not be found."}));
            EXPECT_EQ(closer.Shown(), QStringList({"Import Log"}));
        }
        EXPECT_EQ(station.Settings()->MusicSentBy, "Music Rundown Intake v3.1.7");   // recorded all the same
    }
}

// An hour of the range whose hour start another program damaged is in the
// log all the same: it is named with the row, not read from the file and
// refused as an hour already there.
TEST_F(SendMusicLogs, AnUnreadableHourStartIsNamedNotWrittenOver) {
    store->Add("3001", 200, 190);
    const auto hour = AddHourOf({MakeEntry(litCart, "3001")}, 22 * 3600);
    ASSERT_TRUE(station.dbDatabase()->Execute("UPDATE Log SET EntryFlags = 'abc' WHERE RIndex = ?", {hour[0]->Reference}));
    WriteMusicDay(kLogDay, {"+01/12/2026 22 Late", MusicItem("3001"), "+01/12/2026 23 Late", MusicItem("3001")});
    station.SetSilentMode(true);
    EXPECT_TRUE(Import(kLogDay, 22, kLogDay, 23));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 22:00:00 - its hour start in the Station Database Log cannot be read (The log entry at "
                      "2026-12-01 22:00:00 (reference " + platform::vb::CStrDouble(hour[0]->Reference) +
                      ") cannot be read: its EntryFlags holds the text 'abc', not a number.), so it was not sent"}));
    // the hour keeps its rows; the next one is written
    EXPECT_TRUE(station.GetLogItem(hour[1]->Reference, false));
    EXPECT_EQ(HourRows(kLogDay, 23).size(), 2u);
}

// With RemoveLogEntriesAfterDays 7, today and the seven days before it stay;
// a clean run ends with the success message and an empty error report.
TEST_F(SendMusicLogs, PurgesOldEntriesAndReportsSuccess) {
    const int32_t today = rundownintake::TodayNumber();
    AddHourOf({MakeEntry(litCart, "3001")}, 0, today - 8);
    AddHourOf({MakeEntry(litCart, "3001")}, 0, today - 7);
    store->Add("3001", 200, 190);
    station.Settings()->RemoveLogEntriesAfterDays = 7;
    const QString header = "+" + QDate(1899, 12, 30).addDays(today + 1).toString("dd/MM/yyyy") + " 06 Breakfast";
    WriteMusicDay(today + 1, {header, MusicItem("3001")});
    ASSERT_TRUE(Import(today + 1, 6, today + 1, 6));

    EXPECT_TRUE(HourRows(today - 8, 0).empty());
    EXPECT_EQ(HourRows(today - 7, 0).size(), 2u);
    EXPECT_EQ(HourRows(today + 1, 6).size(), 2u);
    EXPECT_TRUE(ReportLines("ERROR.LOG").isEmpty());
    EXPECT_EQ(Ui().Prompts(), QStringList({"The log was successfully imported into the database"}));
    const QString purgeEnd = QDate(1899, 12, 30).addDays(today - 8).toString("yyyy-MM-dd") + " 23:59:59";
    EXPECT_TRUE(History().contains("Purging older entries from Log, Log Start = 2000-01-01 00:00:00, Log End = " +
                                   purgeEnd))
        << History().join("|").toStdString();
}

} // namespace

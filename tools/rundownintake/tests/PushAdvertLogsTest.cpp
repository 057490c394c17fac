// Pushing adverts into the empty breaks of a temporary station database:
// break matching against the day file, the stop on a break's last advert,
// the hour's mark, a failed replacement and the report lines.
#include "tools/rundownintake/tests/IntakeStation.h"
#include <QTime>

using namespace orvale;
using namespace orvale::testing;

namespace {

class PushAdvertLogs : public IntakeStation {
protected:
    void SetUp() override {
        IntakeStation::SetUp();
        adverts.SetReportFolder("c:\\prog");
        station.Settings()->AdsTXChainCode = " prim ";
        station.Settings()->AdsCartOffset = 1000;
    }
    bool Push(int firstHour, int32_t lastDay, int lastHour) {
        tySerialDate start{kLogDay, float(firstHour * 3600)}, end{lastDay, float(lastHour * 3600 + 3599)};
        return adverts.ImportLogFiles(start, end);
    }
    static std::shared_ptr<cLogItem> Break(const char* time, enLogItemEndTypes ending = retAuto) {
        auto entry = MakeEntry(litAdvert, {}, rstBad);
        entry->ReferenceTime = float(QTime(0, 0).secsTo(QTime::fromString(time, "hh:mm:ss")));
        entry->ScheduledEndType = ending;
        return entry;
    }
    cAdvertRundownIntake adverts{Shared()};
};

TEST_F(PushAdvertLogs, FillsTheBreaksWhoseTimesTheFileHolds) {
    auto& cart = store->Add("1001", 30, 29.5f);
    cart.ItemTitle = "Advert A";
    cart.SetArtistName(1, "Client A");
    store->MakeUnreadable("1003");
    AddHourOf({MakeEntry(litSong, "3001"), Break("10:15:00", retStop), Break("10:20:00"), Break("10:45:00")}, 36000);
    WriteAdvertDay(kLogDay, {AdvertLine("10:00:00", "PRIM", "1", "Too early"), "",
                             AdvertLine("10:15:00", "PRIM", "1", "First advert", "REF1"),
                             AdvertLine("10:15:00", "SEC", "2", "Other chain"),
                             AdvertLine("10:16:00", "prim", "3", "Same break, later time"), "   ",
                             AdvertLine("10:25:00", "PRIM", "4", "Not a break"), "",
                             AdvertLine("10:30:00", "PRIM", "5", "Passed over"), "",
                             AdvertLine("10:45:00", "PRIM", "6", "Last break")});
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 10));

    EXPECT_EQ(Ui().Prompts(), QStringList({"3 adverts pushed into 3 ad break(s) of which 1 break(s) remained empty."}));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 10:00:00 - Cart 1003 ('Same break, later time') has been scheduled to play, but does not exist",
                      "2026-12-01 10:00:00 - Cart 1006 ('Last break') has been scheduled to play, but has no audio"}));
    const auto rows = HourRows(kLogDay, 10);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0]->ItemFlags & rhsfAdvertsScheduled, rhsfAdvertsScheduled);
    struct Expected { const char* cart; const char* title; enLogItemStatus status; enLogItemEndTypes end; };
    const Expected expected[] = {
        {"1001", "First advert", rstGood, retAuto},
        {"1003", "Same break, later time", rstGood, retStop},   // the break was to stop after it
        {"", "", rstBad, retAuto},                               // 10:20:00 stays empty
        {"1006", "Last break", rstGood, retAuto},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& row = rows[i + 2];
        SCOPED_TRACE(i);
        EXPECT_EQ(row->HDReference, expected[i].cart);
        EXPECT_EQ(row->Description(1).trimmed(), expected[i].title);
        EXPECT_EQ(row->ItemStatus, expected[i].status);
        EXPECT_EQ(row->ScheduledEndType, expected[i].end);
        EXPECT_EQ(row->ActualEndType, expected[i].end);
    }
    EXPECT_EQ(rows[2]->ItemReference, "REF1");
    EXPECT_EQ(rows[2]->SchedulerReference, "REF1");
    EXPECT_EQ(rows[2]->Description(2), "Client A");
    EXPECT_EQ(rows[2]->ItemFlags, rfNotDroppable | rfNotFadeable);
    EXPECT_EQ(rows[2]->ScheduledLength, 29.5f);
    EXPECT_EQ(station.Settings()->AdsSentBy.left(23), "Advert Rundown Intake v");

    // A second run leaves the marked hour alone.
    const auto before = RawRows();
    Ui().Clear();
    ASSERT_TRUE(Push(10, kLogDay, 10));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 10:00:00 - already had adverts in the Scheduled Log so was not re-sent"}));
    EXPECT_EQ(RawRows(), before);
    // After a removal that could not empty the hour, the push says why it
    // was not sent, as a problem of the run.
    adverts.SetHoursNotEmptied({{{kLogDay, 10}, " (locked)"}});
    ASSERT_TRUE(Push(10, kLogDay, 10));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 10:00:00 - already had adverts in the Scheduled Log so was not re-sent: its adverts "
                      "could not be removed (locked)"}));
    EXPECT_EQ(RawRows(), before);
    EXPECT_EQ(closer.Shown(), QStringList({"Import Log", "Import Log", "Import Log"}));
}

// Hours before the range that an earlier run left behind are pushed with
// it; one that has its adverts by then is passed by without a word.
TEST_F(PushAdvertLogs, CatchUpHoursArePushedAndPassedByQuietly) {
    for (int cart = 1001; cart <= 1003; ++cart) store->Add(QString::number(cart), 30, 30);
    const auto eight = AddHourOf({Break("08:15:00")}, 8 * 3600);
    Execute("UPDATE Log SET EntryFlags = 3 WHERE RIndex = ?", {eight[0]->Reference});
    AddHourOf({Break("09:15:00")}, 9 * 3600);
    AddHourOf({Break("10:15:00")}, 10 * 3600);
    WriteAdvertDay(kLogDay, {AdvertLine("08:15:00", "PRIM", "1", "Eight"), "", AdvertLine("09:15:00", "PRIM", "2", "Nine"),
                             "", AdvertLine("10:15:00", "PRIM", "3", "Ten")});
    adverts.SetCatchUpHours({{kLogDay, 8 * 3600}, {kLogDay, 9 * 3600}});
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 10));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")), "");
    EXPECT_EQ(Ui().Prompts(), QStringList({"2 adverts pushed into 2 ad break(s)", "The log was successfully imported into the database"}));
    EXPECT_EQ(HourRows(kLogDay, 8)[1]->ItemStatus, rstBad);   // marked: left alone
    EXPECT_EQ(HourRows(kLogDay, 9)[1]->HDReference, "1002");
    EXPECT_EQ(HourRows(kLogDay, 10)[1]->HDReference, "1003");
    // The catch-up was for that import only.
    Ui().Clear();
    ASSERT_TRUE(Push(10, kLogDay, 10));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 10:00:00 - already had adverts in the Scheduled Log so was not re-sent"}));
}

// Every empty break is filled once and in place: a break right after a
// filled one (no entry between them), the hour's last break, and a break of
// the next hour when that hour has lost its start (the walk goes on until it
// meets another hour's start).  Each break's adverts share the gap up to the
// entry that followed it, the first in the break's own row.
TEST_F(PushAdvertLogs, FillsEveryBreakOnceWhereBreaksFollowClosely) {
    for (int cart = 1001; cart <= 1007; ++cart)
        store->Add(QString::number(cart), 30, 30);
    const auto ten = AddHourOf({Break("10:15:00"), Break("10:16:00", retStop), MakeEntry(litSong, "3001"),
                                Break("10:30:00")},
                               36000);
    const auto eleven = AddHourOf({Break("11:10:00")}, 39600);
    Execute("DELETE FROM Log WHERE RIndex = ?", {eleven[0]->Reference});
    WriteAdvertDay(kLogDay, {AdvertLine("10:15:00", "PRIM", "1", "A1"), AdvertLine("10:15:00", "PRIM", "2", "A2"),
                             AdvertLine("10:15:00", "PRIM", "3", "A3"), "",
                             AdvertLine("10:16:00", "PRIM", "4", "B1"), AdvertLine("10:16:00", "PRIM", "5", "B2"), "",
                             AdvertLine("10:30:00", "PRIM", "6", "C1"), "",
                             AdvertLine("11:10:00", "PRIM", "7", "D1")});
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 11));

    EXPECT_EQ(Ui().Prompts(), QStringList({"7 adverts pushed into 4 ad break(s)"}));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")),
              Joined({"2026-12-01 11:00:00 - was not in the Scheduled log, so adverts were not sent"}));
    const auto rows = Rows();
    const double b1 = ten[1]->Reference, b2 = ten[2]->Reference, song = ten[3]->Reference, b3 = ten[4]->Reference,
                 b11 = eleven[1]->Reference;
    const struct {
        const char* cart;
        double reference;
        enLogItemEndTypes end;
    } expected[] = {
        {"", ten[0]->Reference, retAuto},
        {"1001", b1, retAuto}, {"1002", b1 + (b2 - b1) / 3, retAuto}, {"1003", b1 + 2 * ((b2 - b1) / 3), retAuto},
        {"1004", b2, retAuto}, {"1005", b2 + (song - b2) / 2, retStop},
        {"3001", song, retAuto},
        {"1006", b3, retAuto},
        {"1007", b11, retAuto},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->HDReference, expected[i].cart);
        EXPECT_DOUBLE_EQ(rows[i]->Reference, expected[i].reference);
        EXPECT_EQ(rows[i]->ScheduledEndType, expected[i].end);
        EXPECT_NE(rows[i]->ItemStatus, rstBad);
    }
    EXPECT_EQ(rows[0]->ItemFlags & rhsfAdvertsScheduled, rhsfAdvertsScheduled);
}

// In an automation hour the last advert of a stopping break is scheduled to
// stop but keeps playing on (its actual ending stays automatic).
TEST_F(PushAdvertLogs, AutomationHoursKeepTheActualEndingAutomatic) {
    cLogItems items;
    auto start = MakeEntry(litHourStart);
    start->SetInformation(1, 2);
    items.Add(start);
    items.Add(Break("10:15:00", retStop));
    tySerialDate hour{kLogDay, 36000};
    ASSERT_TRUE(station.AddHour(hour, &items));
    WriteAdvertDay(kLogDay, {AdvertLine("10:15:00", "PRIM", "1", "Only advert")});
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 10));
    const auto rows = HourRows(kLogDay, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->ScheduledEndType, retStop);
    EXPECT_EQ(rows[1]->ActualEndType, retAuto);
}

// A break whose replacement fails is reported and its hour is not marked,
// so that the next push fills it.
TEST_F(PushAdvertLogs, AFailedReplacementLeavesTheHourUnmarked) {
    AddHourOf({Break("10:15:00")}, 36000);
    WriteAdvertDay(kLogDay, {AdvertLine("10:15:00", "PRIM", "1", "One"), AdvertLine("10:15:00", "PRIM", "2", "Two")});
    Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Log BEGIN SELECT RAISE(ABORT, 'no'); END");
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 10));
    // The break's line carries the database's reason after the time.
    QStringList lines = ReportLines("ERROR.LOG");
    ASSERT_EQ(lines.size(), 4) << Joined(lines);
    EXPECT_TRUE(lines[2].startsWith("2026-12-01 10:00:00 - the adverts could not be put into the break at 10:15:00: "))
        << lines[2].toStdString();
    lines.removeAt(2);
    EXPECT_EQ(Joined(lines), Joined({"2026-12-01 10:00:00 - Cart 1001 ('One') has been scheduled to play, but has no audio",
                                     "2026-12-01 10:00:00 - Cart 1002 ('Two') has been scheduled to play, but has no audio",
                                     "2026-12-01 10:00:00 - no adverts were pushed into the Scheduled Log"}));
    auto rows = HourRows(kLogDay, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ItemFlags & rhsfAdvertsScheduled, 0);
    EXPECT_EQ(rows[1]->ItemStatus, rstBad);

    Execute("DROP TRIGGER Refuse");
    ASSERT_TRUE(Push(10, kLogDay, 10));
    rows = HourRows(kLogDay, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->ItemFlags & rhsfAdvertsScheduled, rhsfAdvertsScheduled);
    EXPECT_EQ(rows[2]->HDReference, "1002");
}

// A break that cannot be read ends the hour's walk: the breaks before it are
// filled and the hour marked, the one after it stays empty, and the hour
// start is still found although the hour's entries could not all be read.
TEST_F(PushAdvertLogs, ABreakThatCannotBeReadEndsTheWalkAfterTheBreaksBeforeIt) {
    const auto hour = AddHourOf({Break("10:15:00"), Break("10:30:00"), Break("10:45:00")}, 36000);
    Execute(QStringLiteral("UPDATE Log SET ActualEndType = NULL WHERE RIndex = ?"), {hour[2]->Reference});
    WriteAdvertDay(kLogDay, {AdvertLine("10:15:00", "PRIM", "1", "First"), "",
                             AdvertLine("10:30:00", "PRIM", "2", "Unread"), "",
                             AdvertLine("10:45:00", "PRIM", "3", "After")});
    ModalCloser closer;
    ASSERT_TRUE(Push(10, kLogDay, 10));
    EXPECT_EQ(Ui().Prompts(), QStringList({"1 adverts pushed into 1 ad break(s)"}));
    EXPECT_EQ(RowField(hour[0]->Reference, "EntryFlags").toInt() & rhsfAdvertsScheduled, rhsfAdvertsScheduled);
    EXPECT_EQ(RowField(hour[1]->Reference, "HDReference").toString(), "1001");
    EXPECT_EQ(RowField(hour[3]->Reference, "EntryStatus").toInt(), int(rstBad));
    EXPECT_EQ(RowField(hour[3]->Reference, "HDReference").toString(), "");
}

TEST_F(PushAdvertLogs, ReportsCorruptLinesMissingHoursAndMissingFiles) {
    AddHourOf({Break("11:05:00")}, 11 * 3600);
    WriteAdvertDay(kLogDay, {AdvertLine("11:05:00", "PRIM", "1", "Kept"), "11:05:00 PRIM"});
    ModalCloser closer;
    ASSERT_TRUE(Push(11, kLogDay + 1, 0));
    QStringList expected = {"2026-12-01 11:00:00 - Cart 1001 ('Kept') has been scheduled to play, but has no audio",
                            "2026-12-01 11:00:00 - Advert log was corrupt",
                            "2026-12-01 11:00:00 - no adverts were pushed into the Scheduled Log"};
    for (int hour = 12; hour <= 23; ++hour)
        expected << QString("2026-12-01 %1:00:00 - was not in the Scheduled log, so adverts were not sent").arg(hour);
    expected << "2026-12-02 00:00:00 - the Log File ('d:\\ads\\AD261202.LOG') could not be found.";
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")), Joined(expected));
    EXPECT_EQ(HourRows(kLogDay, 11)[1]->ItemStatus, rstBad);
    EXPECT_EQ(Ui().Prompts(), QStringList({"0 adverts pushed into 1 ad break(s)"}));

    // Without an open database the push is abandoned.
    cAdvertRundownIntake closed(std::make_shared<cStationDatabase>());
    closed.SetReportFolder("c:\\prog");
    tySerialDate start{kLogDay, 0}, end{kLogDay, 3599};
    EXPECT_FALSE(closed.ImportLogFiles(start, end));
    EXPECT_EQ(Joined(ReportLines("ERROR.LOG")), "Pushing Adverts was abandoned");
}

} // namespace

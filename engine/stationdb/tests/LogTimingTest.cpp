#include "cartbank/cAudioSettings.h"
#include "platform/VbText.h"
#include "engine/stationdb/cOnAirControl.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logstore_fixture.h"
#include <stdexcept>

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

struct Timed {
    float start;
    float length;
    bool operator==(const Timed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Timed& t) { return out << "{" << t.start << ", " << t.length << "}"; }

class LogTiming : public testing::LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        store->Add(QStringLiteral("1"), 185, 180);
        store->Add(QStringLiteral("2"), 205, 200);
        store->Add(QStringLiteral("3"), 100, 100);
    }

    std::shared_ptr<cLogItem> Audio(const char* cart, enLogItemTypes type = litCart) {
        return MakeEntry(type, QString::fromLatin1(cart));
    }

    // The stored start and length of each entry after the hour start at `hour`.
    std::vector<Timed> Times(double hour) {
        std::vector<Timed> times;
        for (auto e = station.GetNextLogItem(hour, false); e && e->ItemType != litHourStart;
             e = station.GetNextLogItem(e->Reference, false))
            times.push_back({e->EstimatedStartTime, e->EstimatedLength});
        return times;
    }
    float HourLength(double hour) { return station.GetLogItem(hour, false)->EstimatedLength; }

    tyCalcStartTimes Request(double startIndex, float baseSeconds, bool autoFade = true) {
        tyCalcStartTimes t;
        t.rStartIndex = startIndex;
        t.bUseAutoFadeInfo = autoFade;
        t.sdBaseStartTime = {kLogDay, baseSeconds};
        t.bUpdateLogEntries = true;
        return t;
    }

    int Writes() {
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM Writes"));
        return rs ? rs->Value(QStringLiteral("n")).toInt() : -1;
    }
};

TEST_F(LogTiming, AnHourOfACartASongAndACommand) {
    const auto hour = AddHourOf({Audio("1"), Audio("2", litSong), MakeEntry(litCommand)}, 36000.0f);
    const double h = hour[0]->Reference;
    EXPECT_EQ(Times(h), (std::vector<Timed>{{36000, 180}, {36180, 200}, {36380, 0}}));
    EXPECT_EQ(HourLength(h), 380.0f);

    // counts the rows stored by a second run
    Execute(QStringLiteral("CREATE TABLE Writes (n INTEGER)"));
    Execute(QStringLiteral("CREATE TRIGGER CountWrites AFTER UPDATE ON Log BEGIN INSERT INTO Writes VALUES (1); END"));
    tyCalcStartTimes t = Request(h, 36000.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 380.0f);
    EXPECT_EQ(t.rReturnNextTimeEvent, cStationDatabase::GetFirstReference(kLogDay, 39600.0f));
    EXPECT_EQ(t.sdReturnNextTimeEvent, (tySerialDate{kLogDay, 39600.0f}));
    EXPECT_TRUE(t.bReturnChangesMade);
    EXPECT_EQ(Writes(), 1);   // only the hour start: nothing else changed
    EXPECT_FALSE(station.PersistentLogObject());
}

TEST_F(LogTiming, AbsoluteTimesMakeTheLogWait) {
    auto waitFor = [](float seconds) {
        auto e = MakeEntry(litAbsoluteTime);
        e->ReferenceTime = seconds;
        return e;
    };
    // 10:03:20 then a wait for 10:05:00
    const auto hour = AddHourOf({Audio("3"), Audio("3"), waitFor(36300), Audio("1")}, 36000.0f);
    const double h = hour[0]->Reference;
    EXPECT_EQ(Times(h), (std::vector<Timed>{{36000, 100}, {36100, 100}, {36300, 0}, {36300, 180}}));
    tyCalcStartTimes t = Request(h, 36000.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 200.0f);   // up to the timed event
    EXPECT_EQ(t.rReturnNextTimeEvent, hour[3]->Reference);
    EXPECT_EQ(t.sdReturnNextTimeEvent, (tySerialDate{kLogDay, 36300.0f}));
    t.bReturnTotalHourTime = true;
    EXPECT_EQ(station.UpdateHourStartTimes(t), 380.0f);   // the waiting counts in neither
    EXPECT_EQ(HourLength(h), 380.0f);

    // a time already past leaves the clock alone
    const auto later = AddHourOf({Audio("3"), waitFor(39650), Audio("3")}, 39600.0f);
    EXPECT_EQ(Times(later[0]->Reference), (std::vector<Timed>{{39600, 100}, {39700, 0}, {39700, 100}}));
}

TEST_F(LogTiming, SkippedEntriesAndEntryLengths) {
    auto audioSettings = std::make_shared<cAudioSettings>();
    audioSettings->FadeFirePercent = 50;
    station.SetAudioSettings(audioSettings);
    station.Settings()->WaitSplitReturn = true;
    auto withStatus = [&](int32_t status) { return MakeEntry(litCart, QStringLiteral("3"), enLogItemStatus(status)); };
    auto fading = Audio("1");
    fading->AutoFadeStart = 150;
    fading->AutoFadeLength = 8;
    auto overridden = Audio("1", litSong);
    overridden->ExtroOverride = 170;
    auto inIntro = Audio("3", litVoiceLink);
    inIntro->SetInformation(1, 2);
    auto split = MakeEntry(litSplitCart);
    split->EstimatedLength = 30;
    auto noCart = MakeEntry(litCart, QStringLiteral("999"));   // an empty cart
    const auto hour = AddHourOf({withStatus(rstPlayed), withStatus(rstDeleted), withStatus(rstBad),
                                 withStatus(rstDropped), fading, overridden, inIntro, Audio("3", litVoiceLink),
                                 split, noCart, Audio("2", litAdvert)},
                                36000.0f);
    const double h = hour[0]->Reference;
    EXPECT_EQ(Times(h), (std::vector<Timed>{{0, 0}, {0, 0}, {0, 0}, {0, 0},   // skipped, as written
                                            {36000, 154}, {36154, 170}, {36324, 0}, {36324, 100},
                                            {36424, 30}, {36454, 0}, {36454, 200}}));
    // without the auto-fade rule a dropped entry counts and fades are not used
    tyCalcStartTimes t = Request(h, 36000.0f, false);
    station.Settings()->WaitSplitReturn = false;
    station.UpdateHourStartTimes(t);
    EXPECT_EQ(Times(h), (std::vector<Timed>{{0, 0}, {0, 0}, {0, 0}, {36000, 100},
                                            {36100, 180}, {36280, 170}, {36450, 0}, {36450, 100},
                                            {36550, 0}, {36550, 0}, {36550, 200}}));
}

TEST_F(LogTiming, ASweeperStartsTheNextEntryByItsIntro) {
    const struct {
        float introStart, introEnd;
        enRSWEEPMODE mode;
        Timed sweeper, song;
    } cases[] = {
        {0, 10, rsmIntroEnd, {0, 0}, {36000, 190}},      // sweeper inside the intro: together
        {0, 4, rsmIntroEnd, {0, 0}, {36002, 190}},       // the intro ends with the sweeper
        {3, 7, rsmIntroEnd, {0, 0}, {36005, 190}},       // not at the start: the sweeper's segue
        {0, 10, rsmDry, {36000, 5}, {36005, 190}},       // no sweeps timed
    };
    float hourStart = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.introEnd);
        station.Settings()->SweeperMode = c.mode;
        store->Add(QStringLiteral("50"), 6, 5);
        cHardDiskItem& song = store->Add(QStringLiteral("60"), 200, 190);
        song.SetIntroStart(c.introStart);
        song.SetIntroEnd(c.introEnd);
        auto sweeper = Audio("50");
        sweeper->ActualEndType = retSweep;
        const auto hour = AddHourOf({sweeper, Audio("60", litSong)}, hourStart);
        const double h = hour[0]->Reference;
        Timed expectedSong = c.song;
        Timed expectedSweeper = c.sweeper;
        expectedSong.start += hourStart - 36000;
        if (expectedSweeper.length > 0)
            expectedSweeper.start += hourStart - 36000;
        EXPECT_EQ(Times(h), (std::vector<Timed>{expectedSweeper, expectedSong}));
        EXPECT_EQ(HourLength(h), expectedSong.start - hourStart + 190);
        hourStart += 3600;
    }
}

TEST_F(LogTiming, AnAutomaticHookEntryRunsForItsHooks) {
    for (const char* cart : {"71", "72", "73"}) {
        cHardDiskItem& c = store->Add(QString::fromLatin1(cart), 200, 195);
        c.HookStart = 10;
        c.HookEnd = 14;
    }
    auto hooks = MakeEntry(litAutoHook);
    hooks->SetInformation(1, 2);   // two hooks
    hooks->SetInformation(2, 1);   // the next ones, in order
    const auto hour = AddHourOf({hooks, Audio("71", litSong), Audio("72", litSong), Audio("73", litSong)}, 36000.0f);
    const double h = hour[0]->Reference;
    EXPECT_EQ(Times(h), (std::vector<Timed>{{36000, 8}, {36008, 195}, {36203, 195}, {36398, 195}}));
    // the entry keeps the list's synthetic cart, which is never looked up again
    EXPECT_EQ(station.GetLogItem(hour[1]->Reference, false)->HDReference, QStringLiteral("HookList"));
    store->ClearReads();
    EXPECT_FALSE(station.GetLogItem(hour[1]->Reference, true)->hdItem);
    EXPECT_TRUE(store->Reads().empty());
}

TEST_F(LogTiming, TheHourThatCrossesMidnight) {
    store->Add(QStringLiteral("70"), 3590, 3590);
    const auto hour = AddHourOf({Audio("70"), Audio("1"), Audio("3")}, 82800.0f);
    const auto nextDay = AddHourOf({Audio("3")}, 0.0f, kLogDay + 1);
    const double h = hour[0]->Reference;
    EXPECT_EQ(Times(h), (std::vector<Timed>{{82800, 3590}, {86390, 180}, {170, 100}}));
    tyCalcStartTimes t = Request(h, 82800.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 3870.0f);
    EXPECT_EQ(t.rReturnNextTimeEvent, nextDay[0]->Reference);
    EXPECT_EQ(t.sdReturnNextTimeEvent, (tySerialDate{kLogDay + 1, 0.0f}));
}

TEST_F(LogTiming, FromAStartInsideTheHour) {
    const auto hour = AddHourOf({Audio("1"), Audio("2"), Audio("3")}, 36000.0f);
    const double h = hour[0]->Reference;
    tyCalcStartTimes t = Request(hour[2]->Reference, 40000.0f);
    t.bReturnTotalHourTime = true;
    EXPECT_EQ(station.UpdateHourStartTimes(t), 100.0f);
    EXPECT_EQ(Times(h), (std::vector<Timed>{{36000, 180}, {36180, 200}, {40000, 100}}));
    EXPECT_EQ(HourLength(h), 100.0f);
}

TEST_F(LogTiming, InTheHourOnAirTheEntriesAfterThePlayingOneStartWhenItEnds) {
    const auto hour = AddHourOf({Audio("3"), Audio("3"), Audio("3"), Audio("3"), Audio("3")}, 36000.0f);
    const double h = hour[0]->Reference;
    auto engine = std::make_shared<cRAudioEngine>();
    engine->SetCurrentHour({kLogDay, 36000.0f});
    engine->CurrentItemReference = hour[3]->Reference;
    engine->CurrentItemTimeRemain = 30;
    station.SetRAudioEngine(engine);
    station.OnAirControl()->SetGranted(true);
    store->Add(QStringLiteral("3"), 50, 50);

    auto now = [] { return tySerialDate{int32_t(platform::vb::Date()), float(platform::vb::Timer())}; };
    const tySerialDate before = now();
    tyCalcStartTimes t = Request(h, 36000.0f);
    station.UpdateHourStartTimes(t);
    const tySerialDate after = now();
    const std::vector<Timed> times = Times(h);
    ASSERT_EQ(times.size(), 5u);
    // up to the playing entry: new lengths, the old start times
    EXPECT_EQ(times[0], (Timed{36000, 50}));
    EXPECT_EQ(times[1], (Timed{36100, 50}));
    EXPECT_EQ(times[2], (Timed{36200, 50}));
    // (not checked in the last minutes before midnight, where the times wrap)
    if (before.SerialDate == after.SerialDate && after.SerialTime < 86000) {
        EXPECT_GE(times[3].start, before.SerialTime + 30);
        EXPECT_LE(times[3].start, after.SerialTime + 30);
        EXPECT_EQ(times[4].start, times[3].start + 50);
    }

    // with no entry playing no start time of the hour is written
    engine->CurrentItemReference = 0;
    store->Add(QStringLiteral("3"), 40, 40);
    station.UpdateHourStartTimes(t);
    const std::vector<Timed> unchanged = Times(h);
    for (size_t k = 0; k < unchanged.size(); ++k) {
        EXPECT_EQ(unchanged[k].start, times[k].start) << k;
        EXPECT_EQ(unchanged[k].length, 40.0f) << k;
    }
}

TEST_F(LogTiming, NothingToTimeAndAFailingCartStore) {
    const auto hour = AddHourOf({Audio("1")}, 36000.0f);
    const double h = hour[0]->Reference;
    tyCalcStartTimes none = Request(0, 36000.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(none), 0.0f);
    tyCalcStartTimes missing = Request(h + 1.0 / 24, 39600.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(missing), 0.0f);
    EXPECT_EQ(missing.rReturnNextTimeEvent, 0.0);

    // a store that fails part way: the run ends with 0 and lets the held
    // recordset go as it found it
    struct FailingStore : testing::MemoryCartStore {
        std::shared_ptr<cHardDiskItem> GetHDItem(const QString&, enHDInfoLevel&) override {
            throw std::runtime_error("store offline");
        }
    };
    station.SetPlayoutSysAudio(std::make_shared<FailingStore>());
    tyCalcStartTimes t = Request(h, 36000.0f);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 0.0f);
    EXPECT_FALSE(station.PersistentLogObject());
    EXPECT_EQ(HourLength(h), 180.0f);   // no partial total stored
    station.SetPersistentLogObject(true);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 0.0f);
    EXPECT_TRUE(station.PersistentLogObject());
    EXPECT_TRUE(station.GetLogItem(h, false));
    station.SetPersistentLogObject(false);

    station.SetPlayoutSysAudio(nullptr);
    EXPECT_EQ(station.UpdateHourStartTimes(t), 0.0f);
    EXPECT_FALSE(station.RetimeProblem().isEmpty());
    station.SetPlayoutSysAudio(store);
    EXPECT_TRUE(station.RetimeHour(h));
    EXPECT_TRUE(station.RetimeProblem().isEmpty());
}

// A row that cannot be read is an error that reaches the caller: a Null
// where a value must stand, or a damaged value of any column kind (a text
// that is no number, a number beyond its column, binary data), which is
// never read as another entry.  A read gives none and names the row, the
// column and what it holds; a walk and a range end before it; the retime
// stores no partial total as the hour's.
TEST_F(LogTiming, ARowThatCannotBeReadStopsTheWalkAndStoresNoTotal) {
    struct Case {
        const char* column;
        const char* value;   // SQL
        const char* problem;
    };
    const Case cases[] = {
        {"ActualEndType", "NULL", "its ActualEndType holds no value."},
        {"EntryType", "'abc'", "its EntryType holds the text 'abc', not a number."},
        {"ActualEndType", "'segue'", "its ActualEndType holds the text 'segue', not a number."},
        {"EntryStatus", "1e12", "its EntryStatus holds 1000000000000, beyond the range of its column (-2147483648 to 2147483647)."},
        {"HardwareEndTestNumber1", "70000", "its HardwareEndTestNumber1 holds 70000, beyond the range of its column (-32768 to 32767)."},
        {"EstimatedStartTime", "X'00000000'", "its EstimatedStartTime holds binary data (4 bytes), not a number."},
        {"ScheduledLength", "1e300", "its ScheduledLength holds 1E+300, beyond the range of its column (a Single)."},
        {"AutoFadeLength", "'x'", "its AutoFadeLength holds the text 'x', not a number."},
    };
    int hourOfDay = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column + std::string(" = ") + c.value);
        const auto hour = AddHourOf({Audio("2"), Audio("2"), Audio("2")}, 3600.0f * float(hourOfDay++));
        const double h = hour[0]->Reference;
        const float total = HourLength(h);
        ASSERT_GT(total, 400.0f);
        Execute(QStringLiteral("UPDATE Log SET %1 = %2 WHERE RIndex = ?").arg(c.column, c.value), {hour[2]->Reference});

        EXPECT_FALSE(station.GetLogItem(hour[2]->Reference, false));
        const QString problem = station.LogReadError();
        EXPECT_TRUE(problem.startsWith(QStringLiteral("The log entry at "))) << problem.toStdString();
        EXPECT_TRUE(problem.endsWith(QStringLiteral(") cannot be read: ") + QLatin1String(c.problem))) << problem.toStdString();
        EXPECT_EQ(station.LogReadErrorReference(), hour[2]->Reference);
        EXPECT_TRUE(station.GetLogItem(hour[1]->Reference, false));
        EXPECT_TRUE(station.LogReadError().isEmpty());   // a good read clears it
        EXPECT_EQ(station.LogReadErrorReference(), 0.0);

        // the walk entry by entry and the range read stop before it alike
        EXPECT_FALSE(station.GetNextLogItem(hour[1]->Reference, false));
        EXPECT_EQ(station.LogReadError(), problem);
        bool complete = true;
        EXPECT_EQ(station.GetHourLogItems(h, false, &complete).size(), 2u);
        EXPECT_FALSE(complete);
        EXPECT_EQ(station.LogReadError(), problem);

        store->Add(QStringLiteral("2"), 50, 50);   // the walk would find a shorter hour
        tyCalcStartTimes t = Request(h, hour[0]->ReferenceTime);
        t.bReturnTotalHourTime = true;
        EXPECT_EQ(station.UpdateHourStartTimes(t), 0.0f);
        EXPECT_EQ(station.LogReadError(), problem);
        EXPECT_EQ(station.RetimeProblem(), problem);   // a 0 that is no total is told apart
        EXPECT_EQ(HourLength(h), total);   // not the 50 s read before the row
        // the edits that retime the hour leave the total alone too; the edit
        // stays and the hour that could not be timed is named
        Ui().Clear();
        ASSERT_TRUE(station.SetItemEnding(hour[1]->Reference, retStop));
        EXPECT_EQ(HourLength(h), total);
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_TRUE(Ui().Shown()[0].prompt.startsWith(QStringLiteral("The times of the hour at ")) &&
                    Ui().Shown()[0].prompt.endsWith(QStringLiteral(" could not be updated: ") + problem))
            << Ui().Shown()[0].prompt.toStdString();
        store->Add(QStringLiteral("2"), 205, 200);
    }
}

} // namespace
} // namespace orvale

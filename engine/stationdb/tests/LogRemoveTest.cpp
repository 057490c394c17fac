#include "engine/stationdb/cDatabaseQuery.h"
#include "engine/stationdb/frmPlayoutProgress.h"
#include "engine/stationdb/tests/logstore_fixture.h"
#include <QLocale>
#include <QTimer>
#include <algorithm>

namespace orvale {
namespace {

using testing::EventEntry;
using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

const QString kAllHours(168, QLatin1Char('Y'));

class LogRemove : public testing::LogStoreFixture {
protected:
    // Hours of two entries each at the given hours of the day (hours of 24
    // and above fall on the next day).
    void AddHours(std::initializer_list<int> hours) {
        for (int h : hours)
            AddHourOf({MakeEntry(litCart), MakeEntry(litSong)}, float((h % 24) * 3600), kLogDay + h / 24);
    }

    // The hours of the log, as "day+hour" counted from kLogDay.
    std::vector<int> Hours() {
        std::vector<int> hours;
        for (const auto& e : Rows())
            if (e->ItemType == litHourStart) {
                const tySerialDate start = cStationDatabase::GetHourStartSD(e->Reference);
                hours.push_back((start.SerialDate - kLogDay) * 24 + int(start.SerialTime / 3600));
            }
        return hours;
    }

    static QString RangeText(const tySerialDate& a, const tySerialDate& b) {
        auto text = [](const tySerialDate& d) {
            return QDate(1899, 12, 30).addDays(d.SerialDate).toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                   QTime(0, 0).addSecs(int(d.SerialTime)).toString(QStringLiteral("HH:mm:ss"));
        };
        return text(a) + QStringLiteral(" to ") + text(b);
    }

    static QString LongDate(int32_t day) {
        return QLocale().toString(QDate(1899, 12, 30).addDays(day), QLocale::LongFormat);
    }

    void TearDown() override {
        // every way out leaves no window and the default pointer
        EXPECT_FALSE(PlayoutProgressLoaded());
        EXPECT_FALSE(Ui().WaitCursor());
        LogStoreFixture::TearDown();
    }
};

TEST_F(LogRemove, ARangeAcrossMidnightRemovesItsWholeHours) {
    AddHours({21, 22, 23, 24, 25});
    const tySerialDate start{kLogDay, 22 * 3600 + 1800};   // 22:30 takes the whole 22:00 hour
    const tySerialDate end{kLogDay + 1, 300};              // 00:05 the whole 00:00 hour
    ASSERT_TRUE(station.RemoveFromLog(start, end, kAllHours));
    EXPECT_EQ(Hours(), (std::vector<int>{21, 25}));
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(start, (tySerialDate{kLogDay, 22 * 3600 + 1800}));   // only read
    EXPECT_EQ(EntriesOf(202), (std::vector<EventEntry>{{202, "Log Removed", RangeText(start, end), 1}}));
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogRemove, NothingToRemoveIsSuccessWithoutAnEvent) {
    const tySerialDate start{kLogDay, 0}, end{kLogDay + 5, 0};
    EXPECT_TRUE(station.RemoveFromLog(start, end, kAllHours));   // an empty log
    AddHours({10, 11});
    const struct {
        const char* what;
        tySerialDate start, end;
    } cases[] = {
        {"before the log", {kLogDay - 3, 0}, {kLogDay, 9 * 3600 + 3599}},
        {"after the log", {kLogDay, 12 * 3600}, {kLogDay + 2, 0}},
        {"end before start", {kLogDay, 11 * 3600}, {kLogDay, 10 * 3600}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(station.RemoveFromLog(c.start, c.end, kAllHours)) << c.what;
    EXPECT_EQ(Hours(), (std::vector<int>{10, 11}));
    EXPECT_TRUE(EntriesOf(202).empty());
}

TEST_F(LogRemove, TheMaskChoosesTheHoursOfTheWeek) {
    AddHours({9, 10, 11});
    const tySerialDate start{kLogDay, 0}, end{kLogDay, 23 * 3600};
    // 1 December 2026 is a Tuesday: its hours are positions 48 to 71
    QString keepTen = kAllHours;
    keepTen[48 + 10] = QLatin1Char(' ');
    const struct {
        const char* what;
        QString mask;
        std::vector<int> left;
    } cases[] = {
        {"a blank keeps its hour", keepTen, {10}},
        {"a mask that ends before the hour keeps it", kAllHours.left(48 + 11), {11}},
        {"an empty mask removes nothing", QString(), {9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(station.RemoveFromLog(start, end, c.mask));
        EXPECT_EQ(Hours(), c.left);
        station.RemoveEntireLog();
        AddHours({9, 10, 11});
    }
    // the walk ran each time and wrote its event
    EXPECT_EQ(EntriesOf(202).size(), 6u);
    EXPECT_EQ(EntriesOf(202)[4].result, 1);
}

// An entry placed in the last hundredth of a second before the next hour
// still belongs to its hour and goes with it.
TEST_F(LogRemove, AnHourRunsUpToTheNextHourStart) {
    AddHours({10, 11});
    cLogItem late;
    late.Reference = cStationDatabase::GetFirstReference(kLogDay, 11 * 3600) - 0.005 / 86400;
    ASSERT_TRUE(station.SaveLogItem(0, &late));
    const tySerialDate hour{kLogDay, 10 * 3600};
    ASSERT_TRUE(station.RemoveFromLog(hour, hour, kAllHours));
    EXPECT_EQ(Hours(), std::vector<int>{11});
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(LogRemove, AFailedHourIsReportedAndTheOthersAreRemoved) {
    AddHours({22, 23, 24});
    const auto before = RawRows();
    const double first = cStationDatabase::GetFirstReference(kLogDay, 23 * 3600);
    // the last entry of the 23:00 hour cannot be deleted
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON Log WHEN OLD.RIndex > %1 AND OLD.RIndex < %2 "
                           "AND OLD.EntryType = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(first, 0, 'g', 17)
                .arg(first + 0.04, 0, 'g', 17));
    const tySerialDate start{kLogDay, 0}, end{kLogDay + 1, 3599};
    EXPECT_FALSE(station.RemoveFromLog(start, end, kAllHours));
    EXPECT_EQ(Hours(), std::vector<int>{23});
    // the hour is as it was, all three of its rows
    const auto after = RawRows();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[3]);
    EXPECT_EQ(after[2], before[5]);
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("There was a problem removing the 23:00 hour on the ") + LongDate(kLogDay)});
    EXPECT_EQ(EntriesOf(202), (std::vector<EventEntry>{{202, "Log Removed", RangeText(start, end), 0}}));

    // silent: no box, the same result
    Ui().Clear();
    station.SetSilentMode(true);
    EXPECT_FALSE(station.RemoveFromLog(start, end, kAllHours));
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogRemove, TheWholeLogAndTheLibrary) {
    EXPECT_TRUE(station.RemoveEntireLog());   // an empty log too
    AddHours({5, 6});
    Execute(QStringLiteral("INSERT INTO [Database] (ItemNumber, ItemType, HDReference, ItemTitle) "
                           "VALUES (1, 7, '10', 'A Song')"));
    ASSERT_TRUE(station.RemoveEntireLog());
    EXPECT_TRUE(station.IsLogEmpty());
    EXPECT_EQ(EntriesOf(202), (std::vector<EventEntry>{{202, "Log Removed", "Entire Log!", 1},
                                                       {202, "Log Removed", "Entire Log!", 1}}));
    ASSERT_TRUE(station.RemoveDatabaseItems());
    EXPECT_FALSE(station.GetDatabaseItems());
    EXPECT_EQ(EntriesOf(202).size(), 2u);   // the library writes none
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogRemove, AFailedPurgeLeavesTheTableAndIsReported) {
    AddHours({5});
    Execute(QStringLiteral("INSERT INTO [Database] (ItemNumber, ItemType, HDReference, ItemTitle) "
                           "VALUES (1, 7, '10', 'A Song')"));
    Execute(QStringLiteral("CREATE TRIGGER RefuseLog BEFORE DELETE ON Log WHEN OLD.EntryType = 7 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Execute(QStringLiteral("CREATE TRIGGER RefuseLibrary BEFORE DELETE ON [Database] "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(station.RemoveEntireLog());
    EXPECT_EQ(Rows().size(), 3u);   // the hour start went nowhere either
    EXPECT_EQ(EntriesOf(202), (std::vector<EventEntry>{{202, "Log Removed", "Entire Log!", 0}}));
    EXPECT_FALSE(station.RemoveDatabaseItems());
    EXPECT_TRUE(station.GetDatabaseItems());
    const QStringList prompts = Ui().Prompts();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("There was a problem purging the Scheduled Log and the error's")));
    EXPECT_TRUE(prompts[1].startsWith(
        QStringLiteral("There was a problem Removing the database items from the Station Database and")));
}

// A UI service that is not the widget one (a console, a host's own) gets the
// removal's progress through its progress display, hidden while a report is
// on screen; no window is ever made.
struct ProgressRecorder : platform::ScriptedUi {
    std::vector<std::pair<int, QString>> shown;   // (percent, caption); a box as (-2, its text)
    bool windowMade = false;
    void Progress(int percent, const QString& caption) override {
        shown.emplace_back(percent, caption);
        windowMade = windowMade || PlayoutProgressLoaded();
    }
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        shown.emplace_back(-2, prompt);
        windowMade = windowMade || PlayoutProgressLoaded();
        return ScriptedUi::MsgBox(prompt, style, title);
    }
};

TEST_F(LogRemove, WithoutTheWidgetServiceTheProgressGoesToTheUiService) {
    AddHours({22, 23});
    const double first = cStationDatabase::GetFirstReference(kLogDay, 23 * 3600);
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON Log WHEN OLD.RIndex > %1 AND OLD.RIndex < %2 "
                           "AND OLD.EntryType = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(first, 0, 'g', 17)
                .arg(first + 0.04, 0, 'g', 17));
    auto recorder = std::make_shared<ProgressRecorder>();
    platform::SetUi(recorder);
    const tySerialDate start{kLogDay, 22 * 3600}, end{kLogDay, 23 * 3600};
    EXPECT_FALSE(station.RemoveFromLog(start, end, kAllHours));
    platform::SetUi(std::shared_ptr<platform::UiService>(&Ui(), [](platform::UiService*) {}));

    const auto& shown = recorder->shown;
    EXPECT_FALSE(recorder->windowMade);
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown.front(), std::make_pair(0, QStringLiteral("Opening Scheduled Log")));
    EXPECT_EQ(shown[shown.size() - 2], std::make_pair(100, QStringLiteral("Finished Removing Entries")));
    EXPECT_EQ(shown.back(), std::make_pair(-1, QString()));
    const auto report = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == -2; });
    ASSERT_NE(report, shown.end());
    EXPECT_EQ(report->second, QStringLiteral("There was a problem removing the 23:00 hour on the ") + LongDate(kLogDay));
    EXPECT_EQ(*(report - 1), std::make_pair(-1, QString()));   // hidden while the report is on screen
    EXPECT_EQ((report + 1)->second, QStringLiteral("Removing from Scheduled Log"));   // and shown again
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) {
        return s.second == QStringLiteral("Removing from Scheduled Log") && s.first > 0 && s.first < 100;
    }));
    EXPECT_EQ(Hours(), std::vector<int>{23});
}

// The Qt widgets service shows the progress window itself while the walk
// runs (seen from an event the walk lets run), and unloads it at the end.
TEST_F(LogRemove, WithTheWidgetServiceTheProgressWindowIsShown) {
    AddHours({22, 23});
    platform::SetUi(std::make_shared<platform::QtUi>());
    QStringList seen;   // the tasks shown in the visible window
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (PlayoutProgressLoaded() && PlayoutProgress().isVisible()) seen << PlayoutProgress().CurrentTask();
    });
    watch.start(0);
    const tySerialDate start{kLogDay, 22 * 3600}, end{kLogDay, 23 * 3600};
    EXPECT_TRUE(station.RemoveFromLog(start, end, kAllHours));
    watch.stop();
    platform::SetUi(std::shared_ptr<platform::UiService>(&Ui(), [](platform::UiService*) {}));
    EXPECT_TRUE(seen.contains(QStringLiteral("Removing from Scheduled Log"))) << seen.join(", ").toStdString();
    EXPECT_TRUE(Hours().empty());
}

TEST_F(LogRemove, NothingOpenIsAFailureAtOnce) {
    station.CloseStationDatabase();
    const tySerialDate day{kLogDay, 0};
    EXPECT_FALSE(station.RemoveFromLog(day, day, kAllHours));
    EXPECT_FALSE(station.RemoveEntireLog());
    EXPECT_FALSE(station.RemoveDatabaseItems());
    EXPECT_EQ(station.RemoveAdvertsFromBreaks(day, day), 0);
    EXPECT_TRUE(EntriesOf(202).empty());
    EXPECT_TRUE(EntriesOf(212).empty());
}

} // namespace
} // namespace orvale

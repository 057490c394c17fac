// The log import window over a temporary station database with importers
// that answer as a test sets them: the proposed ranges, the import buttons
// and their event entries, the removal commands.
#include "components/helpers/RegistryHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uPanel3.h"
#include "platform/dao/Database.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/frmLogImport.h"
#include "tools/rundownintake/frmLogImportSettings.h"
#include "tools/rundownintake/tests/IntakeStation.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <functional>

using namespace orvale;
using namespace orvale::testing;

namespace {

// An importer whose files cover a set range, which is ready or not and
// whose import gives a set result; its calls are recorded.
struct FakeIntake : iRundownIntake {
    std::optional<std::pair<tySerialDate, tySerialDate>> files;      // all files together
    std::pair<tySerialDate, tySerialDate> lastFile;                  // the newest file alone
    bool ready = true;
    bool result = true;
    QStringList calls;

    QString GetImportLogFileName(int32_t day) override { return QString::number(day); }
    bool ScanLogFileForDateRange(const QString& file, tySerialDate& start, tySerialDate& end) override {
        calls << "scan " + file;
        std::tie(start, end) = lastFile;
        return true;
    }
    bool ScanLogFilesForDateRanges(tySerialDate& start, tySerialDate& end) override {
        if (!files) {
            start.SerialDate = end.SerialDate = 0;
            return false;
        }
        std::tie(start, end) = *files;
        return true;
    }
    bool CheckReady() override {
        calls << "ready";
        return ready;
    }
    bool ImportLogFiles(tySerialDate& start, tySerialDate& end) override {
        calls << QString("import %1 %2 - %3 %4").arg(start.SerialDate).arg(start.SerialTime).arg(end.SerialDate).arg(end.SerialTime);
        if (during) during();
        return result;
    }
    std::function<void()> during;   // what the user does while the import runs
};

tySerialDate At(int32_t day, int hour, float extra = 0) { return tySerialDate{day, float(hour * 3600) + extra}; }

class LogImportWindow : public IntakeStation {
protected:
    void SetUp() override {
        IntakeStation::SetUp();
        ToolStationDatabase() = Shared();
        Tool().ToolDirectory = directory;
        SetRole(1);
        window = std::make_unique<frmLogImport>();
        window->SetImporters(music, adverts);
    }
    void TearDown() override {
        window.reset();
        Tool().ToolDirectory.reset();
        ToolStationDatabase().reset();
        IntakeStation::TearDown();
    }
    static void SetRole(int role) {
        helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, "Role", role);
    }
    // The proposed range as "day hour - day hour".
    QString Proposed() {
        EXPECT_TRUE(window->dtImportRange()->CheckDates(true, true, true));
        const tySerialDate s = window->dtImportRange()->GetStartDate(), e = window->dtImportRange()->GetEndDate();
        return QString("%1 %2 - %3 %4").arg(s.SerialDate).arg(int(s.SerialTime) / 3600).arg(e.SerialDate).arg(int(e.SerialTime) / 3600);
    }
    static QString Range(int32_t d1, int h1, int32_t d2, int h2) {
        return QString("%1 %2 - %3 %4").arg(d1).arg(h1).arg(d2).arg(h2);
    }
    void AddFlaggedHour(int32_t day, int hour, bool adverts) {
        AddHourOf({MakeEntry(litCart, "1")}, float(hour * 3600), day);
        if (!adverts) return;
        auto start = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(At(day, hour)));
        start->ItemFlags |= rhsfAdvertsScheduled;
        ASSERT_TRUE(station.SaveLogItem(start->Reference, start.get()));
    }

    std::shared_ptr<FakeIntake> music = std::make_shared<FakeIntake>();
    std::shared_ptr<FakeIntake> adverts = std::make_shared<FakeIntake>();
    std::unique_ptr<frmLogImport> window;
};

const int32_t D = kLogDay;

TEST_F(LogImportWindow, ProposesTheRangeAfterTheLogOrTheFilesOwnRange) {
    const int32_t tomorrow = rundownintake::TodayNumber() + 1;
    struct Case {
        const char* name;
        int role;
        int lastHour;           // -1: empty log
        bool advertsFlagged;    // the last hour has its adverts
        bool musicFiles;
        QString expected;
        QString message;        // the first words of the message shown (not silent)
    };
    const Case cases[] = {
        {"empty log: the files' span", 1, -1, false, true, Range(D, 6, D + 2, 23), ""},
        {"empty log, adverts role: tomorrow", 2, -1, false, true, Range(tomorrow, 0, tomorrow, 23), ""},
        {"log to 10:00: from 11:00", 3, 10, false, true, Range(D, 11, D + 2, 23), ""},
        {"log to 23:00: from midnight", 1, 23, false, true, Range(D + 1, 0, D + 2, 23), ""},
        {"no music files: tomorrow", 1, -1, false, false, Range(tomorrow, 0, tomorrow, 23), "No valid log entries"},
        {"adverts role, an hour with adverts: the hour after", 2, 10, true, true, Range(D, 11, D + 3, 23), ""},
        {"adverts role, no hour with adverts: tomorrow", 2, 10, false, true, Range(tomorrow, 0, tomorrow, 23), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station.RemoveEntireLog();
        SetRole(c.role);
        if (c.lastHour >= 0) {
            AddFlaggedHour(D, 6, false);
            AddFlaggedHour(D, c.lastHour, c.advertsFlagged);
        }
        music->files.reset();
        if (c.musicFiles) music->files = {{At(D, 6), At(D + 2, 23, 3599.99f)}};
        adverts->files = {{At(D, 0), At(D + 3, 23, 3599.99f)}};
        Ui().Clear();
        window->ReadLogDetails(false);
        EXPECT_EQ(Proposed(), c.expected);
        const QStringList prompts = Ui().Prompts();
        if (QString(c.message).isEmpty()) EXPECT_TRUE(prompts.isEmpty()) << Joined(prompts);
        else EXPECT_TRUE(prompts.size() == 1 && prompts[0].startsWith(c.message)) << Joined(prompts);
        EXPECT_EQ(window->lblMusicScheduled()->text(),
                  c.lastHour < 0 ? "(Log is Empty)"
                                 : "2026-12-01 06:00:00 to 2026-12-01 " + QString("%1:59:59").arg(c.lastHour, 2, 10, QChar('0')));
        EXPECT_EQ(window->lblAdvertsScheduled()->text(),
                  c.advertsFlagged ? QString("2026-12-01 %1:59:59").arg(c.lastHour) : QString());
    }
}

// The adverts' end is found walking back from the log's last hour: the
// latest marked hour wins, across a gap in the log; an hour whose start entry
// is missing ends the walk without an answer.  The progress shows the hour
// the walk ended on.
TEST_F(LogImportWindow, TheAdvertsEndIsTheLatestMarkedHourReachedWalkingBack) {
    struct Case {
        const char* name;
        std::vector<int> hours;   // hours of day D in the log
        std::vector<int> marked;  // of those, the hours with their adverts
        int missingStart;         // an hour whose start entry is removed, or -1
        int expected;             // the adverts' end hour, or -1 for none
        int walkedTo;             // the last hour the progress showed, or -1 for none
    };
    const Case cases[] = {
        {"empty log", {}, {}, -1, -1, -1},
        {"the last hour is marked", {5, 6, 7}, {7}, -1, 7, 7},
        {"a marked hour in the middle", {5, 6, 7, 8, 9}, {5, 7}, -1, 7, 7},
        {"across a gap", {3, 4, 9, 10}, {4}, -1, 4, 4},
        {"no marked hour: to the log's start", {5, 6, 7}, {}, -1, -1, 5},
        {"a missing hour start above the mark", {5, 6, 7, 8}, {5}, 7, -1, 8},
        {"a missing hour start below the mark", {5, 6, 7, 8}, {7}, 6, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station.RemoveEntireLog();
        for (int hour : c.hours)
            AddFlaggedHour(D, hour, std::find(c.marked.begin(), c.marked.end(), hour) != c.marked.end());
        if (c.missingStart >= 0)
            ASSERT_TRUE(station.dbDatabase()->Execute(
                "DELETE FROM [Log] WHERE [RIndex] = ?", {cStationDatabase::GetFirstReferenceSD(At(D, c.missingStart))}));
        window->Progress()->SetCurrentTask("before");
        window->ReadLogDetails(true);
        const QString hourEnd = c.expected < 0 ? QString() : QString("2026-12-01 %1:59:59").arg(c.expected, 2, 10, QChar('0'));
        EXPECT_EQ(window->lblAdvertsScheduled()->text(), hourEnd);
        EXPECT_EQ(window->AdvertsEnd().SerialDate, c.expected < 0 ? 0 : D);
        if (c.expected >= 0) EXPECT_EQ(window->AdvertsEnd().SerialTime, float(c.expected * 3600) + 3599.99f);
        EXPECT_EQ(window->Progress()->CurrentTask(),
                  c.walkedTo < 0 ? QString("Finding first log item")
                                 : QString("2026-12-01 %1:59:59").arg(c.walkedTo, 2, 10, QChar('0')));
    }
}

// When the log already reaches the end of the newest music log the proposal
// is that file's own range, with a message that says so unless silent.
TEST_F(LogImportWindow, EverythingImportedProposesTheNewestFile) {
    AddFlaggedHour(D + 2, 23, false);
    music->files = {{At(D, 0), At(D + 2, 23, 3599.99f)}};
    music->lastFile = {At(D + 2, 0), At(D + 2, 23, 3599.99f)};
    window->ReadLogDetails(false);
    EXPECT_EQ(Proposed(), Range(D + 2, 0, D + 2, 23));
    EXPECT_EQ(music->calls, QStringList({"scan " + QString::number(D + 2)}));
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith("Valid Music Log files have been found, but they don't contain"));
    EXPECT_TRUE(Ui().Prompts()[0].endsWith("defaulted to the dates of the latest dated log file found.\n"));
    Ui().Clear();
    window->ReadLogDetails(true);
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

// Each import that passes the readiness check writes one event entry with
// the range; the adverts follow the music only when the music import wrote.
TEST_F(LogImportWindow, ImportsWriteOneEventEachAndAdvertsFollowEveryMusicImport) {
    music->files = {{At(D, 6), At(D, 7, 3599.99f)}};
    window->ReadLogDetails(true);
    const QString detail = "2026-12-01 06:00:00 to 2026-12-01 07:59:59";

    window->ImportClicked(3);
    EXPECT_EQ(EntriesOf(201), std::vector<EventEntry>({{201, "Log Added", detail, 1}}));
    EXPECT_EQ(EntriesOf(211), std::vector<EventEntry>({{211, "Log Adverts Added", detail, 1}}));
    // Both ran over the range read when the button was pressed.
    EXPECT_EQ(music->calls.last(), QString("import %1 21600 - %1 28799").arg(D));
    EXPECT_EQ(adverts->calls.last(), QString("import %1 21600 - %1 28799").arg(D));

    // A music import that writes nothing is still followed by the adverts:
    // hours of an earlier run may be waiting for theirs.
    music->result = false;
    adverts->calls.clear();
    window->ImportClicked(3);
    EXPECT_EQ(EntriesOf(201).back(), (EventEntry{201, "Log Added", detail, 0}));
    EXPECT_EQ(adverts->calls, QStringList({"ready", QString("import %1 21600 - %1 28799").arg(D)}));
    EXPECT_EQ(EntriesOf(211).size(), 2u);

    adverts->ready = false;
    window->ImportClicked(2);
    EXPECT_EQ(adverts->calls.last(), "ready");
    EXPECT_EQ(EntriesOf(211).size(), 2u);   // no entry for an importer that is not ready
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(window->cmdImport(i)->Enabled());

    // A start that is no date disables the buttons and three menu items.
    window->dtImportRange()->txtStartDate->setText("no date");
    window->UpdateButton();
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(window->cmdImport(i)->Enabled());
    for (const char* item : {"mnuReSendLog", "mnuRemoveRange", "mnuRemoveAll"})
        EXPECT_FALSE(window->MenuItem(item)->isEnabled()) << item;
    EXPECT_TRUE(window->MenuItem("mnuRemoveAds")->isEnabled());
}

// While an import runs (pending events are let through) a close of the
// window, a second import and the menus are refused.
TEST_F(LogImportWindow, NothingClosesOrRestartsTheWindowDuringAnImport) {
    music->files = {{At(D, 6), At(D, 6, 3599.99f)}};
    window->ReadLogDetails(true);
    window->show();
    bool menusAvailable = true;
    music->during = [&] {
        menusAvailable = window->menuBar()->isEnabled();
        window->close();
        window->ImportClicked(1);
    };
    window->ImportClicked(1);
    EXPECT_FALSE(menusAvailable);
    EXPECT_EQ(music->calls.filter("import").size(), 1);
    EXPECT_TRUE(ToolStationDatabase());   // not closed under the run
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->menuBar()->isEnabled());
}

TEST_F(LogImportWindow, RemovalsAskFirstAndResendOnlyAfterARemoval) {
    AddFlaggedHour(D, 6, false);
    music->files = {{At(D, 6), At(D, 6, 3599.99f)}};
    window->ReadLogDetails(true);
    tySerialDate start = At(D, 6), end = At(D, 6, 3599);
    window->dtImportRange()->SetStartDate(start);
    window->dtImportRange()->SetEndDate(end);
    music->calls.clear();

    // Remove ALL: No to either question leaves the log as it was.
    for (const auto& answers : {std::vector<int>{platform::mb::No}, std::vector<int>{platform::mb::Yes, platform::mb::No}}) {
        for (int a : answers) Ui().QueueResult(a);
        window->MenuItem("mnuRemoveAll")->trigger();
        EXPECT_FALSE(station.IsLogEmpty());
    }
    // Re-send: a refused removal imports nothing.
    Ui().Clear();
    Ui().QueueResult(platform::mb::No);
    window->MenuItem("mnuReSendLog")->trigger();
    EXPECT_EQ(Ui().Prompts(), QStringList({"Are you sure you want to remove all the items from the Scheduled Log \n"
                                           "between 2026-12-01 06:00:00 and 2026-12-01 06:59:59"}));
    EXPECT_TRUE(music->calls.isEmpty());
    EXPECT_FALSE(station.IsLogEmpty());
    // A confirmed removal is followed by the music import.
    Ui().QueueResult(platform::mb::Yes);
    window->MenuItem("mnuReSendLog")->trigger();
    EXPECT_TRUE(station.IsLogEmpty());
    EXPECT_EQ(music->calls, QStringList({"ready", QString("import %1 21600 - %1 25199").arg(D)}));
    EXPECT_TRUE(Ui().Prompts().contains("The items were removed from the Scheduled Log"));
}

} // namespace

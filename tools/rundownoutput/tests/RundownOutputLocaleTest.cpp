// RundownOutput3 run as a process on a workstation set to a decimal-comma
// locale, and with each form of date its command line takes.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/tests/OutputStation.h"
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class RundownOutputLocale : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        MakeOutputStation();
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports")));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }

    static QString ExportFile(const QString& name) { return NativePath(QStringLiteral("c:\\Exports\\") + name); }

    // Every entry of the log in its text form.
    static QStringList LogTexts() {
        cStationDatabase station;
        EXPECT_EQ(station.OpenStationDatabase(kOutputDatabase, QString()), 0);
        QStringList texts;
        for (auto e = station.GetFirstLogItem(); e; e = station.GetNextLogItem(e->Reference, false))
            texts << e->Serialisation(false);
        station.CloseStationDatabase();
        return texts;
    }
};

// 14:00 of the test day, with fractions in every kind of value the text
// forms carry: lengths, start times, fades, the extro, the pre-cue and an
// information number.
void AddFractionalHour() {
    cStationDatabase station;
    ASSERT_EQ(station.OpenStationDatabase(kOutputDatabase, QString()), 0);
    cLogItems items;
    const auto add = [&items](enLogItemTypes type) {
        auto e = std::make_shared<cLogItem>();
        e->ItemType = type;
        items.Add(e);
        return e;
    };
    add(litHourStart);
    const auto song = add(litSong);
    song->ScheduledLength = 212.25f;
    song->EstimatedLength = 211.75f;
    song->ReferenceTime = 12.5f;
    song->AutoFadeStart = 200.5f;
    song->AutoFadeLength = 2.25f;
    song->EarlyFadeStart = 150.75f;
    song->EarlyFadeLength = 1.5f;
    song->ExtroOverride = 205.125f;
    song->PreCueOverride = 0.5f;
    song->SetInformation(1, -2.5f);
    add(litAbsoluteTime)->ReferenceTime = 52215.5f;
    const auto advert = add(litAdvert);
    advert->ScheduledLength = 30.5f;
    advert->ReferenceTime = 52800.25f;
    tySerialDate at{kDay, 14 * 3600.0f};
    EXPECT_TRUE(station.AddHour(at, &items));
    station.CloseStationDatabase();
}

// On a German workstation an export of hours with fractions is the file the
// C locale writes, and imported back over those hours it gives what the same
// import gives in the C locale, fractions and all: both file formats.
TEST_F(RundownOutputLocale, AnExportImportsBackUnchangedOnADecimalCommaWorkstation) {
    AddFractionalHour();
    const QStringList hour = {"/DATABASE=Station.mdb", "/start=2026-12-21T14:00:00", "/end=2026-12-21T14:00:00",
                              "/silent"};
    for (const QString name : {"hour.log", "hour.xml"}) {
        SCOPED_TRACE(name.toStdString());
        const QString german = ExportFile(QStringLiteral("de-") + name);
        const QString plain = ExportFile(QStringLiteral("c-") + name);
        ProgramRun run = RunProgramInDecimalCommaLocale(QStringLiteral("RundownOutput3"), hour + QStringList{"/export=" + german});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        run = RunProgram(QStringLiteral("RundownOutput3"), hour + QStringList{"/export=" + plain});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(ReadFile(german), ReadFile(plain));
        EXPECT_TRUE(ReadFile(german).contains("212.25")) << ReadFile(german).toStdString();

        run = RunProgramInDecimalCommaLocale(QStringLiteral("RundownOutput3"),
                                             hour + QStringList{"/import=" + german, "/overwrite"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString imported = LogTexts().join(u'\n');
        run = RunProgram(QStringLiteral("RundownOutput3"), hour + QStringList{"/import=" + plain, "/overwrite"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(imported.toStdString(), LogTexts().join(u'\n').toStdString());
        for (const char* pair : {"ScheduledLength=212.25", "ScheduledLength=30.5", "AutoFadeStart=200.5",
                                 "AutoFadeLength=2.25", "EarlyFadeStart=150.75", "EarlyFadeLength=1.5",
                                 "ExtroOverride=205.125", "PreCueOverride=0.5"})
            EXPECT_TRUE(imported.contains(QLatin1String(pair))) << pair;
        // log XML writes times of day in whole seconds; item lines carry them whole
        if (name.endsWith(QLatin1String(".log")))
            EXPECT_TRUE(imported.contains(QLatin1String("ReferenceTime=52215.5")) &&
                        imported.contains(QLatin1String("Information1=\"-2.5\"")))
                << imported.toStdString();
    }
}

// Every date form the date expressions take runs, each in upper or lower case
// as a user types it; a text that is no date is refused with status 2.  The
// log holds 10:00 and 11:00 of 21 December 2026 (two entries each); an export
// range is cut to the log's hours.
TEST_F(RundownOutputLocale, EachDateFormOfTheCommandLineRunsAndGarbageIsRefused) {
    struct Case {
        QString start, end;
        int status;
        qsizetype lines;   // of the export, when it ran
    };
    const Case cases[] = {
        {"2026-12-21T10:00:00", "2026-12-21T11:00:00", 0, 4},
        {"2026-12-21t10:00:00", "2026-12-21t10:00", 0, 2},            // a lower-case t separates too
        {"2026-12-21t11:00", "2026-12-21t11:00", 0, 2},
        {"2026-12-21TT11:00", "2026-12-21T11:00T", 0, 2},             // two T in a row, a T at the end
        {"2026-12-21t09:00tnowhour+1e0", "2026-12-21T10:00", 0, 2},   // an exponent: 10:00
        {"nowday-1e5", "nowday+1E5", 0, 4},                           // cut to the log's first and last hour
        {"nowday-T2026-12-21T11:30Tnowhour-", "nowday+T2026-12-21t11:00tnowhour", 0, 2},   // no number: 0
        {"garbage", "2026-12-21T11:00", 2, 0},
        {"nowdayx", "2026-12-21T11:00", 2, 0},
        {"nowday+1x", "2026-12-21T11:00", 2, 0},
        {"nowday+1e", "2026-12-21T11:00", 2, 0},
        {"nowday++1", "2026-12-21T11:00", 2, 0},
        {"nowday-1e400", "2026-12-21T11:00", 2, 0},
        {"2026-12-21T10:00:00", "tomorrow", 2, 0},
        {"2026-12-21T10:00:00", "TT", 2, 0},
        {"2026-5-1", "2026-12-21T11:00", 2, 0},
        {"2026-12-21T9:30", "2026-12-21T11:00", 2, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + QStringLiteral(" / ") + c.end).toStdString());
        const QString file = ExportFile(QStringLiteral("dates%1.log").arg(++n));
        const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"),
                                          {"/DATABASE=Station.mdb", "/start=" + c.start, "/end=" + c.end,
                                           "/export=" + file, "/silent"});
        EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
        if (c.status == 0) EXPECT_EQ(ItemLines(ReadFile(file)).size(), c.lines);
        if (c.status == 2) {
            const QString refused = c.start == QStringLiteral("2026-12-21T10:00:00") ? "/end=" + c.end : "/start=" + c.start;
            EXPECT_TRUE(run.err.contains(("\"" + refused + "\" is not a date").toUtf8())) << run.err.toStdString();
        }
    }
}

} // namespace
} // namespace orvale::testing

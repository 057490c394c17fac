/*
 * Checks the scans that find the first and last moment covered by a folder of advert or music
 * logs. Each test writes small files, scans them through a naming of folder, prefix and date
 * pattern, and compares start and end as day numbers with seconds since midnight. Steps inside a
 * test build on one another: a later step rewrites the newest file and scans again, so their order
 * matters.
 */
#include "tools/rundownintake/LogSpans.h"
#include "testsupport/TestRoot.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include <QDate>
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::rundownintake;
namespace t = orvale::testing;

namespace {
// Day 0 is 30 December 1899, so 1 March 2006 is day 38777; the time of day is kept apart, in
// seconds.
int32_t Day(int y, int m, int d) { return static_cast<int32_t>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }
tyLogFileNaming Naming(const char* prefix, const char* pattern) {
    return tyLogFileNaming{QStringLiteral("d:\\logs"), QLatin1String(prefix), QLatin1String(pattern)};
}
} // namespace

TEST(AdvertLogSpan, DatedFilesAndTheTimesOfTheLastOne) {
    ASSERT_TRUE(t::WriteFile("d:\\logs\\AD060301.LOG", "06:00:00 PRIM     0001 a\n"));
    ASSERT_TRUE(t::WriteFile("d:\\logs\\AD060305.LOG", "07:00:00 PRIM     0001 a\n\n21:45:10 PRIM     0002 b\n"));
    // This name and the next share the prefix but hold no date, so their 23:59 must not reach the
    // end of the span.
    ASSERT_TRUE(t::WriteFile("d:\\logs\\AD.LOG", "23:59:00 x\n"));
    ASSERT_TRUE(t::WriteFile("d:\\logs\\ADX60399.LOG", "23:59:00 x\n"));
    tySerialDate start{5, 5}, end{5, 5};
    ASSERT_TRUE(ScanAdvertLogFiles(Naming("AD", "yymmdd"), start, end));
    // The span starts at midnight of the first day, not at its first line of 06:00.
    EXPECT_EQ(start, (tySerialDate{Day(2006, 3, 1), 0}));
    EXPECT_EQ(end, (tySerialDate{Day(2006, 3, 5), 21 * 3600 + 45 * 60 + 10}));

    // A last file without times ends the span at 23:00 of the day before.
    ASSERT_TRUE(t::WriteFile("d:\\logs\\AD060305.LOG", "\n"));
    ASSERT_TRUE(ScanAdvertLogFiles(Naming("ad", "YYMMDD"), start, end));
    EXPECT_EQ(end, (tySerialDate{Day(2006, 3, 4), 23 * 3600}));

    // No date pattern, or one the scan does not know: no span.
    for (const char* pattern : {"", "yy-mm-dd"}) {
        // Odd values show that a failed scan clears both records.
        start = end = tySerialDate{5, 5};
        EXPECT_FALSE(ScanAdvertLogFiles(Naming("AD", pattern), start, end)) << pattern;
        EXPECT_EQ(start, tySerialDate{}) << pattern;
        EXPECT_EQ(end, tySerialDate{}) << pattern;
    }
    EXPECT_FALSE(ScanAdvertLogFiles(Naming("ZZ", "yymmdd"), start, end));
}

TEST(MusicLogSpan, OneFileAndAllFiles) {
    ASSERT_TRUE(t::WriteFile("d:\\logs\\OV261219.LOG",
                             "+19/12/2026 06 Early\n#   3001 Song\n+19/12/2026 09 Late\n#   3002 Song\n"));
    ASSERT_TRUE(t::WriteFile("d:\\logs\\OV261221.LOG",
                             "+*\nDate : 21/12/26\nHour : 10\nClock: Day\n+21/12/2026 11 x\n"));
    ASSERT_TRUE(t::WriteFile("d:\\logs\\OVERVIEW.LOG", "+01/01/2030 00 x\n"));
    frmLogImportProgress progress;
    tySerialDate start, end;
    ASSERT_TRUE(ScanMusicLogFile("d:\\logs\\OV261219.LOG", start, end, &progress));
    EXPECT_EQ(start, (tySerialDate{Day(2026, 12, 19), 6 * 3600}));
    // The end covers the whole last hour: the header at 09 gives 32400 + 3599.99 seconds.
    EXPECT_EQ(end, (tySerialDate{Day(2026, 12, 19), 9 * 3600 + 3599.99f}));
    EXPECT_FALSE(progress.isVisible());

    // Missing file: the records stay as they were.
    tySerialDate keep{7, 7};
    EXPECT_FALSE(ScanMusicLogFile("d:\\logs\\none.LOG", keep, keep, &progress));
    EXPECT_EQ(keep, (tySerialDate{7, 7}));

    ASSERT_TRUE(ScanMusicLogFiles(Naming("OV", "yymmdd"), start, end, &progress));
    EXPECT_EQ(start, (tySerialDate{Day(2026, 12, 19), 6 * 3600}));
    EXPECT_EQ(end, (tySerialDate{Day(2026, 12, 21), 11 * 3600 + 3599.99f}));

    // A last file without headers ends the range at 23:00 of the day before.
    ASSERT_TRUE(t::WriteFile("d:\\logs\\OV261221.LOG", "nothing here\n"));
    // The day before is counted from the file name: 21 December gives the 20th, although the last
    // header left is on the 19th.
    ASSERT_TRUE(ScanMusicLogFiles(Naming("OV", "yymmdd"), start, end, &progress));
    EXPECT_EQ(end, (tySerialDate{Day(2026, 12, 20), 23 * 3600}));

    EXPECT_FALSE(ScanMusicLogFiles(Naming("XY", "yymmdd"), start, end, &progress));
    // Unlike the scan of one missing file, a folder scan without matches resets the dates to 0.
    EXPECT_EQ(start.SerialDate, 0);
    EXPECT_EQ(end.SerialDate, 0);
}

/*
 * Takes one report object through two runs in the temporary test tree: Prepare drops the previous
 * run's error report, while the history carries over until it has reached its size limit.
 */
#include "tools/rundownintake/ImportReports.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale::rundownintake;
namespace t = orvale::testing;

TEST(ImportReports, ErrorReportPerRunAndHistoryUpToItsLimit) {
    cImportReports reports("c:\\tools");
    ASSERT_TRUE(t::WriteFile("c:\\tools\\ERROR.LOG", "old problem\r\n"));
    // One byte short of the limit, the largest history that Prepare still keeps.
    ASSERT_TRUE(t::WriteFile("c:\\tools\\history.log", QByteArray(cImportReports::kHistoryLimit - 1, 'h')));
    reports.Prepare();
    EXPECT_FALSE(reports.HasErrors());
    EXPECT_FALSE(QFile::exists(t::NativePath("c:\\tools\\ERROR.LOG")));
    // Below the limit the history grows.
    EXPECT_EQ(t::ReadFile("c:\\tools\\history.log").size(), cImportReports::kHistoryLimit - 1);

    ASSERT_TRUE(reports.AddError("2026-12-19 09:00:00 - was already in the Station Database Log so was not re-sent"));
    ASSERT_TRUE(reports.AddHistory("Begin send new entries"));
    EXPECT_TRUE(reports.HasErrors());
    EXPECT_EQ(t::ReadFile("c:\\tools\\ERROR.LOG"),
              "2026-12-19 09:00:00 - was already in the Station Database Log so was not re-sent\r\n");
    const QByteArray history = t::ReadFile("c:\\tools\\history.log");
    EXPECT_TRUE(history.endsWith(" Begin send new entries\r\n"));

    // At the limit it starts afresh.
    reports.Prepare();
    // The history line added above carried the file past the limit, so this second Prepare removes
    // it whole.
    EXPECT_FALSE(QFile::exists(t::NativePath("c:\\tools\\history.log")));
}

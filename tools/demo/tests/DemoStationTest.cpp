// orvale-demo-station run as the demo runs it, through its command line, on
// the test's machine root.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "platform/SystemInfo.h"
#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using orvale::testing::MachineRoot;
using orvale::testing::ProgramRun;
using orvale::testing::ReadFile;
using orvale::testing::RunProgram;

namespace {

const QString kIni = QStringLiteral("d:\\Cartbank\\Carts0\\Cartbnk.ini");

ProgramRun DemoStation(const QStringList& args = {}) { return RunProgram(QStringLiteral("orvale-demo-station"), args); }

TEST(DemoStation, HelpStartsNothing) {
    for (const char* flag : {"--help", "-h"}) {
        const ProgramRun run = DemoStation({flag});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith("Usage: orvale-demo-station [--force]\nThe demo's helper")) << run.out.data();
    }
    EXPECT_EQ(DemoStation({"--frce"}).exitCode, 2);
    EXPECT_EQ(QDir(MachineRoot()).entryList(QDir::Files), QStringList());   // no registry made
}

// The demo's road: a station is made once, then left alone unless forced,
// and the cart lister runs on it without asking anything.
TEST(DemoStation, MakesAStationOnceAndTheListerAsksNothing) {
    const ProgramRun imported = RunProgram(QStringLiteral("orvale-regedit"),
                                           {"import", orvale::testing::ExampleStationRegistry()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.data();
    const ProgramRun made = DemoStation();
    ASSERT_EQ(made.exitCode, 0) << made.err.data();
    EXPECT_TRUE(made.out.contains("cart 2001: Advert: Corner Shop"));
    EXPECT_GT(ReadFile("d:\\Orvale\\Data\\Computer3.lst").size(), 0);

    ASSERT_TRUE(orvale::testing::WriteFile(kIni, "[Cartbank]\r\nNoCarts=3000\r\n"));
    const ProgramRun again = DemoStation();
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("already holds a station")) << again.err.data();
    EXPECT_TRUE(again.err.contains("--force")) << again.err.data();
    EXPECT_EQ(ReadFile(kIni), "[Cartbank]\r\nNoCarts=3000\r\n");
    ASSERT_EQ(DemoStation({"--force"}).exitCode, 0);
    EXPECT_TRUE(ReadFile(kIni).contains("NoCarts=9999"));

    const ProgramRun listed =
        RunProgram(QStringLiteral("BankCatalog3"), {"/START=1", "/END=9999", "/FILE=c:\\carts.csv", "/SILENT"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.err.isEmpty()) << listed.err.data();   // no question, no computer name asked
    // Five header lines, the demo's six carts and the 40 songs and 40 adverts
    // its day files name.
    EXPECT_EQ(ReadFile("c:\\carts.csv").count("\r\n"), 5 + 6 + 80);
}

// The demo's log road: the station database the demo station made takes the
// three days of day files it wrote through the unattended log import, and a
// day of it comes out as log XML, each hour with its songs and adverts.
TEST(DemoStation, TheLogImportAndExportRunOnTheDemoStation) {
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-regedit"), {"import", orvale::testing::ExampleStationRegistry()}).exitCode,
              0);
    const ProgramRun made = DemoStation();
    ASSERT_EQ(made.exitCode, 0) << made.err.data();
    EXPECT_TRUE(made.out.contains("Demo.mdb (\"Demo Station\"), with the music and advert day files of"))
        << made.out.data();
    // The install folder the registry names is there, for the import's reports.
    EXPECT_TRUE(QDir(orvale::testing::NativePath("c:\\Program Files\\Halvern\\Orvale v3")).exists());
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-directory"),
                         {"/Profile=Profile1", "add-user", orvale::platform::sysinfo::UserName(), "--overall", "1"})
                  .exitCode,
              0);
    const ProgramRun imported = RunProgram(QStringLiteral("RundownIntake3"), {"/DATABASE=Demo.mdb", "/AUTO", "/QUIT"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.data();
    const QString day = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const ProgramRun exported =
        RunProgram(QStringLiteral("RundownOutput3"),
                   {"/DATABASE=Demo.mdb", "/start=" + day + "T00:00:00", "/end=" + day + "T23:00:00", "/export=c:\\Demo.xml"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.data();
    const QByteArray xml = ReadFile("c:\\Demo.xml");
    EXPECT_EQ(xml.count("type=\"hourstart\""), 24);
    EXPECT_EQ(xml.count("type=\"song\""), 24 * 18);
    EXPECT_EQ(xml.count("type=\"advert\""), 24 * 6);
    EXPECT_EQ(xml.count("<hdreference>11"), 24 * 6);   // every advert placed: carts 1101-1140
}

} // namespace

// orvale-demo-station run as the demo runs it, through its command line, on
// the test's machine root.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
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
    EXPECT_EQ(ReadFile("c:\\carts.csv").count("\r\n"), 5 + 6);
}

} // namespace

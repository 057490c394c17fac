// BankLoader3 run as a user runs it from a terminal.
#include "cartbank/cHardDiskItem.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

struct BankLoaderProgram : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "editor"); }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

TEST_F(BankLoaderProgram, HelpNamesTheSwitches) {
    const ProgramRun run = RunProgram("BankLoader3", {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: BankLoader3 [/FILES=<file>|<file>... [/START=<cart>] [/SILENT]]"))
        << run.out.data();
}

TEST_F(BankLoaderProgram, ImportsFilesUnattended) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneMp3("c:\\in\\Song.mp3", 1.0, 440, "Song", "Band", ""));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\0042 Ident.wav", 1.0, 880));
    const ProgramRun run =
        RunProgram("BankLoader3", {"/FILES=c:\\in\\Song.mp3|c:\\in\\0042 Ident.wav", "/START=7", "/SILENT"});
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.out.endsWith("Importing 'c:\\in\\0042 Ident.wav'...OK\r\nFinished!\r\n")) << run.out.data();
    EXPECT_FALSE(ReadFile("d:\\Cartbank\\Carts0\\OVL00007.WAV").isEmpty());
    EXPECT_FALSE(ReadFile("d:\\Cartbank\\Carts0\\OVL00008.WAV").isEmpty());
}

TEST_F(BankLoaderProgram, AUserWhoMayNotAddCartsIsTurnedAway) {
    demo::tyImportStation station;
    station.CartRight = 0;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\a.wav", 1.0, 880));
    const ProgramRun run = RunProgram("BankLoader3", {"/FILES=c:\\in\\a.wav", "/SILENT"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("You do not have the correct permissions to add carts to the Cartbank")) << run.err.data();
}

} // namespace

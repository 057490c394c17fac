// BankLoader3 as a process, titling carts from the CSV side files beside the
// audio files as people save them: UTF-8 from an editor or a spreadsheet on
// Linux (with or without a byte-order mark), every cell in quotes, or the
// code page of the station's own tools.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

struct SideFileProgram : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "editor"); }
    void TearDown() override {
        TerminateTool();
        Tool() = tyToolState{};
        qunsetenv("ORVALE_USERNAME");
    }
};

TEST_F(SideFileProgram, SideFilesReadInTheirOwnEncodingAndQuotes) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    const struct {
        const char* name;
        QByteArray side;
    } files[] = {
        {"Utf8", "Title,Interpret\n\"Caf\xc3\xa9, live\",M\xc3\xbcller\n"},
        {"Marked", "\xef\xbb\xbf\"Title\",\"Interpret\"\r\n\"Caf\xc3\xa9, live\",\"M\xc3\xbcller\"\r\n"},
        {"CodePage", "Title,Interpret\r\n\"Caf\xe9, live\",M\xfcller\r\n"},
    };
    QStringList sources;
    for (const auto& f : files) {
        const QString audio = QStringLiteral("c:\\in\\%1.wav").arg(QLatin1String(f.name));
        ASSERT_TRUE(demo::WriteToneWav(audio, 1.0, 440, 8000, 1));
        ASSERT_TRUE(WriteFile(QStringLiteral("c:\\in\\%1.CSV").arg(QLatin1String(f.name)), f.side));
        sources << audio;
    }
    const ProgramRun run = RunProgram("BankLoader3", {"/FILES=" + sources.join('|'), "/START=7", "/SILENT"});
    ASSERT_EQ(run.exitCode, 0) << run.out.data() << run.err.data();

    SetToolApplication(BankLoaderApplication());
    UseFileBasedCartStore();
    ASSERT_TRUE(InitialiseTool(2, false, QString()));
    for (int n = 7; n <= 9; ++n) {
        SCOPED_TRACE(files[n - 7].name);
        enHDInfoLevel level = hiilBasic;
        const auto cart = Tool().ToolPlaySysAudio->GetHDItem(QString::number(n), level);
        ASSERT_TRUE(cart);
        EXPECT_EQ(cart->ItemTitle.trimmed(), QString::fromUtf8("Café, live"));
        EXPECT_EQ(cart->ArtistName(1).trimmed(), QString::fromUtf8("Müller"));
    }
}

} // namespace

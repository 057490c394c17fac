// orvale-demo-playout run as the demo runs it: two demo carts through a list
// player with a segue, on the file backend.
#include "cartbank/wav/MultimediaAPI.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <gtest/gtest.h>

using orvale::testing::MachineRoot;
using orvale::testing::ProgramRun;
using orvale::testing::RunProgram;

namespace {

TEST(DemoPlayout, PlaysTwoCartsWithASegueIntoAWaveFile) {
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-regedit"),
                         {"import", orvale::testing::SourceDir() + "/scripts/demo-data/station.reg"})
                  .exitCode,
              0);
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-demo-station"), {}).exitCode, 0);
    const QString folder = QDir(MachineRoot()).filePath(QStringLiteral("playout"));
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("ORVALE_AUDIO_BACKEND", ("file:" + folder).toUtf8());
    const ProgramRun run = RunProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
    qunsetenv("ORVALE_AUDIO_BACKEND");
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.out.contains("224 PlayerListCurrentItemChanged")) << run.out.data();
    EXPECT_TRUE(run.out.contains("The list has played to its end.")) << run.out.data();
    const QStringList written = QDir(folder).entryList({"device*.wav"});
    ASSERT_EQ(written.size(), 1);
    // 6.5 s and 3.2 s with one second of overlap.
    EXPECT_GT(orvale::MultimediaAPI::GetWaveFileLength(QDir(folder).filePath(written[0])), 8.6f);
}

} // namespace

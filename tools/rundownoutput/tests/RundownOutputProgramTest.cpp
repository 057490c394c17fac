// RundownOutput3 run as a process, as a scheduler or an administrator runs
// it: each command line with its exit status and the lines it writes on
// stderr.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/tests/OutputStation.h"
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class RundownOutputProgram : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        MakeOutputStation();
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports")));
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports\\folder.log")));
        ASSERT_TRUE(WriteFile(QStringLiteral("c:\\Exports\\empty.log"), QByteArray()));
        // a log XML file in Latin-1: its letter at byte 70 is not UTF-8
        ASSERT_TRUE(WriteFile(QStringLiteral("c:\\Exports\\latin1.xml"),
                              "<log><logsection><item><ItemType>hourstart</ItemType><Description1>Caf\xe9"
                              "</Description1></item></logsection></log>"));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

const QString kRange[] = {QStringLiteral("/DATABASE=Station.mdb"), QStringLiteral("/start=2026-12-21T10:00:00"),
                          QStringLiteral("/end=2026-12-21T11:00:00")};

TEST_F(RundownOutputProgram, EachCommandLineEndsWithItsTrueStatus) {
    const QString two = NativePath(QStringLiteral("c:\\Exports\\two.log"));
    const QString folder = NativePath(QStringLiteral("c:\\Exports\\folder.log"));
    const QString missing = NativePath(QStringLiteral("c:\\Exports\\missing.log"));
    const QString empty = NativePath(QStringLiteral("c:\\Exports\\empty.log"));
    const QString nowhere = NativePath(QStringLiteral("c:\\Nowhere\\x.log"));
    const QString latin1 = NativePath(QStringLiteral("c:\\Exports\\latin1.xml"));
    const QStringList range(std::begin(kRange), std::end(kRange));
    struct Case {
        QStringList arguments;
        int status;
        QString stderrLine;   // a line stderr must hold ("" when nothing is asked of it)
        QByteArray input = {};
    };
    const Case cases[] = {
        {range + QStringList{"/export=" + two, "/silent"}, 0, {}},
        // the export's hours are there already
        {range + QStringList{"/import=" + two, "/silent"}, 1,
         "RundownOutput3: " + two + ": not imported: these hours are already in the log: "},
        {range + QStringList{"/import=" + two, "/overwrite", "/silent"}, 0, {}},
        {{"/DATABASE=Station.mdb", "/start=2026-12-24T06:00:00", "/import=" + two}, 0, {}},
        {{"/DATABASE=Station.mdb", "/import=" + missing, "/silent"}, 1,
         "RundownOutput3: " + missing + ": not imported: the file does not exist"},
        {{"/DATABASE=Station.mdb", "/import=" + empty, "/silent"}, 1,
         "RundownOutput3: " + empty + ": not imported: No Log Items were read from the file!"},
        {{"/DATABASE=Station.mdb", "/start=2026-12-25T06:00:00", "/import=" + latin1, "/silent"}, 1,
         "RundownOutput3: " + latin1 + ": not imported: '" + latin1 + "' is not UTF-8 at byte offset 70"},
        {range + QStringList{"/export=" + folder, "/silent"}, 1, "RundownOutput3: " + folder + ": not exported: "},
        {range + QStringList{"/export=" + nowhere}, 1,
         "RundownOutput3: " + nowhere + ": not exported: its folder does not exist"},
        {{"/DATABASE=Missing.mdb", "/export=" + two, "/silent"}, 1, "the station database could not be opened"},
        // another user's rights only with that user's password, read from standard input
        {range + QStringList{"/user=editor", "/export=" + two}, 0, {}, "pw\n"},
        {range + QStringList{"/user=editor", "/export=" + two, "/silent"}, 0, {}, "pw\n"},
        {range + QStringList{"/user=editor", "/export=" + two}, 1,
         "RundownOutput3: /user=editor: could not be logged in: no password or a wrong one", "wrong\n"},
        {range + QStringList{"/user=editor", "/export=" + two}, 1, "RundownOutput3: /user=editor: could not be logged in"},
        {range + QStringList{"/user=alice", "/export=" + two}, 1,
         "RundownOutput3: /user=alice: no such user in the station directory"},
        // refused command lines
        {{"/exprot=" + two}, 2, "RundownOutput3: unknown switch \"/exprot=" + two + "\""},
        {{"/export=" + two, "/silnet"}, 2, "RundownOutput3: unknown switch \"/silnet\""},
        {{"/DATABASE=", "/export=" + two}, 2,
         "RundownOutput3: the switch \"/DATABASE\" needs a value: \"/DATABASE=<value>\""},
        {{"/DATABASE=Station.mdb", "/start=garbage", "/export=" + two}, 2,
         "RundownOutput3: \"/start=garbage\" is not a date: \"nowday+1\", \"nowhour-2\", \"2026-12-21\", "
         "\"14:00:00\" or a date T a time"},
        {{"/DATABASE=Station.mdb", "/start=2026-12-21T11:00:00", "/end=2026-12-21T10:00:00", "/export=" + two}, 2,
         "RundownOutput3: \"/start=2026-12-21T11:00:00\" is after \"/end=2026-12-21T10:00:00\": the range must not "
         "run backwards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), c.arguments, c.input);
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, c.status) << err.toStdString();
        if (!c.stderrLine.isEmpty()) EXPECT_TRUE(err.contains(c.stderrLine)) << err.toStdString();
        if (c.status == 2) EXPECT_TRUE(err.contains(QStringLiteral("\nUsage: RundownOutput3 "))) << err.toStdString();
    }
    EXPECT_EQ(ItemLines(ReadFile(two)).size(), 4);
}

TEST_F(RundownOutputProgram, HelpStatesTheExitStatuses) {
    const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("Exit status: 0 when everything asked was done; 1 when something asked was not done"))
        << run.out.data();
}

} // namespace
} // namespace orvale::testing

// RundownIntake3 run unattended ("/AUTO /QUIT", as a scheduler starts it)
// while a display is there: it must end by itself, whatever it meets, with
// no box or question waiting for a person; what it imported is read back
// from the station database.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "platform/FileSystem.h"
#include "tools/displaytests/RealInput.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QProcess>
#include <QSet>

namespace orvale {
namespace {

using namespace testing::display;

struct UnattendedRun {
    bool ended = false;
    int exitCode = -1;
    QByteArray err;
    QStringList windows;   // every window of the program seen while it ran
};

// Runs the program and waits for it to end by itself, noting the windows it
// shows meanwhile; one still running after the limit is waiting for someone
// and is ended.
UnattendedRun RunUnattended(const QString& program, const QStringList& arguments, int limitMs = 60000) {
    UnattendedRun run;
    QProcess process;
    process.start(testing::ProgramPath(program), arguments);
    if (!process.waitForStarted(30000)) return run;
    QSet<QString> seen;
    run.ended = WaitUntil(
        [&] {
            if (process.waitForFinished(500)) return true;
            for (const QString& name : WindowNames(process.processId()))
                if (!seen.contains(name)) {
                    seen.insert(name);
                    run.windows << name;
                }
            return false;
        },
        limitMs);
    if (!run.ended) {
        run.windows << QStringLiteral("screen: ") + SaveScreen(program + QStringLiteral("-waiting"));
        process.kill();
        process.waitForFinished(5000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.err = process.readAllStandardError();
    return run;
}

class RundownIntakeUnattended : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        qputenv("ORVALE_USERNAME", "scheduler");
        ASSERT_TRUE(demo::MakeIntakeStation());
    }
    void TearDown() override {
        qunsetenv("ORVALE_USERNAME");
        DisplayTest::TearDown();
    }
    const QStringList autoQuit{"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase};
};

TEST_F(RundownIntakeUnattended, ImportsAndEndsWithTheDisplayPresent) {
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 3));
    const UnattendedRun run = RunUnattended("RundownIntake3", autoQuit);
    ASSERT_TRUE(run.ended) << "it waited, showing: " << run.windows.join(" | ").toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(demo::CheckIntakeLog(firstDay, 3).join('\n').toStdString(), "");
}

// The music log folder the station database names is not there: the run
// says so on stderr and ends, failed, instead of showing the message box.
TEST_F(RundownIntakeUnattended, AMissingLogFolderIsReportedNotShown) {
    ASSERT_TRUE(platform::fs::RemoveFolder("d:\\Logs\\Music"));
    const UnattendedRun run = RunUnattended("RundownIntake3", autoQuit);
    ASSERT_TRUE(run.ended) << "it waited, showing: " << run.windows.join(" | ").toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("'Music Logs Directory' you have entered in Station Database Settings cannot be found"))
        << run.err.toStdString();
}

} // namespace
} // namespace orvale

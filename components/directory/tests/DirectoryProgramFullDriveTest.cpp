// orvale-directory on a machine root whose drive is full: the registry that
// names the directory file cannot be read, and the program says so with the
// registry's path and the system's reason, not that the profile lacks one.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(DirectoryProgramOnAFullDrive, NamesTheRegistryAndTheSystemsReason) {
    ASSERT_EQ(RunProgram("orvale-regedit", {"import", ExampleStationRegistry()}).exitCode, 0);
    const SmallDiskRun full = RunProgramWithFolderFull(MachineRoot(), 0, "orvale-directory", {"/Profile=Profile1", "users"});
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains((MachineRoot() + "/registry.db").toUtf8())) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains("No space left on device")) << full.run.err.data();
    EXPECT_FALSE(full.run.err.contains("has no data location")) << full.run.err.data();
}

// Writes to the directory file on a full drive: each fails with the file,
// SQLite's reason and the system's, never as a missing user or a damaged
// file, and the users stay as they were.
TEST(DirectoryProgramOnAFullDrive, FailedWritesNameTheFileAndTheReasonAndChangeNothing) {
    const QString file = QStringLiteral("c:\\Orvale\\Data\\Directory.db");
    const QString folder = NativePath(QStringLiteral("c:\\Orvale\\Data"));
    ASSERT_EQ(RunProgram("orvale-directory", {"--file", file, "add-user", "presenter", "--overall", "2"}).exitCode, 0);
    const QByteArray usersBefore = RunProgram("orvale-directory", {"--file", file, "users"}).out;
    struct Case { QString file; QStringList args; };
    const Case cases[] = {
        {file, {"add-user", "newcomer"}},
        {file, {"set-rights", "presenter", "--overall", "3"}},
        {file, {"remove-user", "presenter"}},
        {QStringLiteral("c:\\Orvale\\Data\\New.db"), {"users"}},   // a new file that cannot take its tables
    };
    for (const Case& c : cases) {
        const SmallDiskRun full = RunProgramWithFolderFull(folder, 0, "orvale-directory", QStringList{"--file", c.file} + c.args);
        if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
        const std::string what = c.args.join(' ').toStdString() + ": " + full.run.err.toStdString();
        EXPECT_EQ(full.run.exitCode, 1) << what;
        EXPECT_TRUE(full.run.err.contains(NativePath(c.file).toUtf8())) << what;
        EXPECT_TRUE(full.run.err.contains("database or disk is full: No space left on device")) << what;
        EXPECT_FALSE(full.run.err.contains("No such user")) << what;
        EXPECT_FALSE(full.run.err.contains("damaged")) << what;
        EXPECT_EQ(RunProgram("orvale-directory", {"--file", file, "users"}).out, usersBefore) << what;
    }
}

// A disk that fails the write: the rights change is refused with the file and
// the system's reason, and the user keeps the rights it had.
TEST(DirectoryProgramOnAFullDrive, AnIoErrorOfTheWriteIsNamed) {
    const QString file = QStringLiteral("c:\\Orvale\\Data\\Directory.db");
    ASSERT_EQ(RunProgram("orvale-directory", {"--file", file, "add-user", "presenter", "--overall", "2"}).exitCode, 0);
    const QByteArray usersBefore = RunProgram("orvale-directory", {"--file", file, "users"}).out;
    const ProgramRun run = RunProgramWithFailingWrites({"Directory.db", 1, 5 /* EIO */, true}, "orvale-directory",
                                                       {"--file", file, "set-rights", "presenter", "--overall", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.startsWith("orvale-directory: The user could not be stored: " + NativePath(file).toUtf8() + ": "))
        << run.err.data();
    EXPECT_TRUE(run.err.contains("Input/output error")) << run.err.data();
    EXPECT_EQ(RunProgram("orvale-directory", {"--file", file, "users"}).out, usersBefore);
}

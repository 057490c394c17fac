// The two disk-fault fixtures every writer's tests stand on: a folder on a
// small file system that is full, and writes that fail with an I/O error.
// They are checked here on a real program (orvale-regedit's export writes one
// file), so that a test elsewhere that passes because its fixture did nothing
// cannot go unnoticed.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cerrno>

using namespace orvale::testing;

namespace {

const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvern");

QString ExportFolder() {
    const QString folder = MachineRoot() + QStringLiteral("/exports");
    QDir().mkpath(folder);
    EXPECT_TRUE(WriteFile(folder + QStringLiteral("/kept.txt"), "written before the run\n"));
    return folder;
}

void ImportExampleRegistry() {
    const ProgramRun import = RunProgram(QStringLiteral("orvale-regedit"), {"import", ExampleStationRegistry()});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
}

TEST(DiskFaultFixtures, AFullFolderRefusesTheWriteAndWhatTheRunLeftIsCopiedBack) {
    ImportExampleRegistry();
    const QString folder = ExportFolder();
    const SmallDiskRun full = RunProgramWithFolderFull(folder, 0, QStringLiteral("orvale-regedit"),
                                                       {"export", kKey, folder + QStringLiteral("/full.reg")});
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/full.reg")));

    const SmallDiskRun roomy = RunProgramWithFolderFull(folder, 1 << 20, QStringLiteral("orvale-regedit"),
                                                        {"export", kKey, folder + QStringLiteral("/roomy.reg")});
    ASSERT_TRUE(roomy.skipped.isEmpty());
    EXPECT_EQ(roomy.run.exitCode, 0) << roomy.run.err.toStdString();
    EXPECT_GT(QFile(folder + QStringLiteral("/roomy.reg")).size(), 100);
    // What stood before stays; the filler is not part of what the run left.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/kept.txt")), QByteArray("written before the run\n"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.orvale-filler")));
}

TEST(DiskFaultFixtures, FailingWritesFailOnlyTheNamedFilesFromTheNthWriteOn) {
    ImportExampleRegistry();
    const QString bad = MachineRoot() + QStringLiteral("/failing");
    const QString good = MachineRoot() + QStringLiteral("/sound");
    QDir().mkpath(bad);
    QDir().mkpath(good);
    FailingWrites fail;
    fail.pathPart = bad + u'/';
    const auto exportTo = [&](const QString& file) {
        return RunProgramWithFailingWrites(fail, QStringLiteral("orvale-regedit"), {"export", kKey, file});
    };
    const ProgramRun failed = exportTo(bad + QStringLiteral("/a.reg"));
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("a.reg")) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(bad + QStringLiteral("/a.reg")));

    // A file elsewhere is written as usual, and so is the named one when the
    // failure is set past its writes.
    const ProgramRun other = exportTo(good + QStringLiteral("/a.reg"));
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_TRUE(QFile::exists(good + QStringLiteral("/a.reg")));
    fail.fromWrite = 1000000;
    const ProgramRun late = exportTo(bad + QStringLiteral("/a.reg"));
    EXPECT_EQ(late.exitCode, 0) << late.err.toStdString();
    EXPECT_TRUE(QFile::exists(bad + QStringLiteral("/a.reg")));
}

} // namespace

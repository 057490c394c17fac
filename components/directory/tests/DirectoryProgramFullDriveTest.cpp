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

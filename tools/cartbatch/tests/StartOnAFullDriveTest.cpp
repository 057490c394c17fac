// A tool started on a machine root whose drive is full: the registry cannot
// be read, and the tool says so, with the registry's path and the system's
// reason, instead of calling its profile missing and offering a search.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orvale::testing;

namespace {

TEST(StartOnAFullDrive, TheRegistryIsNamedWithTheSystemsReasonNotTheProfileAsMissing) {
    ASSERT_EQ(RunProgram("orvale-regedit", {"import", ExampleStationRegistry()}).exitCode, 0);
    const QString registry = MachineRoot() + "/registry.db";
    // The listing and a window tool: the two builds of the tools' start.
    const struct {
        const char* program;
        QStringList arguments;
    } tools[] = {
        {"BankCatalog3", {"/START=1", "/END=1", "/FILE=c:\\carts.csv", "/SILENT"}},
        {"BankCaptionLoader3", {"/AUTORUN", "/FILE=c:\\titles.csv"}},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.program);
        const SmallDiskRun full = RunProgramWithFolderFull(MachineRoot(), 0, tool.program, tool.arguments);
        if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
        const QByteArray& err = full.run.err;
        EXPECT_EQ(full.run.exitCode, 1) << err.data();
        EXPECT_TRUE(err.contains(registry.toUtf8() + "': cannot be read")) << err.data();
        EXPECT_TRUE(err.contains("No space left on device")) << err.data();
        EXPECT_FALSE(err.contains("is not set up")) << err.data();
        EXPECT_FALSE(err.contains("search for existing")) << err.data();
    }
}

} // namespace

// The registry has room, the Data Location's drive has none, and its
// computer list does not hold this computer yet.  An unattended run adds no
// computer, so it writes nothing there: it names the missing entry, and the
// full drive is not taken for the cause.
TEST(StartOnAFullDrive, AFullDataDriveWithoutThisComputerNamesTheMissingEntry) {
    ASSERT_EQ(RunProgram("orvale-regedit", {"import", ExampleStationRegistry()}).exitCode, 0);
    const QString data = NativePath("d:\\Orvale\\Data");
    ASSERT_TRUE(QDir().mkpath(data));
    const SmallDiskRun full =
        RunProgramWithFolderFull(data, 0, "BankCatalog3", {"/START=1", "/END=1", "/FILE=c:\\carts.csv", "/SILENT"});
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains(("the computer list 'd:\\Orvale\\Data\\Computer3.lst' (" + data +
                                       "/Computer3.lst): No such file or directory")
                                          .toUtf8()))
        << full.run.err.data();
    EXPECT_FALSE(full.run.err.contains("No space left on device")) << full.run.err.data();
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The computer list holds this computer: each run stamps its record.  A disk
// that fails that write is named with the failed write's own reason and the
// list's path, not with a probe of the folder afterwards.
TEST(StartOnAFullDrive, AComputerListWriteThatFailsIsNamedWithTheSystemsReason) {
    ASSERT_EQ(RunProgram("orvale-regedit", {"import", ExampleStationRegistry()}).exitCode, 0);
    const QString data = NativePath("d:\\Orvale\\Data");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        orvale::cOrvale3 root;
        root.Settings()->LoadProfile(QStringLiteral("Profile1"));
        ASSERT_TRUE(root.RegisterComputerID(true));
        root.Settings()->SaveProfile(QStringLiteral("Profile1"));
    }
    const QStringList listing{"/START=1", "/END=1", "/FILE=c:\\carts.csv", "/SILENT"};
    const QByteArray advice = ("This computer could not be entered in the computer list of the Data Location "
                               "'d:\\Orvale\\Data' (" + data + "): " + data + "/Computer3.lst: ").toUtf8();
    // an I/O error of the disk: the folder itself takes a probe, so only the
    // write's own errno tells
    const ProgramRun failing = RunProgramWithFailingWrites({"Computer3.lst", 1, 5 /* EIO */, true}, "BankCatalog3", listing);
    EXPECT_EQ(failing.exitCode, 1) << failing.err.data();
    EXPECT_TRUE(failing.err.contains(advice + "Input/output error.")) << failing.err.data();
    EXPECT_FALSE(failing.err.contains("Check that the folder can be written")) << failing.err.data();
}

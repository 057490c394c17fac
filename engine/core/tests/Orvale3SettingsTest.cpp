/*
 * Checks how settings travel between the object and the registry: the defaults for a profile that
 * is not stored, the limits put on stored numbers, what a save writes and what it leaves out, and
 * a save that fails. Some values belong to the machine and not to a profile; their setters write
 * at once, without a save. The last part covers the search of the drives for an existing data
 * location. Where it matters, a second object reads the values back, so that they must have come
 * from the registry.
 */
#include "engine/core/cOrvale3Settings.h"
#include "platform/Registry.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
using orvale::platform::RegistryStore;
using orvale::platform::RegRoot;

namespace {

// The section has to start with its own backslash, because it is simply appended to the profile's
// key.
QString key(const char* section) {
    return cOrvale3Settings::ProfileKey("Studio") + QString::fromLatin1(section);
}

TEST(cOrvale3Settings, AMissingProfileLoadsTheReadDefaults) {
    cOrvale3Settings s;
    // A profile that is not in the registry still loads successfully; only an empty name is
    // refused.
    ASSERT_TRUE(s.LoadProfile("Studio"));
    EXPECT_EQ(s.ProfileName, "Studio");
    EXPECT_EQ(s.ViewMenuSource, vmsShared);
    EXPECT_EQ(s.ProcessPriority, ppNormal);
    EXPECT_EQ(s.OnAirControlMode, oacSimple);
    EXPECT_TRUE(s.OnAirControlSimpleLock);
    EXPECT_EQ(s.OnAirControlAdvancedReleaseMode, 2);
    EXPECT_EQ(s.OnAirControlAdvancedRequestMode, 2);
    EXPECT_EQ(s.OnAirControlAdvancedReleaseDuration, 10);
    EXPECT_EQ(s.CartbankRefreshInterval, 20);
    EXPECT_TRUE(s.CreateAdvertRecLogs);
    EXPECT_TRUE(s.OnlyLoggedInUsersCanQuit);
    EXPECT_TRUE(s.AllowUsersToCustomise);
    EXPECT_TRUE(s.AllowLoginBySecurityKey);
    EXPECT_TRUE(s.OnlyAllowEditCurrentHourWhenOnAir);
    EXPECT_EQ(s.ComputerID, 0);
    EXPECT_FALSE(s.EnableLegacyKeys);
    EXPECT_FALSE(s.StartupAttemptAutoLogin);
    EXPECT_FALSE(s.OnAirControlTakeAtLogStart);
    EXPECT_EQ(s.CartbankDisplayRecentPlaysMode, drpOff);
    EXPECT_EQ(s.SetupWizardVersion, 0.0f);
    EXPECT_TRUE(s.DataLocation().isEmpty());
    EXPECT_TRUE(s.DefaultStationDatabase.isEmpty());
}

TEST(cOrvale3Settings, EmptyProfileNameChangesNothing) {
    cOrvale3Settings s;
    s.ComputerID = 7;
    EXPECT_FALSE(s.LoadProfile(""));
    EXPECT_FALSE(s.SaveProfile(""));
    EXPECT_EQ(s.ComputerID, 7);
    // Saving under an empty name must not leave a stray key among the profiles.
    EXPECT_TRUE(RegistryStore::Machine().SubKeys(RegRoot::LocalMachine, cOrvale3Settings::ProfilesKey()).isEmpty());
}

TEST(cOrvale3Settings, FolderGetters) {
    cOrvale3Settings s;
    // Without a data location the folders are empty, not paths such as \Commands that would point
    // at the root of a drive.
    EXPECT_EQ(s.CommandsLocation(), "");
    EXPECT_EQ(s.ScheduledLogsLocation(), "");
    s.SetDataLocation("D:\\Station");
    EXPECT_EQ(s.CommandsLocation(), "D:\\Station\\Commands");
    EXPECT_EQ(s.PlayLogsLocation(), "D:\\Station\\Logs");
    EXPECT_EQ(s.ReportsLocation(), "D:\\Station\\Reports");
    EXPECT_EQ(s.ScheduledLogsLocation(), "D:\\Station\\Schedule");
    EXPECT_EQ(s.LiveReadsLocation(), "D:\\Station\\Scripts");
}

TEST(cOrvale3Settings, StoredValuesRoundTrip) {
    auto& reg = RegistryStore::Machine();
    reg.WriteString(RegRoot::LocalMachine, key("\\FileLocations"), "Data", "D:\\Station");
    reg.WriteString(RegRoot::LocalMachine, key("\\FileLocations"), "Reports", "E:\\Reports");
    // Any number but zero reads as true. The save writes it back as 1, so the 5 is not kept.
    reg.WriteNumber(RegRoot::LocalMachine, key("\\General"), "EnableLegacyKeys", 5);
    // Larger than the 16-bit field can hold, so it is brought down to 32767 and does not wrap
    // round to another number.
    reg.WriteNumber(RegRoot::LocalMachine, key("\\OnAirControl"), "AdvancedReleaseDuration", 100000);
    reg.WriteString(RegRoot::LocalMachine, key("\\SetupWizard"), "Version", "2.5");

    cOrvale3Settings s;
    ASSERT_TRUE(s.LoadProfile("Studio"));
    EXPECT_EQ(s.ReportsLocation(), "E:\\Reports");
    EXPECT_EQ(s.CommandsLocation(), "D:\\Station\\Commands");
    EXPECT_TRUE(s.EnableLegacyKeys);
    EXPECT_EQ(s.OnAirControlAdvancedReleaseDuration, INT16_MAX);
    EXPECT_FLOAT_EQ(s.SetupWizardVersion, 2.5f);
    s.ComputerID = 3;
    ASSERT_TRUE(s.SaveProfile("Studio"));

    EXPECT_EQ(reg.ReadString(RegRoot::LocalMachine, key("\\FileLocations"), "Reports"), "E:\\Reports");
    // Only the stored folder is written back, not the derived default.
    EXPECT_EQ(reg.ReadString(RegRoot::LocalMachine, key("\\FileLocations"), "Commands"), "");
    EXPECT_EQ(reg.ReadNumber(RegRoot::LocalMachine, key("\\General"), "EnableLegacyKeys"), 1u);
    EXPECT_EQ(reg.ReadNumber(RegRoot::LocalMachine, key("\\General"), "ComputerID"), 3u);
    // Not set by this test: the default vmsShared is written out as 1, so a save also stores
    // values that were missing.
    EXPECT_EQ(reg.ReadNumber(RegRoot::LocalMachine, key("\\Directory"), "Display.ViewMenuSource"), 1u);
    EXPECT_EQ(reg.ReadString(RegRoot::LocalMachine, key("\\SetupWizard"), "Version"), "2.5");

    // A fresh object, so the 3 can come just from the registry.
    cOrvale3Settings again;
    again.LoadProfile("Studio");
    EXPECT_EQ(again.ComputerID, 3);
    EXPECT_EQ(again.OnAirControlMode, oacSimple);
}

// A registry that cannot take the profile (its drive full): the save is not
// reported as done.
TEST(cOrvale3Settings, AProfileTheRegistryCannotTakeIsNotReportedSaved) {
    cOrvale3Settings s;
    s.LoadProfile("Studio");
    // The first save has to work, so that the failure below is due to the limit and not to the
    // profile.
    ASSERT_TRUE(s.SaveProfile("Studio"));
    s.CartbankRefreshInterval = 45;
    bool saved;
    {
        // The limit lasts as long as this block, so the registry can be written again by the time
        // the checks run.
        orvale::testing::FileSizeLimit full(1);
        saved = s.SaveProfile("Studio");
    }
    EXPECT_FALSE(saved);
    // The value that could not be stored must not be served from memory either, or readers would
    // see a setting that is gone after a restart.
    EXPECT_NE(RegistryStore::Machine().ReadNumber(RegRoot::LocalMachine, key("\\Cartbank"), "RefreshInterval"), 45u);
}

TEST(cOrvale3Settings, SetupWizardVersionZeroWritesNoValue) {
    cOrvale3Settings s;
    s.LoadProfile("Other");
    ASSERT_TRUE(s.SaveProfile("Other"));
    // Nothing is lost by this, as a missing version reads back as 0.
    EXPECT_FALSE(RegistryStore::Machine().Value(RegRoot::LocalMachine,
                                                cOrvale3Settings::ProfileKey("Other") + "\\SetupWizard", "Version"));
}

TEST(cOrvale3Settings, MachineWideAudioEngineValues) {
    cOrvale3Settings s;
    EXPECT_EQ(s.LastRAEMode(), rmStandby);
    EXPECT_EQ(s.LastRAELogDatabase(), "");
    s.SetLastRAEMode(rmAutomation);
    s.SetLastRAELogDatabase("D:\\Station\\Log.mdb");
    // Sees both values although no profile was loaded or saved.
    const cOrvale3Settings other;
    EXPECT_EQ(other.LastRAEMode(), rmAutomation);
    EXPECT_EQ(other.LastRAELogDatabase(), "D:\\Station\\Log.mdb");
    EXPECT_EQ(RegistryStore::Machine().ReadNumber(RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3\\Log\\Engine",
                                                  "LastMode"),
              2u);
}

TEST(cOrvale3Settings, DataLocationSearchLastHitWinsAndNetworkCounts) {
    ASSERT_TRUE(orvale::testing::WriteFile("c:\\Data\\Computer3.lst", QByteArray(128, ' ')));
    ASSERT_TRUE(orvale::testing::WriteFile("f:\\Orvale\\Computer3.lst", QByteArray(128, ' ')));
    ASSERT_TRUE(orvale::testing::WriteFile("d:\\Halvern\\System\\Computer3.lst", QByteArray()));   // empty: no hit
    // Starts as true so that the second search, which finds a local drive, has to set it to false
    // itself.
    bool network = true;
    QString location = "x";
    // The first argument lists the local drives, the second the network ones. C and F both have a
    // hit; F is searched later and replaces C:\DATA. Paths come back in capitals.
    EXPECT_TRUE(cOrvale3Settings::SearchDrivesForDataLocation("CD", "F", network, location));
    EXPECT_EQ(location, "F:\\ORVALE");
    EXPECT_TRUE(network);
    EXPECT_TRUE(cOrvale3Settings::SearchDrivesForDataLocation("CD", "", network, location));
    EXPECT_EQ(location, "C:\\DATA");
    EXPECT_FALSE(network);
    // The file on D is empty and does not count. The location from the search before is cleared,
    // so a caller cannot take it for a new hit.
    EXPECT_FALSE(cOrvale3Settings::SearchDrivesForDataLocation("D", "", network, location));
    EXPECT_EQ(location, "");
    // The machine's own drives are the drive folders of the root.
    cOrvale3Settings s;
    EXPECT_TRUE(s.LookForDataLocation(network, location));
    EXPECT_EQ(location, "F:\\ORVALE");
    // F was given as a network drive above; here it is found among the machine's own drives and
    // counts as local.
    EXPECT_FALSE(network);
}

} // namespace

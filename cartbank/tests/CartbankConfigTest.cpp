// The Cartbank configuration: locations and their rules, the profile in the
// registry, the start-up check with its drive search, and the list backups.
#include "cartbank/cCartbank.h"
#include "platform/Registry.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace orvale {
namespace {

using platform::mb::No;
using platform::mb::Yes;

// Takes cCartbank through its configuration: setting locations, saving and loading them as
// registry profiles, checking them at start-up, searching the drives, backing up list files and
// running the dialogs. The tests work on a registry, a folder tree and a scripted user interface
// that lie outside the object. Answers to message boxes must be queued before the call, in the
// order in which the boxes appear, and the prompts are compared afterwards. The constructor itself
// loads the ".default" profile, so tests that expect empty locations depend on that profile being
// absent.
QString profileKey(const QString& profile) {
    return QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\") + profile;
}

// A failed ASSERT in this helper leaves the helper and not the test that called it. The default
// content just has to be non-empty, because the search passes over empty list files.
void writeListFile(const QString& folder, int location, const QByteArray& bytes = QByteArray(300, 'x')) {
    ASSERT_TRUE(testing::WriteFile(folder + QStringLiteral("\\Carts") + QString::number(location) + ".LST", bytes));
}

void makeFolder(const QString& folder) { ASSERT_TRUE(QDir().mkpath(testing::NativePath(folder))); }

// Fills the eleven locations of a new object. The start-up check needs this, since a single empty
// location is enough to make it offer the search.
void setAll(cCartbank& cartbank, const QString& folder) {
    for (int16_t i = 1; i <= 11; ++i)
        cartbank.SetAudioLocation(i, folder);
}

TEST(CartbankLocations, IndexBoundsAndTrailingBackslash) {
    cCartbank cartbank;
    EXPECT_EQ(cartbank.NumberAudioLocations(), 11);
    // Locations count from 1. The numbers next to the valid range, 0 and 12, and a negative one
    // are ignored when set and read back as empty text.
    for (int16_t outside : {int16_t(0), int16_t(12), int16_t(-1)}) {
        cartbank.SetAudioLocation(outside, "c:\\x");
        cartbank.SetAlternateAudioLocation(outside, "c:\\x");
        EXPECT_EQ(cartbank.AudioLocation(outside), "");
        EXPECT_EQ(cartbank.AlternateAudioLocation(outside), "");
    }
    cartbank.SetAudioLocation(1, "c:\\Audio\\");
    // One trailing backslash is taken off, not all of them: two at the end leave one. Spaces
    // around a path are kept, as location 3 shows.
    cartbank.SetAudioLocation(2, "c:\\Audio\\\\");
    cartbank.SetAudioLocation(3, " c:\\Audio ");
    cartbank.SetAlternateAudioLocation(4, "d:\\Other\\");
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\Audio");
    EXPECT_EQ(cartbank.AudioLocation(2), "c:\\Audio\\");
    EXPECT_EQ(cartbank.AudioLocation(3), " c:\\Audio ");
    EXPECT_EQ(cartbank.AlternateAudioLocation(4), "d:\\Other");

    // Lowering the number discards the locations above it for good. Raising it again brings back
    // empty slots, so the alternate of location 4 is lost while location 1 survives.
    cartbank.SetNumberAudioLocations(3);
    EXPECT_EQ(cartbank.AudioLocation(3), " c:\\Audio ");
    EXPECT_EQ(cartbank.AudioLocation(4), "");
    cartbank.SetNumberAudioLocations(11);
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\Audio");
    EXPECT_EQ(cartbank.AlternateAudioLocation(4), "");
}

TEST(CartbankLocations, UniqueAudioLocations) {
    {
        cCartbank cartbank;
        EXPECT_EQ(cartbank.UniqueAudioLocations(), "");
        cartbank.SetAudioLocation(1, "c:\\A");
        // Locations 2 to 11 are empty and together leave one empty entry behind the bar. Empty
        // alternates leave none, as the filled store below shows.
        EXPECT_EQ(cartbank.UniqueAudioLocations(), "c:\\A|");
    }
    cCartbank cartbank;
    setAll(cartbank, "c:\\A");
    cartbank.SetAudioLocation(2, "C:\\a");   // the same folder in another case
    cartbank.SetAudioLocation(3, "c:\\B");
    cartbank.SetAudioLocation(4, "c:\\B\\C");
    cartbank.SetAlternateAudioLocation(5, "d:\\Alt");
    cartbank.SetAlternateAudioLocation(6, "c:\\b");
    // Folders are compared without regard to case and the first spelling is kept, so "C:\a" and
    // the alternate "c:\b" add nothing. A subfolder counts as a folder of its own. The alternates
    // come after the locations.
    EXPECT_EQ(cartbank.UniqueAudioLocations(), "c:\\A|c:\\B|c:\\B\\C|d:\\Alt");
}

TEST(CartbankProfile, SavesAndLoadsTheLocationsOfAProfile) {
    auto& registry = platform::RegistryStore::Machine();
    {
        // This object is built before any profile is stored, so it shows what the constructor
        // leaves when it finds nothing to load.
        cCartbank fresh;
        EXPECT_EQ(fresh.ProfileName(), "");
        EXPECT_EQ(fresh.UniqueAudioLocations(), "");
    }
    cCartbank cartbank;
    setAll(cartbank, "c:\\Store");
    cartbank.SetAudioLocation(11, "d:\\Big");
    cartbank.SetAlternateAudioLocation(1, "d:\\Elsewhere");
    // Saving also makes the given name the current profile. Each location becomes a value called
    // AudioLocation plus its number; the first and the last are checked.
    cartbank.SaveProfile("Studio 1");
    EXPECT_EQ(cartbank.ProfileName(), "Studio 1");
    EXPECT_EQ(registry.ReadString(platform::RegRoot::LocalMachine, profileKey("Studio 1"), "AudioLocation1"),
              std::optional<QString>("c:\\Store"));
    EXPECT_EQ(registry.ReadString(platform::RegRoot::LocalMachine, profileKey("Studio 1"), "AudioLocation11"),
              std::optional<QString>("d:\\Big"));

    // A trailing backslash stored by someone else stays on loading.
    registry.WriteString(platform::RegRoot::LocalMachine, profileKey("Studio 1"), "AudioLocation2", "c:\\Two\\");
    cCartbank loaded;
    loaded.LoadProfile("Studio 1");
    EXPECT_EQ(loaded.ProfileName(), "Studio 1");
    EXPECT_EQ(loaded.AudioLocation(1), "c:\\Store");
    EXPECT_EQ(loaded.AudioLocation(2), "c:\\Two\\");
    EXPECT_EQ(loaded.AudioLocation(11), "d:\\Big");
    // Alternates are not part of a profile. The "d:\Elsewhere" set before saving does not come
    // back in the new object.
    EXPECT_EQ(loaded.AlternateAudioLocation(1), "");

    // An empty name is ignored, so the profile loaded before keeps its name.
    loaded.LoadProfile("");
    EXPECT_EQ(loaded.ProfileName(), "Studio 1");

    // The constructor loads ".default" and forgets its name.
    registry.WriteString(platform::RegRoot::LocalMachine, profileKey(".default"), "AudioLocation1", "c:\\Default");
    cCartbank withDefault;
    EXPECT_EQ(withDefault.AudioLocation(1), "c:\\Default");
    EXPECT_EQ(withDefault.ProfileName(), "");
}

TEST(CartbankCheck, AllLocationsPresentIsOk) {
    makeFolder("c:\\Store");
    cCartbank cartbank;
    setAll(cartbank, "c:\\Store");
    cartbank.SetAudioLocation(11, "c:\\Store\\Eleven");   // created by the check
    EXPECT_EQ(cartbank.CheckSettings(), cstOK);
    EXPECT_TRUE(QFileInfo(testing::NativePath("c:\\Store\\Eleven")).isDir());
    // A check that succeeds is silent, even when it had to create a folder.
    EXPECT_TRUE(testing::Ui().Shown().empty());
}

TEST(CartbankCheck, MissingOrUncreatableLocationOffersTheSearch) {
    makeFolder("c:\\Store");
    const QString offer = "Do you want to automatically search for an existing Cartbank?";
    {
        cCartbank cartbank;
        setAll(cartbank, "c:\\Store");
        cartbank.SetAudioLocation(11, "");
        // The answer must be waiting before CheckSettings runs, because the question is put in the
        // middle of that call. No declines the search, which makes the check fail.
        testing::Ui().QueueResult(No);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        EXPECT_EQ(testing::Ui().Prompts(), QStringList{offer});
        EXPECT_EQ(testing::Ui().Shown()[0].style, platform::mb::Question | platform::mb::YesNo);
    }
    // The recorded prompts outlast the block above. Without clearing them the next comparison
    // would also see the old offer.
    testing::Ui().Clear();
    {
        cCartbank cartbank;
        setAll(cartbank, "c:\\Store\\New");
        // With creation switched off, a folder that is merely missing counts as a bad location and
        // leads straight to the offer, without a message about creating it.
        cartbank.AutoCreateLocations = false;
        testing::Ui().QueueResult(No);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        EXPECT_EQ(testing::Ui().Prompts(), QStringList{offer});
    }
    testing::Ui().Clear();
    {
        ASSERT_TRUE(testing::WriteFile("c:\\Blocked", "a file where a folder should be"));
        cCartbank cartbank;
        setAll(cartbank, "c:\\Store");
        // The parent is a plain file, so this folder cannot be created although creation is
        // switched on.
        cartbank.SetAudioLocation(4, "c:\\Blocked\\Audio");
        // Two boxes appear in this case, first the message about the failed folder and then the
        // offer, so two answers are queued in that order.
        testing::Ui().QueueResult(platform::mb::OK);
        testing::Ui().QueueResult(No);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        EXPECT_EQ(testing::Ui().Prompts(),
                  (QStringList{"The Audio Location 'c:\\Blocked\\Audio' could not be created", offer}));
        EXPECT_EQ(testing::Ui().Shown()[0].style, platform::mb::Exclamation);
    }
}

TEST(CartbankCheck, DiscoveredStoreFillsTheGaps) {
    // Location 1 has two candidates on C: (the later pattern wins) and one on
    // D: (the later drive wins); location 3 lies in a folder of its own.
    writeListFile("c:\\CartBank", 1);
    writeListFile("c:\\Data\\Audio", 1);
    writeListFile("d:\\Orvale\\CartBank", 1);
    writeListFile("d:\\Halvern\\Audio\\Audio3", 3);
    writeListFile("c:\\Empty", 2, QByteArray());   // an empty list file does not count
    // The settings are read from the folder found for location 1, which the count of 4000 proves.
    // Version 2.6 keeps that read from starting an upgrade.
    ASSERT_TRUE(testing::WriteFile("d:\\Orvale\\CartBank\\Cartbnk.ini", "[Cartbank]\r\nNoCarts=4000\r\nVersion=2.6\r\n"));

    cCartbank cartbank;
    // The first Yes starts the search and the second accepts what it found.
    testing::Ui().QueueResult(Yes);
    testing::Ui().QueueResult(Yes);
    EXPECT_EQ(cartbank.CheckSettings(), cstDiscovered);
    const QString lf(QChar(10));
    // The second prompt names each folder once, although several locations share it. The drive
    // letters appear in upper case.
    EXPECT_EQ(testing::Ui().Prompts().value(1), "An Cartbank has been found in: " + lf + lf +
                                                    "     D:\\Orvale\\CartBank" + lf + "     D:\\Halvern\\Audio\\Audio3" +
                                                    lf + lf + "Do you want to use this information?");
    EXPECT_EQ(cartbank.AudioLocation(1), "D:\\Orvale\\CartBank");
    // A location without a list file of its own takes the folder of the one before it: 2 follows
    // 1, and 4 to 11 follow 3. Had the empty Carts2.LST counted, this would be "C:\Empty".
    EXPECT_EQ(cartbank.AudioLocation(2), "D:\\Orvale\\CartBank");
    for (int16_t i = 3; i <= 11; ++i)
        EXPECT_EQ(cartbank.AudioLocation(i), "D:\\Halvern\\Audio\\Audio3") << i;
    EXPECT_EQ(cartbank.NumberCarts, 4000);
    EXPECT_EQ(cartbank.ProfileName(), "");
}

TEST(CartbankCheck, SearchOutcomesThatFail) {
    const QString lf(QChar(10));
    {
        // Nothing on the drives.
        cCartbank cartbank;
        testing::Ui().QueueResult(Yes);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        // value(1) gives empty text when there is no second prompt, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(testing::Ui().Prompts().value(1),
                  "No existing Cartbank could be found - you will have to manually set the Cartbank Locations");
        EXPECT_EQ(testing::Ui().Shown()[1].style, platform::mb::Information);
    }
    testing::Ui().Clear();
    {
        // A store without location 1: no question is asked.
        writeListFile("c:\\Audio", 5);
        cCartbank cartbank;
        testing::Ui().QueueResult(Yes);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        // The one prompt is the offer to search. Finding location 5 without location 1 ends the
        // check as failed, without a further message.
        EXPECT_EQ(testing::Ui().Prompts().size(), 1);
    }
    testing::Ui().Clear();
    {
        // The user declines what was found; a lower-case list file is found too.
        ASSERT_TRUE(testing::WriteFile("c:\\Audio\\carts1.lst", QByteArray(300, 'x')));
        // The folder tree is not reset between the blocks, so Carts5.LST is still there. The new
        // carts1.lst now makes the find complete enough to be offered.
        cCartbank cartbank;
        testing::Ui().QueueResult(Yes);
        testing::Ui().QueueResult(No);
        EXPECT_EQ(cartbank.CheckSettings(), cstFailed);
        EXPECT_EQ(testing::Ui().Prompts().size(), 2);
        EXPECT_TRUE(testing::Ui().Prompts().value(1).contains("     C:\\Audio" + lf));
        // Declining leaves the object as it was; the found folders are not taken over.
        EXPECT_EQ(cartbank.AudioLocation(1), "");
    }
}

TEST(CartbankSearch, LastFindWinsPerLocation) {
    writeListFile("c:\\Audio", 2);
    writeListFile("c:\\Orvale\\CartBank\\Audio2", 2);
    writeListFile("c:\\Orvale", 7);
    cCartbank cartbank;
    // Starts as true so that the check below proves that the search sets it.
    bool isNetwork = true;
    std::vector<QString> found;
    EXPECT_TRUE(cartbank.LookForAudioLocations(isNetwork, found));
    EXPECT_FALSE(isNetwork);
    ASSERT_EQ(found.size(), 11u);
    // The list counts from 0 and the locations from 1, so entry 0 belongs to location 1 and entry
    // 6 to location 7. A location that was not found is empty text.
    EXPECT_EQ(found[0], "");
    EXPECT_EQ(found[1], "C:\\Orvale\\CartBank\\Audio2");
    EXPECT_EQ(found[6], "C:\\Orvale");
}

// Passes a fixed time to BackupCartbank, so the name of the backup folder is known in advance and
// several backups can fall in the same minute.
class CartbankBackup : public ::testing::Test {
protected:
    // A date is a number of days with the time as a fraction: 14:05 is 845 of 1440 minutes, about
    // 0.587 of a day.
    const double minute = platform::vb::DateSerial(2006, 3, 1) + platform::vb::TimeSerial(14, 5, 0);
    const QString folder = "c:\\Store\\Backups\\2006-03-01 14-05";

    // Tests take an empty result to mean that no copy was made, so the list files in these tests
    // must have content.
    QByteArray backupOf(int location, const QString& backupFolder) const {
        return testing::ReadFile(backupFolder + "\\Carts" + QString::number(location) + ".LST");
    }
};

TEST_F(CartbankBackup, SameMinuteCopiesOnceUnlessForcedAndNeverOverwrites) {
    cCartbank cartbank;
    setAll(cartbank, "c:\\Store");
    // The file of location 3 still stands in the shared folder, but an empty location is skipped
    // and its list file is not copied.
    cartbank.SetAudioLocation(3, "");
    writeListFile("c:\\Store", 1, "first");
    writeListFile("c:\\Store", 2, "second");
    writeListFile("c:\\Store", 3, "not a location of this store");

    EXPECT_TRUE(cartbank.BackupCartbank(false, minute));
    EXPECT_EQ(backupOf(1, folder), "first");
    EXPECT_EQ(backupOf(2, folder), "second");
    EXPECT_EQ(backupOf(3, folder), "");

    writeListFile("c:\\Store", 1, "changed");
    // A second unforced call in the same minute reports success without copying, which is why the
    // changed list does not show up in the backup.
    EXPECT_TRUE(cartbank.BackupCartbank(false, minute));
    EXPECT_EQ(backupOf(1, folder), "first");

    // A forced backup in the same minute gets a folder with the next free number, (2) and then
    // (3). The earlier copies stay as they are.
    EXPECT_TRUE(cartbank.BackupCartbank(true, minute));
    EXPECT_EQ(backupOf(1, folder), "first");
    EXPECT_EQ(backupOf(1, folder + " (2)"), "changed");
    EXPECT_EQ(backupOf(2, folder + " (2)"), "second");

    EXPECT_TRUE(cartbank.BackupCartbank(true, minute));
    EXPECT_EQ(backupOf(1, folder + " (3)"), "changed");
}

TEST_F(CartbankBackup, FailureIsReportedAndStopsTheBackup) {
    cCartbank cartbank;
    // Three separate folders mean three separate Backups folders, so it can be seen how far the
    // run came before it failed.
    cartbank.SetAudioLocation(1, "c:\\One");
    cartbank.SetAudioLocation(2, "c:\\Two");
    cartbank.SetAudioLocation(3, "c:\\Three");
    writeListFile("c:\\One", 1);
    writeListFile("c:\\Two", 2);
    writeListFile("c:\\Three", 3);
    ASSERT_TRUE(testing::WriteFile("c:\\Two\\Backups", "a file in the way"));

    EXPECT_FALSE(cartbank.BackupCartbank(false, minute));
    // Locations are handled in order of number. The copy for location 1 stays after the failure at
    // location 2, and location 3 is not reached.
    EXPECT_FALSE(backupOf(1, "c:\\One\\Backups\\2006-03-01 14-05").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(testing::NativePath("c:\\Three\\Backups")));

    // With no locations set there is nothing to copy, and that counts as success even when the
    // backup is forced.
    cCartbank nothing;
    EXPECT_TRUE(nothing.BackupCartbank(true, minute));
}

// The dialogs through a scripted stand-in.
class ScriptedDialogs : public iCartbankDialogs {
public:
    bool cancel = false;
    QString setLocation1;
    int locationsShown = 0;
    int settingsShown = 0;
    // The result means cancelled, so true stands for a dialog the user gave up. An empty
    // setLocation1 leaves the location alone.
    bool ShowAudioLocations(cCartbank& cartbank) override {
        ++locationsShown;
        if (!setLocation1.isEmpty())
            cartbank.SetAudioLocation(1, setLocation1);
        return cancel;
    }
    void ShowSettings(cCartbank&) override { ++settingsShown; }
};

TEST(CartbankDialogs, LocationDialogCreatesMissingFolders) {
    // The test keeps its own pointer to the dialogs so that it can change the script between calls
    // and read the counters afterwards.
    auto dialogs = std::make_shared<ScriptedDialogs>();
    cCartbank cartbank;
    cartbank.SetDialogs(dialogs);

    dialogs->cancel = true;
    EXPECT_FALSE(cartbank.DisplayAudioLocations());

    dialogs->cancel = false;
    dialogs->setLocation1 = "c:\\Made\\Here";
    EXPECT_TRUE(cartbank.DisplayAudioLocations());
    EXPECT_TRUE(QFileInfo(testing::NativePath("c:\\Made\\Here")).isDir());

    ASSERT_TRUE(testing::WriteFile("c:\\File", "x"));
    // The parent of this folder is a file, so creating it fails. The user is told, and the call
    // returns false although the dialog was confirmed.
    dialogs->setLocation1 = "c:\\File\\Sub";
    EXPECT_FALSE(cartbank.DisplayAudioLocations());
    EXPECT_EQ(testing::Ui().Prompts(), QStringList{"The Audio Location 'c:\\File\\Sub' could not be created"});

    // Without automatic creation the same impossible folder is accepted, since nothing tries to
    // make it.
    cartbank.AutoCreateLocations = false;
    EXPECT_TRUE(cartbank.DisplayAudioLocations());

    EXPECT_TRUE(cartbank.DisplaySettings());
    EXPECT_EQ(dialogs->settingsShown, 1);
    // Four calls showed the dialog: one cancelled, one that created its folder, one that could
    // not, and one with creation switched off.
    EXPECT_EQ(dialogs->locationsShown, 4);

    cCartbank noDialogs;
    // Without dialogs the two calls differ: the locations report false, while the settings still
    // report true.
    noDialogs.SetDialogs(nullptr);
    EXPECT_FALSE(noDialogs.DisplayAudioLocations());
    EXPECT_TRUE(noDialogs.DisplaySettings());
}

} // namespace
} // namespace orvale

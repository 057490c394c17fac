/*
 * Exercises the root object together with its settings, the registry, the folders on disk and the
 * message boxes. Each test starts from a root with the Studio profile loaded and a scripted
 * settings dialog. Questions to the user are answered from a queue that has to be filled before
 * the call, and the prompts that were shown are compared afterwards. Most of the cases concern
 * CheckSettings, which makes the station's folders and registers this computer; the rest cover the
 * settings dialog, editing rights, recent plays and the install folder.
 */
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/ComputerList.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::platform::RegistryStore;
using orvale::platform::RegRoot;
using orvale::platform::mb::No;
using orvale::platform::mb::Yes;
using orvale::testing::NativePath;
using orvale::testing::Ui;
using orvale::testing::WriteFile;

namespace {

const QString kData = QStringLiteral("D:\\Station");

// Plays the part of the user in the settings dialog. It changes the data location just when it is
// confirmed and a new location is given, and counts its calls so that a test can tell whether it
// was opened at all.
class ScriptedSettingsDialog : public iWorkstationSettingsDialog {
public:
    bool confirm = true;
    QString newDataLocation;
    int shown = 0;
    bool Show(cOrvale3Settings& settings) override {
        ++shown;
        if (confirm && !newDataLocation.isEmpty()) settings.SetDataLocation(newDataLocation);
        return confirm;
    }
};

class EngineRoot : public ::testing::Test {
protected:
    // The computer name is fixed first, so that registration does not depend on the machine
    // running the tests. The profile need not exist: loading it then gives the defaults, with no
    // data location.
    void SetUp() override {
        qputenv("ORVALE_COMPUTERNAME", "studio-pc");
        root.Settings()->LoadProfile("Studio");
        root.SetSettingsDialog(dialog);
    }
    void TearDown() override { qunsetenv("ORVALE_COMPUTERNAME"); }
    cOrvale3Settings& settings() { return *root.Settings(); }
    bool exists(const QString& folder) { return platform::fs::FolderExists(folder); }

    cOrvale3 root;
    // Shared with the root object, so a test can change the script after the dialog has been
    // installed.
    std::shared_ptr<ScriptedSettingsDialog> dialog = std::make_shared<ScriptedSettingsDialog>();
};

TEST_F(EngineRoot, ProfileName) {
    EXPECT_EQ(root.GetProfileName("Studio", true), "Studio");
    // Without a name and with multiple profiles not enabled, the answer is the fixed name
    // Profile1.
    EXPECT_EQ(root.GetProfileName("", false), "Profile1");

    struct Chooser : iProfileChooser {
        QString key;
        QString ChooseProfile(const QString& profilesKey) override {
            key = profilesKey;
            return "Breakfast";
        }
    };
    auto chooser = std::make_shared<Chooser>();
    root.SetProfileChooser(chooser);
    // The chooser is asked once this machine-wide value is set. A name given by the caller still
    // wins over it, as the last check shows.
    RegistryStore::Machine().WriteNumber(RegRoot::LocalMachine, "SOFTWARE\\Halvern\\Profiles",
                                         "EnableMultipleProfiles", 1);
    EXPECT_EQ(root.GetProfileName("", false), "Breakfast");
    EXPECT_EQ(chooser->key, "Software\\Halvern\\Orvale v3\\Profiles");
    EXPECT_EQ(root.GetProfileName("Studio", false), "Studio");
}

TEST_F(EngineRoot, CheckSettingsMakesTheFoldersAndRegisters) {
    settings().SetDataLocation(kData);
    // One of the folders is there beforehand, so the check must accept existing folders as well as
    // make the missing ones.
    ASSERT_TRUE(platform::fs::MakeFolder(kData + "\\Logs"));
    ASSERT_TRUE(WriteFile(kData + "\\ViewItems.ini", "[General]\r\nNumberItems=1\r\n"));
    // The first argument allows a search for an existing data location, the second makes the check
    // silent.
    EXPECT_EQ(root.CheckSettings(false, true), cstOK);
    for (const char* sub : {"\\Users", "\\Schedule", "\\Logs", "\\Commands", "\\Scripts", "\\Reports"})
        EXPECT_TRUE(exists(kData + sub)) << sub;
    EXPECT_EQ(orvale::testing::ReadFile(kData + "\\ViewItems.ini"), "[General]\r\nNumberItems=1\r\n");
    // The station had no computer list, so this computer becomes number 1.
    EXPECT_EQ(settings().ComputerID, 1);
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(EngineRoot, CheckSettingsWritesTheDefaultViewItemsWhereTheProfileKeepsThem) {
    settings().SetDataLocation(kData);
    ASSERT_TRUE(platform::fs::MakeFolder(kData));
    ASSERT_TRUE(WriteFile(kData + "\\ViewItems.ini", ""));   // empty counts as missing
    ASSERT_EQ(root.CheckSettings(false, true), cstOK);
    // The default profile takes its view menu from the shared data location, so this reads back
    // the file the check has just written. Entries are numbered from 1.
    const auto items = root.ViewMenuItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 5u);
    EXPECT_EQ((*items)[1].ViewName, "Contact Details");
    EXPECT_EQ((*items)[1].Location, InstallFolder() + "\\HTMLDocs\\ContactDetails.htm");
    EXPECT_EQ((*items)[4].ViewType, vitSeparator);

    // With the station database as the source the file is not used as a fallback, and there is no
    // list.
    settings().ViewMenuSource = vmsStationDatabase;
    EXPECT_FALSE(root.ViewMenuItems());
}

TEST_F(EngineRoot, CheckSettingsOffersToCreateAMissingDataLocation) {
    settings().SetDataLocation(kData);
    const QString question =
        "The Data Location ('D:\\Station') cannot be found\n\nDo you want it to be created for you?";
    // Refusing the offer ends the check before anything is made.
    Ui().QueueResult(No);
    EXPECT_EQ(root.CheckSettings(false, false), cstFailed);
    EXPECT_EQ(Ui().Prompts(), QStringList{question});
    EXPECT_FALSE(exists(kData));

    Ui().Clear();
    Ui().QueueResult(Yes);
    // Answers the text question that a check which is not silent can ask; the silent one below
    // gets by without it.
    Ui().QueueText(QStringLiteral("Studio 1"));
    EXPECT_EQ(root.CheckSettings(false, false), cstOK);
    EXPECT_TRUE(exists(kData + "\\Users"));

    // A silent check makes the folders without asking.
    settings().SetDataLocation("D:\\Other");
    Ui().Clear();
    EXPECT_EQ(root.CheckSettings(false, true), cstOK);
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_TRUE(exists("D:\\Other\\Commands"));
}

// Unattended, the check asks nothing and makes none of the station: a data
// location that is not there, then a computer list without this computer,
// fail it and are named.  Once both are there, the missing folders are made
// inside the data location, but none whose parent is missing (another share).
TEST_F(EngineRoot, AnUnattendedCheckMakesNoneOfTheStation) {
    RegistryStore::Machine().WriteString(RegRoot::LocalMachine, cOrvale3Settings::ProfileKey("Studio") + "\\FileLocations",
                                         "ScheduledLogs", "E:\\Logs\\Schedule");
    // The profile is read again to pick up the folder just stored. The data location is set after
    // that, because loading replaces it with the stored value, which is empty here.
    settings().LoadProfile("Studio");
    settings().SetDataLocation(kData);
    root.SetUnattended(true);
    // These arguments would allow both the search and the questions; being unattended overrides
    // them.
    EXPECT_EQ(root.CheckSettings(true, false), cstFailed);
    // The text names the thing missing, its station path, the real path on this machine and the
    // system's reason.
    EXPECT_EQ(root.MissingStorage(),
              "the Data Location 'D:\\Station' (" + NativePath(kData) + "): No such file or directory");
    EXPECT_FALSE(exists(kData));

    // With the folder there, the check gets one step further and stops at the computer list.
    ASSERT_TRUE(platform::fs::MakeFolder(kData));
    EXPECT_EQ(root.CheckSettings(true, false), cstFailed);
    EXPECT_EQ(root.MissingStorage(), "the computer list 'D:\\Station\\Computer3.lst' (" +
                                         NativePath(kData + "\\Computer3.lst") + "): No such file or directory");
    // The folder is still empty: the list is looked for before any of the subfolders are made.
    EXPECT_EQ(QDir(NativePath(kData)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    ASSERT_TRUE(RegisterComputer(settings(), true));   // as a run that could ask would
    EXPECT_EQ(root.CheckSettings(true, false), cstOK);
    // A check that succeeds also clears the text left by the failed one.
    EXPECT_EQ(root.MissingStorage(), "");
    EXPECT_TRUE(exists(kData + "\\Users"));
    // The schedule folder E:\Logs\Schedule has no parent, so it is not made, and yet the check
    // succeeds.
    EXPECT_FALSE(exists("E:\\Logs"));
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(EngineRoot, CheckSettingsWithoutADataLocation) {
    const QString warning = "You have not entered a 'Data Location' to store the Orvale Files in";
    const QString search = "Do you want to automatically search for existing Orvale System Files?";
    // With no search allowed there is nothing to ask, just a warning, and the silent check below
    // drops even that.
    EXPECT_EQ(root.CheckSettings(false, false), cstFailed);
    EXPECT_EQ(Ui().Prompts(), QStringList{warning});
    EXPECT_EQ(Ui().Shown()[0].style, platform::mb::Exclamation);
    Ui().Clear();
    EXPECT_EQ(root.CheckSettings(false, true), cstFailed);
    EXPECT_TRUE(Ui().Shown().empty());

    // The search question is asked even in a silent check.
    Ui().QueueResult(No);
    EXPECT_EQ(root.CheckSettings(true, true), cstFailed);
    EXPECT_EQ(Ui().Prompts(), QStringList{search});

    // A search that finds nothing fails at the registration, silently.
    Ui().Clear();
    Ui().QueueResult(Yes);
    EXPECT_EQ(root.CheckSettings(true, true), cstFailed);
    EXPECT_EQ(Ui().Prompts(), QStringList{search});
}

TEST_F(EngineRoot, CheckSettingsUsesAFoundDataLocation) {
    // The list must not be empty to count as found. Its 128 bytes also count as one computer
    // already registered, which matters for the number given at the end.
    ASSERT_TRUE(WriteFile("c:\\Orvale\\Computer3.LST", QByteArray(128, ' ')));
    const QString found = "Orvale data has been found in: \n\n     C:\\ORVALE\n\nDo you want to use this information?";

    // Two questions follow each other, so two answers are queued: yes to the search, no to using
    // what it found.
    Ui().QueueResult(Yes);
    Ui().QueueResult(No);
    EXPECT_EQ(root.CheckSettings(true, true), cstFailed);
    // value gives an empty string when there is no second prompt, so a missing question fails the
    // check and does not stop the program.
    EXPECT_EQ(Ui().Prompts().value(1), found);
    EXPECT_EQ(settings().DataLocation(), "");

    Ui().Clear();
    Ui().QueueResult(Yes);
    Ui().QueueResult(Yes);
    // A station that was found gives its own result, not cstOK, so a caller can tell that the data
    // location has changed.
    EXPECT_EQ(root.CheckSettings(true, true), cstDiscovered);
    EXPECT_EQ(settings().DataLocation(), "C:\\ORVALE");
    // Number 1 is taken by the entry already in the list.
    EXPECT_EQ(settings().ComputerID, 2);
}

TEST_F(EngineRoot, DisplaySettings) {
    dialog->confirm = false;
    // A dialog that is not confirmed gives false, with no check and no save.
    EXPECT_FALSE(root.DisplaySettings());
    EXPECT_EQ(dialog->shown, 1);

    // Confirmed: checked silently, then the profile is saved.
    dialog->confirm = true;
    dialog->newDataLocation = kData;
    ASSERT_TRUE(platform::fs::MakeFolder(kData));
    EXPECT_TRUE(root.DisplaySettings());
    EXPECT_EQ(RegistryStore::Machine().ReadString(RegRoot::LocalMachine,
                                                  cOrvale3Settings::ProfileKey("Studio") + "\\FileLocations", "Data"),
              kData);
    EXPECT_TRUE(Ui().Shown().empty());

    // A check that fails saves nothing.
    settings().SetDataLocation("");
    // Cleared so that the dialog does not put the location back; the check then has none and
    // fails.
    dialog->newDataLocation.clear();
    // A marker: the registry still holds 1 from the save above, and a 9 there would mean that the
    // failed check had saved.
    settings().ComputerID = 9;
    EXPECT_FALSE(root.DisplaySettings());
    EXPECT_EQ(RegistryStore::Machine().ReadNumber(RegRoot::LocalMachine,
                                                  cOrvale3Settings::ProfileKey("Studio") + "\\General", "ComputerID"),
              1u);
}

TEST_F(EngineRoot, DisplaySettingsNeedsTheSettingsRight) {
    qputenv("ORVALE_USERNAME", "presenter");
    auto directory = std::make_shared<components::DirectoryObject>();
    ASSERT_EQ(directory->OpenDirectoryFile("c:\\Dir\\Directory.db"), 0);
    ASSERT_TRUE(directory->AddUser("presenter", "pw", 0, "1-10", false));
    // The user has to be logged in before the directory is handed over, since the rights checked
    // below are those of the current user.
    ASSERT_EQ(directory->Login(4, "Test", true), 0);
    root.SetHVDirectory(directory);
    EXPECT_FALSE(root.DisplaySettings());
    // The right is checked before the dialog opens, so the user gets the message and never sees
    // the settings.
    EXPECT_EQ(dialog->shown, 0);
    EXPECT_EQ(Ui().Prompts(), QStringList{"You do not have sufficient permissions to edit the Orvale Settings\n\n"
                                          "Please contact your System Administrator for more information"});

    // Cart edit rights come from the same user.
    EXPECT_TRUE(root.CanEditHDItem("7", false));
    EXPECT_FALSE(root.CanEditHDItem("11", false));
    root.SetHVDirectory(nullptr);
    // Without a directory nobody may edit carts, whereas the settings dialog does open without
    // one, as the test before this relies on.
    EXPECT_FALSE(root.CanEditHDItem("7", true));
    qunsetenv("ORVALE_USERNAME");
}

TEST_F(EngineRoot, RecentPlayWindow) {
    // The time is passed in, so the limits can be tested to the second without waiting.
    const double now = platform::vb::DateSerial(2026, 6, 1) + platform::vb::TimeSerial(12, 0, 0);
    cHardDiskItem cart;
    cart.AudioEnd = 120.0f;   // a 120-second cart
    settings().ComputerID = 2;
    settings().CartbankDisplayRecentPlaysMode = drpDurationMultiple;
    // In this mode the window is a multiple of the cart's length: 3 x 120 = 360 seconds. A play
    // 359 seconds ago is recent, one exactly 360 seconds ago is not.
    settings().CartbankDisplayRecentPlaysDuration = 3;

    // Times are counted in days, hence the division by 86400. Each call overwrites the same play
    // entry, so nothing is left over from the check before.
    auto playedAgo = [&](int seconds, int16_t computer) {
        cart.SetLastPlay(4, now - seconds / 86400.0);
        cart.SetLastPlayLocation(4, computer);
        return root.CheckHDPlayedRecently(&cart, now);
    };
    EXPECT_TRUE(playedAgo(359, 2));
    EXPECT_FALSE(playedAgo(360, 2));
    EXPECT_FALSE(playedAgo(10, 3));   // another computer's play

    settings().CartbankDisplayRecentPlaysMode = drpDurationFixed;
    // In the fixed mode the same setting is a number of seconds and the cart's length plays no
    // part.
    settings().CartbankDisplayRecentPlaysDuration = 60;
    EXPECT_TRUE(playedAgo(59, 2));
    EXPECT_FALSE(playedAgo(60, 2));
    settings().CartbankDisplayRecentPlaysMode = drpOff;
    EXPECT_FALSE(playedAgo(1, 2));
    settings().CartbankDisplayRecentPlaysMode = drpDurationFixed;
    // Number 0 means that this computer is not registered. The play also carries 0, so the two
    // match, and still it does not count.
    settings().ComputerID = 0;
    EXPECT_FALSE(playedAgo(1, 0));
    EXPECT_FALSE(root.CheckHDPlayedRecently(nullptr, now));
}

TEST_F(EngineRoot, PassThroughsAndLibraryState) {
    // Keeps what it was given, to show that the root object passes the database type on unchanged.
    struct Chooser : iDatabaseChooser {
        QString path;
        int32_t type = 0;
        QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool, QWidget*, QObject*) override {
            path = Path;
            type = DatabaseType;
            return "D:\\Station\\Log.mdb";
        }
    };
    EXPECT_EQ(root.ChooseDatabase("D:\\Station", 14, true, nullptr), "");   // no chooser installed
    auto chooser = std::make_shared<Chooser>();
    root.SetDatabaseChooser(chooser);
    EXPECT_EQ(root.ChooseDatabase("D:\\Station", 14, true, nullptr), "D:\\Station\\Log.mdb");
    EXPECT_EQ(chooser->type, 14);

    root.SetDebugMode(5);
    EXPECT_EQ(root.DebugMode(), 5);
    root.SetDebugMode(0);
    root.SetDebugCommandLine(true);
    EXPECT_TRUE(cOrvale3().DebugCommandLine());   // shared by every root object
    // Set back because the flag outlives this root object and would carry over into other tests.
    root.SetDebugCommandLine(false);

    // With nothing connected to the signal, nobody can report success and the answer is false.
    EXPECT_FALSE(root.RaiseProcessCommand("PLAY", true));
    // The handler answers through the last argument, so it must run before the emitting call
    // returns. A lambda connected without a context object is called directly, which ensures that.
    QObject::connect(&root, &cOrvale3::ProcessCommand, [](const QString& command, bool, bool& success) {
        success = command == "PLAY";
    });
    EXPECT_TRUE(root.RaiseProcessCommand("PLAY", true));
    EXPECT_FALSE(root.RaiseProcessCommand("STOP", true));
}

TEST_F(EngineRoot, InstallFolderFromTheRegistryElseTheLibraryFolder) {
    // Nothing is asked about the value here, since the library's folder differs from one machine
    // to another.
    EXPECT_FALSE(InstallFolder().isEmpty());
    RegistryStore::Machine().WriteString(RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3", "InstallationPath",
                                         "  C:\\Program Files\\Orvale  ");
    // The object itself is not used; what counts is that it is built after the registry value is
    // written and before the folder is read.
    const cOrvale3 another;
    // The spaces around the stored path are trimmed.
    EXPECT_EQ(InstallFolder(), "C:\\Program Files\\Orvale");
    // The local source reads the view items from the install folder, not from the data location,
    // which is not even set here.
    settings().ViewMenuSource = vmsLocal;
    ASSERT_TRUE(WriteFile("C:\\Program Files\\Orvale\\ViewItems.ini", "[General]\r\nNumberItems=1\r\n[ViewItem1]\r\nType=1\r\n"));
    const auto items = root.ViewMenuItems();
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[1].ViewType, vitSeparator);
}

} // namespace

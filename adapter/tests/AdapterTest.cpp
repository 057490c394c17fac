// The adapter object: its properties, support files, backups, command files
// and initialisation with the jump-file conversions.
#include "TestStore.h"

#include "adapter/JumpConversion.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <cstring>
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

// Uses the same date format as CreateBackup, so the tests can name the dated folder it makes.
QString today() { return platform::vb::FormatDate(platform::vb::Date(), QStringLiteral("yyyy-mm-dd")); }

// Stores the path exactly as given, blanks included, which the install folder test uses to see
// them trimmed.
void setInstallFolder(const QString& folder) {
    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine,
                                                   QStringLiteral("Software\\Halvern\\Orvale v3"),
                                                   QStringLiteral("InstallationPath"), folder);
    platform::fs::MakeFolder(folder);
}

// A jump button record is 512 bytes: the caption in bytes 0 to 63, the destination in bytes 64 to
// 319. Record 1's destination therefore starts at 576.
QString destination(const QByteArray& jumpFile, int record) {
    return QString::fromLatin1(jumpFile.mid(record * 512 + 64, 256)).trimmed();
}
QString caption(const QByteArray& jumpFile, int record) {
    return QString::fromLatin1(jumpFile.mid(record * 512, 64)).trimmed();
}

TEST(Adapter, Properties) {
    cOrvalev2 a;
    EXPECT_EQ(a.Flags(), 12383);
    EXPECT_EQ(a.AdvancedSettings(),
              QStringLiteral("SongTitles=1 ArtistName1=2 ArtistName2=3 ArtistName3=0 LinkTitles=1 LinkOtherInfo=2"));
    EXPECT_EQ(a.ConfigurationPathExplanation(), QString());
    const auto settings = a.AudioSettings();
    ASSERT_TRUE(settings);
    // Setting a null object must leave the present one in place; the same is expected of
    // SetOrvale3 below.
    a.SetAudioSettings(nullptr);
    EXPECT_EQ(a.AudioSettings(), settings);
    const auto root = a.Orvale3();
    a.SetOrvale3(nullptr);
    EXPECT_EQ(a.Orvale3(), root);

    // Each call must give a separate object with a cart bank of its own, whose first list file has
    // not been opened.
    const auto copy1 = a.EmptyCopy(), copy2 = a.EmptyCopy();
    ASSERT_TRUE(copy1 && copy2);
    EXPECT_NE(copy1, copy2);
    EXPECT_NE(copy1->CartBank(), a.CartBank());
    EXPECT_FALSE(static_cast<cOrvalev2&>(*copy1).Store().Location(1).IsOpen());

    // One debug level behind all three interfaces.
    a.SetDebugMode(7);
    EXPECT_EQ(static_cast<iPlaySysGeneral&>(a).DebugMode(), 7);
    EXPECT_EQ(static_cast<iPlaySysPlayLog&>(a).DebugMode(), 7);
    a.SetDebugMode(0);
}

TEST(Adapter, SupportFilesAreTheSettingsFileAndTheListFiles) {
    TestStore store;
    auto files = store.Adapter().GetSupportFiles();
    ASSERT_TRUE(files);
    // Twelve entries: the leading empty string, the settings file and ten list files.
    ASSERT_EQ(files->size(), 12);
    EXPECT_EQ(files->at(0), QString());
    EXPECT_EQ(files->at(1), QStringLiteral("d:\\Carts\\CARTBNK.INI"));
    EXPECT_EQ(files->at(2), QStringLiteral("d:\\Carts\\Carts1.lst"));
    EXPECT_EQ(files->at(11), QStringLiteral("d:\\Carts\\Carts10.lst"));

    // Emptying the settings file drops it from the list, since only files longer than 0 bytes are
    // reported. The differing case of the name also shows that paths are matched without regard to
    // case.
    WriteFile(QStringLiteral("d:\\Carts\\Cartbnk.ini"), {});
    files = store.Adapter().GetSupportFiles();
    ASSERT_EQ(files->size(), 11);
    EXPECT_EQ(files->at(1), QStringLiteral("d:\\Carts\\Carts1.lst"));
}

TEST(Adapter, BackupsCopyOncePerDayUnlessForced) {
    TestStore store;
    cOrvalev2& a = store.Adapter();
    const QString backup = QStringLiteral("d:\\Carts\\Backups\\") + today() + QStringLiteral("\\Carts1.lst");
    EXPECT_TRUE(a.CreateBackup(false));
    // 300000 bytes are 1000 records of 300 bytes, the record length compared below.
    EXPECT_EQ(platform::fs::FileLength(backup), 300000);
    EXPECT_EQ(Ui().ProgressPercent(), -1);

    // The list file now differs from today's copy, so the copy shows whether a later call replaced
    // it: the unforced call must leave the old record, the forced one must bring in the new.
    store.PutRecord(1, TestStore::Cart(QStringLiteral("Changed")));
    EXPECT_TRUE(a.CreateBackup(false));
    EXPECT_NE(ReadFile(backup).left(300), store.RawRecord(1));
    EXPECT_TRUE(a.CreateBackup(true));
    EXPECT_EQ(ReadFile(backup).left(300), store.RawRecord(1));
}

TEST(Adapter, InitialiseUpgradesTheStoreOnceWithABackup) {
    TestStore store;   // list files made
    const QString ini = QStringLiteral("d:\\Carts\\Cartbnk.ini");
    // An older version number in the settings file is what makes Initialise upgrade the store.
    platform::ini::WritePrivateProfileString("Cartbank", "Version", QStringLiteral("2.5"), ini);
    auto backupFolders = [] {
        return platform::paths::ListDirectory(QStringLiteral("d:\\Carts\\Backups"), "*",
                                              platform::paths::ListKind::Folders);
    };
    // Making the test store must not have left a backup, or the single folder expected below would
    // prove nothing.
    ASSERT_TRUE(backupFolders().isEmpty());
    ASSERT_TRUE(store.Adapter().Initialise());
    EXPECT_EQ(platform::ini::GetPrivateProfileString("Cartbank", "Version", "", ini), QStringLiteral("2.6"));
    const QStringList backups = backupFolders();
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("d:\\Carts\\Backups\\") + backups[0] +
                                       QStringLiteral("\\Carts1.lst")),
              300000);
    // With the version now at 2.6, a second run must succeed without adding a backup folder.
    ASSERT_TRUE(store.Adapter().Initialise());
    EXPECT_EQ(backupFolders(), backups);
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

TEST(Adapter, InitialiseWithoutAFirstLocationFailsAndLeavesTheSettingsFile) {
    WriteProfile(QStringLiteral("d:\\Carts"), 9999, QStringLiteral("2.5"));
    // Written after WriteProfile, so that it blanks the first location of a profile that is
    // otherwise complete.
    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine,
                                                   QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Profile1"),
                                                   QStringLiteral("AudioLocation1"), QString());
    // Taken before Initialise, so the comparison below covers the whole file, including the
    // version, which must stay at 2.5.
    const QByteArray before = ReadFile(QStringLiteral("d:\\Carts\\Cartbnk.ini"));
    cOrvalev2 a;
    a.AudioSettings()->ProfileName = QStringLiteral("Profile1");
    EXPECT_FALSE(a.Initialise());
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral(
                                  "1 locations of the CartBank have not been set : Please check your configuration.")});
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\Carts\\Cartbnk.ini")), before);
    // The other locations are still set, yet no list file may be created for them once the first
    // is found missing.
    EXPECT_FALSE(platform::fs::FileExists(QStringLiteral("d:\\Carts\\Carts2.lst")));
}

TEST(Adapter, InitialiseConvertsTheOldJumpListsOnce) {
    setInstallFolder(QStringLiteral("c:\\Orvale"));
    QByteArray jumps;
    // The middle entry has cart number 0. It must still be converted, so that the buttons after it
    // keep their positions.
    for (auto [cart, text] : {std::pair<int32_t, const char*>{12, "News"}, {0, "Nothing"}, {42, "Weather bed"}}) {
        // An old record is 33 bytes: a 4-byte cart number in the machine's byte order and 29 bytes
        // of text padded with blanks.
        char record[33];
        std::memset(record, ' ', sizeof record);
        std::memcpy(record, &cart, 4);
        std::memcpy(record + 4, text, std::strlen(text));
        jumps.append(record, 33);
    }
    WriteProfile(QStringLiteral("d:\\Carts"), 9999, QStringLiteral("2.6"));
    WriteFile(QStringLiteral("d:\\Carts\\Jumps.lst"), jumps);
    WriteFile(QStringLiteral("c:\\Windows\\orvale.ini"),
              "[CartBank]\r\nNumberCartJumpButtons=2\r\n1JumpCartNumber=5\r\n1JumpDescription=  Top of hour  \r\n");
    // The old files are written before this line because making the store already runs the
    // conversion; the results are read straight afterwards.
    TestStore store;

    const QByteArray shared = ReadFile(QStringLiteral("d:\\Carts\\SharedJumps.jm3"));
    // Three old records of 33 bytes become three of 512, 1536 bytes in all.
    ASSERT_EQ(shared.size(), 3 * 512);
    EXPECT_EQ(destination(shared, 0), QStringLiteral("12"));
    EXPECT_EQ(destination(shared, 1), QStringLiteral("0"));
    EXPECT_EQ(destination(shared, 2), QStringLiteral("42"));
    EXPECT_EQ(caption(shared, 2), QStringLiteral("Weather bed"));
    // Caption and destination take 64 + 256 = 320 bytes; the other 192 bytes of the record must be
    // blanks.
    EXPECT_EQ(shared.mid(320, 192), QByteArray(192, ' '));

    const QByteArray local = ReadFile(QStringLiteral("c:\\Orvale\\LocalJumps.jm3"));
    // The button count in the INI file sets the size. Only button 1 has entries there, so the
    // second record gets an empty caption and destination 0.
    ASSERT_EQ(local.size(), 2 * 512);
    EXPECT_EQ(caption(local, 0), QStringLiteral("Top of hour"));
    EXPECT_EQ(destination(local, 0), QStringLiteral("5"));
    EXPECT_EQ(caption(local, 1), QString());
    EXPECT_EQ(destination(local, 1), QStringLiteral("0"));

    // Existing files, empty ones too, are never replaced.
    WriteFile(QStringLiteral("d:\\Carts\\SharedJumps.jm3"), {});
    ASSERT_TRUE(store.Adapter().Initialise());
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("d:\\Carts\\SharedJumps.jm3")), 0);
}

TEST(Adapter, JumpListEdgeCases) {
    // A last record cut short still counts when the rounding says so (50 bytes
    // are 1.5 records: 2), and its missing bytes read as blanks and zeros.
    QByteArray old(50, ' ');
    const int32_t cart = 7;
    std::memcpy(old.data(), &cart, 4);
    const int32_t second = 9;
    // The second record starts at byte 33 and has only 17 of its 33 bytes, but its cart number is
    // complete and must come through.
    std::memcpy(old.data() + 33, &second, 4);
    const QByteArray out = JumpsListToJumpButtons(old);
    ASSERT_EQ(out.size(), 2 * 512);
    EXPECT_EQ(destination(out, 1), QStringLiteral("9"));
    EXPECT_EQ(JumpsListToJumpButtons(QByteArray(16, 'x')).size(), 0);   // 0.48 records

    // A missing source counts as success, as there is nothing to convert, and must not leave an
    // empty target file.
    EXPECT_TRUE(ConvertJumpsList(QStringLiteral("d:\\none.lst"), QStringLiteral("d:\\out.jm3")));
    EXPECT_FALSE(platform::fs::FileExists(QStringLiteral("d:\\out.jm3")));
    // An absurd button count is cut to kMaxJumpButtons, which bounds the size of the file written.
    WriteFile(QStringLiteral("d:\\big.ini"), "[CartBank]\r\nNumberCartJumpButtons=999999999\r\n");
    EXPECT_TRUE(ConvertIniJumps(QStringLiteral("d:\\big.ini"), QStringLiteral("d:\\out.jm3")));
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("d:\\out.jm3")), int64_t(kMaxJumpButtons) * 512);
}

TEST(Adapter, InstallFolderFallsBackToTheLibrarysFolder) {
    // Must be read before the registry value is set, as the fallback applies only without one.
    const QString folder = AdapterInstallFolder();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("libhvOrvalev2*")}).size() > 0) << folder.toStdString();
    setInstallFolder(QStringLiteral("  c:\\Orvale  "));
    EXPECT_EQ(AdapterInstallFolder(), QStringLiteral("c:\\Orvale"));
}

TEST(Adapter, CommandFiles) {
    cOrvalev2 a;
    a.Orvale3()->Settings()->SetDataLocation(QStringLiteral("d:\\Data"));
    // Without any command files the list still holds its leading empty entry.
    EXPECT_EQ(a.GetCommandReferences(), QStringList{QString()});
    WriteFile(QStringLiteral("d:\\Data\\Commands\\Stop.cm3"), "CommandType=2 LeaveActive=1\r\nCOM1\r\nSTOP\r\n");
    WriteFile(QStringLiteral("d:\\Data\\Commands\\Start.cm3"), "CommandType=1\r\n\r\nPLAY\r\n");
    // Lies one folder above Commands: it must neither be listed nor be reached by a relative
    // reference.
    WriteFile(QStringLiteral("d:\\Data\\Secret.cm3"), "CommandType=4\r\n\r\nrm -rf\r\n");
    // The names come back sorted and without extension, although Stop was written first.
    EXPECT_EQ(a.GetCommandReferences(), (QStringList{QString(), QStringLiteral("Start"), QStringLiteral("Stop")}));

    // Blanks around the reference are ignored. The first line of the file supplies type and flag,
    // the second the additional settings.
    const tyCommandInfo stop = a.GetCommand(QStringLiteral("  Stop "));
    EXPECT_EQ(stop.CommandType, ectSerial);
    EXPECT_EQ(stop.CommandName, QStringLiteral("Stop"));
    EXPECT_TRUE(stop.LeaveActive);
    EXPECT_EQ(stop.AdditionalSettings, QStringLiteral("COM1"));
    // References that climb out of the Commands folder must give the same ectNone as a missing
    // command, with either kind of slash.
    for (const char* ref : {"Missing", "..\\Secret", "../Secret"})
        EXPECT_EQ(a.GetCommand(QString::fromLatin1(ref)).CommandType, ectNone) << ref;

    // The null is ignored, so the data location set above still applies and all three entries are
    // found.
    a.SetOrvale3(nullptr);
    EXPECT_EQ(a.GetCommandReferences()->size(), 3);
}

} // namespace
} // namespace orvale::testing

// The store-wide settings file "Cartbnk.ini": reading with its defaults, the
// version upgrade behind a backup, and writing.
#include "cartbank/cCartbank.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace orvale {
namespace {

// Runs the settings reader and writer of cCartbank against real files in the test folder tree. The
// fixture gives location 1 a list file, because the version upgrade backs up list files and the
// tests count those copies. A test writes the ini file byte by byte, calls GetCartbankSettings or
// SaveCartbankSettings, and then compares the members, the bytes of the file and the number of
// backups. Location 1 must be set before the read, since the backup works from the locations and
// not from the folder that is passed in.
const QString kStore = "c:\\Store";
const QString kIni = "c:\\Store\\Cartbnk.ini";

class CartbankSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(testing::NativePath(kStore)));
        ASSERT_TRUE(testing::WriteFile(kStore + "\\Carts1.LST", QByteArray(300, 'x')));
        cartbank.SetAudioLocation(1, kStore);
    }
    // How many backups of location 1's list file exist.
    int backups() const {
        // Without a Backups folder entryList gives an empty list, so the count is 0 and not an
        // error. A backup folder that lacks Carts1.LST is not counted.
        const QDir dir(testing::NativePath(kStore + "\\Backups"));
        int count = 0;
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            count += QFileInfo::exists(dir.filePath(sub + "/Carts1.LST")) ? 1 : 0;
        return count;
    }

    cCartbank cartbank;
};

TEST_F(CartbankSettingsFile, MissingFileGivesDefaultsAndIsUpgraded) {
    // These three start away from their defaults, so the test shows that a missing file resets
    // members instead of leaving them as they were.
    cartbank.NumberCarts = 1;
    cartbank.CDDBServer = "old";
    cartbank.NewCartBackColour = 5;
    EXPECT_TRUE(cartbank.GetCartbankSettings(kStore));
    EXPECT_EQ(cartbank.NumberCarts, 9999);
    EXPECT_EQ(cartbank.PictureFileExtension, "JPG");
    EXPECT_EQ(cartbank.AllowAudioFileLinking, 0);
    EXPECT_EQ(cartbank.UseIndividualCartListFiles, 0);
    EXPECT_EQ(cartbank.StoreCopyrightInformationInCartChunk, 0);
    // The constant is too large for int32_t, so the cast keeps its bits and gives the negative
    // number -2147483633.
    EXPECT_EQ(cartbank.NewCartBackColour, static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(cartbank.NewCartForeColour, static_cast<int32_t>(0x80000012));
    EXPECT_EQ(cartbank.CDRipNormalisePercent, 63);
    EXPECT_EQ(cartbank.CDDBServer, cCartbank::DefaultCDDBServer);
    EXPECT_EQ(cartbank.CDDBEmailAddress, "");
    // The member tells what the file held before the upgrade. With no file that is 0, even though
    // 2.6 has just been written.
    EXPECT_EQ(cartbank.CartbankVersion, 0.0f);
    EXPECT_EQ(backups(), 1);
    // The upgrade stores the version alone. The defaults stay in memory and are not written out as
    // keys.
    EXPECT_EQ(testing::ReadFile(kIni), "[Cartbank]\r\nVersion=2.6\r\n");
}

TEST_F(CartbankSettingsFile, VersionDecidesTheUpgrade) {
    struct Case {
        const char* version;   // nullptr: no Version key
        bool upgraded;
    };
    // The leading number of the text decides: "2.60 beta" counts as 2.6 and is left alone, as is
    // the higher "3". Text without a number, an empty value and a missing key all rank below 2.6
    // and are upgraded.
    const Case cases[] = {{"2.6", false}, {"3", false}, {"2.60 beta", false}, {"2.5", true},
                          {"abc", true},  {"", true},   {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "(none)");
        // Backups of the case before would spoil the count, so each case starts without any.
        QDir(testing::NativePath(kStore + "\\Backups")).removeRecursively();
        QByteArray ini = "; kept\r\n[Cartbank]\r\nNoCarts=500\r\n";
        if (c.version)
            ini += QByteArray("Version=") + c.version + "\r\n";
        ASSERT_TRUE(testing::WriteFile(kIni, ini));

        EXPECT_TRUE(cartbank.GetCartbankSettings(kStore));
        EXPECT_EQ(cartbank.NumberCarts, 500);
        if (!c.upgraded) {
            EXPECT_EQ(testing::ReadFile(kIni), ini);
            EXPECT_EQ(backups(), 0);
            continue;
        }
        EXPECT_EQ(backups(), 1);
        const QByteArray after = testing::ReadFile(kIni);
        // The comment line and the other key must survive the upgrade in their old place. The new
        // version is looked for separately, as it may replace an old line or be added.
        EXPECT_TRUE(after.startsWith("; kept\r\n[Cartbank]\r\nNoCarts=500\r\n")) << after.constData();
        EXPECT_TRUE(after.contains("Version=2.6\r\n")) << after.constData();
        // Read again within the same minute: no second backup, no change.
        EXPECT_TRUE(cartbank.GetCartbankSettings(kStore));
        EXPECT_EQ(backups(), 1);
        EXPECT_EQ(testing::ReadFile(kIni), after);
    }
}

TEST_F(CartbankSettingsFile, FailedBackupHoldsTheVersionBack) {
    // A plain file with the name of the backup folder keeps that folder from being created, which
    // makes the backup fail.
    ASSERT_TRUE(testing::WriteFile(kStore + "\\Backups", "a file where the backups should go"));
    const QByteArray ini = "[Cartbank]\r\nVersion=2.5\r\nNoCarts=700\r\n[CDDB]\r\nEmailAddress=a@b.c\r\n";
    ASSERT_TRUE(testing::WriteFile(kIni, ini));
    EXPECT_TRUE(cartbank.GetCartbankSettings(kStore));
    // The file still says 2.5, so a later read will find the upgrade due again. The failed backup
    // does not spoil the read itself: it returns true and the values are loaded.
    EXPECT_EQ(testing::ReadFile(kIni), ini);
    EXPECT_EQ(cartbank.NumberCarts, 700);
    EXPECT_EQ(cartbank.CDDBEmailAddress, "a@b.c");
}

TEST_F(CartbankSettingsFile, MissingFolderChangesNothing) {
    cartbank.NumberCarts = 123;
    cartbank.PictureFileExtension = "PNG";
    // A missing folder is a failure that leaves the members alone, unlike a missing ini file in an
    // existing folder, which gives the defaults and true.
    EXPECT_FALSE(cartbank.GetCartbankSettings(""));
    EXPECT_FALSE(cartbank.GetCartbankSettings("c:\\Nowhere"));
    EXPECT_EQ(cartbank.NumberCarts, 123);
    EXPECT_EQ(cartbank.PictureFileExtension, "PNG");
}

TEST_F(CartbankSettingsFile, ValuesAsStored) {
    ASSERT_TRUE(testing::WriteFile(kIni, "[Cartbank]\r\nVersion=2.6\r\nAllowAudioFileLinking=-1\r\n"
                                         "UseIndividualCartListFiles=1\r\nNewCartBackColour=&HFF\r\n"
                                         "NewCartForeColour=255 blue\r\nPictureFileExtension=  gif  \r\n"
                                         "[CDRipping]\r\nNormaliseAudioPercent=70000\r\nAutoTopAudio=-70000\r\n"
                                         "[CartChunk]\r\nUseCopyrightInCartChunk=7\r\n"));
    EXPECT_TRUE(cartbank.GetCartbankSettings(kStore));
    // The flags are compared with 0 because a stored flag may be any number: -1, 1 and 7 all count
    // as on.
    EXPECT_NE(cartbank.AllowAudioFileLinking, 0);
    EXPECT_NE(cartbank.UseIndividualCartListFiles, 0);
    EXPECT_NE(cartbank.StoreCopyrightInformationInCartChunk, 0);
    // "&HFF" is read as hexadecimal, 15 * 16 + 15 = 255. The other colour, "255 blue", gives 255
    // from its leading digits.
    EXPECT_EQ(cartbank.NewCartBackColour, 255);
    EXPECT_EQ(cartbank.NewCartForeColour, 255);
    EXPECT_EQ(cartbank.PictureFileExtension, "gif");
    // Numbers beyond 16 bits stop at the nearest limit. Wrapping round would have turned 70000
    // into 4464.
    EXPECT_EQ(cartbank.CDRipNormalisePercent, 32767);
    EXPECT_EQ(cartbank.CDRipAutoTop, -32768);
}

TEST_F(CartbankSettingsFile, WriteThenReadGivesTheSameValues) {
    // The version is current, so the later read does not start an upgrade. The colour and the
    // foreign section are there to show what a save must leave untouched.
    ASSERT_TRUE(testing::WriteFile(kIni, "[Cartbank]\r\nVersion=2.6\r\nNewCartBackColour=&H80FF00\r\n[Other]\r\nKeep=me\r\n"));
    cartbank.NumberCarts = 12000;
    cartbank.PictureFileExtension = "PNG";
    cartbank.AllowAudioFileLinking = -1;
    cartbank.UseIndividualCartListFiles = 1;
    cartbank.StoreCopyrightInformationInCartChunk = -1;
    cartbank.CDRipAskBeforeProcess = -1;
    // Zero is a real setting here. The reader must return 0 and not fall back on the default of
    // 63.
    cartbank.CDRipNormalisePercent = 0;
    cartbank.CDRipAutoTop = 1;
    cartbank.CDDBEnabled = 1;
    cartbank.CDDBServer = "cd.example.org";
    cartbank.CDDBEmailAddress = "studio@example.org";
    cartbank.CDDBAllowSubmit = -1;
    cartbank.NewCartBackColour = 1;
    cartbank.NewCartForeColour = 2;
    ASSERT_TRUE(cartbank.SaveCartbankSettings(kStore));
    EXPECT_TRUE(testing::ReadFile(kIni).contains("[Other]\r\nKeep=me\r\n"));

    // A second object is used so that the values can come from the file and not from what the
    // first one still holds.
    cCartbank reader;
    ASSERT_TRUE(reader.GetCartbankSettings(kStore));
    EXPECT_EQ(reader.NumberCarts, 12000);
    EXPECT_EQ(reader.PictureFileExtension, "PNG");
    EXPECT_EQ(reader.AllowAudioFileLinking, -1);
    EXPECT_EQ(reader.UseIndividualCartListFiles, 1);
    EXPECT_EQ(reader.StoreCopyrightInformationInCartChunk, -1);
    EXPECT_EQ(reader.CDRipAskBeforeProcess, -1);
    EXPECT_EQ(reader.CDRipNormalisePercent, 0);
    EXPECT_EQ(reader.CDRipAutoTop, 1);
    EXPECT_EQ(reader.CDDBEnabled, 1);
    EXPECT_EQ(reader.CDDBServer, "cd.example.org");
    EXPECT_EQ(reader.CDDBEmailAddress, "studio@example.org");
    EXPECT_EQ(reader.CDDBAllowSubmit, -1);
    // The colours are never written: they come from the file or the defaults.
    EXPECT_EQ(reader.NewCartBackColour, 0x80FF00);
    EXPECT_EQ(reader.NewCartForeColour, static_cast<int32_t>(0x80000012));
}

TEST_F(CartbankSettingsFile, UnwritableFileIsReported) {
    EXPECT_FALSE(cartbank.SaveCartbankSettings("c:\\Nowhere\\At\\All"));
    ASSERT_TRUE(QDir().mkpath(testing::NativePath(kIni)));   // a folder in the file's place
    EXPECT_FALSE(cartbank.SaveCartbankSettings(kStore));
}

} // namespace
} // namespace orvale

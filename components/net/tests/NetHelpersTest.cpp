// URL encoding, result descriptions, ping and download failures, and the
// password store's owner-only file (the keyring is not needed: the tests
// force the file).
#include "components/net/PasswordStore.h"
#include "components/net/cWinINET.h"
#include "platform/Paths.h"
#include "testsupport/SecretScan.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvale::components;

namespace {

// Each row gives the text in UTF-8, the ReplaceSpaces flag and the result. "a/b?c=d.mp3" shows
// that the dot is encoded as well (%2E). For é the two UTF-8 bytes C3 A9 must give the single code
// E9, not "%C3%A9".
TEST(URLEncodeTest, Cases) {
    const struct {
        const char* text;
        bool replaceSpaces;
        const char* encoded;
    } cases[] = {
        {"Tom & Jerry", true, "Tom+%26+Jerry"},
        {"Tom & Jerry", false, "Tom %26 Jerry"},
        {"abcXYZ019", true, "abcXYZ019"},
        {"a/b?c=d.mp3", true, "a%2Fb%3Fc%3Dd%2Emp3"},
        {"caf\xc3\xa9", true, "caf%E9"},            // the code-page code of é
        {"\xe2\x82\xac", true, "%80"},               // € in Windows-1252
        {"", true, ""},
    };
    // The table holds UTF-8 bytes, so both sides are decoded with fromUtf8 before they are
    // compared.
    for (const auto& c : cases)
        EXPECT_EQ(cWinINET::URLEncode(QString::fromUtf8(c.text), c.replaceSpaces), QString::fromUtf8(c.encoded))
            << c.text;
}

// 6 is one past urCancelled, the last result code: an unknown code gives an empty text and not the
// description of a neighbour.
TEST(UploadResultTest, Descriptions) {
    EXPECT_EQ(cWinINET::GetUploadResultDescription(0), QStringLiteral("Upload Successful"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(3), QStringLiteral("Unable to write destination file"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(5), QStringLiteral("The user cancelled the operation"));
    EXPECT_EQ(cWinINET::GetUploadResultDescription(6), QString());
}

// The top-level name "invalid" is reserved and never resolves, so the result does not depend on
// the network. An empty name gives the same -1.
TEST(PingTest, AnUnresolvableNameIsNotPinged) {
    EXPECT_EQ(cWinINET::PingComputer(QStringLiteral("no-such-host.invalid")), -1);
    EXPECT_EQ(cWinINET::PingComputer(QString()), -1);
}

TEST(DownloadTest, AFailedDownloadKeepsTheOldFile) {
    const QString target = QDir(orvale::platform::paths::MachineRoot()).filePath(QStringLiteral("page.htm"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old page");
    // Closing flushes "old page" to the disk before the downloads run; otherwise the final check
    // could miss it.
    file.close();
    cWinINET inet;
    // Port 1 on this computer: nothing listens there.
    EXPECT_EQ(inet.DownloadFile(QStringLiteral("http://127.0.0.1:1/page.htm"), target), urCannotReadSource);
    // This file exists on Linux systems, so the failure has to come from the file: scheme and not
    // from a missing source.
    EXPECT_EQ(inet.DownloadFile(QStringLiteral("file:///etc/passwd"), target), urCannotReadSource);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old page"));
}

// Forces the file store through the environment for each test and removes the variable afterwards,
// so that the choice does not leak into tests that run later in the same process.
class PasswordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("ORVALE_PASSWORD_STORE", "file"); }
    void TearDown() override { qunsetenv("ORVALE_PASSWORD_STORE"); }
};

// A plain TEST and not TEST_F, because the fixture would force the file and the choice itself
// could not be tested.
TEST(PasswordStoreChoiceTest, WithoutAReachableSessionBusTheFileIsUsedAtOnce) {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("ORVALE_PASSWORD_STORE");
    // Built before the bus address is removed, so UsesKeyring has to go by the environment at the
    // time of the call. An answer fixed in the constructor could still reflect the real session
    // bus.
    const PasswordStore store(QStringLiteral("FeedBuilder"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(store.UsesKeyring());
    // A bus address that leads nowhere: no keyring, and no waiting for one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvale-test-bus");
    EXPECT_FALSE(store.UsesKeyring());
    ASSERT_TRUE(store.Write(QStringLiteral("pw-1")));
    EXPECT_EQ(store.Read(), QStringLiteral("pw-1"));
    EXPECT_TRUE(QFile::exists(store.FilePath()));
    // qgetenv gives an empty value for an unset variable, so that case is restored by unsetting it
    // and not by setting an empty address.
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(PasswordStoreTest, TheFileIsTheOwnersAloneAndHoldsNothingElse) {
    const PasswordStore store(QStringLiteral("FeedBuilder"));
    EXPECT_FALSE(store.UsesKeyring());
    // Expects no entry yet under "FeedBuilder", a name that PasswordStoreChoiceTest writes to as
    // well.
    EXPECT_FALSE(store.Read().has_value());
    ASSERT_TRUE(store.Write(QStringLiteral("first-pw")));
    // The second write must replace the first, and its non-ASCII letters must come back unchanged
    // from the file.
    ASSERT_TRUE(store.Write(QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd")));
    EXPECT_EQ(store.Read(), QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd"));

    struct stat file{};
    ASSERT_EQ(::stat(QFile::encodeName(store.FilePath()).constData(), &file), 0);
    // The mask drops the file type and keeps the permission bits: 0600 lets the owner read and
    // write and gives group and others nothing. The folder needs 0700, as its owner must also be
    // able to enter it.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    struct stat folder{};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(store.FilePath()).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // Searches for both passwords, so a copy of the replaced one in another file, such as a log or
    // a backup, would lengthen the list.
    EXPECT_EQ(orvale::testing::FilesHolding({QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd"), QStringLiteral("first-pw")}),
              QStringList{QStringLiteral("private/FeedBuilder.password")});

    // An empty password removes the entry.
    ASSERT_TRUE(store.Write(QString()));
    // A removed entry reads as no value at all, which differs from an empty password, and the file
    // itself must be gone.
    EXPECT_FALSE(store.Read().has_value());
    EXPECT_FALSE(QFile::exists(store.FilePath()));
}

} // namespace

#include "components/directory/DirectoryObject.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using orvale::components::CartPermissions;
using orvale::components::DirectoryObject;

namespace {

const QString kFile = QStringLiteral("c:\\Orvale\\Data\\Directory.db");

TEST(Directory, CartRangesDecideEditing) {
    struct Case { int32_t overall; const char* ranges; int32_t cart; bool allowed; };
    const Case cases[] = {
        {0, "", 5, true},          {0, "1-999", 999, true},  {0, "1-999", 1000, false},
        {0, "1-9, 5000", 5000, true}, {-1, "", 5, false},    {0, "9-1", 5, false},
        {0, "abc", 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CartPermissions(c.overall, c.ranges).CanEditCart(c.cart), c.allowed)
            << c.ranges << " cart " << c.cart;
    }
}

TEST(Directory, PasswordsAreHashedAndChecked) {
    DirectoryObject dir;
    ASSERT_EQ(dir.OpenDirectoryFile(kFile), 0);
    ASSERT_TRUE(dir.AddUser("Presenter", "s3cret", 0, "1-999", false));
    EXPECT_FALSE(dir.AddUser("presenter", "x", 0, "", false));   // names are case-insensitive
    EXPECT_TRUE(dir.CheckPassword("presenter", "s3cret"));
    EXPECT_FALSE(dir.CheckPassword("Presenter", "S3CRET"));
    EXPECT_FALSE(dir.CheckPassword("Nobody", "s3cret"));
    dir.CloseDirectory();
    // The password is nowhere in the file.
    EXPECT_FALSE(orvale::testing::ReadFile(kFile).contains("s3cret"));
}

TEST(Directory, LoginAutomaticAndAskedAndTheEventLog) {
    qputenv("ORVALE_USERNAME", "studio1");
    DirectoryObject dir;
    ASSERT_EQ(dir.OpenDirectoryFile(kFile), 0);
    // No such user: the automatic login falls back to asking; cancelled.
    EXPECT_NE(dir.Login(4, "BankCatalog3", true), 0);
    EXPECT_EQ(dir.CurrentUser(), nullptr);

    ASSERT_TRUE(dir.AddUser("studio1", "", 0, "", true));
    ASSERT_EQ(dir.Login(4, "BankCatalog3", true), 0);
    EXPECT_EQ(dir.CurrentUser()->Name(), "studio1");

    ASSERT_TRUE(dir.AddUser("editor", "pw", 0, "", false));
    orvale::testing::Ui().QueueText(QStringLiteral("editor"));
    orvale::testing::Ui().QueueText(QStringLiteral("wrong"));
    EXPECT_NE(dir.Login(4, "BankCatalog3", false), 0);
    orvale::testing::Ui().QueueText(QStringLiteral("editor"));
    orvale::testing::Ui().QueueText(QStringLiteral("pw"));
    ASSERT_EQ(dir.Login(4, "BankCatalog3", false), 0);
    EXPECT_EQ(dir.CurrentUser()->Name(), "editor");
    // The password is asked in a box that does not show it.
    const auto& shown = orvale::testing::Ui().Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().prompt, "Password");
    EXPECT_TRUE(shown.back().hidden);
    EXPECT_FALSE(shown[shown.size() - 2].hidden);

    EXPECT_NE(dir.EventLog()->AddEvent(2, 1, "Save Cart", "Cart 1001 saved", 1), 0);
    const auto events = dir.EventLog()->Events(1);   // the newest, after the users' administration
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Title, "Save Cart");
    EXPECT_EQ(events[0].User, "editor");
    EXPECT_EQ(events[0].Result, 1);
    qunsetenv("ORVALE_USERNAME");
}

TEST(Directory, DefaultDirectoryLiesInTheProfilesDataLocation) {
    DirectoryObject dir;
    dir.SetProfile("Default");
    EXPECT_NE(dir.OpenDefaultDirectory(true), 0);   // no data location yet
    auto& reg = orvale::platform::RegistryStore::Machine();
    ASSERT_TRUE(reg.WriteString(orvale::platform::RegRoot::LocalMachine,
                                "Software\\Halvern\\Orvale v3\\Profiles\\Default\\FileLocations", "Data",
                                "c:\\Orvale\\Data"));
    EXPECT_EQ(dir.DirectoryFile(), "c:\\Orvale\\Data\\Directory.db");
    ASSERT_EQ(dir.OpenDefaultDirectory(true), 0);
    EXPECT_TRUE(dir.IsOpen());
}

TEST(Directory, DamagedFileDoesNotOpen) {
    ASSERT_TRUE(orvale::testing::WriteFile(kFile, QByteArray(4096, 'x')));
    DirectoryObject dir;
    EXPECT_NE(dir.OpenDirectoryFile(kFile), 0);
    EXPECT_FALSE(dir.IsOpen());
    EXPECT_NE(dir.Login(4, "x", true), 0);
}

} // namespace

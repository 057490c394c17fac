/*
 * Checks who may edit which cart and when a refusal shows a message, first with a missing
 * directory or user, then with a user built in place, then through a real login.
 */
#include "components/directory/DirectoryObject.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
using orvale::components::CartPermissions;
using orvale::components::DirectoryObject;
using orvale::components::DirectoryUser;

namespace {

TEST(CartEditRights, NoDirectoryOrNoUserIsNoRightSilently) {
    EXPECT_FALSE(CanEditCart(nullptr, "42", true));
    DirectoryObject directory;
    ASSERT_EQ(directory.OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
    EXPECT_FALSE(CanEditCart(&directory, "42", true));   // nobody logged in
    EXPECT_FALSE(UserCanEditCart(nullptr, "42", true));
    // Prompt was true in all three calls, so an empty list proves these refusals are silent.
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST(CartEditRights, TheCartNumberIsAskedAndARefusalNamesTheReference) {
    // The range ends at 41, so 41 and 42 test both sides of its limit. The leading zeros show that
    // the number decides, while the message keeps the reference as typed.
    const DirectoryUser user(QStringLiteral("Presenter"), CartPermissions(0, QStringLiteral("1-41")), false);
    EXPECT_TRUE(UserCanEditCart(&user, "00041", true));
    EXPECT_FALSE(UserCanEditCart(&user, "00042", false));
    // Checked before the prompting call, so the one message found below must come from that call.
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
    EXPECT_FALSE(UserCanEditCart(&user, "00042", true));
    EXPECT_EQ(orvale::testing::Ui().Prompts(), QStringList{"You are not allowed to edit cart 00042"});
    EXPECT_FALSE(UserCanEditCart(&user, "", true));
    EXPECT_FALSE(UserCanEditCart(&user, "99999999999", false));   // beyond a 32-bit number
}

TEST(CartEditRights, TheLoggedInUserDecides) {
    // The variable belongs to the whole process, so the last line removes it for later tests.
    qputenv("ORVALE_USERNAME", "studio1");
    DirectoryObject directory;
    ASSERT_EQ(directory.OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
    ASSERT_TRUE(directory.AddUser("studio1", "pw", 0, "100-199", false));
    ASSERT_EQ(directory.Login(4, "Test", true), 0);
    // 150 lies inside the added user's range 100-199 and 250 outside it.
    EXPECT_TRUE(CanEditCart(&directory, "150", false));
    EXPECT_FALSE(CanEditCart(&directory, "250", false));
    EXPECT_FALSE(CanEditCart(&directory, "", false));
    qunsetenv("ORVALE_USERNAME");
}

} // namespace

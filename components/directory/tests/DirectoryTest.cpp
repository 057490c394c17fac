/*
 * Checks the directory of users from inside the process: who can log in, which carts a user may
 * play or edit, what listeners hear of changes, and how preferences are stored. The Directory
 * tests mostly go through a DirectoryObject, which must have a file open before users can be added
 * or logged in, and which then gives out the current user and the event log. Users and preferences
 * are also tried without a file, with preferences reading and writing through two functions handed
 * to them. Login boxes are answered from texts queued beforehand, in the order the boxes will ask,
 * and ORVALE_USERNAME names the running account.
 */
#include "components/directory/DirectoryObject.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using orvale::components::CartPermissions;
using orvale::components::DirectoryObject;
using orvale::components::DirectoryUser;
using orvale::components::UserPreferences;

namespace {

const QString kFile = QStringLiteral("c:\\Orvale\\Data\\Directory.db");

// With an empty list the overall value decides: 0 allows every cart and -1 none. With a list, only
// the carts in it count, both ends included, so 1-999 allows 999 but not 1000. A list that does
// not read, such as "abc" or the reversed "9-1", allows nothing rather than falling back to
// everything.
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

// User names ignore case, while passwords do not: "presenter" finds Presenter, but "S3CRET" is not
// "s3cret".
TEST(Directory, PasswordsAreHashedAndChecked) {
    DirectoryObject dir;
    ASSERT_EQ(dir.OpenDirectoryFile(kFile), 0);
    ASSERT_TRUE(dir.AddUser("Presenter", "s3cret", 0, "1-999", false));
    EXPECT_FALSE(dir.AddUser("presenter", "x", 0, "", false));   // names are case-insensitive
    EXPECT_TRUE(dir.CheckPassword("presenter", "s3cret"));
    EXPECT_FALSE(dir.CheckPassword("Presenter", "S3CRET"));
    EXPECT_FALSE(dir.CheckPassword("Nobody", "s3cret"));
    // The directory is closed before the raw bytes are read, so that the search looks at the file
    // as it is left behind.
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

    // The user bears the running account's name, which is all the automatic login needs; no answer
    // is queued for it.
    ASSERT_TRUE(dir.AddUser("studio1", "", 0, "", true));
    ASSERT_EQ(dir.Login(4, "BankCatalog3", true), 0);
    EXPECT_EQ(dir.CurrentUser()->Name(), "studio1");

    ASSERT_TRUE(dir.AddUser("editor", "pw", 0, "", false));
    // Each login takes two texts, the name first and then the password. A text left over or
    // missing would shift the answers of the next login.
    orvale::testing::Ui().QueueText(QStringLiteral("editor"));
    orvale::testing::Ui().QueueText(QStringLiteral("wrong"));
    EXPECT_NE(dir.Login(4, "BankCatalog3", false), 0);
    orvale::testing::Ui().QueueText(QStringLiteral("editor"));
    orvale::testing::Ui().QueueText(QStringLiteral("pw"));
    ASSERT_EQ(dir.Login(4, "BankCatalog3", false), 0);
    EXPECT_EQ(dir.CurrentUser()->Name(), "editor");
    // The password is asked in a box that does not show it.
    const auto& shown = orvale::testing::Ui().Shown();
    // Two boxes must be there before the last and the one before it are looked at; with fewer,
    // size() - 2 would wrap round to a huge index.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().prompt, "Password");
    EXPECT_TRUE(shown.back().hidden);
    EXPECT_FALSE(shown[shown.size() - 2].hidden);

    // Success is a value other than 0 here, the opposite of Login and OpenDirectoryFile, where 0
    // means success.
    EXPECT_NE(dir.EventLog()->AddEvent(2, 1, "Save Cart", "Cart 1001 saved", 1), 0);
    const auto events = dir.EventLog()->Events(1);   // the newest, after the users' administration
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Title, "Save Cart");
    // The event carries the user logged in last, not studio1, whose name is still in the
    // environment.
    EXPECT_EQ(events[0].User, "editor");
    EXPECT_EQ(events[0].Result, 1);
    qunsetenv("ORVALE_USERNAME");
}

TEST(Directory, DefaultDirectoryLiesInTheProfilesDataLocation) {
    DirectoryObject dir;
    // Only the profile's name is set here. Its data location is looked up in the registry later,
    // as the failing first attempt shows.
    dir.SetProfile("Default");
    EXPECT_NE(dir.OpenDefaultDirectory(true), 0);   // no data location yet
    auto& reg = orvale::platform::RegistryStore::Machine();
    ASSERT_TRUE(reg.WriteString(orvale::platform::RegRoot::LocalMachine,
                                "Software\\Halvern\\Orvale v3\\Profiles\\Default\\FileLocations", "Data",
                                "c:\\Orvale\\Data"));
    // The path follows the registry value written a moment ago without SetProfile being called
    // again, so the failed attempt has not fixed an older answer.
    EXPECT_EQ(dir.DirectoryFile(), "c:\\Orvale\\Data\\Directory.db");
    ASSERT_EQ(dir.OpenDefaultDirectory(true), 0);
    EXPECT_TRUE(dir.IsOpen());
}

TEST(Directory, DamagedFileDoesNotOpen) {
    ASSERT_TRUE(orvale::testing::WriteFile(kFile, QByteArray(4096, 'x')));
    DirectoryObject dir;
    EXPECT_NE(dir.OpenDirectoryFile(kFile), 0);
    EXPECT_FALSE(dir.IsOpen());
    // Without an open file even the automatic login has to fail, not only the opening itself.
    EXPECT_NE(dir.Login(4, "x", true), 0);
}

// What the user's listeners heard: "perm:" or "pref:", the mask and the name.
struct Heard {
    QStringList lines;
    // Both listeners keep a pointer to this object, so it must stay in place for as long as the
    // user can raise events.
    void listen(DirectoryUser& user) {
        user.OnPermissionsChanged([this](int32_t mask, const QString& name) { lines << QStringLiteral("perm:%1:%2").arg(mask).arg(name); });
        user.OnPreferencesChanged([this](int32_t mask, const QString& name) { lines << QStringLiteral("pref:%1:%2").arg(mask).arg(name); });
    }
};

// The two lists overlap only in part: edit covers 1-10 and play 5-20. Cart 1 can therefore only be
// edited, 7 both played and edited, 15 only played, and 30 neither.
TEST(DirectoryUser, RightsPerCartPlayAndEdit) {
    CartPermissions rights(0, QStringLiteral("1-10"));
    rights.SetPlayRanges(QStringLiteral("5-20"));
    DirectoryUser user(QStringLiteral("Presenter"), rights, false);
    struct Case { int32_t cart; bool play; bool edit; };
    for (const Case c : {Case{1, false, true}, Case{7, true, true}, Case{15, true, false}, Case{30, false, false}}) {
        EXPECT_EQ(user.Permissions(c.cart).Play, c.play) << c.cart;
        EXPECT_EQ(user.Permissions(c.cart).Edit, c.edit) << c.cart;
    }
    // No play list: every cart plays; an unreadable one: none does.
    DirectoryUser everyone(QStringLiteral("a"), CartPermissions(-1, {}), false);
    EXPECT_TRUE(everyone.Permissions(99999).Play);
    EXPECT_FALSE(everyone.Permissions(1).Edit);
    // Cart 7 lies within the edit range that these rights still carry, so the refusal to play
    // comes from the unreadable play list alone.
    rights.SetPlayRanges(QStringLiteral("x"));
    everyone.SetPermissions(rights);
    EXPECT_FALSE(everyone.Permissions(7).Play);
}

// Nine calls lead to seven events, because the two that change nothing stay silent. Replacing all
// rights gives an empty name, while a single right or preference gives its own.
TEST(DirectoryUser, ChangesReachTheListenersUntilRemoved) {
    DirectoryUser user(QStringLiteral("Presenter"), CartPermissions(0, {}), false);
    Heard heard;
    heard.listen(user);
    user.SetPermissions(CartPermissions(0, QStringLiteral("1-5")));
    user.SetPermission(QLatin1String(DirectoryUser::SaveSharedPadRuns), true);
    user.SetPermission(QStringLiteral("savesharedpadruns"), true);   // already granted: no event
    // These preferences belong to the user, so a change made through them reaches the listeners
    // registered on the user.
    auto prefs = user.Preferences();
    prefs->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), 1, 3);
    prefs->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), 1, 3);   // unchanged: no event
    // The third argument is the default. Going from 1 back to 3 is still a change of value, so it
    // raises an event although the default is not something that needs keeping.
    prefs->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), 3, 3);   // back to the default
    prefs->SetShowEmptyCarts(true);
    prefs->AddSearchHistory(QStringLiteral("news"));
    // The mask and the empty name are handed on as given, which is why the last line expected is
    // "pref:6:".
    user.RaisePreferencesChanged(6, QString());
    EXPECT_EQ(heard.lines, QStringList({"perm:2:", "perm:2:SaveSharedPadRuns", "pref:2:AudioFullBrowserDisplayMode",
                                        "pref:2:AudioFullBrowserDisplayMode", "pref:2:ShowEmptyCarts",
                                        "pref:2:SearchHistory", "pref:6:"}));

    // A listener that removes itself and the next one while called.
    DirectoryUser other(QStringLiteral("b"), CartPermissions(0, {}), false);
    QStringList calls;
    // Declared ahead of the first listener, which refers to it; the real number is filled in once
    // the second listener is registered, before any event is raised.
    int32_t second = 0;
    const int32_t first = other.OnPreferencesChanged([&](int32_t, const QString&) {
        calls << QStringLiteral("first");
        other.RemoveListener(first);
        other.RemoveListener(second);
    });
    second = other.OnPreferencesChanged([&](int32_t, const QString&) { calls << QStringLiteral("second"); });
    // In this first round the first listener removes both, and the second must be passed over
    // although the round has already begun. The next round finds nobody, so "first" is heard
    // exactly once.
    other.RaisePreferencesChanged(2, QString());
    other.RaisePreferencesChanged(2, QString());
    EXPECT_EQ(calls, QStringList({"first"}));
}

TEST(DirectoryUser, PreferencesOutliveTheirUserQuietly) {
    std::shared_ptr<UserPreferences> kept;
    {
        DirectoryUser user(QStringLiteral("Presenter"), CartPermissions(0, {}), false);
        // This goes away with the block, as does the user. Preferences that still called their
        // listeners afterwards would reach destroyed objects.
        Heard heard;
        heard.listen(user);
        kept = user.Preferences();
    }
    kept->SetCartFont(QFont(QStringLiteral("Arial"), 14));   // no user left to tell
    EXPECT_EQ(kept->CartFont().pointSize(), 14);
}

TEST(UserPreferences, TypedValuesDefaultsAndSearchHistory) {
    // Declared before the preferences because both functions refer to it and it must outlive them.
    std::map<QString, QString> backing;
    // An absent key is told apart from a stored value by an empty optional, and the writer's true
    // reports that the value was kept.
    UserPreferences prefs([&](const QString& key) -> std::optional<QString> {
                              const auto found = backing.find(key);
                              return found == backing.end() ? std::nullopt : std::optional<QString>(found->second);
                          },
                          [&](const QString& key, const QString& value) { backing[key] = value; return true; });
    EXPECT_EQ(prefs.GetPreference(QStringLiteral("AudioMiniBrowserDisplayMode"), 2).toInt(), 2);
    prefs.SetPreference(QStringLiteral("AudioMiniBrowserDisplayMode"), 1, 2);
    EXPECT_EQ(backing[QStringLiteral("AudioMiniBrowserDisplayMode")], QStringLiteral("1"));
    // The map itself distinguishes case, so finding the value under the small-letter key is the
    // work of UserPreferences.
    EXPECT_EQ(prefs.GetPreference(QStringLiteral("audiominibrowserdisplaymode"), 2).toInt(), 1);
    prefs.SetPreference(QStringLiteral("AudioMiniBrowserDisplayMode"), 2, 2);   // the default is not kept
    EXPECT_EQ(backing[QStringLiteral("AudioMiniBrowserDisplayMode")], QString());
    EXPECT_FALSE(prefs.ShowEmptyCarts());
    prefs.SetShowEmptyCarts(true);
    EXPECT_TRUE(prefs.ShowEmptyCarts());
    EXPECT_EQ(prefs.CartbankFont().family(), QStringLiteral("Arial"));

    // Newest first, a repeat (in any case) moves to the front, blanks are not kept.
    EXPECT_FALSE(prefs.AddSearchHistory(QStringLiteral("   ")));
    // The list goes from news to Jingle, news; then NEWS replaces news at the front, giving NEWS,
    // Jingle; then weather comes before both. The repeat takes over the new spelling, and
    // positions count from 1.
    for (const char* text : {"news", "Jingle", "NEWS", "weather"}) prefs.AddSearchHistory(QLatin1String(text));
    ASSERT_EQ(prefs.SearchHistoryCount(), 3);
    EXPECT_EQ(prefs.SearchHistoryItem(1), QStringLiteral("weather"));
    EXPECT_EQ(prefs.SearchHistoryItem(2), QStringLiteral("NEWS"));
    EXPECT_EQ(prefs.SearchHistoryItem(3), QStringLiteral("Jingle"));
    EXPECT_EQ(prefs.SearchHistoryItem(4), QString());
    // Thirty more make 33 different texts in all, more than the list keeps, so the count must stop
    // at the limit with the newest still first.
    for (int i = 0; i < 30; ++i) prefs.AddSearchHistory(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(prefs.SearchHistoryCount(), UserPreferences::kSearchHistoryLimit);
    EXPECT_EQ(prefs.SearchHistoryItem(1), QStringLiteral("t29"));
}

} // namespace

namespace {

// The last argument of LoginNamed tells whether a password box may be shown. The running account
// gets in without one, and any other name needs both the permission to ask and the right answer.
TEST(Directory, ANamedLoginNeedsThePasswordUnlessItIsTheRunningAccount) {
    qputenv("ORVALE_USERNAME", "scheduler");
    DirectoryObject dir;
    ASSERT_EQ(dir.OpenDirectoryFile(kFile), 0);
    ASSERT_TRUE(dir.AddUser("scheduler", "", 0, "", false));
    ASSERT_TRUE(dir.AddUser("editor", "pw", 0, "", true));
    auto& ui = orvale::testing::Ui();

    EXPECT_NE(dir.LoginNamed(4, "Tool", "nobody", true), 0);
    // The name matches the running account in spite of the capital letter, so no password is
    // needed although asking is not allowed.
    EXPECT_EQ(dir.LoginNamed(4, "Tool", "Scheduler", false), 0);   // the running account, asked nothing
    EXPECT_EQ(dir.CurrentUser()->Name(), "scheduler");
    EXPECT_TRUE(ui.Shown().empty());

    // another user's rights only with that user's password; a failure leaves
    // nobody logged in
    EXPECT_NE(dir.LoginNamed(4, "Tool", "editor", false), 0);
    // The scheduler was logged in until now. The failed attempt must end that login too, so that
    // nobody goes on working with the earlier user's rights.
    EXPECT_EQ(dir.CurrentUser(), nullptr);
    EXPECT_TRUE(ui.Shown().empty());
    ui.QueueText(QStringLiteral("wrong"));
    EXPECT_NE(dir.LoginNamed(4, "Tool", "editor", true), 0);
    EXPECT_EQ(dir.CurrentUser(), nullptr);
    ui.QueueText(QStringLiteral("pw"));
    ASSERT_EQ(dir.LoginNamed(4, "Tool", "editor", true), 0);
    EXPECT_EQ(dir.CurrentUser()->Name(), "editor");
    // One box for the wrong answer and one for the right: a wrong password ends the call instead
    // of asking again.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[1].prompt, QStringLiteral("Password of editor"));
    qunsetenv("ORVALE_USERNAME");
}

} // namespace

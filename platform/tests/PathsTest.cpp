/*
 * Checks the translation between Windows paths and the native tree that holds the drives: c: maps
 * to drives/c and \\server\share to unc/server/share under the machine root. ToNative also looks
 * up existing names there without regard to case, ToWindows goes the other way, and joining,
 * wildcards and listings are tested on the same kinds of path. The root is process-wide state, so
 * the test that changes it has to put it back.
 */
#include "platform/Paths.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvale::platform;
using orvale::testing::MachineRoot;
using orvale::testing::WriteFile;

namespace {

// Creates an empty file at a native path without going through the path layer, so its case is
// exactly as written. Folders come first because QFile does not make them. A failed ASSERT here
// ends the helper, not the test that called it.
void touchNative(const QString& nativePath) {
    QDir().mkpath(nativePath.left(nativePath.lastIndexOf(u'/')));
    QFile f(nativePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Paths, TranslatesWindowsFormsUnderTheMachineRoot) {
    const QString root = MachineRoot();
    struct Case {
        const char* windows;
        QString native;
    } cases[] = {
        {"C:\\Orvale\\Carts1.LST", root + "/drives/c/Orvale/Carts1.LST"},
        {"d:/Cartbank\\Audio/x.wav", root + "/drives/d/Cartbank/Audio/x.wav"},
        {"c:\\", root + "/drives/c/"},
        {"c:", root + "/drives/c"},
        {"c:\\a\\\\b\\.\\c", root + "/drives/c/a/b/c"},
        // ".." never climbs above the drive's root folder, nor above a share.
        {"c:\\..\\..\\etc\\passwd", root + "/drives/c/etc/passwd"},
        {"\\\\server\\share\\dir\\f.txt", root + "/unc/server/share/dir/f.txt"},
        {"\\\\server\\share\\..\\..\\x", root + "/unc/server/share/x"},
        {"/usr/share/doc", "/usr/share/doc"},
        {"", ""},
    };
    // The drive letter is lowered (C: gives drives/c), doubled separators and . drop out, and
    // forward slashes count as separators. A .. at the top is simply discarded, so
    // c:\..\..\etc\passwd gives drives/c/etc/passwd and a share keeps both its server and share
    // name.
    for (const auto& c : cases) EXPECT_EQ(paths::ToNative(QString::fromUtf8(c.windows)), c.native) << c.windows;
}

TEST(Paths, MachineRootFollowsOverrideThenEnvironment) {
    const QString testRoot = MachineRoot();
    EXPECT_EQ(paths::MachineRoot(), testRoot);
    paths::SetMachineRoot("/tmp/other-root/");
    EXPECT_EQ(paths::MachineRoot(), "/tmp/other-root");
    paths::SetMachineRoot({});
    qputenv("ORVALE_ROOT", "/tmp/env-root");
    EXPECT_EQ(paths::MachineRoot(), "/tmp/env-root");
    qunsetenv("ORVALE_ROOT");
    // ORVALE_ROOT is taken as the root itself, while XDG_DATA_HOME is a parent to which /orvale is
    // added. ORVALE_ROOT is unset first, as it would win.
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(paths::MachineRoot(), "/tmp/xdg/orvale");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(paths::MachineRoot(), QDir::homePath() + "/.local/share/orvale");
    // Override and variable go back to the test root, as tests that run after this one in the same
    // process need it.
    paths::SetMachineRoot(testRoot);
    qputenv("ORVALE_ROOT", testRoot.toUtf8());
}

TEST(Paths, FindsExistingNamesCaseInsensitivelyAndKeepsNewNames) {
    const QString root = MachineRoot();
    touchNative(root + "/drives/d/CartBank/Audio1/Carts1.LST");
    touchNative(root + "/drives/d/CartBank/Audio1/carts2.lst");
    // Existing components are found whatever case the caller uses.
    EXPECT_EQ(paths::ToNative("D:\\CARTBANK\\audio1\\CARTS1.lst"), root + "/drives/d/CartBank/Audio1/Carts1.LST");
    EXPECT_EQ(paths::ToNative("d:\\cartbank\\AUDIO1\\Carts2.LST"), root + "/drives/d/CartBank/Audio1/carts2.lst");
    // A missing file keeps the name it is given, in the folder that exists.
    EXPECT_EQ(paths::ToNative("d:\\cartbank\\audio1\\New Cart.WAV"), root + "/drives/d/CartBank/Audio1/New Cart.WAV");
    // CartBank is matched to the folder on disk; from Missing on there is nothing to look up, so
    // the rest keeps the caller's spelling.
    EXPECT_EQ(paths::ToNative("d:\\cartbank\\Missing\\Sub\\f.txt"), root + "/drives/d/CartBank/Missing/Sub/f.txt");
    // Native paths get the same lookup.
    EXPECT_EQ(paths::ToNative(root + "/drives/d/cartbank/audio1/carts1.lst"),
              root + "/drives/d/CartBank/Audio1/Carts1.LST");
}

// A Linux path outside the machine root names exactly the file it spells:
// "Lower.CSV" is a new file beside "lower.csv", never that file.
TEST(Paths, LinuxPathsOutsideTheRootKeepTheirCase) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // Inside the machine root the lookup would ignore case and the expectations below would not
    // hold, so a temporary folder there ends the test here.
    ASSERT_FALSE(outside.path().startsWith(MachineRoot() + "/"));
    touchNative(outside.path() + "/lists/lower.csv");
    EXPECT_EQ(paths::ToNative(outside.path() + "/lists/Lower.CSV"), outside.path() + "/lists/Lower.CSV");
    EXPECT_EQ(paths::ToNative(outside.path() + "/Lists/lower.csv"), outside.path() + "/Lists/lower.csv");
    EXPECT_EQ(paths::ToNative(outside.path() + "\\lists\\lower.csv"), outside.path() + "/lists/lower.csv");
}

TEST(Paths, ExactNameWinsOverOtherCases) {
    const QString root = MachineRoot();
    touchNative(root + "/drives/c/x/Carts1.LST");
    touchNative(root + "/drives/c/x/carts1.lst");
    EXPECT_EQ(paths::ToNative("c:\\x\\carts1.lst"), root + "/drives/c/x/carts1.lst");
    EXPECT_EQ(paths::ToNative("c:\\x\\Carts1.LST"), root + "/drives/c/x/Carts1.LST");
    // No exact match: the choice is stable (the first by exact name).
    EXPECT_EQ(paths::ToNative("c:\\x\\CARTS1.LST"), root + "/drives/c/x/Carts1.LST");
}

TEST(Paths, ToWindowsAndWindowsFormTests) {
    const QString root = MachineRoot();
    EXPECT_EQ(paths::ToWindows(root + "/drives/c/Orvale/x.log"), "c:\\Orvale\\x.log");
    EXPECT_EQ(paths::ToWindows(root + "/drives/d"), "d:\\");
    EXPECT_EQ(paths::ToWindows(root + "/unc/server/share/a"), "\\\\server\\share\\a");
    EXPECT_EQ(paths::ToWindows("/usr/lib/x"), "/usr/lib/x");
    // drivesx merely begins with drives: the match must end at a path separator.
    EXPECT_EQ(paths::ToWindows(root + "/drivesx/c/a"), root + "/drivesx/c/a");
    EXPECT_EQ(paths::ToNative(paths::ToWindows(root + "/drives/c/a b/c")), root + "/drives/c/a b/c");

    for (const char* yes : {"c:\\x", "C:/x", "c:", "\\\\srv\\share"}) EXPECT_TRUE(paths::IsWindowsForm(yes)) << yes;
    for (const char* no : {"/usr", "rel\\x", "", "\\\\", "c", "1:\\x"}) EXPECT_FALSE(paths::IsWindowsForm(no)) << no;
}

TEST(Paths, JoinKeepsTheFolderSeparatorStyle) {
    EXPECT_EQ(paths::Join("c:\\a", "b.txt"), "c:\\a\\b.txt");
    EXPECT_EQ(paths::Join("c:\\a\\", "\\b.txt"), "c:\\a\\b.txt");
    EXPECT_EQ(paths::Join("c:", "b.txt"), "c:\\b.txt");
    EXPECT_EQ(paths::Join("/tmp/x", "b.txt"), "/tmp/x/b.txt");
    EXPECT_EQ(paths::Join("/tmp/x/", "b.txt"), "/tmp/x/b.txt");
    EXPECT_EQ(paths::Join("", "b.txt"), "b.txt");
}

TEST(Paths, WildcardsMatchLikeDos) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Carts1.LST", "*.lst", true},     {"carts1.lst", "CARTS?.LST", true},
        {"Carts10.LST", "Carts?.LST", false}, {"OVL00001.WAV", "OVL?????.WAV", true},
        {"README", "*.*", true},            {"a.b.c", "*.c", true},
        {"abc", "a*b*c*", true},            {"abd", "a*c", false},
        {"x.lst.bak", "*.lst", false},      {"", "*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    // *.* matches even README, which has no dot; ? takes exactly one character, so Carts?.LST
    // rejects Carts10.LST. The long row of a's has no c to find, and a matcher that retries every
    // split of its stars would take extremely long to say no.
    for (const auto& c : cases)
        EXPECT_EQ(paths::MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Paths, ListDirectorySortsByUpperCaseAndFilters) {
    for (const char* f : {"b.lst", "A.LST", "_x.lst", "c.wav", "a.txt"}) ASSERT_TRUE(WriteFile(QString("c:\\L\\") + f, "x"));
    QDir().mkpath(MachineRoot() + "/drives/c/L/Sub.lst");
    QDir().mkpath(MachineRoot() + "/drives/c/L/folder");

    // "_" (0x5F) sorts after the letters once they are upper-cased.
    EXPECT_EQ(paths::ListDirectory("C:\\l", "*.LST"), QStringList({"A.LST", "b.lst", "_x.lst"}));
    EXPECT_EQ(paths::ListDirectory("c:\\L\\", "*", paths::ListKind::Folders), QStringList({"folder", "Sub.lst"}));
    // Sub.lst is a folder, so it was left out of the first listing, and it comes before _x.lst
    // since S (0x53) is below _ (0x5F).
    EXPECT_EQ(paths::ListDirectory("c:\\L", "*.lst", paths::ListKind::Both),
              QStringList({"A.LST", "b.lst", "Sub.lst", "_x.lst"}));
    EXPECT_TRUE(paths::ListDirectory("c:\\missing", "*").isEmpty());
}

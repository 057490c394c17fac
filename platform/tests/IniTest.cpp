/*
 * Pins down how ini files are read and rewritten through the private-profile calls, with Windows
 * paths under the test root. A test typically stores a whole file, makes reads or edits, and then
 * compares the values read back or the exact bytes left on disk. Lookups fall back to the caller's
 * default; a write takes nullopt to delete a key and returns false when it refuses or fails.
 */
#include "platform/IniFile.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvale::platform;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

namespace {

const char* const kFile = "c:\\Cartbank\\Cartbnk.ini";

// Order matters in this sample: NumberCarts occurs twice in [General], and a second [ general ]
// with padded brackets follows, so a reader that takes the last match or merges sections gives
// wrong answers.
const QByteArray kSample =
    "; store settings\r\n"
    "[General]\r\n"
    "NumberCarts = 9999 \r\n"
    "Picture=\"JPG\"\r\n"
    "Spaced=\"  kept  \"\r\n"
    "Inner=a \"b\" c\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "numbercarts=1\r\n"
    "not a key line\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[ general ]\r\n"
    "Second=2\r\n"
    "[Ints]\r\n"
    "a=12abc\r\n"
    "b=0x1F\r\n"
    "c=-5\r\n"
    "d=\r\n"
    "e=abc\r\n"
    "f=+7\r\n"
    "g=0XfFz\r\n"
    "h=4294967295\r\n"
    "i=\"42\"\r\n"
    "j=-0x10\r\n";

} // namespace

TEST(Ini, ReadsWithTheWindowsRules) {
    ASSERT_TRUE(WriteFile(kFile, kSample));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"general", "NUMBERCARTS", "9999"},   // case-insensitive, first match, trimmed
        {"General", "Picture", "JPG"},        // one pair of quotes removed
        {"General", "Spaced", "  kept  "},    // blanks inside quotes stay
        {"General", "Inner", "a \"b\" c"},
        {"General", "Half", "\"open"},
        {"General", "Empty", ""},
        {"General", "Second", "<default>"},   // only the first [General] counts
        {"General", ";Hidden", "<default>"},  // comments are no keys
        {"General", "not a key line", "<default>"},
        {"Missing", "NumberCarts", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini::GetPrivateProfileString(c.section, c.key, "<default>", kFile), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ini::GetPrivateProfileString("General", "x", "d", "c:\\missing.ini"), "d");
}

TEST(Ini, ReadsIntegersLikeWindows) {
    ASSERT_TRUE(WriteFile(kFile, kSample));
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"a", 12},  {"b", 31}, {"c", -5}, {"d", 77},  // empty value: the default
        {"e", 0},                                      // text without digits: 0
        {"f", 7},   {"g", 255}, {"h", -1}, {"i", 42}, {"j", -16},
        {"missing", 77},
    };
    // Parsing stops at the first character that does not fit: 12abc gives 12, and 0XfFz is hex FF,
    // 255. 4294967295 is 2^32 - 1 and wraps to -1 in the 32-bit result. 77 shows where the default
    // was used: for an empty value or a missing key, but not for e, whose text gives 0.
    for (const auto& c : cases) EXPECT_EQ(ini::GetPrivateProfileInt("Ints", c.key, 77, kFile), c.expected) << c.key;
}

TEST(Ini, WritingChangesOnlyTheKeyAndKeepsTheRest) {
    ASSERT_TRUE(WriteFile(kFile, kSample));
    ASSERT_TRUE(ini::WritePrivateProfileString("GENERAL", "numbercarts", QString("5000"), kFile));
    // NewKey goes after the last non-blank line of the first [General], here the ;Hidden comment,
    // so the blank line before the next section stays where it was.
    ASSERT_TRUE(ini::WritePrivateProfileString("general", "NewKey", QString("v"), kFile));
    ASSERT_TRUE(ini::WritePrivateProfileString("Ints", "b", std::nullopt, kFile));
    ASSERT_TRUE(ini::WritePrivateProfileString("New Section", "k", QString("1"), kFile));

    QByteArray expected = kSample;
    // The line is rebuilt without the blanks around = and after the value, but with the key as the
    // file spells it, not as the caller did. The later numbercarts=1 stays.
    expected.replace("NumberCarts = 9999 \r\n", "NumberCarts=5000\r\n");
    expected.replace(";Hidden=1\r\n", ";Hidden=1\r\nNewKey=v\r\n");
    expected.replace("b=0x1F\r\n", "");
    expected += "[New Section]\r\nk=1\r\n";
    EXPECT_EQ(ReadFile(kFile), expected);
    EXPECT_EQ(ini::GetPrivateProfileString("General", "numbercarts", "", kFile), "5000");
}

TEST(Ini, CreatesFilesAndConvertsLineEnds) {
    ASSERT_TRUE(ini::WritePrivateProfileString("S", "K", QString("caf\u00e9"), "c:\\new.ini"));
    EXPECT_EQ(ReadFile("c:\\new.ini"), "[S]\r\nK=caf\xe9\r\n");   // Windows-1252 bytes
    EXPECT_EQ(ini::GetPrivateProfileString("s", "k", "", "c:\\new.ini"), QString("caf\u00e9"));

    ASSERT_TRUE(WriteFile("c:\\unix.ini", "[A]\nx=1\n\n[B]\ny=2"));
    ASSERT_TRUE(ini::WritePrivateProfileString("A", "z", QString("3"), "c:\\unix.ini"));
    // A write turns every line end of the file into CR LF, also in the section it did not edit,
    // and closes the last line, which had no line end.
    EXPECT_EQ(ReadFile("c:\\unix.ini"), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");

    // Removing from a missing file makes no file; a missing folder fails.
    EXPECT_TRUE(ini::WritePrivateProfileString("S", "K", std::nullopt, "c:\\none.ini"));
    EXPECT_FALSE(fs::FileExists("c:\\none.ini"));
    EXPECT_FALSE(ini::WritePrivateProfileString("S", "K", QString("v"), "c:\\no folder\\x.ini"));
}

TEST(Ini, RefusesNamesAndValuesThatWouldBreakTheFile) {
    ASSERT_TRUE(WriteFile(kFile, "[A]\r\nx=1\r\n"));
    EXPECT_FALSE(ini::WritePrivateProfileString("A", "k=v", QString("1"), kFile));
    EXPECT_FALSE(ini::WritePrivateProfileString("A]", "k", QString("1"), kFile));
    EXPECT_FALSE(ini::WritePrivateProfileString("A", "", QString("1"), kFile));
    EXPECT_FALSE(ini::WritePrivateProfileString("A", "a\nb", QString("1"), kFile));
    // A line break in a value cannot start a section of its own.
    ASSERT_TRUE(ini::WritePrivateProfileString("A", "x", QString("1\r\n[Evil]\r\ny=2"), kFile));
    EXPECT_EQ(ini::SectionNames(kFile), QStringList({"A"}));
    // CR and LF each become one blank, hence two blanks at each of the two breaks; the text stays
    // on the line of x.
    EXPECT_EQ(ini::GetPrivateProfileString("A", "x", "", kFile), "1  [Evil]  y=2");
}

TEST(Ini, SectionsKeysAndDeletion) {
    ASSERT_TRUE(WriteFile(kFile, kSample));
    EXPECT_EQ(ini::SectionNames(kFile), QStringList({"General", "Ints"}));
    EXPECT_EQ(ini::KeyNames("general", kFile),
              QStringList({"NumberCarts", "Picture", "Spaced", "Inner", "Half", "Empty"}));
    ASSERT_TRUE(ini::DeleteSection("GENERAL", kFile));
    // Deleting removed the first block alone, so the second header now counts, shown without the
    // blanks inside its brackets.
    EXPECT_EQ(ini::SectionNames(kFile), QStringList({"general", "Ints"}));   // the second one now
    EXPECT_TRUE(ReadFile(kFile).startsWith("; store settings\r\n[ general ]\r\n"));
    EXPECT_TRUE(ini::SectionNames("c:\\missing.ini").isEmpty());
}

TEST(Ini, UnreadableOrOddFilesReadAsEmptyAndAreNotReplaced) {
    // A folder in place of the file, and a file we may not read.
    ASSERT_TRUE(fs::MakeFolder("c:\\dir.ini"));
    EXPECT_EQ(ini::GetPrivateProfileInt("A", "x", 9, "c:\\dir.ini"), 9);
    EXPECT_FALSE(ini::WritePrivateProfileString("A", "x", QString("1"), "c:\\dir.ini"));

    ASSERT_TRUE(WriteFile("c:\\locked.ini", "[A]\r\nx=1\r\n"));
    ::chmod(QFile::encodeName(orvale::testing::NativePath("c:\\locked.ini")).constData(), 0);
    if (!fs::ReadAll("c:\\locked.ini")) {   // (root can read anything)
        EXPECT_EQ(ini::GetPrivateProfileInt("A", "x", 9, "c:\\locked.ini"), 9);
        // If the unreadable file were taken as empty and written anew, x=1 would be lost; the
        // final read below checks that it is still there.
        EXPECT_FALSE(ini::WritePrivateProfileString("A", "y", QString("2"), "c:\\locked.ini"));
    }
    ::chmod(QFile::encodeName(orvale::testing::NativePath("c:\\locked.ini")).constData(), 0644);
    EXPECT_EQ(ReadFile("c:\\locked.ini"), "[A]\r\nx=1\r\n");

    // Binary junk and a UTF-16 file with a byte-order mark.
    ASSERT_TRUE(WriteFile("c:\\junk.ini", QByteArray("\0\xff[\0=\n\x80\x81", 8)));
    EXPECT_EQ(ini::GetPrivateProfileString("A", "x", "d", "c:\\junk.ini"), "d");
    ASSERT_TRUE(WriteFile("c:\\wide.ini", QByteArray("\xff\xfe[\0A\0]\0\r\0\n\0x\0=\0""1\0", 18)));
    EXPECT_EQ(ini::GetPrivateProfileInt("A", "x", 0, "c:\\wide.ini"), 1);
    ASSERT_TRUE(ini::WritePrivateProfileString("A", "y", QString("2"), "c:\\wide.ini"));
    // The edit keeps the two-byte encoding: of the 18 bytes stored, the mark and eight characters,
    // the first six (mark, [ and A) are unchanged.
    EXPECT_TRUE(ReadFile("c:\\wide.ini").startsWith(QByteArray("\xff\xfe[\0A\0", 6)));
    EXPECT_EQ(ini::GetPrivateProfileInt("A", "y", 0, "c:\\wide.ini"), 2);
}

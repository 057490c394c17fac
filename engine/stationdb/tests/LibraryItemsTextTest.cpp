// The library item's text form: the pairs it writes, reading back, and the
// reader's rules for missing keys, nested keys, numbers and overflow.
#include "engine/stationdb/cDatabaseItem.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// Splits on blanks, so it suits only items whose text values contain none. Empty parts are
// dropped, so a leading or doubled blank adds no pair.
QStringList Pairs(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Every field set to something other than its initial value.
cDatabaseItem FilledItem(const QString& text) {
    // The values sit at limits or need care when written: the largest and smallest 32-bit numbers,
    // both 16-bit limits, leading zeros, and singles that need seven digits or an exponent.
    cDatabaseItem item;
    item.Reference = 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so it could not
    // simply be negated.
    item.ItemNumber = -2147483647 - 1;
    item.ItemType = litLink;
    item.Media = text + "M";
    item.MediaItemNumber = 12;
    item.MediaTrackNumber = -32768;
    item.ItemTitle = text + "T";
    item.Artists = text + "A";
    item.Description = text + "D";
    item.HDReference = "00042";
    item.CategoryString = text + "C";
    item.TypeString = text + "Y";
    item.Gender = "F";
    item.Notes = text + "N";
    item.WebNotes = text + "W";
    item.DABNotes = text + "B";
    item.Year = 2003;
    item.EndingType = cheSlowFade;
    item.RecordingNumber = text + "R";
    item.RecordLabel = text + "L";
    item.Composer = text + "K";
    item.Publisher = text + "P";
    item.Promoter = text + "O";
    item.Length = 187.25f;
    // Seven digits are exactly what the writer keeps, so this value reads back as the same single.
    // One third itself would not.
    item.IntroStart = 0.3333333f;
    item.IntroEnd = -0.5f;
    item.Extro = 1e7f;
    item.Sweeper = 32767;
    return item;
}

// Compares field by field, singles included, with exact equality. A field added to the item has to
// be added here and in FilledItem, or the round trip will not cover it.
void ExpectSame(const cDatabaseItem& a, const cDatabaseItem& b) {
    EXPECT_EQ(a.Reference, b.Reference);
    EXPECT_EQ(a.ItemNumber, b.ItemNumber);
    EXPECT_EQ(a.ItemType, b.ItemType);
    EXPECT_EQ(a.Media, b.Media);
    EXPECT_EQ(a.MediaItemNumber, b.MediaItemNumber);
    EXPECT_EQ(a.MediaTrackNumber, b.MediaTrackNumber);
    EXPECT_EQ(a.ItemTitle, b.ItemTitle);
    EXPECT_EQ(a.Artists, b.Artists);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.HDReference, b.HDReference);
    EXPECT_EQ(a.CategoryString, b.CategoryString);
    EXPECT_EQ(a.TypeString, b.TypeString);
    EXPECT_EQ(a.Gender, b.Gender);
    EXPECT_EQ(a.Notes, b.Notes);
    EXPECT_EQ(a.WebNotes, b.WebNotes);
    EXPECT_EQ(a.DABNotes, b.DABNotes);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.EndingType, b.EndingType);
    EXPECT_EQ(a.RecordingNumber, b.RecordingNumber);
    EXPECT_EQ(a.RecordLabel, b.RecordLabel);
    EXPECT_EQ(a.Composer, b.Composer);
    EXPECT_EQ(a.Publisher, b.Publisher);
    EXPECT_EQ(a.Promoter, b.Promoter);
    EXPECT_EQ(a.Length, b.Length);
    EXPECT_EQ(a.IntroStart, b.IntroStart);
    EXPECT_EQ(a.IntroEnd, b.IntroEnd);
    EXPECT_EQ(a.Extro, b.Extro);
    EXPECT_EQ(a.Sweeper, b.Sweeper);
}

// The order is part of the format: ItemNumber comes before MediaItemNumber and Notes before
// WebNotes, so a reader that finds short keys inside longer ones meets the right one first.
TEST(LibraryItemText, NewItemWritesTheTwentyEightPairsInOrder) {
    EXPECT_EQ(Pairs(cDatabaseItem().Serialisation()),
              (QStringList{"Reference=0", "ItemNumber=0", "ItemType=0", "Media=\"\"", "MediaItemNumber=0",
                           "MediaTrackNumber=0", "ItemTitle=\"\"", "Artists=\"\"", "Description=\"\"",
                           "HDReference=\"\"", "CategoryString=\"\"", "TypeString=\"\"", "Gender=\"\"",
                           "Notes=\"\"", "WebNotes=\"\"", "DABNotes=\"\"", "Year=0", "EndingType=0",
                           "RecordingNumber=\"\"", "RecordLabel=\"\"", "Composer=\"\"", "Publisher=\"\"",
                           "Promoter=\"\"", "Length=0", "IntroStart=0", "IntroEnd=0", "Extro=0", "Sweeper=0"}));
}

TEST(LibraryItemText, NumbersAreWrittenPlain) {
    cDatabaseItem item = FilledItem("x");
    item.IntroStart = 1.0f / 3.0f;      // seven significant digits
    // The text passed to FilledItem has no blanks, as Pairs requires. Enumerated fields appear as
    // their numbers, 3 for the type and 8 for the ending.
    const QStringList pairs = Pairs(item.Serialisation());
    for (const char* pair : {"Reference=2147483647", "ItemNumber=-2147483648", "ItemType=3", "MediaTrackNumber=-32768",
                             "Year=2003", "EndingType=8", "Length=187.25", "IntroStart=0.3333333", "IntroEnd=-0.5",
                             "Extro=1E+07", "Sweeper=32767", "HDReference=\"00042\""})
        EXPECT_TRUE(pairs.contains(QString::fromLatin1(pair))) << pair;
}

TEST(LibraryItemText, RoundTripOfHostileTextsAndLimits) {
    // Texts that look like pairs, quotes, line breaks and keys of later fields.
    for (const QString& hostile : {QStringLiteral("a \"b\" = c\r\nd"), QStringLiteral("x\" Year=1999 Notes=\"y"),
                                   QStringLiteral("WebNotes=1 Sweeper=5"), QStringLiteral("ümlaut ∑ %20 &amp; \t")}) {
        // FilledItem adds a letter after each text, so the trailing blank and tab of the last one
        // are inside the value and are not trimmed. A "Year=1999" in Media stands before the real
        // Year=2003 and must not be read in its place.
        const cDatabaseItem item = FilledItem(hostile);
        cDatabaseItem copy;
        ASSERT_TRUE(copy.SetSerialisation(item.Serialisation()));
        SCOPED_TRACE(hostile.toStdString());
        ExpectSame(copy, item);
    }
}

TEST(LibraryItemText, TextsAreWrittenAndReadWithoutSurroundingBlanks) {
    cDatabaseItem item;
    // The three leading blanks and the trailing one are lost, while the two between the words
    // stay.
    item.ItemTitle = "   Song  Title ";
    const QString text = item.Serialisation();
    cDatabaseItem copy;
    copy.SetSerialisation(text);
    EXPECT_EQ(copy.ItemTitle, "Song  Title");
    // blanks around a value that another writer left in are dropped on reading too
    copy.SetSerialisation(" Artists=\"  Band \" ");
    EXPECT_EQ(copy.Artists, "Band");
}

TEST(LibraryItemText, ANewItemsTextClearsAFilledItem) {
    cDatabaseItem item = FilledItem("z");
    // Empty and zero values are written out and overwrite what the item held, so nothing of the
    // filled item remains.
    ASSERT_TRUE(item.SetSerialisation(cDatabaseItem().Serialisation()));
    ExpectSame(item, cDatabaseItem());
}

// Blank text is a success that leaves every field alone. That differs from text with even one
// pair, which resets the fields it does not mention.
TEST(LibraryItemText, EmptyOrBlankTextChangesNothing) {
    for (const QString& text : {QString(), QStringLiteral("   ")}) {
        cDatabaseItem item = FilledItem("k");
        EXPECT_TRUE(item.SetSerialisation(text));
        ExpectSame(item, FilledItem("k"));
    }
}

TEST(LibraryItemText, ReaderRules) {
    // Year only: every other field is read as missing
    cDatabaseItem item = FilledItem("q");
    // The filled item loses all its other values here: a missing key sets its field back to the
    // initial value.
    item.SetSerialisation("Year=1999");
    cDatabaseItem expected;
    expected.Year = 1999;
    ExpectSame(item, expected);

    // keys are found inside longer keys: WebNotes before Notes serves both
    item.SetSerialisation(" WebNotes=\"web\" Notes=\"plain\"");
    // The search for Notes stops at the end of the WebNotes key, which comes first in this text,
    // so both fields get "web" and "plain" is never read.
    EXPECT_EQ(item.Notes, "web");
    EXPECT_EQ(item.WebNotes, "web");

    struct Case {
        const char* text;
        int16_t year;      // read from the value of Year
    };
    // Values without a number, such as "abc" or nothing at all, give 0 and still count as success.
    // Fractions round before they are stored, and an exponent is honoured, so 2e3 is 2000.
    const Case cases[] = {
        {"year=2001", 2001},       // case is ignored
        {"Year=1998.5", 1998},     // halves to even
        {"Year=1999.5", 2000},
        {"Year=-2.5", -2},
        {"Year=12abc", 12},        // the leading number
        {"Year=abc", 0},
        {"Year=\"1987\"", 1987},   // a quoted number
        {"Year=", 0},
        {"Year=2e3", 2000},
    };
    for (const Case& c : cases) {
        cDatabaseItem read;
        EXPECT_TRUE(read.SetSerialisation(QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(read.Year, c.year) << c.text;
    }
    cDatabaseItem single;
    single.SetSerialisation("Length=0.1 IntroStart=12.345678901");
    // Decimals are rounded to the nearest single, the same as the compiler does for these
    // literals.
    EXPECT_EQ(single.Length, 0.1f);
    EXPECT_EQ(single.IntroStart, 12.345678901f);
}

TEST(LibraryItemText, OverflowKeepsTheFieldAndReadsTheRest) {
    cDatabaseItem item;
    item.Year = 1980;
    item.Reference = 7;
    item.Length = 3.0f;
    // Reference and Year are each one past their limit, and 1e39 is beyond the range of a single.
    // Those three fields keep 7, 1980 and 3 and the call returns False, but the pairs between and
    // after them are still read.
    EXPECT_FALSE(item.SetSerialisation(
        "Reference=2147483648 ItemNumber=5 Year=32768 Length=1e39 ItemTitle=\"kept\" Sweeper=-32768"));
    EXPECT_EQ(item.Reference, 7);
    EXPECT_EQ(item.Year, 1980);
    EXPECT_EQ(item.Length, 3.0f);
    EXPECT_EQ(item.ItemNumber, 5);
    EXPECT_EQ(item.ItemTitle, "kept");
    // The lowest 16-bit value is still in range, so it is not an overflow.
    EXPECT_EQ(item.Sweeper, -32768);
}

} // namespace

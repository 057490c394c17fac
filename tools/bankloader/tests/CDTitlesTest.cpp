// The title split of a CD track row and the separators a looked-up disc's
// titles share, as tables.
#include "Common/General/ParameterText.h"
#include "tools/bankloader/CDTitles.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

// With ctoNormal the first part is the artist, the second the title and the third the description;
// ctoReversed swaps the first two. A fourth part is dropped, so "Grey" appears in none of the
// lines. Double quotes and the blanks round a separator don't reach the lines either.
TEST(CDTitles, SplitTable) {
    const QString various = QStringLiteral("Various"), none;
    struct Case {
        const char* title;
        int order;
        // An empty sep1 lets sep2 do the splitting: "Ann Lee" cut at {SPACE} gives "Ann" and
        // "Lee". When sep1 has a text, the "_" of sep2 is taken out of the lines instead, so
        // "Big_Band" becomes "BigBand".
        const char *sep1, *sep2;
        // Null means not forced. A pointer to an empty string does force, so &none blanks the
        // title of "A - B" and leaves its artist "A".
        const QString* forcedTitle;
        const QString* forcedArtist;
        const char *wantTitle, *wantArtist, *wantDesc;
    } cases[] = {
        {"Red - Blue - Green", ctoNormal, "-", "_", nullptr, nullptr, "Blue", "Red", "Green"},
        {"Red - Blue - Green", ctoReversed, "-", "_", nullptr, nullptr, "Red", "Blue", "Green"},
        {"Red - Blue - Green - Grey", ctoNormal, "-", "_", nullptr, nullptr, "Blue", "Red", "Green"},
        // Without the separator: Normal keeps the title and takes it as artist too.
        {"Whole Title", ctoNormal, "-", "_", nullptr, nullptr, "Whole Title", "Whole Title", ""},
        {"Whole Title", ctoReversed, "-", "_", nullptr, nullptr, "Whole Title", "", ""},
        // Box 1 has a text, so box 2 is never tried.
        {"Ann_Lee", ctoNormal, "-", "_", nullptr, nullptr, "AnnLee", "AnnLee", ""},
        {"Ann Lee", ctoNormal, "", "{SPACE}", nullptr, nullptr, "Lee", "Ann", ""},
        {"Big_Band / Night_Song", ctoNormal, "/", "_", nullptr, nullptr, "NightSong", "BigBand", ""},
        {"Say \"Hi\" - Jo", ctoReversed, "-", "_", nullptr, nullptr, "Say Hi", "Jo", ""},
        {"A - B", ctoNormal, "-", "_", &none, nullptr, "", "A", ""},
        {"A - B", ctoNormal, "-", "_", nullptr, &various, "B", "Various", ""},
        {"", ctoNormal, "-", "_", nullptr, nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        const tyTitleLines lines = MakeCDTitles(QString::fromUtf8(c.title), c.order, QString::fromUtf8(c.sep1),
                                                QString::fromUtf8(c.sep2), c.forcedTitle, c.forcedArtist);
        EXPECT_EQ(lines.Title.toStdString(), c.wantTitle) << c.title;
        EXPECT_EQ(lines.Artist.toStdString(), c.wantArtist) << c.title;
        EXPECT_EQ(lines.Description.toStdString(), c.wantDesc) << c.title;
    }
}

// A separator must occur in all the titles that have a text; empty titles don't rule one out.
// Where several qualify, comma comes before hyphen, and hyphen and underscore before slash. A box
// without a shared separator keeps its default, as box 2 does for "a\b" and "c\d". A list of empty
// titles rules nothing out and so gets "," and "-".
TEST(CDTitles, SharedSeparatorTable) {
    struct Case {
        QStringList titles;
        const char *box1, *box2;
    } cases[] = {
        {{"Ann Lee / First Light", "Bo Day / Second Wind"}, "/", "_"},
        {{"Smith, Jo - Song A", "Day, Bo - Song B"}, ",", "-"},
        {{"Ann Lee / First Light", "", "Bo Day / Wind"}, "/", "_"},
        {{"", ""}, ",", "-"},
        {{"One", "Two"}, "-", "_"},
        {{"a-b_c/d", "e-f_g/h"}, "-", "_"},
        {{"a\\b", "c\\d"}, "\\", "_"},
    };
    for (const Case& c : cases) {
        const auto [one, two] = SharedTitleSeparators(c.titles, QStringLiteral("-"), QStringLiteral("_"));
        EXPECT_EQ(one.toStdString(), c.box1) << c.titles.join('|').toStdString();
        EXPECT_EQ(two.toStdString(), c.box2) << c.titles.join('|').toStdString();
    }
}

// The titles are chosen to upset the parser: blanks, an equals sign, or text that looks like a
// parameter of its own. Just the double quotes may be lost on the way, so "x"y" is expected back
// as "xy".
TEST(CDTitles, ALookedUpTitleReadsBackWhole) {
    components::tyCDDiscDetails disc;
    disc.AlbumName = QStringLiteral("The \"Best\" Of");
    disc.AlbumArtist = QStringLiteral("Various");
    for (const char* title : {"Plain", "Say \"Hi\" Now", "a=b c", " lead", "Title=x y", "AlbumName=z", "x\"y"}) {
        const QString text = CDTrackInformationText(QString::fromUtf8(title), disc);
        EXPECT_EQ(GetParameter(text, "Title", "=", false, " ").toStdString(), QString::fromUtf8(title).remove('"').toStdString())
            << text.toStdString();
        // Whatever the title holds, it must not spill into the other fields of the same text.
        EXPECT_EQ(GetParameter(text, "AlbumArtist", "=", false, " ").toStdString(), "Various") << text.toStdString();
    }
}

} // namespace
} // namespace orvale

// The title lines of a file, by mode and separators.
#include "tools/bankloader/FileTitles.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// Feeds MakeFileTitles with information built in memory, a mode and two separators, and checks the
// title, artist and description it returns. No test here creates a file. The file name modes run
// from a table; the embedded mode is tested by changing one information object step by step, so
// the order of those steps matters. The result is empty when no title can be made, so it is tested
// before its lines are read.
tyFileInformation file(const QString& name) { return tyFileInformation{QStringLiteral("e:\\In\\") + name}; }

TEST(FileTitles, FromTheFileName) {
    const struct {
        int mode;
        const char* name;
        const char* separator1;
        const char* title;
        const char* artist;
        // "Title - Artist - Extra - More" splits at "-" into trimmed parts, and the fourth is
        // dropped. "_" splits only where the first separator is missing, as in "A_B"; otherwise it
        // is removed, giving "TheSong". With {SPACE}, the double space makes an empty third part,
        // hence no description.
        const char* description;
    } cases[] = {
        {tpWholeName, "Old_Song.wav", "-", "OldSong", "", ""},
        {tpTitleArtist, "Title - Artist - Extra - More.wav", "-", "Title", "Artist", "Extra"},
        {tpTitleArtist, "A_B.wav", "-", "A", "B", ""},
        {tpArtistTitle, "Artist-Title.wav", "-", "Title", "Artist", ""},
        {tpTitleArtist, "The_Song-Artist_Name.wav", "-", "TheSong", "ArtistName", ""},
        {tpTitleArtist, "One Two  Three.wav", "{SPACE}", "One", "Two", ""},
        {tpTitleArtist, "Quoted \"Name\".wav", "/", "Quoted Name", "", ""},
        {tpEmbedded, "Nothing_Here.wav", "-", "NothingHere", "", ""},
        {tpWholeName, "Title - Artist.wav", "-", "Title - Artist", "", ""},
    };
    for (const auto& c : cases) {
        const auto lines = MakeFileTitles(file(c.name), c.mode, c.separator1, "_");
        ASSERT_TRUE(lines) << c.name;
        EXPECT_EQ(lines->Title, c.title) << c.name;
        EXPECT_EQ(lines->Artist, c.artist) << c.name;
        EXPECT_EQ(lines->Description, c.description) << c.name;
    }
}

TEST(FileTitles, AnEmptyTitleKeepsTheLinesTheRowHas) {
    // With the title first, the part before "-" is empty, so no lines come back at all, not even
    // the artist.
    EXPECT_FALSE(MakeFileTitles(file("-Artist.wav"), tpTitleArtist, "-", "_"));
    EXPECT_FALSE(MakeFileTitles(tyFileInformation{}, tpWholeName, "-", "_"));
}

TEST(FileTitles, EmbeddedInformationInOrderOfPrecedence) {
    tyFileInformation info = file("File_Name.wav");
    info.CartChunkTitle = "Chunk Title";
    info.CartChunkArtist = "Chunk Artist";
    info.BextChunkDescription = "Bext Title";
    info.BextChunkOriginator = "Bext Artist";
    info.ItemTitle = "Side_Title";
    auto lines = MakeFileTitles(info, tpEmbedded, "-", "_");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->Title, "Side_Title");   // as stored: underscores stay
    EXPECT_EQ(lines->Artist, "");            // nothing from the cart chunk then

    info.ItemTitle.clear();
    lines = MakeFileTitles(info, tpEmbedded, "-", "_");
    EXPECT_EQ(lines->Title, "Chunk Title");
    EXPECT_EQ(lines->Artist, "Chunk Artist");

    // The cart chunk's artist is still set, yet "Bext Artist" is expected: title and artist are
    // taken from the same source, and an empty title passes over the whole source.
    info.CartChunkTitle = "";
    lines = MakeFileTitles(info, tpEmbedded, "-", "_");
    EXPECT_EQ(lines->Title, "Bext Title");
    EXPECT_EQ(lines->Artist, "Bext Artist");

    // The bext fields are still filled, so this also shows the item fields going before them, with
    // the album as the description.
    info.ItemTitle = "T";
    info.ItemArtist = "A";
    info.ItemAlbum = "B";
    lines = MakeFileTitles(info, tpEmbedded, "-", "_");
    EXPECT_EQ(lines->Description, "B");
}

// A title that looks like another item of the information text stays one
// title: the lines are made from the fields, not read back from the text.
TEST(FileTitles, ATitleCannotStandInForAnotherItem) {
    tyFileInformation info = file("x.mp3");
    info.ItemTitle = "Song\" ItemArtist=\"Impostor";
    const auto lines = MakeFileTitles(info, tpEmbedded, "-", "_");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->Title, info.ItemTitle);
    EXPECT_EQ(lines->Artist, "");
}

} // namespace

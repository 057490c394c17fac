/*
 * Checks what reading a cart gives at the basic, extended and full levels. Most tests put a record
 * in the store, some add companion files named by the five-digit cart number, and then they read
 * through the adapter and compare the fields. The basic level answers from the record, and the
 * higher ones also open companion files. A full read may write to the record too, so some tests
 * compare its raw bytes before and after.
 */
#include "TestStore.h"

#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class Reading : public ::testing::Test {
protected:
    std::shared_ptr<cHardDiskItem> get(const QString& ref, enHDInfoLevel level = hiilBasic) {
        return store.Adapter().GetHDItem(ref, level);
    }
    // The three stored lines come back as title, artist and description. Lines two and three are
    // set here as 50-character fields, while the first goes through TestStore::Cart.
    InfoWorkRecord withLines(const QString& l1, const QString& l2 = {}, const QString& l3 = {}) {
        InfoWorkRecord w = TestStore::Cart(l1);
        w.Line2 = FixedLengthText(l2, 50);
        w.Line3 = FixedLengthText(l3, 50);
        return w;
    }

    TestStore store;
    cOrvalev2& a = store.Adapter();
};

TEST_F(Reading, BasicLevelGivesTheRecordsCart) {
    InfoWorkRecord w = withLines(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Desc"));
    w.BackColour = 0x00FF00;
    w.EndType = cheFades;
    w.IntroStart = 1;
    w.IntroEnd = 2;
    // The record's slots count from 0 and the cart's accessors from 1, so slot 0 is read back as
    // LastPlay(1).
    w.LastPlay[0] = 45000.5;
    w.LastPlay[1] = 1e300;   // not a date: skipped
    w.LastPlayLocation[0] = 3;
    store.PutRecord(12, w);

    const auto cart = get(QStringLiteral("  12 "));
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->Reference, QStringLiteral("12"));
    EXPECT_EQ(cart->ItemTitle, QStringLiteral("Title"));
    EXPECT_EQ(cart->ArtistName(1), QStringLiteral("Artist"));
    EXPECT_EQ(cart->description(1), QStringLiteral("Desc"));
    EXPECT_EQ(cart->AudioFileName, QStringLiteral("d:\\Carts\\OVL00012.WAV"));
    EXPECT_EQ(cart->BackColour, 0x00FF00);
    EXPECT_EQ(cart->EndType, cheFades);
    EXPECT_EQ(cart->TotalLength, 10.0f);
    EXPECT_EQ(cart->IntroEnd(), 2.0f);
    EXPECT_EQ(cart->LastPlay(1), 45000.5);
    EXPECT_EQ(cart->LastPlay(2), 0.0);
    EXPECT_EQ(cart->LastPlayLocation(1), 3);
    EXPECT_FALSE(cart->FullInfo);

    // A reference outside 1 to 9999 gives no item at all, unlike the valid but empty number below,
    // which gives an item with length -1 and the default colours.
    for (const char* bad : {"", "0", "-3", "10000"}) EXPECT_FALSE(get(QString::fromLatin1(bad))) << bad;

    const auto empty = get(QStringLiteral("13"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->TotalLength, -1.0f);
    EXPECT_EQ(empty->ItemTitle, QString());
    EXPECT_EQ(empty->BackColour, cHardDiskItem::DefaultBackColour);
    EXPECT_EQ(empty->TextColour, cHardDiskItem::DefaultTextColour);
}

TEST_F(Reading, YearFromTheFirstNumericLine) {
    // The first numeric line decides alone: "5000" ends the search with year 0, although the
    // second line holds 1998. "A word" is not numeric, so the search goes on to 2049. A year line
    // still remains the title.
    struct Case {
        const char *l1, *l2;
        int16_t year;
    } cases[] = {{"1998", "", 1998}, {"5000", "1998", 0}, {"A word", "2049", 2049}, {"1899", "", 0}};
    int32_t n = 20;
    for (const Case& c : cases) {
        store.PutRecord(n, withLines(QString::fromLatin1(c.l1), QString::fromLatin1(c.l2)));
        // The number moves on only here, after the record was put, so the write and the read of a
        // case use the same cart.
        const auto cart = get(QString::number(n++));
        ASSERT_TRUE(cart);
        EXPECT_EQ(cart->Year, c.year) << c.l1;
        EXPECT_EQ(cart->ItemTitle, QString::fromLatin1(c.l1));
    }
}

TEST_F(Reading, TitleLinesLoseTheirBlanksOnly) {
    // Only blanks are cut. A general whitespace trim such as QString::trimmed would also remove
    // the tabs and fail the second case.
    struct Case {
        const char *stored, *shown;
    } cases[] = {{"  Lead and trail  ", "Lead and trail"}, {"\tTab kept\t", "\tTab kept\t"},
                 {"", ""}, {"          ", ""}, {" x", "x"}};
    int32_t n = 40;
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.stored);
        // The same text goes in all three lines, so the rule is checked for title, artist and
        // description alike.
        store.PutRecord(n, withLines(text, text, text));
        const auto cart = get(QString::number(n++));
        ASSERT_TRUE(cart);
        EXPECT_EQ(cart->ItemTitle, QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(cart->ArtistName(1), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(cart->description(1), QString::fromLatin1(c.shown)) << c.stored;
    }
}

// The list item read on its own gives what the list takes from the basic
// read's cart (the interface's own way to the item), cart by cart, and no
// item where there is no cart.
TEST_F(Reading, ListItemIsWhatTheBasicReadGives) {
    InfoWorkRecord full = withLines(QStringLiteral("  Title "), QStringLiteral("Artist"), QStringLiteral(" Desc"));
    full.EndType = cheSustain;
    full.IntroEnd = 2.5f;
    full.Extro = 7.25f;
    full.HookStart = 1;
    full.HookEnd = 4;
    // The top bit marks a loop as defined and the low part holds the count, here 2. The value is
    // too big for a positive int16_t, so the cast keeps the bits and the number turns negative.
    full.LoopWord = int16_t(0x8002);
    full.LoopStart = 1;
    full.LoopEnd = 3;
    store.PutRecord(50, full);
    InfoWorkRecord noLoop = full;
    noLoop.LoopWord = 0;   // loop points stored, but no loop defined
    store.PutRecord(51, noLoop);
    store.PutRecord(52, withLines(QString()));   // blank lines
    InfoWorkRecord gone = full;
    gone.TotalLength = -1;   // an emptied cart: its old titles are not shown
    store.PutRecord(53, gone);

    // Besides the four stored carts, the list holds an empty number (54), a fraction (50.4) and
    // references that name no cart.
    for (const char* ref : {"50", " 51 ", "52", "53", "54", "50.4", "", "0", "-3", "10000", "x"}) {
        SCOPED_TRACE(ref);
        tyHDListItem item, expected;
        // Both items start with the same text, so the comparison also holds the two reads to the
        // same treatment of the item when they return false.
        item.ItemTitle = expected.ItemTitle = QStringLiteral("untouched");
        const bool got = a.GetHDListItem(QString::fromLatin1(ref), item);
        // The qualified name bypasses the override and runs the interface's own version, which
        // serves as the yardstick.
        EXPECT_EQ(got, a.iPlaySysAudio::GetHDListItem(QString::fromLatin1(ref), expected));
        EXPECT_EQ(item, expected);
    }
    tyHDListItem item;
    // Fixed values are checked as well, since the loop above would pass if both ways were wrong
    // alike. Cart 51 has loop points 1 and 3 stored, but its loop word of 0 makes the end -1.
    ASSERT_TRUE(a.GetHDListItem(QStringLiteral("51"), item));
    EXPECT_EQ(item.ItemTitle, QStringLiteral("Title"));
    EXPECT_EQ(item.LoopEnd, -1.0f);
    EXPECT_EQ(item.EndType, int32_t(cheSustain));
}

TEST_F(Reading, LoopWordDecoding) {
    // 0x8005 has the top bit set, so the loop counts, with 5 repeats. 0xC203 plays to the end and
    // reports 0 repeats, although its low bits are not empty. 0x0005 lacks the top bit, so its
    // start reads -1 and its count is dropped.
    struct Case {
        uint16_t word;
        float start;
        int32_t loops;
        bool toEnd;
    } cases[] = {{0xC203, 1.5f, 0, true}, {0x8005, 1.5f, 5, false}, {0x0005, -1.0f, 0, false}};
    int32_t n = 30;
    for (const Case& c : cases) {
        InfoWorkRecord w = TestStore::Cart(QStringLiteral("Loop"));
        w.LoopWord = int16_t(c.word);
        w.LoopStart = 1.5f;
        w.LoopEnd = 3.0f;
        store.PutRecord(n, w);
        const auto cart = get(QString::number(n++));
        ASSERT_TRUE(cart);
        EXPECT_EQ(cart->LoopStart, c.start) << c.word;
        EXPECT_EQ(cart->LoopNumberLoops, c.loops) << c.word;
        EXPECT_EQ(cart->LoopPlayToEnd, c.toEnd) << c.word;
    }
}

TEST_F(Reading, ExtendedLevelReadsTheInformationFileAndCountsPictures) {
    store.PutRecord(40, TestStore::Cart(QStringLiteral("Info")));
    // The values test the parsing: "12.5s" must give 12.5 despite its unit, "%20" becomes a blank,
    // and "50%off" stays whole because "%of" is no hexadecimal escape. The music duration is left
    // out and must read as 0.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00040.INF"),
              "[Copyright]\r\nComposer=Anna\r\nTotalDuration=12.5s\r\nCopyrightCode=X1\r\n"
              "[Internet]\r\nWebNotes=Line%20one\r\nArtistWebLink=http://a.example\r\nOnlineStoreRef=50%off\r\n");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00040.JPG"), "j");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00040-2.JPG"), "j");
    // Number 3 is missing, so the count stops at 2 and this picture is not reached.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00040-4.JPG"), "j");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00040.TXT"), "notes");

    const auto cart = get(QStringLiteral("40"), hiilExtended);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->CopyrightComposer, QStringLiteral("Anna"));
    EXPECT_EQ(cart->CopyrightCode, QStringLiteral("X1"));
    EXPECT_EQ(cart->CopyrightTotalDuration, 12.5f);
    EXPECT_EQ(cart->CopyrightMusicDuration, 0.0f);
    EXPECT_EQ(cart->WebNotes, QStringLiteral("Line one"));
    EXPECT_EQ(cart->ArtistURL, QStringLiteral("http://a.example"));
    EXPECT_EQ(cart->OnlineStoreReference, QStringLiteral("50%off"));
    EXPECT_EQ(cart->PictureCount, 2);
    // The text file exists, but the extended level leaves the notes unread and does not set
    // FullInfo.
    EXPECT_EQ(cart->Notes, QString());
    EXPECT_FALSE(cart->FullInfo);
    EXPECT_EQ(a.GetHDNumberPictures(QStringLiteral("40")), 2);
}

TEST_F(Reading, BasicLevelMarksExtraContentAsMaybe) {
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Flags"));
    // 5 is two bits, 1 and 4. They mark the notes and the web notes, while the DAB notes stay
    // empty.
    w.ExtraContentFlags = 5;
    store.PutRecord(41, w);
    WriteFile(QStringLiteral("d:\\Carts\\OVL00041.TXT"), "notes in a text file");
    const auto cart = get(QStringLiteral("41"));
    ASSERT_TRUE(cart);
    // "Maybe" stands in for the text: the flags say there may be content, and the basic level does
    // not load it. Callers must not take it for real notes.
    EXPECT_EQ(cart->Notes, QStringLiteral("Maybe"));
    EXPECT_EQ(cart->NotesRTF, QStringLiteral("Maybe"));
    EXPECT_EQ(cart->WebNotes, QStringLiteral("Maybe"));
    EXPECT_EQ(cart->DABNotes, QString());
    // The name offered is the .rtf one, even though only a .TXT file was written.
    EXPECT_EQ(cart->NotesFileName, QStringLiteral("d:\\Carts\\OVL00041.rtf"));
}

TEST_F(Reading, FullLevelReadsNotesAndBackFillsTheFlagsOnce) {
    store.PutRecord(50, TestStore::Cart(QStringLiteral("Notes")));
    WriteFile(QStringLiteral("d:\\Carts\\OVL00050.RTF"), "{\\rtf1\\ansi Hello\\par there}");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00050.DAB"), "DAB text");
    const auto cart = get(QStringLiteral("50"), hiilFull);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->NotesRTF, QStringLiteral("{\\rtf1\\ansi Hello\\par there}"));
    // The markup is stripped and \par becomes a CR LF pair, while NotesRTF keeps the source as it
    // was.
    EXPECT_EQ(cart->Notes, QStringLiteral("Hello\r\nthere"));
    EXPECT_EQ(cart->DABNotes, QStringLiteral("DAB text"));
    EXPECT_TRUE(cart->FullInfo);
    InfoWorkRecord read;
    ASSERT_EQ(store.Store().ReadInfoRecord(read, 50), 0);
    // The full read found both files and stored their flags in the record. The title is checked
    // next because that write must leave the rest of the cart intact.
    EXPECT_EQ(read.ExtraContentFlags, kExtraNotes | kExtraDABNotes);
    EXPECT_EQ(read.Line1.trimmed(), QStringLiteral("Notes"));

    // Flags already set are never changed by reading.
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Set"));
    // The flags disagree with the disk on purpose: they name web notes, while the file written is
    // a notes text.
    w.ExtraContentFlags = kExtraWebNotes;
    store.PutRecord(51, w);
    const QByteArray before = store.RawRecord(51);
    WriteFile(QStringLiteral("d:\\Carts\\OVL00051.TXT"), "text");
    ASSERT_TRUE(get(QStringLiteral("51"), hiilFull));
    EXPECT_EQ(store.RawRecord(51), before);

    // An empty number with a notes file left behind stays an empty record.
    const QByteArray emptyBefore = store.RawRecord(52);
    // Storing flags for this file would alter the record of a number that holds no cart, so the
    // raw bytes must stay equal.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00052.TXT"), "stray");
    ASSERT_TRUE(get(QStringLiteral("52"), hiilFull));
    EXPECT_EQ(store.RawRecord(52), emptyBefore);
}

TEST_F(Reading, NotesAreReadUpTo32000Bytes) {
    store.PutRecord(60, TestStore::Cart(QStringLiteral("Long")));
    // A plain text file fills both NotesRTF and Notes, and both are cut from 40000 to 32000.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00060.TXT"), QByteArray(40000, 'n'));
    const auto cart = get(QStringLiteral("60"), hiilFull);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->NotesRTF.size(), 32000);
    EXPECT_EQ(cart->Notes.size(), 32000);
}

TEST_F(Reading, NotesText) {
    // No records are put, so the notes are found by cart number alone. The content decides the
    // treatment, not the extension: cart 71 has no RTF markup and is taken as plain text with its
    // outer blanks cut. In cart 72 the single byte E9 must become é.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00070.RTF"), "{\\rtf1 Rich \\b notes\\b0 }");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00071.RTF"), "  plain text in an RTF file  ");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00072.TXT"), "Caf\xe9");
    EXPECT_EQ(a.GetHDItemNotes(QStringLiteral("70")), QStringLiteral("Rich notes"));
    EXPECT_EQ(a.GetHDItemNotes(QStringLiteral("71")), QStringLiteral("plain text in an RTF file"));
    EXPECT_EQ(a.GetHDItemNotes(QStringLiteral("72")), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(a.GetHDItemNotes(QStringLiteral("73")), QString());
}

TEST_F(Reading, LinkedAudioFilesAndPictureNames) {
    // Only the first line of a link file is the target. Cart 81 has a blank first line, which
    // counts as no link, so its own file name is given.
    WriteFile(QStringLiteral("d:\\Carts\\OVL00080.FLK"), "e:\\Music\\Song.wav\r\nsecond line");
    WriteFile(QStringLiteral("d:\\Carts\\OVL00081.FLK"), "\r\n");
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("80")), QStringLiteral("d:\\Carts\\OVL00080.WAV"));   // linking off
    EXPECT_EQ(a.GetHDLinkFileName(QStringLiteral("80")), QString());

    // The setting takes effect on the next call, without opening the store again.
    a.CartBank()->AllowAudioFileLinking = 1;
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("80")), QStringLiteral("e:\\Music\\Song.wav"));
    // The second argument passes over the link and gives the cart's own file name.
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("80"), true), QStringLiteral("d:\\Carts\\OVL00080.WAV"));
    EXPECT_EQ(a.GetHDLinkFileName(QStringLiteral("80")), QStringLiteral("e:\\Music\\Song.wav"));
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("81")), QStringLiteral("d:\\Carts\\OVL00081.WAV"));
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("0")), QString());
    EXPECT_EQ(a.GetHDAudioFileName(QStringLiteral("10000")), QString());

    // Pictures 0 and 1 share the name without a suffix, and picture 3 gets "-3". This test writes
    // no picture files, so the names are built from the numbers.
    EXPECT_EQ(a.GetHDPictureFileName(QStringLiteral("80"), 0), QStringLiteral("d:\\Carts\\OVL00080.JPG"));
    EXPECT_EQ(a.GetHDPictureFileName(QStringLiteral("80"), 1), QStringLiteral("d:\\Carts\\OVL00080.JPG"));
    EXPECT_EQ(a.GetHDPictureFileName(QStringLiteral("80"), 3), QStringLiteral("d:\\Carts\\OVL00080-3.JPG"));
}

} // namespace
} // namespace orvale::testing

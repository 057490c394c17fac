// The cart record from and to WAV files: the worked examples of both
// conventions, tag items, timers, cue starts, and saving failures.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/tests/wav_fixtures.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <QFile>
#include <cstring>
#include <sys/stat.h>

using namespace orvale;
using namespace orvale::MultimediaAPI;
using namespace wavfix;

namespace {

// The record of the worked examples.
cHardDiskItem exampleRecord() {
    // The times are picked so that they turn into whole samples at 44100 Hz, 1.5 s into 66150 and
    // 30.25 s into 1334025, and the tests can compare the stored timers exactly. AudioEnd and
    // LoopEnd have no timer of their own in either worked example.
    cHardDiskItem r;
    r.ItemTitle = QStringLiteral("Song");
    r.SetArtistName(1, QStringLiteral("AB"));
    r.EndType = cheSustain;
    r.SetIntroEx(1, 1.5f);
    r.SetExtro(30.25f);
    r.AudioEnd = 31.0f;
    r.LoopEnd = -1.0f;
    r.Originator = QStringLiteral("tester");
    // A day count: 45000 is 15 March 2023, the date the bext test expects as text.
    r.OriginationDate = 45000;
    return r;
}

struct Timer { QByteArray usage; int32_t value; };
// The usage field holds four characters with no terminator, so the length must be given. Copying
// raw bytes also keeps the comparison independent of the code page.
Timer timer(const tyCartChunk& c, int i) { return {QByteArray(c.PostTimer[i].Usage, 4), c.PostTimer[i].Value}; }

// ASSERT macros need a function that returns nothing, so a failed read is only recorded here and
// the calling test goes on with whatever the chunk holds.
tyCartChunk readCart(const QString& file, QString* tag = nullptr) {
    tyCartChunk c;
    QString t;
    EXPECT_TRUE(ReadCartChunk(file, c, t));
    if (tag) *tag = t;
    return c;
}

// A 44100 Hz file with a cart chunk built from the given fixed part and tag.
QString cartFile(const QString& name, const tyCartChunk& cart, const QByteArray& tag,
                 const QByteArray& extra = {}) {
    // The tag text follows the 2048-byte fixed part directly, so the chunk's size is 2048 plus the
    // tag's length.
    return writeWave(name, riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16)), chunk("data", QByteArray(1000, 0)),
                                 chunk("cart", QByteArray(reinterpret_cast<const char*>(&cart), 2048) + tag)}) +
                               extra);
}

tyCartChunk blankCart() {
    tyCartChunk c = ZeroCartChunk();
    // Unused timers carry -1, as the plain convention writes them; after zeroing alone they would
    // read as timers at sample 0. The loop must take them by reference to change the chunk itself.
    for (tyPostTimer& t : c.PostTimer) t.Value = -1;
    return c;
}

} // namespace

TEST(WavRecord, AutoDetectSaveRefreshesButWritesNoChunk) {
    // 1764 bytes are 441 frames of 4 bytes, at 44100 Hz exactly the 0.01 s expected below.
    const QByteArray wave = pcmWave(44100, 2, 1764);
    const QString file = writeWave("a.wav", wave);
    cHardDiskItem r;
    r.AudioFileName = file;
    ASSERT_TRUE(r.SaveToWAVFile(file, llfAutoDetect));
    EXPECT_EQ(readBack(file), wave);
    EXPECT_FLOAT_EQ(r.TotalLength, 0.01f);
    EXPECT_EQ(r.AudioFileLength, wave.size());
    EXPECT_EQ(r.AudioKHZ(), 44100);
    // The test sets neither date nor originator, so both must come from the save. Day 40000 lies
    // in 2009, which any current clock passes.
    EXPECT_GT(r.OriginationDate, 40000);
    EXPECT_TRUE(r.Originator.contains(QStringLiteral(" on ")));
    // Even a save that writes no chunk fails when the file does not exist.
    EXPECT_FALSE(r.SaveToWAVFile(QStringLiteral("c:\\audio\\missing.wav"), llfAutoDetect));
}

TEST(WavRecord, PlainCartChunkWorkedExample) {
    // 4000 bytes are only about 0.02 s of audio, far less than the example's times: the timers
    // must come from the record and not be cut to the file's length.
    const QString file = writeWave("plain.wav", pcmWave(44100, 2, 4000));
    cHardDiskItem r = exampleRecord();
    ASSERT_TRUE(r.SaveToWAVFile(file, llfCartChunk));
    QString tag;
    const tyCartChunk c = readCart(file, &tag);
    // Text fields are filled with spaces to their full 64 characters, 4 + 60 here and 2 + 62 for
    // the artist.
    EXPECT_EQ(FieldText(c.Title), QStringLiteral("Song") + QString(60, u' '));
    EXPECT_EQ(FieldText(c.Artist), QStringLiteral("AB") + QString(62, u' '));
    EXPECT_EQ(tag, QStringLiteral("<ENDING>S</ENDING>"));
    EXPECT_EQ(QByteArray(c.Version, 4), QByteArray("0101"));
    EXPECT_EQ(timer(c, 0).usage, QByteArray("INT1"));
    EXPECT_EQ(timer(c, 0).value, 66150);
    EXPECT_EQ(timer(c, 1).usage, QByteArray("SEG1"));
    EXPECT_EQ(timer(c, 1).value, 1334025);
    // The slots after the two used ones hold four blanks and -1, not zero bytes.
    for (int i = 2; i < 8; ++i) {
        EXPECT_EQ(timer(c, i).usage, QByteArray("    ")) << i;
        EXPECT_EQ(timer(c, i).value, -1) << i;
    }
    EXPECT_EQ(c.LevelReference, 0);
    EXPECT_EQ(FieldText(c.ProducerAppID).trimmed(), QStringLiteral("Halvern CartChunk Interface"));
    // Read from the saved record, not from the file: saving also fills in the record's own
    // producer version.
    EXPECT_EQ(r.ProducerAppVersion, QStringLiteral("v3.0.24"));
    // Fields that are not mapped are zero bytes in the file.
    const QByteArray bytes = readBack(file);
    // Skips the identifier and the size, four bytes each, to reach the fixed part. The silent
    // audio cannot contain the searched letters by chance.
    const qsizetype fixed = bytes.indexOf("cart") + 8;
    EXPECT_EQ(bytes.mid(fixed + 324, 64), QByteArray(64, '\0'));
    EXPECT_EQ(bytes.mid(fixed + 748, 276), QByteArray(276, '\0'));

    // A fresh record, so that each value checked below can only have come from the file.
    cHardDiskItem back;
    ASSERT_TRUE(back.LoadFromWAVFile(file, llfCartChunk));
    EXPECT_EQ(back.ItemTitle, QStringLiteral("Song"));
    EXPECT_EQ(back.ArtistName(1), QStringLiteral("AB"));
    EXPECT_FLOAT_EQ(back.IntroStart(), 1.5f);
    EXPECT_FLOAT_EQ(back.Extro(), 30.25f);
    EXPECT_EQ(back.EndType, cheSustain);
    EXPECT_EQ(back.AudioFileName, file);
}

TEST(WavRecord, KestrelWorkedExamples) {
    const QString file = writeWave("k.wav", pcmWave(44100, 2, 4000));
    cHardDiskItem r = exampleRecord();
    ASSERT_TRUE(r.SaveToWAVFile(file, llfKestrelRadio));
    QString tag;
    tyCartChunk c = readCart(file, &tag);
    // In this convention the out cue starts with an ending code and two blanks. Sustain has a
    // blank code, hence three spaces, and is told apart only by the tag.
    EXPECT_TRUE(FieldText(c.OutCue).startsWith(QStringLiteral("   ")));
    EXPECT_EQ(tag, QStringLiteral("<ENDING>S</ENDING>"));
    // The order counts as well as the values: the extro comes first and the intro fourth, with
    // zero rather than -1 in timers that have no time.
    const Timer expected[] = {{"SEC1", 1334025}, {"SEC2", 0}, {"SEC3", 0}, {"INTs", 66150}, {"OUT ", 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(timer(c, i).usage, expected[i].usage) << i;
        EXPECT_EQ(timer(c, i).value, expected[i].value) << i;
    }
    // Comparing all 8 bytes covers usage and value together; the spare slots are plain zeros here,
    // unlike the blanks and -1 of the plain convention.
    for (int i = 5; i < 8; ++i) EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&c.PostTimer[i]), 8), QByteArray(8, '\0'));
    EXPECT_EQ(c.LevelReference, 10362);

    // The same file is saved a second time, so the new chunk has to take the place of the first
    // one.
    r.EndType = cheEnd;
    r.OutCue = QStringLiteral("ABCDE");
    ASSERT_TRUE(r.SaveToWAVFile(file, llfKestrelRadio));
    c = readCart(file);
    EXPECT_EQ(FieldText(c.OutCue).left(8), QStringLiteral("E  ABCDE"));
    cHardDiskItem back;
    ASSERT_TRUE(back.LoadFromWAVFile(file, llfKestrelRadio));
    // Loading undoes the prefix: "E  ABCDE" gives back the text after its third character, and the
    // "E" becomes the ending.
    EXPECT_EQ(back.OutCue, QStringLiteral("ABCDE"));
    EXPECT_EQ(back.EndType, cheEnd);
}

TEST(WavRecord, OrvaleConventionRoundTripWithAutoDetection) {
    const QString file = writeWave("o.wav", pcmWave(44100, 2, 4000));
    cHardDiskItem r = exampleRecord();
    r.BackColour = 0x00FF00;
    // Four different times, so that a mix-up of hook and loop or of start and end would show after
    // loading.
    r.HookStart = 2.0f;
    r.HookEnd = 4.0f;
    r.LoopStart = 5.0f;
    r.LoopEnd = 6.0f;
    r.SetDescription(1, QString());
    ASSERT_TRUE(r.SaveToWAVFile(file, llfOrvale));
    QString tag;
    const tyCartChunk c = readCart(file, &tag);
    EXPECT_EQ(tag, QString());   // colours and ending go into the user text
    // The colour is written as eight hex digits and the ending as a word, not as the letter used
    // in the tag. The text colour was left alone and does not appear.
    EXPECT_EQ(FieldText(c.UserDef).trimmed(), QStringLiteral("BackColor=&H0000FF00& EndingType=Sustain"));
    tyBextChunk b;
    QString coding;
    ASSERT_TRUE(ReadBextChunk(file, b, coding));
    EXPECT_EQ(FieldText(b.Description).trimmed(), QStringLiteral("Song"));   // the title stands in
    EXPECT_EQ(FieldText(b.OriginationDate), QStringLiteral("2023-03-15"));

    cHardDiskItem back;
    // Loading is not told the convention, so it must recognise it from the file for these values
    // to return.
    ASSERT_TRUE(back.LoadFromWAVFile(file, llfAutoDetect));
    EXPECT_EQ(back.BackColour, 0x00FF00);
    EXPECT_EQ(back.TextColour, cHardDiskItem::DefaultTextColour);
    EXPECT_EQ(back.EndType, cheSustain);
    EXPECT_FLOAT_EQ(back.HookStart, 2.0f);
    EXPECT_FLOAT_EQ(back.HookEnd, 4.0f);
    EXPECT_FLOAT_EQ(back.LoopStart, 5.0f);
    EXPECT_FLOAT_EQ(back.LoopEnd, 6.0f);
    EXPECT_EQ(back.OriginationDate, 45000);
    EXPECT_EQ(back.Originator, QStringLiteral("tester"));
}

TEST(WavRecord, TagItemsAndConventionDetection) {
    const struct { const char* tag; std::function<void(const cHardDiskItem&)> check; } cases[] = {
        {"<PRS>12345</PRS>", [](const cHardDiskItem& r) { EXPECT_EQ(r.CopyrightRecordNumber, QStringLiteral("12345")); }},
        // Kestrel detected from a lower-case tag: the out cue loses its code.
        {"<prs>1</prs>", [](const cHardDiskItem& r) {
             // The chunk's out cue is "F  Out" in each case, so this member shows whether Kestrel
             // was detected: here "F" and two blanks are cut off and give the ending.
             EXPECT_EQ(r.OutCue, QStringLiteral("Out"));
             EXPECT_EQ(r.EndType, cheFades);
         }},
        {"<NOTES>x", [](const cHardDiskItem& r) { EXPECT_EQ(r.Notes, QStringLiteral("x")); }},
        // Items in any case, and after a stray "<" or a "<" that never closes.
        {"a<b <<Notes>mixed</Notes><eNdInG>Ends</eNdInG><x", [](const cHardDiskItem& r) {
             EXPECT_EQ(r.Notes, QStringLiteral("mixed"));
             EXPECT_EQ(r.EndType, cheEnd);
         }},
        {"<ENDING>slowfade</ENDING><BACKCOLOUR>&HFF&</BACKCOLOUR><TEXTCOLOUR>&H8000000F</TEXTCOLOUR>",
         [](const cHardDiskItem& r) {
             EXPECT_EQ(r.EndType, cheSlowFade);
             // The hex form is accepted with a closing "&", as here, and without one, as in the
             // text colour.
             EXPECT_EQ(r.BackColour, 255);
             EXPECT_EQ(r.TextColour, cHardDiskItem::DefaultBackColour);
             EXPECT_EQ(r.OutCue, QStringLiteral("F  Out"));   // no Kestrel: the field as it is
         }},
        {"<MUSICDURATION>0:03:05.5</MUSICDURATION><COMPOSER>\"A B\"</COMPOSER><RECORDNUMBER>R1</RECORDNUMBER><PRS>P</PRS>",
         [](const cHardDiskItem& r) {
             // Hours, minutes and seconds: 3 * 60 + 5.5 = 185.5.
             EXPECT_FLOAT_EQ(r.CopyrightMusicDuration, 185.5f);
             EXPECT_EQ(r.CopyrightComposer, QStringLiteral("A B"));
             // The PRS item alone fills this member in the first case, but here it does not
             // replace the record number.
             EXPECT_EQ(r.CopyrightRecordNumber, QStringLiteral("R1"));
             EXPECT_EQ(r.WebNotes, QString());   // absent items clear their members
         }},
    };
    for (const auto& c : cases) {
        tyCartChunk cart = blankCart();
        SetFieldText(cart.OutCue, QStringLiteral("F  Out"));
        const QString file = cartFile(QStringLiteral("tag.wav"), cart, c.tag);
        cHardDiskItem r;
        // Old text that a load must clear when the tag has no such item.
        r.WebNotes = QStringLiteral("old web notes");
        // The cases share the same check lines, so the tag is added to a failure's message to tell
        // which case it was.
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(r.LoadFromWAVFile(file, llfAutoDetect));
        c.check(r);
    }
}

TEST(WavRecord, TimersByProducerAndOrder) {
    tyCartChunk cart = blankCart();
    SetFieldText(cart.PostTimer[0].Usage, QStringLiteral("MRK1"));
    // At 44100 Hz the values below stand for 1 s, 2 s, 3 s and 0.5 s.
    cart.PostTimer[0].Value = 44100;
    SetFieldText(cart.PostTimer[1].Usage, QStringLiteral("seg1"));
    cart.PostTimer[1].Value = 88200;
    SetFieldText(cart.PostTimer[2].Usage, QStringLiteral("SEG2"));
    cart.PostTimer[2].Value = 132300;
    SetFieldText(cart.PostTimer[3].Usage, QStringLiteral("INT2"));
    cart.PostTimer[3].Value = 22050;
    SetFieldText(cart.PostTimer[4].Usage, QStringLiteral("TER "));
    cart.PostTimer[4].Value = 1;
    SetFieldText(cart.ProducerAppID, QStringLiteral("Some other program"));
    cHardDiskItem other;
    ASSERT_TRUE(other.LoadFromWAVFile(cartFile(QStringLiteral("t1.wav"), cart, {}), llfCartChunk));
    EXPECT_EQ(other.HookStart, 0.0f);            // markers only from our own interface
    EXPECT_FLOAT_EQ(other.Extro(), 3.0f);        // the later SEG wins
    EXPECT_FLOAT_EQ(other.IntroEx(2), 0.5f);

    // Only the producer changes; the timers stay the same, so the hook start of 1 s below depends
    // on that name alone.
    SetFieldText(cart.ProducerAppID, QStringLiteral("Halvern CartChunk Interface"));
    cHardDiskItem ours;
    ASSERT_TRUE(ours.LoadFromWAVFile(cartFile(QStringLiteral("t2.wav"), cart, {}), llfCartChunk));
    EXPECT_FLOAT_EQ(ours.HookStart, 1.0f);
}

TEST(WavRecord, CueStartsFromCuePoints) {
    // One 24-byte cue point. The offset goes into the last field and the position field stays 0,
    // so a loader that took the position would get 0 s instead of 2 s.
    const auto cue = [](int32_t id, int32_t offset) {
        return le32(uint32_t(id)) + le32(0) + QByteArray("data") + le32(0) + le32(0) + le32(uint32_t(offset));
    };
    // The cue chunk starts with the number of points. Identifier 2 at 88200 samples belongs to
    // audio start 2, at 2 s.
    const QString file = writeWave("cue.wav", riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16)),
                                                    chunk("data", QByteArray(400, 0)),
                                                    chunk("cue ", le32(2) + cue(2, 88200) + cue(4, 44100))}));
    cHardDiskItem r;
    r.SetAudioStartEx(3, 9.0f);
    ASSERT_TRUE(r.LoadFromWAVFile(file, llfBext));
    EXPECT_FLOAT_EQ(r.AudioStartEx(2), 2.0f);
    EXPECT_FLOAT_EQ(r.AudioStartEx(3), 9.0f);   // untouched by identifier 4
    cHardDiskItem noCue;
    noCue.SetAudioStartEx(2, 7.0f);
    // The same file under another convention: its cue points are not read and the preset 7 s
    // stays.
    ASSERT_TRUE(noCue.LoadFromWAVFile(file, llfCopyrightFromTitle));
    EXPECT_FLOAT_EQ(noCue.AudioStartEx(2), 7.0f);
}

TEST(WavRecord, LoadingNonWaveAndEmptyFiles) {
    cHardDiskItem r;
    r.ItemTitle = QStringLiteral("kept");
    // An empty file fails before the record takes over the file name.
    EXPECT_FALSE(r.LoadFromWAVFile(writeWave("empty.wav", {}), llfAutoDetect));
    EXPECT_EQ(r.AudioFileName, QString());
    // Text is no WAVE file, yet the load succeeds: it takes the size of 9 bytes, gives a length of
    // 0 and leaves the title alone.
    ASSERT_TRUE(r.LoadFromWAVFile(writeWave("text.wav", "just text"), llfAutoDetect));
    EXPECT_EQ(r.TotalLength, 0.0f);
    EXPECT_EQ(r.AudioFileLength, 9);
    EXPECT_EQ(r.ItemTitle, QStringLiteral("kept"));
    EXPECT_EQ(r.CodingHistory, QString());
}

TEST(WavRecord, SavingReportsAChunkThatCouldNotBeWritten) {
    const QByteArray wave = pcmWave();
    const QString file = writeWave("ro.wav", wave);
    ::chmod(QFile::encodeName(native(file)).constData(), 0444);
    cHardDiskItem r = exampleRecord();
    // The file is read-only by its mode bits, which do not bind root, so the test needs an
    // ordinary user.
    EXPECT_FALSE(r.SaveToWAVFile(file, llfCartChunk));
    EXPECT_FALSE(r.SaveToWAVFile(file, llfBext));
    EXPECT_TRUE(r.SaveToWAVFile(file, llfAutoDetect));   // nothing asked, nothing failed
    EXPECT_EQ(readBack(file), wave);
    // A failure is told by the return value alone; no message may be shown.
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST(WavRecord, TimerUsageBytesAreReadWhateverTheCodePage) {
    // Under a double-byte code page four usage bytes may decode to fewer
    // than four characters; the codes are plain ASCII bytes all the same.
    struct CodePageScope {
        // Reads the old code page before the change below; the destructor puts it back even when
        // an ASSERT leaves the test early, so later tests are not affected.
        int saved = platform::codepage::CurrentCodePage();
        ~CodePageScope() { platform::codepage::SetCurrentCodePage(saved); }
    } scope;
    platform::codepage::SetCurrentCodePage(932);
    tyCartChunk cart = blankCart();
    // Under code page 932 each pair of bytes is one character, so the four bytes decode to two.
    // The casts are needed because braces refuse to narrow such values to a signed char.
    const char kanji[4] = {char(0x93), char(0xFA), char(0x96), char(0x7B)};
    std::memcpy(cart.PostTimer[0].Usage, kanji, 4);
    cart.PostTimer[0].Value = 44100;
    std::memcpy(cart.PostTimer[1].Usage, "OUT1", 4);
    cart.PostTimer[1].Value = 88200;
    cHardDiskItem r;
    ASSERT_TRUE(r.LoadFromWAVFile(cartFile(QStringLiteral("dbcs.wav"), cart, {}), llfCartChunk));
    // The timer after the undecodable one must still be found, 88200 / 44100 = 2 s, and the first
    // one must not be taken for an intro.
    EXPECT_FLOAT_EQ(r.Outro(), 2.0f);
    EXPECT_FLOAT_EQ(r.IntroStart(), 0.0f);
}

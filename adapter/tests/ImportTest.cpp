// Importing audio: what the cart chunk and the broadcast-extension chunk
// give the record and the cart's files; the copyright writer; the ZIP error
// texts; linked carts and archives of several carts in transport files.
#include "TestStore.h"

#include "adapter/StoreCartChunk.h"
#include "adapter/ZIPFunctions.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "components/zip/ZipControl.h"
#include "engine/core/cOrvale3.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <cstring>
#include <gtest/gtest.h>

namespace orvale {

namespace testing {
namespace {

using MultimediaAPI::SetFieldText;

// Windows-style path, turned into a host path with NativePath wherever Qt opens it. It has to be
// the folder the TestStore keeps its carts in, because cartFile builds the expected names from it
// and one test compares such a name with the store's own answer.
const QString kFolder = QStringLiteral("d:\\Carts");

// ASSERT_TRUE leaves only the function it stands in, so a failed write is recorded here but the
// calling test runs on.
void writeWav(const QString& path, int seconds) { ASSERT_TRUE(WriteTestWav(path, seconds)); }

// Takes a plain function pointer, which a lambda without captures converts to, so a case table can
// fill in one field of an otherwise default record inside its initialiser.
CopyrightInfo with(void (*set)(CopyrightInfo&)) {
    CopyrightInfo info;
    set(info);
    return info;
}

void setTimer(MultimediaAPI::tyCartChunk& c, int k, const char* usage, int32_t value) {
    std::memcpy(c.PostTimer[k].Usage, usage, 4);
    c.PostTimer[k].Value = value;
}

// Each test gets its own store with a directory attached and a user logged in, so imports run as
// that user and their events can be read back from the directory's log.
class Importing : public ::testing::Test {
protected:
    void SetUp() override {
        // The user name goes into the environment before Login, and the user is added before it
        // too. The directory is handed to the engine only once the login has succeeded.
        qputenv("ORVALE_USERNAME", "editor");
        directory = std::make_shared<components::DirectoryObject>();
        ASSERT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        ASSERT_TRUE(directory->AddUser(QStringLiteral("editor"), QStringLiteral("pw"), 0, QString(), false));
        ASSERT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
        a.Orvale3()->SetHVDirectory(directory);
        platform::fs::MakeFolder(QStringLiteral("e:\\In"));
    }
    // The variable belongs to the whole process, so it is removed lest later tests in the same run
    // see it.
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }

    // Reads through the store and not from anything the import returned, so the tests see what was
    // really saved. An empty cart comes back with a negative TotalLength.
    InfoWorkRecord record(int32_t n) {
        InfoWorkRecord w;
        store.Store().ReadInfoRecord(w, n);
        return w;
    }
    // Flattens each event to one comparable line: application code, event code, title, message and
    // result, as in "2 6 Delete Cart: 40 [1]". The newest event is expected last.
    QStringList events() const {
        QStringList out;
        for (const auto& e : directory->EventLog()->Events(100))
            if (e.ApplicationCode != components::DirectoryObject::kDirectoryApplication)   // the cart store's own
                out << QStringLiteral("%1 %2 %3: %4 [%5]").arg(e.ApplicationCode).arg(e.EventCode).arg(e.Title, e.Message).arg(e.Result);
        return out;
    }
    // The second pattern brings in names starting with a tilde, so a working file left behind by
    // an import shows up beside the real cart files.
    QStringList files() const {
        return QDir(NativePath(kFolder)).entryList({QStringLiteral("OVL*"), QStringLiteral("~*")}, QDir::Files, QDir::Name);
    }
    // Builds the name without asking the store, so the tests also pin the naming: 12 with ".INF"
    // gives d:\Carts\OVL00012.INF. The suffix may carry more than an extension, as in "-2.JPG".
    static QString cartFile(int32_t n, const char* suffix) {
        return kFolder + QStringLiteral("\\OVL") + QString::number(n).rightJustified(5, QLatin1Char('0')) +
               QString::fromLatin1(suffix);
    }

    // Must stay declared before the reference below, since members are initialised in order of
    // declaration and the reference is taken from this object.
    TestStore store;
    cOrvalev2& a = store.Adapter();
    std::shared_ptr<components::DirectoryObject> directory;
};

TEST_F(Importing, TheCartChunkGivesTitlesColoursEndingTimersLinkAndNotes) {
    a.CartBank()->StoreCopyrightInformationInCartChunk = 1;
    const QString wav = QStringLiteral("e:\\In\\news.wav");
    writeWav(wav, 40);
    auto c = MultimediaAPI::ZeroCartChunk();
    // The Version must not be blank: a chunk with a blank one gives the record nothing, as the
    // next test shows.
    SetFieldText(c.Version, QStringLiteral("0101"));
    SetFieldText(c.Title, QStringLiteral("Morning"));
    SetFieldText(c.Artist, QStringLiteral("Band"));
    SetFieldText(c.Classification, QStringLiteral("News"));
    SetFieldText(c.ProducerAppID, QStringLiteral("HALVERN tools"));
    // Colours and ending travel as key=value words in this free-text field. The hexadecimal number
    // reaches the record unchanged, so &HFF0000 is expected as 0xFF0000.
    SetFieldText(c.UserDef, QStringLiteral("BackColor=&HFF0000 ForeColor=&H0 EndingType=Fades"));
    SetFieldText(c.URL, QStringLiteral("http://band.example"));
    setTimer(c, 0, "INTs", 0);
    setTimer(c, 1, "INTe", 10 * 8000);
    setTimer(c, 2, "OUT ", 30 * 8000);
    setTimer(c, 3, "MRK4", 35 * 8000);
    // The -1 does not end the list: MRK1 and MRK2 in later slots still reach the record. The slots
    // also need not follow the order of the times.
    setTimer(c, 4, "SEG ", -1);   // unused: skipped
    setTimer(c, 5, "MRK1", 2 * 8000);
    setTimer(c, 6, "AUDs", 5 * 8000);
    setTimer(c, 7, "MRK2", 4 * 8000);
    // The last argument is the chunk's free text, which the import turns into the cart's notes
    // file.
    ASSERT_TRUE(MultimediaAPI::WriteCartChunk(wav, c, QStringLiteral("Morning notes")));

    bool read = false;
    // The flag reports whether the chunk gave the record its contents; an import can succeed and
    // still leave it false.
    ASSERT_TRUE(a.ImportAudioFile(0, QStringLiteral("12"), wav, false, false, &read));
    EXPECT_TRUE(read);
    const InfoWorkRecord w = record(12);
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("Morning"));
    EXPECT_EQ(w.Line2.trimmed(), QStringLiteral("Band"));
    EXPECT_EQ(w.Line3.trimmed(), QStringLiteral("News"));
    EXPECT_EQ(w.BackColour, 0xFF0000);
    EXPECT_EQ(w.TextColour, 0);
    EXPECT_EQ(w.EndType, cheFades);
    // No timer holds 40 seconds, so this length can only come from the audio itself.
    EXPECT_FLOAT_EQ(w.TotalLength, 40.0f);
    EXPECT_FLOAT_EQ(w.IntroStart, 0.0f);
    EXPECT_FLOAT_EQ(w.IntroEnd, 10.0f);
    EXPECT_FLOAT_EQ(w.Extro, 30.0f);
    EXPECT_FLOAT_EQ(w.HookStart, 2.0f);
    EXPECT_FLOAT_EQ(w.HookEnd, 4.0f);
    EXPECT_FLOAT_EQ(w.LoopEnd, 35.0f);
    // LoopWord is a signed 16-bit field. Without the cast, 0x800A would be the negative number
    // -32758 and would not equal the unsigned constant.
    EXPECT_EQ(uint16_t(w.LoopWord), 0x800Au);

    const QByteArray inf = ReadFile(cartFile(12, ".INF"));
    // One title fills two lines and one artist fills two others. The line end after RecordLabel
    // matters: without it the check would also pass if a label had been written.
    for (const char* line : {"ProductTitle=Morning", "MusicTitle=Morning", "Composer=Band", "Performer=Band",
                             "RecordLabel=\r\n", "ArtistWebLink=http://band.example"})
        EXPECT_TRUE(inf.contains(line)) << line << "\n" << inf.toStdString();
    // The import adds the closing line end; the text put in the chunk had none.
    EXPECT_EQ(ReadFile(cartFile(12, ".RTF")), QByteArray("Morning notes\r\n"));
    EXPECT_EQ(w.ExtraContentFlags & 1, 1);   // the read-back notes the notes file

    // ClientID stands before Classification; MRK timers of another producer are ignored.
    SetFieldText(c.ClientID, QStringLiteral("Client"));
    // The chunk still holds the Classification and all the timers from above, so the differences
    // in cart 13 come from the two fields changed here and the empty notes text.
    SetFieldText(c.ProducerAppID, QStringLiteral("Other"));
    ASSERT_TRUE(MultimediaAPI::WriteCartChunk(wav, c, QString()));
    ASSERT_TRUE(a.ImportAudioFile(0, QStringLiteral("13"), wav, false, false));
    const InfoWorkRecord other = record(13);
    EXPECT_EQ(other.Line3.trimmed(), QStringLiteral("Client"));
    EXPECT_FLOAT_EQ(other.LoopEnd, 0.0f);
    EXPECT_FLOAT_EQ(other.HookEnd, 0.0f);
    EXPECT_EQ(other.LoopWord, 0);
    EXPECT_FALSE(platform::fs::FileExists(cartFile(13, ".RTF")));
}

TEST_F(Importing, TheBroadcastExtensionStandsInOnlyWithoutACartChunk) {
    const QString wav = QStringLiteral("e:\\In\\bext.wav");
    writeWav(wav, 3);
    auto b = MultimediaAPI::ZeroBextChunk();
    // Eighty characters against title lines of fifty: the first fifty fill Line1 and the remaining
    // thirty go to Line2. The change of letter makes the cut visible.
    const QString description = QString(50, QLatin1Char('a')) + QString(30, QLatin1Char('b'));
    SetFieldText(b.Description, description);
    SetFieldText(b.Originator, QStringLiteral("Studio 2"));
    // A reference of one blank counts as missing: the notes expected below have no line for it.
    SetFieldText(b.OriginatorReference, QStringLiteral(" "));
    SetFieldText(b.OriginationDate, QStringLiteral("2024-05-01"));
    SetFieldText(b.OriginationTime, QStringLiteral("10:20:30"));
    ASSERT_TRUE(MultimediaAPI::WriteBextChunk(wav, b));

    bool read = false;
    ASSERT_TRUE(a.ImportAudioFile(0, QStringLiteral("12"), wav, false, false, &read));
    EXPECT_TRUE(read);
    InfoWorkRecord w = record(12);
    EXPECT_EQ(w.Line1.trimmed(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(w.Line2.trimmed(), QString(30, QLatin1Char('b')));
    EXPECT_EQ(w.Line3.trimmed(), QStringLiteral("Studio 2"));
    // The notes keep the description whole, though the titles split it. The parts are joined by a
    // bare carriage return, and only the end of the file has the full line end.
    EXPECT_EQ(ReadFile(cartFile(12, ".RTF")),
              description.toLatin1() + "\rStudio 2\rCreated on 2024-05-01, at 10:20:30\r\n");
    // The copy in the cart carries the store's cart chunk, which the source had not.
    CartChunkRecord written;
    QString tag;
    ASSERT_TRUE(ReadStoreCartChunk(cartFile(12, ".WAV"), written, tag));
    EXPECT_EQ(MultimediaAPI::FieldText(written.CutID).trimmed(), QStringLiteral("12"));
    EXPECT_EQ(MultimediaAPI::FieldText(written.Title).trimmed(), QString(50, QLatin1Char('a')));
    // The import must leave the source alone: the chunk was written to the cart's copy.
    EXPECT_FALSE(ReadStoreCartChunk(wav, written, tag));

    // A cart chunk with a blank Version: the bext chunk is not consulted.
    auto c = MultimediaAPI::ZeroCartChunk();
    SetFieldText(c.Version, QString());
    SetFieldText(c.Title, QStringLiteral("Ignored"));
    ASSERT_TRUE(MultimediaAPI::WriteCartChunk(wav, c, QString()));
    // Cleared because the first import set it, so a true below could only come from the second.
    read = false;
    ASSERT_TRUE(a.ImportAudioFile(0, QStringLiteral("13"), wav, false, false, &read));
    EXPECT_FALSE(read);
    w = record(13);
    // With neither chunk used, the title falls back to the file's name without its extension.
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("bext"));
    EXPECT_EQ(w.Line2.trimmed(), QStringLiteral("(Imported)"));
    EXPECT_EQ(w.Line3.trimmed(), QString());
    EXPECT_FALSE(platform::fs::FileExists(cartFile(13, ".RTF")));
}

TEST_F(Importing, TheCopyrightWriterWritesOrRemovesOnlyItsSection) {
    const QString inf = cartFile(12, ".INF");
    ASSERT_TRUE(WriteFile(inf, "[Internet]\r\nArtistWebLink=http://x\r\n"));
    struct Case {
        const char* name;
        CopyrightInfo info;
        bool section;
        // Values are written trimmed: two blanks as Publisher are enough to call for the section,
        // yet the line is empty after the equals sign. Null where no section is expected.
        const char* line;   // a line the section then holds
    } cases[] = {
        {"only the code", with([](CopyrightInfo& i) { i.CopyrightCode = QStringLiteral(" PRS1 "); }), true,
         "CopyrightCode=PRS1"},
        {"blanks count", with([](CopyrightInfo& i) { i.Publisher = QStringLiteral("  "); }), true, "Publisher=\r\n"},
        {"a duration", with([](CopyrightInfo& i) { i.TotalDuration = 12.5f; }), true, "TotalDuration=12.5"},
        {"everything empty", CopyrightInfo(), false, nullptr},
    };
    // The cases share one file and their order matters: the empty one comes last so that it finds
    // a section to remove.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WriteCopyrightSection(inf, c.info));
        const QByteArray bytes = ReadFile(inf);
        EXPECT_EQ(bytes.contains("[Copyright]"), c.section) << bytes.toStdString();
        if (c.line) {
            EXPECT_TRUE(bytes.contains(c.line)) << bytes.toStdString();
            // No case sets this number, so a section that exists also writes its zero values.
            EXPECT_TRUE(bytes.contains("MusicDuration=0"));
        }
        EXPECT_TRUE(bytes.contains("ArtistWebLink=http://x"));
    }
    // Without the file, an empty section writes nothing; number 0 has no file.
    platform::fs::RemoveFile(inf);
    // Having nothing to write counts as success, even with no file there.
    EXPECT_TRUE(WriteCopyrightSection(inf, CopyrightInfo()));
    EXPECT_FALSE(platform::fs::FileExists(inf));
    // Uses a filled record on purpose: an empty one returns true even without a file and would
    // hide the refusal.
    EXPECT_FALSE(WriteCopyrightSection(a.Store().CartFileBase(0) + ".INF", cases[0].info));
}

TEST(ZipErrors, EachCodeHasItsTextAndOthersKeepTheCallersText) {
    const QString tail = QStringLiteral("\r\nThe Error code was: ");
    // Several codes share a text. Texts are compared character for character, spelling and double
    // spaces included. A null message marks a code without a text of its own, among them the gaps
    // in the range and values outside it.
    const struct {
        int32_t code;
        const char* message;
    } cases[] = {
        {2, "The ZIP file is corrupt.  Try fixing it."},
        {3, "The ZIP file is corrupt.  Try fixing it."},
        {8, "The ZIP file is corrupt.  Try fixing it."},
        {4, "Out of Memory.  Try closing some applications and try again."},
        {5, "Interal Logic Error.  Please contact your supplier immediately"},
        {16, "Interal Logic Error.  Please contact your supplier immediately"},
        {20, "Interal Logic Error.  Please contact your supplier immediately"},
        {7, "Invalid comment format.  Comments must be less than 64K in length."},
        {10, "Error accessing Temp file."},
        {11, "The ZIP file could not be read."},
        {12, "There were no valid files to ZIP!"},
        {13, "The specified ZIP file does not exist."},
        {14, "Could not write to ZIP file.  It is either locked or the disk is full"},
        {15, "Could not write to ZIP file.  It is either locked or the disk is full"},
        {18, "Could not write to ZIP file.  It is either locked or the disk is full"},
        {19, "The output media is invalid.  Try formating if it is a floppy disk or run scandisk if it is a hard "
             "disk."},
        {21, "A Multi-volume ZIP was used a non-multi-volume zip."},
        {1, nullptr}, {6, nullptr}, {9, nullptr}, {17, nullptr}, {22, nullptr}, {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The text goes in as well as out, so it starts with a known value to show which codes
        // leave it alone. Code 2, by contrast, must replace it with its message, the tail and "2".
        QString text = QStringLiteral("caller's text");
        ShowZipError(c.code, text, true);
        const QString expected =
            c.message ? QString::fromLatin1(c.message) + tail + QString::number(c.code) : QStringLiteral("caller's text");
        EXPECT_EQ(text, expected);
    }
    // With true as the last argument the text is only returned, so the whole loop must have
    // prompted nobody.
    EXPECT_TRUE(Ui().Prompts().isEmpty());
    QString text;
    ShowZipError(15, text, false);
    // With false the same text is also shown, once. Comparing the whole list rules out a second
    // prompt.
    EXPECT_EQ(Ui().Prompts(), QStringList{text});
}

TEST_F(Importing, ALinkedCartTravelsWithItsAudioAndArrivesUnlinked) {
    a.CartBank()->AllowAudioFileLinking = 1;
    platform::fs::MakeFolder(QStringLiteral("e:\\Audio"));
    platform::fs::MakeFolder(QStringLiteral("e:\\Out"));
    writeWav(QStringLiteral("e:\\Audio\\Song.wav"), 4);
    ASSERT_TRUE(a.SetHDLinkFileName(QStringLiteral("12"), QStringLiteral("e:\\Audio\\Song.wav")));
    ASSERT_TRUE(WriteFile(cartFile(12, ".JPG"), "picture"));
    ASSERT_TRUE(WriteFile(cartFile(12, "-2.JPG"), "second"));
    // The 99 seconds are deliberately wrong for a four-second file, so the import shows which of
    // the two lengths it trusts. The colour set next shows that the record itself travelled.
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Linked song"), 99.0f);
    w.BackColour = 0x123456;
    store.PutRecord(12, w);

    ASSERT_TRUE(a.ExportHDTransportFile(0, QStringLiteral("12"), QStringLiteral("e:\\Out\\linked.zip")));
    components::UnzipControl unzip;
    unzip.ZIPFile = QStringLiteral("e:\\Out\\linked.zip");
    unzip.Filespec = QStringLiteral("*");
    // The control works by actions: the count has to run first to fill ReturnCount, then each
    // ActionNext puts one more entry name in ReturnString.
    unzip.Run(components::UnzipControl::ActionCount);
    QStringList entries;
    for (int k = 0; k < unzip.ReturnCount; ++k) {
        unzip.Run(components::UnzipControl::ActionNext);
        entries << unzip.ReturnString;
    }
    // Sorted so that the order inside the archive does not matter. The hyphen sorts before the
    // full stop, which puts the second picture first.
    entries.sort();
    // The linked audio travels under its own name without a folder, beside the link file; there is
    // no OVL00012.WAV because the cart never had audio of its own.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("OVL00012-2.JPG"), QStringLiteral("OVL00012.FLK"),
                                    QStringLiteral("OVL00012.JPG"), QStringLiteral("OVL00012.LST"),
                                    QStringLiteral("Song.wav")}));

    ASSERT_TRUE(a.ImportTransportFile(0, QStringLiteral("40"), QStringLiteral("e:\\Out\\linked.zip")));
    // On arrival the audio becomes the cart's own file and the link is dropped, so cart 40 no
    // longer depends on the file in e:\Audio.
    EXPECT_TRUE(platform::fs::FileExists(cartFile(40, ".WAV")));
    EXPECT_FALSE(platform::fs::FileExists(cartFile(40, ".FLK")));
    EXPECT_EQ(ReadFile(cartFile(40, ".JPG")), QByteArray("picture"));
    EXPECT_EQ(ReadFile(cartFile(40, "-2.JPG")), QByteArray("second"));
    EXPECT_EQ(store.Store().CartAudioFileName(40, false), cartFile(40, ".WAV"));
    const InfoWorkRecord imported = record(40);
    EXPECT_EQ(imported.Line1.trimmed(), QStringLiteral("Linked song"));
    EXPECT_EQ(imported.BackColour, 0x123456);
    EXPECT_FLOAT_EQ(imported.TotalLength, 4.0f);   // the timing is the audio file's
    EXPECT_TRUE(platform::fs::FileExists(QStringLiteral("e:\\Audio\\Song.wav")));
    // The emptied destination is in the log before the import, as a delete writes it.
    const QStringList log = events();
    // Guards the index two from the end used on the next line. The delete is logged although this
    // test never filled cart 40.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("2 6 Delete Cart: 40 [1]"));
    EXPECT_EQ(log.last(), QStringLiteral("2 7 Import Audio: 'e:\\Out\\linked.zip' into Cart 40 [1]"));
    // Any name with a leading tilde fails here, so the import must have cleared away its working
    // files.
    for (const QString& f : files()) EXPECT_TRUE(f.startsWith(QLatin1String("OVL"))) << f.toStdString();
}

TEST_F(Importing, AnArchiveOfTwoCartsImportsTheOneItemNames) {
    platform::fs::MakeFolder(QStringLiteral("e:\\Src"));
    // Collects the quoted paths of both carts, separated by blanks; the leading blank is trimmed
    // before the list is used.
    QString items;
    for (int32_t n : {12, 13}) {
        const QString base = QStringLiteral("e:\\Src\\OVL000") + QString::number(n);
        writeWav(base + QStringLiteral(".WAV"), n == 12 ? 2 : 3);
        // Both records claim 50 seconds while the audio lasts 2 or 3, so the length found after an
        // import tells which cart's audio was taken.
        const InfoRecord packed = PackInfoRecord(TestStore::Cart(QStringLiteral("Cart %1").arg(n), 50.0f));
        // The .LST entry is simply the packed record's raw bytes.
        ASSERT_TRUE(WriteFile(base + QStringLiteral(".LST"),
                              QByteArray(reinterpret_cast<const char*>(&packed), kInfoRecordSize)));
        items += QStringLiteral(" \"%1.LST\" \"%1.WAV\"").arg(base);
    }
    {
        components::ZipControl zip;
        zip.ZIPFile = QStringLiteral("e:\\Src\\two.zip");
        // Entries are stored by bare file name, such as OVL00012.LST, without the source folder.
        zip.NoDirectoryNamesFlag = true;
        zip.ItemList = items.trimmed();
        zip.Run(components::ZipControl::ActionAdd);
        ASSERT_EQ(zip.ErrorCode, 0);
    }
    const struct {
        // An empty item takes the first cart. Otherwise the name is matched without regard to
        // case, extension or folder, and a name the archive lacks is refused.
        const char* item;
        const char* title;   // nullptr: refused
        float length;
    } cases[] = {
        {"", "Cart 12", 2.0f},
        {"ovl00012", "Cart 12", 2.0f},
        {"OVL00013.LST", "Cart 13", 3.0f},
        {"x:\\Elsewhere\\OVL00013.LST", "Cart 13", 3.0f},
        {"OVL00099", nullptr, 0},
    };
    // Raised before each use, so the cases fill carts 41 onwards and each starts with an untouched
    // one. The refused case relies on that.
    int32_t destination = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ++destination;
        QString error;
        const bool ok = a.ImportTransportFile(0, QString::number(destination), QStringLiteral("e:\\Src\\two.zip"),
                                              nullptr, QString::fromLatin1(c.item), true, &error);
        EXPECT_EQ(ok, c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(record(destination).Line1.trimmed(), QString::fromLatin1(c.title));
            EXPECT_FLOAT_EQ(record(destination).TotalLength, c.length);
        } else {
            EXPECT_EQ(error, QStringLiteral("This is not a valid Transport File"));
            // A negative length is the mark of an empty cart, so the refused import has left no
            // record behind.
            EXPECT_LT(record(destination).TotalLength, 0.0f);
        }
    }
}

} // namespace
} // namespace testing
} // namespace orvale

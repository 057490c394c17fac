// The cart lister's list read back by the title import, both run as a station
// runs them (programs, their exit status and stderr): titles that hold the
// separator, double quotes, semicolons and tabs come back exactly, and a
// record that does not split into the list's columns is named and changes
// nothing.
#include "adapter/CartStore.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/tests/CatalogStation.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>

using namespace orvale;
using orvale::testing::kList;
using orvale::testing::ProgramRun;
using orvale::testing::ReadFile;
using orvale::testing::RunProgram;

namespace {

struct StationCart {
    int32_t number;
    const char* title;
    const char* artist;
    const char* description;
    float seconds, audioStart, introStart, introEnd, extro, hookStart, hookEnd, loopStart, loopEnd;
    int16_t endType;
};

// Titles as a station's librarian writes them; carts 1001 and 1005 are the
// demo's own (an intro and no extro).  A cart chunk's title may hold a line
// break (1004).
const StationCart kCarts[] = {
    {1001, "Morning Show Jingle", "Studio Voices", "Station ident, short", 6.5f, 0, 0, 1.5f, 0, 0, 0, -1, -1, 1},
    {1002, "Say \"Hello\"; Goodbye", "Tab\there", "\"Quoted\", and more", 30, 0, 0.5f, 7.25f, 25, 3, 6.5f, 2.5f, 12.25f,
     2},
    {1003, "\"", "a,b;c\td\"e", "\"\"", 10, 0.5f, 0, 0, 0, 0, 0, -1, -1, 4},
    {1004, "Caf\xe9 M\xfcller\nlive", "\xc4rzte", "two\r\nlines", 20, 0, 1, 4, 18, 0, 0, -1, -1, 1},
    {1005, "News Intro", "Newsroom", "Top of the hour", 12, 0, 0, 2.5f, 0, 0, 0, -1, -1, 4},
};

// The line breaks the titles of kCarts hold.
qsizetype LineBreaksInTitles() {
    qsizetype breaks = 0;
    for (const StationCart& c : kCarts)
        for (const char* text : {c.title, c.artist, c.description}) breaks += QByteArray(text).count('\n');
    return breaks;
}

class CaptionRoundTrip : public orvale::testing::CatalogStation {
protected:
    void SetUp() override {
        CatalogStation::SetUp();
        StoreCarts(false);
        // The editor who may change the carts, in the station's own directory.
        components::DirectoryObject station;
        station.SetProfile(orvale::testing::kProfile);
        ASSERT_EQ(station.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-2000", false));
        station.CloseDirectory();
        qputenv("ORVALE_USERNAME", "editor");
    }
    void TearDown() override {
        qunsetenv("ORVALE_USERNAME");
        CatalogStation::TearDown();
    }

    // The carts of kCarts with their audio; `blank`: without their titles
    // and points, as a list is to bring them back.
    void StoreCarts(bool blank) {
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        for (const StationCart& c : kCarts) {
            ASSERT_FALSE(orvale::testing::WriteWav(store.CartAudioFileName(c.number, false), c.seconds, 8000, 1).isEmpty());
            InfoWorkRecord w = MakeEmptyWorkRecord();
            w.TotalLength = w.AudioEnd = w.AudioLength = c.seconds;
            w.AudioStart = c.audioStart;
            if (!blank) {
                w.Line1 = FixedLengthText(QString::fromLatin1(c.title), InfoWorkRecord::kLineLength);
                w.Line2 = FixedLengthText(QString::fromLatin1(c.artist), InfoWorkRecord::kLineLength);
                w.Line3 = FixedLengthText(QString::fromLatin1(c.description), InfoWorkRecord::kLineLength);
                w.IntroStart = c.introStart;
                w.IntroEnd = c.introEnd;
                w.Extro = c.extro;
                w.HookStart = c.hookStart;
                w.HookEnd = c.hookEnd;
                w.LoopStart = c.loopStart;
                w.LoopEnd = c.loopEnd;
                if (c.loopEnd > 0) w.LoopWord = int16_t(0x8000 | 3);
                w.EndType = c.endType;
            }
            ASSERT_EQ(store.WriteInfoRecord(w, c.number, false), 0);
        }
    }

    // The list's lines without the date it was written.
    QList<QByteArray> List(const QString& separator) {
        const ProgramRun run = RunProgram("BankCatalog3", {"/START=1000", "/END=1010", "/FILE=" + kList,
                                                           "/SEPARATOR=" + separator, "/SILENT"});
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        QList<QByteArray> lines = ReadFile(kList).split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("#Date: "); });
        return lines;
    }
    // The password goes to standard input, should the login ask for it.
    ProgramRun Load(const QStringList& switches) {
        return RunProgram("BankCaptionLoader3", QStringList{"/AUTORUN", "/SILENT", "/FILE=" + kList} + switches, "pw\n");
    }
    // The lines the run wrote of its own on stderr (the login's prompt aside).
    static QList<QByteArray> Reported(const ProgramRun& run) {
        QList<QByteArray> lines = run.err.split('\n');
        lines.removeIf([](const QByteArray& line) { return !line.startsWith("BankCaptionLoader3: "); });
        return lines;
    }
    std::shared_ptr<cHardDiskItem> Cart(int32_t n) {
        Tool() = tyToolState{};
        EXPECT_TRUE(InitialiseTool(0, false, QString()));
        enHDInfoLevel level = hiilBasic;
        auto cart = Tool().ToolPlaySysAudio->GetHDItem(QString::number(n), level);
        TerminateTool();
        return cart;
    }
};

// List, import with and without the timings, list again: the same lines,
// whatever the titles hold and whichever separator the list uses.
TEST_F(CaptionRoundTrip, TheListReadsBackExactly) {
    // A separator may hold blanks (" ; ").
    for (const QString& separator :
         {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(" ; ")}) {
        SCOPED_TRACE(separator.toStdString());
        const QList<QByteArray> listed = List(separator);
        // The last line ends with CR LF; a title's line break is in its quotes.
        ASSERT_EQ(listed.size(), 4 + std::size(kCarts) + 1 + LineBreaksInTitles());
        EXPECT_EQ(listed[2], "#Separator: " + separator.toLatin1() + "\r");
        for (const QStringList& switches : {QStringList{}, QStringList{"/TIMINGS"}}) {
            const ProgramRun run = Load(switches);
            EXPECT_EQ(run.exitCode, 0) << run.err.data();
            EXPECT_EQ(Reported(run), QList<QByteArray>{}) << run.err.data();
            EXPECT_EQ(List(separator), listed) << switches.join(' ').toStdString();
        }
    }
    const auto jingle = Cart(1001);
    ASSERT_TRUE(jingle);
    EXPECT_EQ(jingle->description(1), "Station ident, short");
    EXPECT_EQ(jingle->IntroEnd(), 1.5f);
    EXPECT_EQ(Cart(1005)->IntroEnd(), 2.5f);
    const auto quoted = Cart(1002);
    EXPECT_EQ(quoted->ItemTitle, "Say \"Hello\"; Goodbye");
    EXPECT_EQ(quoted->ArtistName(1), "Tab\there");
    EXPECT_EQ(quoted->description(1), "\"Quoted\", and more");
    const auto broken = Cart(1004);
    EXPECT_EQ(broken->ItemTitle, QString::fromUtf8("Café Müller\nlive"));
    EXPECT_EQ(broken->description(1), "two\r\nlines");
}

// A record that does not split into the list's columns (a title with the
// separator but without quotes, a quote that does not close) is named with
// its cart and line; its cart keeps what it had, the other records are
// applied, and the run exits 1.  A record outside the range is passed over.
TEST_F(CaptionRoundTrip, ARecordThatDoesNotSplitIsNamedAndNotApplied) {
    ASSERT_TRUE(orvale::testing::WriteFile(
        kList, "CartNo,ItemTitle,ArtistName1,Description1,IntroEnd,Extro\r\n"
               "1001,Morning Show Jingle,Studio Voices,Station ident, short,1.5,0\r\n"
               "1002,\"New, title\",\"Band\",\"Live\",2,20\r\n"
               "1003,\"Open,Band,Live,0,0\r\n"
               "1900,Far, away,x,0,0\r\n"
               "1005,\"News\"x,Newsroom,Top,2.5,0\r\n"));
    const ProgramRun run = Load({"/START=1000", "/END=1010", "/TIMINGS"});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    const QList<QByteArray> lines = Reported(run);
    ASSERT_EQ(lines.size(), 3) << run.err.data();
    EXPECT_TRUE(lines[0].startsWith("BankCaptionLoader3: cart 1001, line 2: not written: it splits into 7 values where "
                                    "the list has 6 columns (a value that holds the separator \",\" or a double quote "
                                    "must be in double quotes, a double quote inside doubled)"))
        << lines[0].data();
    EXPECT_TRUE(lines[1].startsWith("BankCaptionLoader3: cart 1003, line 4: not written: a double quote opens a value "
                                    "that it does not close"))
        << lines[1].data();
    EXPECT_TRUE(lines[2].startsWith("BankCaptionLoader3: cart 1005, line 6: not written:")) << lines[2].data();
    EXPECT_FALSE(run.err.contains("successfully")) << run.err.data();

    const auto jingle = Cart(1001);
    EXPECT_EQ(jingle->description(1), "Station ident, short");
    EXPECT_EQ(jingle->Extro(), 0.0f);
    EXPECT_EQ(Cart(1002)->ItemTitle, "New, title");
    EXPECT_EQ(Cart(1002)->Extro(), 20.0f);
    EXPECT_EQ(Cart(1003)->ItemTitle, "\"");
    EXPECT_EQ(Cart(1005)->ItemTitle, "News Intro");
}

// A list as a spreadsheet saves it: lines filled up with separators to the
// widest record, quotes only where a value needs them, LF line ends.
TEST_F(CaptionRoundTrip, AListSavedByASpreadsheetReadsBack) {
    ASSERT_TRUE(orvale::testing::WriteFile(
        kList, "#Software: Orvale Bank Catalog Tool v3.0.24,,,\n#Version: 3.01,,,\n#Separator: ,,,\n"
               "#Date: 27/12/2026 22:00:00,,,\nCartNo,ItemTitle,ArtistName1,Description1\n"
               "1001,Jingle,Studio Voices,\"Station ident, longer\"\n"
               "1002,\"Say \"\"Hi\"\"; now\",Tab\tthere,\n"));
    const ProgramRun run = Load({});
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Reported(run), QList<QByteArray>{}) << run.err.data();
    EXPECT_EQ(Cart(1001)->description(1), "Station ident, longer");
    const auto quoted = Cart(1002);
    EXPECT_EQ(quoted->ItemTitle, "Say \"Hi\"; now");
    EXPECT_EQ(quoted->ArtistName(1), "Tab\tthere");
    EXPECT_EQ(quoted->description(1), "");
}

// The list as a spreadsheet reads it and saves it again.  `quoteAll`: every
// cell in double quotes, numbers and empty cells too; otherwise the text
// cells only, and every line filled up with separators to the widest
// record.  `utf8`: saved as UTF-8 with a byte-order mark and LF line ends.
QByteArray AsSpreadsheetSaves(const QByteArray& list, bool quoteAll, bool utf8) {
    // The spreadsheet's reading: cells split on ",", a quoted cell running
    // to its closing quote over line breaks, a doubled quote inside one.
    const QString text = platform::codepage::FromAnsi(list);
    QList<QStringList> rows{{QString()}};
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') rows.last().last() += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"') rows.last().last() += text[++i];
            else quoted = false;
        } else if (c == u'"') quoted = true;
        else if (c == u',') rows.last() << QString();
        else if (c == u'\n') rows << QStringList{QString()};
        else if (c != u'\r') rows.last().last() += c;
    }
    if (rows.last() == QStringList{QString()}) rows.removeLast();
    qsizetype widest = 0;
    for (const QStringList& row : rows) widest = std::max(widest, row.size());
    const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QString saved;
    for (QStringList row : rows) {
        if (!quoteAll)
            while (row.size() < widest) row << QString();
        for (QString& cell : row)
            if (quoteAll || (!cell.isEmpty() && !number.match(cell).hasMatch()))
                cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
        saved += row.join(u',') + (utf8 ? QStringLiteral("\n") : QStringLiteral("\r\n"));
    }
    return utf8 ? "\xef\xbb\xbf" + saved.toUtf8() : platform::codepage::ToAnsi(saved);
}

// The cart lister's list opened and saved again by a spreadsheet, in each of
// the forms spreadsheets save (text cells or every cell quoted, the header
// lines too; lines filled up; UTF-8 with a byte-order mark), brings every
// cart back as it was listed.
TEST_F(CaptionRoundTrip, ListsAsSpreadsheetsSaveThemReadBack) {
    const QList<QByteArray> listed = List(",");
    const QByteArray original = ReadFile(kList);
    for (const auto& [quoteAll, utf8] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(::testing::Message() << "quote all " << quoteAll << ", UTF-8 " << utf8);
        const QByteArray spreadsheet = AsSpreadsheetSaves(original, quoteAll, utf8);
        ASSERT_TRUE(orvale::testing::WriteFile(kList, spreadsheet));
        StoreCarts(true);
        const ProgramRun run = Load({"/TIMINGS"});
        EXPECT_EQ(run.exitCode, 0) << run.err.data() << spreadsheet.data();
        EXPECT_EQ(Reported(run), QList<QByteArray>{}) << run.err.data();
        EXPECT_EQ(List(","), listed);
    }
}

// A UTF-8 list is read as UTF-8; a record whose title, artist or
// description the cart cannot hold as it stands (a character the code page
// lacks, a text longer than the record's line) is refused and named with its
// cart, line and the fault, and the run exits 1.  A list in the code page
// reads as it always did.
TEST_F(CaptionRoundTrip, TextsACartCannotHoldAsTheyStandAreRefusedAndNamed) {
    const QByteArray fifty(50, 'x');
    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,ItemTitle,ArtistName1,Description1\n"
                                                  "1001,Caf\xc3\xa9 M\xc3\xbcller,\xc3\x84rzte," + fifty + "\n"
                                                  "1002,\xe4\xb8\x81 Ding,Band,Live\n"
                                                  "1003," + QByteArray(51, 'y') + ",Band,Live\n"
                                                  "1005,News,Newsroom,\xf0\x9f\x8e\xb5\n"));
    ProgramRun run = Load({});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_EQ(Reported(run),
              (QList<QByteArray>{"BankCaptionLoader3: cart 1002, line 3: not written: its title holds \"\xe4\xb8\x81\" "
                                 "(U+4E01), which the Cartbank's code page (1252) cannot store",
                                 "BankCaptionLoader3: cart 1003, line 4: not written: its title is 51 characters long, "
                                 "longer than the 50 a cart holds",
                                 "BankCaptionLoader3: cart 1005, line 5: not written: its description holds "
                                 "\"\xf0\x9f\x8e\xb5\" (U+1F3B5), which the Cartbank's code page (1252) cannot store"}))
        << run.err.data();
    const auto cafe = Cart(1001);
    EXPECT_EQ(cafe->ItemTitle, QString::fromUtf8("Café Müller"));
    EXPECT_EQ(cafe->ArtistName(1), QString::fromUtf8("Ärzte"));
    EXPECT_EQ(cafe->description(1), QString::fromLatin1(fifty));
    for (const int32_t n : {1002, 1003, 1005}) {
        const StationCart& c = *std::find_if(std::begin(kCarts), std::end(kCarts),
                                             [n](const StationCart& s) { return s.number == n; });
        EXPECT_EQ(Cart(n)->ItemTitle, QString::fromLatin1(c.title)) << n;
        EXPECT_EQ(Cart(n)->description(1), QString::fromLatin1(c.description)) << n;
    }

    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,ItemTitle\r\n1001,Caf\xe9 \xe0 la carte\r\n"));
    run = Load({});
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Cart(1001)->ItemTitle, QString::fromUtf8("Café à la carte"));
}

// A cart whose audio cannot be read (no WAV file, a link to a share that is
// offline, a damaged WAV file) keeps the length and the points its record
// holds: a titles import writes the titles, one with the timings the list's
// points, and either names the cart and exits 1.
TEST_F(CaptionRoundTrip, ACartWhoseAudioCannotBeReadKeepsItsTimings) {
    cartbank_->AllowAudioFileLinking = 1;
    ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    CartStore store(cartbank_);
    ASSERT_FALSE(store.OpenLocations(0, true));
    const QString wav = store.CartAudioFileName(1002, true);
    const QString offline = QStringLiteral("\\\\server\\share\\Say Hello.wav");
    const struct {
        const char* name;
        std::function<void()> spoil;
        QString audio;
        const char* reason;
    } cases[] = {
        {"no WAV file", [&] { ASSERT_TRUE(QFile::remove(platform::paths::ToNative(wav))); }, wav,
         "No such file or directory"},
        {"a share that is offline", [&] { ASSERT_TRUE(store.WriteLinkFile(1002, offline)); }, offline,
         "No such file or directory"},
        {"a damaged WAV file", [&] { ASSERT_TRUE(orvale::testing::WriteFile(wav, QByteArray("RIFF\x04\0\0\0WAVE", 12))); },
         wav, "it is not a WAV file whose length can be read"},
    };
    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,ItemTitle,IntroEnd,Extro\r\n1002,New Title,9,20\r\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreCarts(false);
        ASSERT_TRUE(store.RemoveLinkFile(1002));
        c.spoil();
        const QByteArray unread = "BankCaptionLoader3: cart 1002: its audio could not be read (" +
                                  platform::paths::ToNative(c.audio).toUtf8() + ": " + c.reason + "); ";

        ProgramRun run = Load({"/START=1002", "/END=1002"});
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_EQ(Reported(run), QList<QByteArray>{unread + "its titles were written, its timings kept"})
            << run.err.data();
        auto cart = Cart(1002);
        EXPECT_EQ(cart->ItemTitle, "New Title");
        EXPECT_EQ(cart->TotalLength, 30.0f);
        EXPECT_EQ((std::vector<float>{cart->IntroStart(), cart->IntroEnd(), cart->Extro(), cart->HookStart,
                                      cart->HookEnd, cart->LoopStart, cart->LoopEnd, cart->AudioEnd}),
                  (std::vector<float>{0.5f, 7.25f, 25, 3, 6.5f, 2.5f, 12.25f, 30}));

        run = Load({"/START=1002", "/END=1002", "/TIMINGS"});
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_EQ(Reported(run), QList<QByteArray>{unread + "its titles and timings were written, its length kept"})
            << run.err.data();
        cart = Cart(1002);
        EXPECT_EQ(cart->TotalLength, 30.0f);
        EXPECT_EQ((std::vector<float>{cart->IntroEnd(), cart->Extro(), cart->LoopStart, cart->AudioEnd}),
                  (std::vector<float>{9, 20, -1, 30}));
    }
}

// An automatic run on a file that is not there names the file.
TEST_F(CaptionRoundTrip, AMissingFileIsNamed) {
    const ProgramRun run = RunProgram("BankCaptionLoader3", {"/AUTORUN", "/FILE=c:\\lists\\nowhere.csv"}, "pw\n");
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("The specified filename does not exist!")) << run.err.data();
    EXPECT_TRUE(run.err.contains("c:\\lists\\nowhere.csv")) << run.err.data();
}

} // namespace

// The cart lister's list read back by the title import, both run as a station
// runs them (programs, their exit status and stderr): titles that hold the
// separator, double quotes, semicolons and tabs come back exactly, and a
// record that does not split into the list's columns is named and changes
// nothing.
#include "adapter/CartStore.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/iPlaySysAudio.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/tests/CatalogStation.h"
#include <QStringList>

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
// demo's own (an intro and no extro).
const StationCart kCarts[] = {
    {1001, "Morning Show Jingle", "Studio Voices", "Station ident, short", 6.5f, 0, 0, 1.5f, 0, 0, 0, -1, -1, 1},
    {1002, "Say \"Hello\"; Goodbye", "Tab\there", "\"Quoted\", and more", 30, 0, 0.5f, 7.25f, 25, 3, 6.5f, 2.5f, 12.25f,
     2},
    {1003, "\"", "a,b;c\td\"e", "\"\"", 10, 0.5f, 0, 0, 0, 0, 0, -1, -1, 4},
    {1005, "News Intro", "Newsroom", "Top of the hour", 12, 0, 0, 2.5f, 0, 0, 0, -1, -1, 4},
};

class CaptionRoundTrip : public orvale::testing::CatalogStation {
protected:
    void SetUp() override {
        CatalogStation::SetUp();
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        for (const StationCart& c : kCarts) {
            ASSERT_FALSE(orvale::testing::WriteWav(store.CartAudioFileName(c.number, false), c.seconds, 8000, 1).isEmpty());
            InfoWorkRecord w = MakeEmptyWorkRecord();
            w.Line1 = FixedLengthText(QString::fromLatin1(c.title), InfoWorkRecord::kLineLength);
            w.Line2 = FixedLengthText(QString::fromLatin1(c.artist), InfoWorkRecord::kLineLength);
            w.Line3 = FixedLengthText(QString::fromLatin1(c.description), InfoWorkRecord::kLineLength);
            w.TotalLength = w.AudioEnd = w.AudioLength = c.seconds;
            w.AudioStart = c.audioStart;
            w.IntroStart = c.introStart;
            w.IntroEnd = c.introEnd;
            w.Extro = c.extro;
            w.HookStart = c.hookStart;
            w.HookEnd = c.hookEnd;
            w.LoopStart = c.loopStart;
            w.LoopEnd = c.loopEnd;
            if (c.loopEnd > 0) w.LoopWord = int16_t(0x8000 | 3);
            w.EndType = c.endType;
            ASSERT_EQ(store.WriteInfoRecord(w, c.number, false), 0);
        }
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
    for (const QString& separator : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t")}) {
        SCOPED_TRACE(separator.toStdString());
        const QList<QByteArray> listed = List(separator);
        ASSERT_EQ(listed.size(), 4 + std::size(kCarts) + 1);   // the last line ends with CR LF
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

// An automatic run on a file that is not there names the file.
TEST_F(CaptionRoundTrip, AMissingFileIsNamed) {
    const ProgramRun run = RunProgram("BankCaptionLoader3", {"/AUTORUN", "/FILE=c:\\lists\\nowhere.csv"}, "pw\n");
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("The specified filename does not exist!")) << run.err.data();
    EXPECT_TRUE(run.err.contains("c:\\lists\\nowhere.csv")) << run.err.data();
}

} // namespace

/*
 * Checks the caption import at two levels. The first tests call the record functions directly on
 * carts held in memory: a list record becomes a cart, and that cart is then applied to a stored
 * one. The later tests store carts, write a list file, open the import window over a test Cartbank
 * and read the carts back; the last one runs the real program as a separate process. The window,
 * the tool state and the open directory are shared through the fixture, so a test that opens the
 * window again first destroys it, then ends the tool, then closes the directory.
 */
#include "cartbank/cHardDiskItem.h"
#include "platform/FileSystem.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/FormChecks.h"
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/CaptionRecord.h"
#include "tools/cartbatch/frmCaptionLoader.h"
#include "tools/cartbatch/tests/BatchStation.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "platform/Paths.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace orvale;

namespace {

using orvale::testing::Ui;
using orvale::testing::kList;

// Compared as a whole with the prompts shown, so a switch added to the program's usage text has to
// be added here too.
const QString kUsage = "Usage: BankCaptionLoader3 [/START=<cart>] [/END=<cart>] [/FILE=<file>] [/SEPARATOR=<text>] "
                       "[/TIMINGS] [/CARTCHUNK] [/AUTORUN] [/SILENT] [/Profile=<name>] [/DEBUG[=MAX|NORMAL|OFF]]";
// The only prompt of a successful automatic run; a run started with the button ends with " Done"
// in the window instead.
const QString kImported = "Cart CSV List file has been successfully imported.";

// Values are matched to names by position, and names without regard to case ("TITLE", "artists").
// With numeric references on, "007" becomes "7"; text after a number is dropped, so "7.25x" gives
// 7.25; quotes and outer blanks are removed from texts.
TEST(CaptionRecord, ColumnsMapOntoTheRecord) {
    const QStringList names{"CartNo", "TITLE", "artists", "Description", "IntroStart", "IntroEnd", "Extro",
                            "HookStart", "HookEnd", "LoopStart", "LoopEnd", "Ending", "TotalLength", " Name"};
    const auto cart = CreateCartFromRecord({"007", "\"Song\"", " Band ", "Live", "1.5", "7.25x", "18", "3", "6.5",
                                            "2.5", "12", "\"Slow Fade\"", "99", "ignored"},
                                           names, true);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->Reference, "7");
    EXPECT_EQ(cart->ItemTitle, "Song");   // " Name" has a blank in front: not a column
    EXPECT_EQ(cart->ArtistName(1), "Band");
    EXPECT_EQ(cart->description(1), "Live");
    EXPECT_EQ(cart->IntroStart(), 1.5f);
    EXPECT_EQ(cart->IntroEnd(), 7.25f);
    EXPECT_EQ(cart->Extro(), 18.0f);
    EXPECT_EQ(cart->HookStart, 3.0f);
    EXPECT_EQ(cart->HookEnd, 6.5f);
    EXPECT_EQ(cart->LoopStart, 2.5f);
    EXPECT_EQ(cart->LoopEnd, 12.0f);
    EXPECT_EQ(cart->EndType, cheSlowFade);
    EXPECT_EQ(cart->TotalLength, 0.0f);   // the listed length is not read

    // The later of two columns of one field wins; a short record leaves the
    // rest at the defaults; a store without numeric references keeps the text.
    const auto later = CreateCartFromRecord({"007", "first", "second"}, {"cut", "title", "itemtitle", "loopstart"}, false);
    // "title" and "itemtitle" fill the same field, so "second" replaces "first". The fourth
    // column, "loopstart", has no value in this three-value record and keeps the default -1, which
    // stands for a loop that is not set.
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Reference, "007");
    EXPECT_EQ(later->ItemTitle, "second");
    EXPECT_EQ(later->LoopStart, -1.0f);
    // A record without values, or a list without column names, gives a null pointer and not a
    // blank cart, so callers have to test the result before they use it.
    EXPECT_FALSE(CreateCartFromRecord({}, names, true));
    EXPECT_FALSE(CreateCartFromRecord({"1"}, {}, true));

    // Ending words are compared whole, after quotes are removed and without regard to case. "ends"
    // and "e" mean cheEnd, but "End" is not among the known words and falls back to
    // cheNonSpecific, as an empty value does.
    const struct { const char* word; enHDEND ending; } endings[] = {
        {"sf", cheSlowFade}, {"SLOWFADE", cheSlowFade}, {"s", cheSustain}, {"Sustain", cheSustain},
        {"f", cheFades},     {"\"Fades\"", cheFades},   {"e", cheEnd},     {"ends", cheEnd},
        {"End", cheNonSpecific}, {"", cheNonSpecific},
    };
    for (const auto& e : endings)
        EXPECT_EQ(CreateCartFromRecord({e.word}, {"Ending"}, true)->EndType, e.ending) << e.word;
}

// The cart's audio runs from 1 to 30. IntroStart -3 is raised to 1, while IntroEnd 50 and Extro 40
// are lowered to 30. HookEnd 2 lies before HookStart 8 and moves up to 8. LoopStart -1 means no
// loop, so LoopEnd 5 is dropped to -1 although it lies within the audio.
TEST(CaptionRecord, PointsAreHeldWithinTheAudio) {
    cHardDiskItem record;
    record.ItemTitle = "T";
    record.SetIntroStart(-3);
    record.SetIntroEnd(50);
    record.SetExtro(40);
    record.HookStart = 8;
    record.HookEnd = 2;
    record.LoopStart = -1;
    record.LoopEnd = 5;
    cHardDiskItem cart;
    cart.SetAudioStart(1);
    cart.AudioEnd = 30;
    EXPECT_FALSE(ApplyCaptionRecord(record, cart, true, 30));
    EXPECT_EQ(cart.Extro(), 30.0f);
    EXPECT_EQ(cart.IntroStart(), 1.0f);
    EXPECT_EQ(cart.IntroEnd(), 30.0f);
    EXPECT_EQ(cart.HookStart, 8.0f);
    EXPECT_EQ(cart.HookEnd, 8.0f);
    EXPECT_EQ(cart.LoopStart, -1.0f);
    EXPECT_EQ(cart.LoopEnd, -1.0f);
    EXPECT_EQ(cart.TotalLength, 30.0f);

    // Without titles and with audio the store is to re-read the audio file.
    cHardDiskItem blank;
    EXPECT_TRUE(ApplyCaptionRecord(blank, cart, false, 30));
    // With an audio length of 0 there is nothing to re-read, so the same blank record gives false.
    EXPECT_FALSE(ApplyCaptionRecord(blank, cart, false, 0));
}

// The clean-up gives back the text the cart lister quoted.
TEST(CaptionRecord, TheCleanUpUndoesTheListersQuotes) {
    // Outer blanks go first, then the enclosing quotes, then each doubled quote inside becomes
    // one: four quotes in a row lose the outer two, and the pair left gives a single quote. A
    // quote that is not in front, as in 5" disc, is part of the text and stays.
    const struct { const char* value; const char* text; } cases[] = {
        {"\"Station ident, short\"", "Station ident, short"},
        {" \"Say \"\"Hi\"\"\" ", "Say \"Hi\""},
        {"\"\"\"\"", "\""},
        {"\"\"", ""},
        {"\"Station ident", "Station ident"},   // a lone opening quote
        {"5\" disc", "5\" disc"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanCaptionText(c.value), c.text) << c.value;
}

// Without the timings no point of the cart changes; with them a point that is
// not set (0) stays so, and an intro without an extro keeps its end.
TEST(CaptionRecord, OnlyTheTimingsThatAreSetAreHeld) {
    // Its extro is 0 while its intro ends at 2.5, the case where an unset extro must not act as an
    // upper limit.
    cHardDiskItem news;   // the demo's cart 1005
    news.ItemTitle = "News Intro";
    news.AudioEnd = 12;
    news.SetIntroEnd(2.5f);
    news.LoopStart = news.LoopEnd = -1;
    cHardDiskItem odd;   // a cart whose points lie outside its audio
    odd.ItemTitle = "Odd";
    odd.SetAudioStart(0.5f);
    odd.AudioEnd = 10;
    odd.SetIntroEnd(50);
    odd.HookStart = 20;
    odd.HookEnd = 30;

    // The cart whose points lie outside its audio is the telling one: its IntroEnd of 50 must stay
    // 50 although the audio ends at 10, so the limits may be applied only when timings are
    // imported.
    for (const cHardDiskItem& original : {news, odd}) {
        cHardDiskItem cart = original;
        cHardDiskItem titles;
        titles.ItemTitle = "New";
        ApplyCaptionRecord(titles, cart, false, original.AudioEnd);
        EXPECT_EQ(cart.ItemTitle, "New");
        for (const auto& [now, was] : {std::pair{cart.IntroEnd(), original.IntroEnd()}, {cart.Extro(), original.Extro()},
                                       {cart.HookStart, original.HookStart}, {cart.HookEnd, original.HookEnd},
                                       {cart.AudioStart(), original.AudioStart()}})
            EXPECT_EQ(now, was) << original.ItemTitle.toStdString();
    }

    cHardDiskItem cart = news;
    // If Extro 0 were taken as a real point, the intro's end would be pulled back from 2.5 to 0.
    ApplyCaptionRecord(news, cart, true, 12);
    EXPECT_EQ(cart.IntroEnd(), 2.5f);
    EXPECT_EQ(cart.Extro(), 0.0f);
    // The audio starts at 0.5, so limiting each point to the audio without a test for 0 would
    // raise the unset ones to 0.5. The loop points given as 0 stay 0 as well and do not turn into
    // -1.
    cart = odd;
    cHardDiskItem unset = odd;
    unset.SetIntroEnd(0);
    unset.HookStart = unset.HookEnd = 0;
    unset.LoopStart = unset.LoopEnd = 0;
    ApplyCaptionRecord(unset, cart, true, 10);
    for (const float point : {cart.IntroStart(), cart.IntroEnd(), cart.Extro(), cart.HookStart, cart.HookEnd,
                              cart.LoopStart, cart.LoopEnd})
        EXPECT_EQ(point, 0.0f);
}

// Drives the import window on a test Cartbank. The base class owns the window, so a reference
// returned by Loader is valid only until window is reset or replaced.
class CaptionLoader : public orvale::testing::BatchStation {
protected:
    // A cart with every point set and a WAV file of `seconds` in its store file.
    void TimedCart(int32_t n, const QString& title, const QString& artist, float seconds, bool points = true) {
        // An ASSERT that fails in here ends this helper only; the calling test goes on.
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
        w.Line2 = FixedLengthText(artist, InfoWorkRecord::kLineLength);
        // The description follows the title: a cart stored without a title gets none, so a later
        // "Live" can only have come from the list.
        w.Line3 = FixedLengthText(title.isEmpty() ? "" : "Live", InfoWorkRecord::kLineLength);
        w.TotalLength = w.AudioEnd = w.AudioLength = seconds;
        ASSERT_TRUE(orvale::testing::WriteWav(store.CartAudioFileName(n, false), seconds, 8000, 1).size());
        if (!points) {
            ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
            return;
        }
        w.IntroStart = 1.5f;
        w.IntroEnd = 7.25f;
        // For 20 seconds of audio the extro is 18. LoopEnd is fixed at 12.25, so a test that
        // compares points needs audio longer than that; the 10-second carts are used for their
        // titles only.
        w.Extro = seconds - 2;
        w.HookStart = 3;
        w.HookEnd = 6.5f;
        w.LoopStart = 2.5f;
        w.LoopEnd = 12.25f;
        w.LoopWord = int16_t(0x8000 | 2);
        w.EndType = cheFades;
        ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
    }
    // Load returns false when the window is not to stay open: an automatic run has already done
    // its import inside Load, or the command line was refused. Such tests pass false and then look
    // at ExitStatus, the prompts or the cart.
    frmCaptionLoader& Loader(const QStringList& arguments, bool loads = true) {
        Start(BankCaptionLoaderApplication(), 1, arguments);
        window = std::make_unique<frmCaptionLoader>();
        EXPECT_EQ(window->Load(), loads);
        return static_cast<frmCaptionLoader&>(*window);
    }
    // The answer is queued before the click because the import asks for confirmation first. The
    // question is therefore prompt 0, and a message that stops the run is prompt 1.
    QStringList Press() {
        Ui().Clear();
        Ui().QueueResult(platform::mb::Yes);
        window->cmdStart->click();
        return Ui().Prompts();
    }
    // The path is the same for each list, so a second call replaces the first list and a switch
    // returned earlier still names the right file.
    static QString ListFile(const QByteArray& text) {
        EXPECT_TRUE(orvale::testing::WriteFile(kList, text));
        return "/FILE=" + kList;
    }
};

TEST_F(CaptionLoader, ReadsBackWhatTheCartListerWrote) {
    TimedCart(3, "Song", "Band", 20);
    TimedCart(4, "Other", "", 30);
    ASSERT_EQ(Run({"/START=1", "/END=10", "/FILE=" + kList, "/SILENT"}), 0);
    // The carts lose their titles and points; the list brings them back.
    TimedCart(3, "", "", 20, false);
    // The list holds an empty artist for this cart, so the import has to clear "y" and not merely
    // skip the empty value.
    TimedCart(4, "x", "y", 30, false);

    // Without /AUTORUN the switches only fill in the window; the import waits for the button.
    frmCaptionLoader& loader = Loader({"/FILE=" + kList, "/TIMINGS"});
    EXPECT_EQ(loader.uCSVBrowser->FilePath(), kList);
    EXPECT_TRUE(loader.chkImportTiming->isChecked());
    EXPECT_FALSE(loader.chkUpdateCartChunk->isChecked());
    EXPECT_EQ(Press(), QStringList{"Are you sure you want to import title information onto the Carts on your Cartbank?"});
    EXPECT_EQ(loader.lblAction->text(), " Done");
    EXPECT_EQ(loader.lblProcessedCount->text(), "2");

    const auto song = Read(3);
    EXPECT_EQ(Lines(3), (QStringList{"Song", "Band", "Live"}));
    EXPECT_EQ(song->IntroStart(), 1.5f);
    EXPECT_EQ(song->IntroEnd(), 7.25f);
    EXPECT_EQ(song->Extro(), 18.0f);
    EXPECT_EQ(song->HookStart, 3.0f);
    EXPECT_EQ(song->HookEnd, 6.5f);
    EXPECT_EQ(song->LoopStart, 2.5f);
    EXPECT_EQ(song->LoopEnd, 12.25f);
    EXPECT_EQ(song->EndType, cheFades);
    EXPECT_NEAR(song->TotalLength, 20.0f, 0.001f);   // measured from the WAV file
    EXPECT_EQ(Lines(4), (QStringList{"Other", "", "Live"}));
    EXPECT_EQ(orvale::testing::ClippedTexts(loader), QStringList{});
}

// A record replaces the whole caption: fields without a column go back to their defaults, so the
// artist and description are emptied, the intro, extro and hook become 0 and the loop -1.
TEST_F(CaptionLoader, AFewColumnsClearTheOthers) {
    TimedCart(7, "Seven", "Band", 20);
    // Only carts 7 and 8 can be written. Cart 600 lies within /START and /END, so only the
    // editor's permission keeps it out; 1500 exists in the Cartbank but lies past /END=1000, and
    // "abc" is no cart number. Hence the processed count of 2.
    const QString file = ListFile("CartNo,ItemTitle,Ending\r\n007,\"Lucky\",sf\r\n8,Eight,e\r\n600,No,e\r\n"
                                  "1500,Out,e\r\nabc,Bad,e\r\n");
    Loader({file, "/TIMINGS", "/START=1", "/END=1000"});
    Press();
    const auto seven = Read(7);
    EXPECT_EQ(Lines(7), (QStringList{"Lucky", "", ""}));
    EXPECT_EQ(seven->EndType, cheSlowFade);
    for (const float point : {seven->IntroStart(), seven->IntroEnd(), seven->Extro(), seven->HookStart, seven->HookEnd})
        EXPECT_EQ(point, 0.0f);
    EXPECT_EQ(seven->LoopStart, -1.0f);
    EXPECT_EQ(seven->LoopEnd, -1.0f);
    // An empty cart takes the titles and is no longer empty.
    const auto eight = Read(8);
    // A cart with titles but no audio has length 0, while an empty cart reads back with a negative
    // length; the checks on 600 and 1500 below rely on that difference.
    EXPECT_EQ(eight->ItemTitle.trimmed(), "Eight");
    EXPECT_EQ(eight->TotalLength, 0.0f);
    // Cart 600 is not the editor's; 1500 lies outside the range.
    EXPECT_LT(Read(600)->TotalLength, 0.0f);
    EXPECT_LT(Read(1500)->TotalLength, 0.0f);
    EXPECT_EQ(window->lblProcessedCount->text(), "2");
}

TEST_F(CaptionLoader, AutomaticRun) {
    TimedCart(5, "Five", "", 10);
    const QString file = ListFile("CartNo,Title\r\n5,Loaded\r\n");
    frmCaptionLoader& loader = Loader({"/AUTORUN", file}, false);
    EXPECT_EQ(loader.ExitStatus(), 0);
    EXPECT_FALSE(loader.isVisible());
    EXPECT_EQ(Ui().Prompts(), QStringList{kImported});
    EXPECT_EQ(Lines(5).value(0), "Loaded");
    // The window goes before the tool state and directory it was opened on, and the next Loader
    // call then starts afresh.
    window.reset();
    TerminateTool();
    directory->CloseDirectory();

    ListFile("CartNo,Title\r\n5,Silent\r\n");
    Ui().Clear();
    Loader({"/AUTORUN", file, "/SILENT"}, false);
    EXPECT_EQ(Ui().Prompts(), QStringList{});
    EXPECT_EQ(Lines(5).value(0), "Silent");
    window.reset();
    TerminateTool();
    directory->CloseDirectory();

    // Without a file the usage is shown and the window opens as designed.
    Ui().Clear();
    // A missing file stops the start-up before the other switches are used: /TIMINGS leaves its
    // box unticked and the range boxes keep their design text.
    frmCaptionLoader& open = Loader({"/AUTORUN", "/TIMINGS"});
    EXPECT_EQ(Ui().Prompts(), QStringList{kUsage});
    EXPECT_EQ(open.txtStart->text(), "12345");
    EXPECT_EQ(open.txtEnd->text(), "12345");
    EXPECT_FALSE(open.chkImportTiming->isChecked());
    EXPECT_EQ(open.uCSVBrowser->FilePath(), "");
}

TEST_F(CaptionLoader, SwitchValuesKeepTheirCaseAndTheSeparatorSplitsTheFile) {
    TimedCart(5, "Five", "", 10);
    // Two files whose names differ only in case: the one named is read.
    const QDir folder(platform::paths::ToNative("c:\\lists"));
    // The first file's header names a comma while its records use semicolons, so the titles arrive
    // only if /SEPARATOR wins over the header. The two names need a file system that tells case
    // apart; elsewhere the second file would overwrite the first.
    for (const auto& [name, text] : {std::pair{"Titles.csv", "#Separator: ,\r\nCartNo;Title;Artist\r\n5;Mine;Me\r\n"},
                                     std::pair{"TITLES.CSV", "CartNo,Title\r\n5,Wrong\r\n"}}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) > 0);
    }
    Loader({"/AUTORUN", "/SILENT", "/FILE=c:\\lists\\Titles.csv", "/SEPARATOR=;"}, false);
    EXPECT_EQ(Lines(5), (QStringList{"Mine", "Me", ""}));
}

TEST_F(CaptionLoader, ChecksBeforeTheRun) {
    // Each row breaks one condition and keeps the rest valid. Empty arguments stand for the list
    // file written below, which exists, so those rows reach the range checks.
    const struct { QStringList arguments; QString start, end; const char* message; } cases[] = {
        {{"/FILE=c:\\lists\\none.csv"}, "1", "10", "The specified filename does not exist!\r\nc:\\lists\\none.csv"},
        {{}, "10", "1", "The Start cart must be before the End cart"},
        {{}, "", "1", "You must enter a start and end for the range to process"},
        {{}, "0", "1", "The 'Start' of the range you have entered is invalid"},
        {{}, "1", "99999", "The 'End' of the range you have entered is invalid"},
    };
    const QString file = ListFile("CartNo,Title\r\n1,x\r\n");
    for (const auto& c : cases) {
        frmCaptionLoader& loader = Loader(c.arguments.isEmpty() ? QStringList{file} : c.arguments);
        loader.txtStart->setText(c.start);
        loader.txtEnd->setText(c.end);
        // value(1) gives an empty text when there is no second prompt, so a missing message fails
        // the comparison and does not index past the end.
        EXPECT_EQ(Press().value(1), c.message) << c.message;
        EXPECT_EQ(loader.lblAction->text(), "") << c.message;   // nothing started
        window.reset();
        TerminateTool();
        directory->CloseDirectory();
    }
    // A start-up range that is no cart number of this Cartbank names the
    // valid range above the usage, closes, and is a bad command line.
    for (const char* bad : {"/START=abc", "/START=0", "/END=100000", "/END=2001"}) {
        Ui().Clear();
        frmCaptionLoader& loader = Loader({file, bad}, false);
        const QString name = QString(bad).section('=', 0, 0), value = QString(bad).section('=', 1);
        EXPECT_EQ(Ui().Prompts(), QStringList{"\"" + name + "=" + value +
                                              "\" is not a cart number: cart numbers run from 1 to 2000\r\n\r\n" + kUsage})
            << bad;
        // Status 2 marks a bad command line, apart from 1 for an import that failed and 0 for
        // success.
        EXPECT_EQ(loader.ExitStatus(), 2) << bad;
        window.reset();
        TerminateTool();
        directory->CloseDirectory();
    }
}

// A list the cart lister wrote reads back whatever its separator, a tab too.
TEST_F(CaptionLoader, ReadsBackEachSeparatorTheListerWrites) {
    for (const char* separator : {",", ";", "\t"}) {
        TimedCart(3, "Song", "Band", 20);
        // The loader of the round before started the tool as the caption loader, so the cart
        // lister has to be set again before Run.
        SetToolApplication(BankCatalogApplication());
        ASSERT_EQ(Run({"/START=1", "/END=10", "/FILE=" + kList, QString("/SEPARATOR=") + separator, "/SILENT"}), 0);
        TerminateTool();
        TimedCart(3, "", "", 20, false);
        // No /SEPARATOR is passed: the loader has to take the separator from the list's own
        // header.
        frmCaptionLoader& loader = Loader({"/AUTORUN", "/FILE=" + kList}, false);
        EXPECT_EQ(loader.ExitStatus(), 0) << separator;
        EXPECT_EQ(Ui().Prompts(), QStringList{kImported}) << separator;
        EXPECT_EQ(Lines(3), (QStringList{"Song", "Band", "Live"})) << separator;
        window.reset();
        TerminateTool();
        directory->CloseDirectory();
        // The prompts are compared as a whole list, so the message of this round must not be left
        // for the next.
        Ui().Clear();
    }
}

// A list without a cart-number column changes nothing and says why.
TEST_F(CaptionLoader, AListThatNamesNoCartIsNotAnImport) {
    TimedCart(5, "Five", "", 10);
    const QString file = ListFile("Title;Artist\r\nNew;Me\r\n");
    frmCaptionLoader& loader = Loader({"/AUTORUN", file}, false);
    EXPECT_EQ(loader.ExitStatus(), 1);
    // Stops the test here if the count is wrong, because the checks below index the first prompt.
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith("The Cart CSV List file was not imported in full: 0 cart(s) written, 1 not:"))
        << Ui().Prompts()[0].toStdString();
    EXPECT_TRUE(Ui().Prompts()[0].contains("no column names the cart (cartno, reference")) << Ui().Prompts()[0].toStdString();
    EXPECT_EQ(Lines(5).value(0), "Five");
}

// The program on a Cartbank it may read but not write (a read-only bind
// mount): the Cartbank is named as not writable, and the run exits 1.
TEST_F(CaptionLoader, AReadOnlyCartbankIsNamedAndTheRunFails) {
    TimedCart(5, "Five", "", 10);
    {
        // The editor in the station's own directory, where the program logs in.
        components::DirectoryObject station;
        // The program runs as its own process and cannot use this test's open directory. The user
        // is therefore added to the station's directory, which is closed again before the program
        // starts.
        station.SetProfile(orvale::testing::kProfile);
        ASSERT_EQ(station.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-500", false));
        station.CloseDirectory();
    }
    const QString file = ListFile("CartNo,Title\r\n5,New\r\n");
    // The mount needs the native path, while the program's message names the folder by its Windows
    // path.
    const QString cartbank = platform::paths::ToNative("d:\\Cartbank");
    // The editor's password goes to standard input, should the login ask for it.
    const auto readOnly =
        orvale::testing::RunProgramWithReadOnlyFolder(cartbank, "BankCaptionLoader3", {"/AUTORUN", file}, "pw\n");
    // Where the read-only mount cannot be set up the test is skipped with the reason, not failed.
    if (!readOnly.skipped.isEmpty()) GTEST_SKIP() << readOnly.skipped.toStdString();
    const orvale::testing::ProgramRun& run = readOnly.run;
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("BankCaptionLoader3: d:\\Cartbank\\Carts0: no cart can be written: the Cartbank's "
                                 "folder is not writable (Read-only file system)"))
        << run.err.data();
    EXPECT_FALSE(run.err.contains("successfully")) << run.err.data();
    // The cart was handled by another process, so the tool is started here to read what the store
    // now holds; the old title shows that nothing was written.
    Start(BankCaptionLoaderApplication());
    EXPECT_EQ(Lines(5).value(0), "Five");
}

} // namespace

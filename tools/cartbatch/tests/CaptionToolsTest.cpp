#include "tools/cartbatch/frmCaptionShifter.h"
#include "tools/cartbatch/frmCaptionSqueeze.h"
#include "tools/cartbatch/tests/BatchStation.h"
#include <QCheckBox>
#include <QComboBox>
#include "testsupport/FormChecks.h"
#include "testsupport/RunProgram.h"
#include "testsupport/BrowserFixtures.h"
#include "platform/Paths.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QFile>
#include <functional>
#include <sys/stat.h>

using namespace orvale;

namespace {

using orvale::testing::Ui;

class CaptionTools : public orvale::testing::BatchStation {
protected:
    // Start has to come before the window is built and loaded. The returned reference points into
    // `window`, so it dangles once `window` is reset or replaced. A failed Load is recorded but
    // does not stop the test.
    frmCaptionShifter& Shifter() {
        Start(BankCaptionShifterApplication());
        window = std::make_unique<frmCaptionShifter>();
        EXPECT_TRUE(window->Load());
        return static_cast<frmCaptionShifter&>(*window);
    }
    frmCaptionSqueeze& Squeeze() {
        Start(BankCaptionSqueezeApplication());
        window = std::make_unique<frmCaptionSqueeze>();
        EXPECT_TRUE(window->Load());
        return static_cast<frmCaptionSqueeze&>(*window);
    }
};

TEST_F(CaptionTools, ReMapSavesAndCountsEveryCart) {
    PutCart(1, "T1", "A1", "D1");
    PutCart(2, "T2", "", "D2");
    // Despite its title text this cart is passed over: the range covers three carts, yet the count
    // below is 2.
    AddCart(3, "Empty", "", -1.0f);
    frmCaptionShifter& shifter = Shifter();
    EXPECT_EQ(shifter.cboArtist->currentText(), "Line 2");
    EXPECT_EQ(RunRange("1", "3"), QStringList{"Are you sure you want to re-map the titles on your Cartbank?"});
    EXPECT_EQ(window->lblProcessedCount->text(), "2");   // unchanged carts are rewritten and counted
    EXPECT_EQ(Lines(1), (QStringList{"T1", "A1", "D1"}));

    shifter.cboTitle->setCurrentIndex(1);
    shifter.cboArtist->setCurrentIndex(0);
    RunRange("1", "2");
    EXPECT_EQ(Lines(1), (QStringList{"A1", "T1", "D1"}));
    EXPECT_EQ(Lines(2), (QStringList{"", "T2", "D2"}));

    for (QComboBox* list : {shifter.cboTitle, shifter.cboArtist, shifter.cboDescription}) list->setCurrentIndex(0);
    RunRange("1", "1");
    EXPECT_EQ(Lines(1), (QStringList{"A1", "A1", "A1"}));
}

// A re-map, which always rewrites the cart chunk, over a cart whose WAV
// file is read-only: the titles are saved and counted, and the end of the
// run names the cart whose chunk was not written, with the reason (on
// stderr too, so that the exit status says so).
TEST_F(CaptionTools, ReMapNamesACartWhoseChunkWasNotWritten) {
    PutCart(1, "T1", "A1", "D1");
    PutCart(2, "T2", "A2", "D2");
    frmCaptionShifter& shifter = Shifter();
    const QString readOnly = Tool().ToolPlaySysAudio->GetHDAudioFileName("1", true);
    ASSERT_FALSE(orvale::testing::WriteWav(readOnly, 2, 8000, 1).isEmpty());
    ASSERT_FALSE(orvale::testing::WriteWav(Tool().ToolPlaySysAudio->GetHDAudioFileName("2", true), 2, 8000, 1).isEmpty());
    // chmod is a system call that knows nothing of drive letters, so the path is converted to its
    // native form first.
    ASSERT_EQ(::chmod(QFile::encodeName(platform::paths::ToNative(readOnly)).constData(), 0444), 0);
    shifter.cboTitle->setCurrentIndex(1);
    // The counter is compared as a difference, so whatever it held before the run does not matter.
    const int notDone = ToolNotDoneCount();
    const QStringList shown = RunRange("1", "2");
    EXPECT_EQ(window->lblProcessedCount->text(), "2");
    EXPECT_EQ(Lines(1), (QStringList{"A1", "A1", "D1"}));
    // The first message is the question before the run and the second is the report; the size must
    // be certain before shown[1] is read.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "1 cart(s) of the range were not changed as asked:\r\ncart 1: the cart chunk was not written: " +
                            platform::paths::ToNative(readOnly) + ": the audio file is read-only");
    EXPECT_EQ(ToolNotDoneCount(), notDone + 1);
}

TEST_F(CaptionTools, CompactPass) {
    const struct { std::array<QString, 3> in; bool merge; QString separator; std::array<QString, 3> out; bool changed; } cases[] = {
        {{"", "B", "C"}, false, " / ", {"B", "C", ""}, true},
        {{"A", "", "C"}, false, " / ", {"A", "C", ""}, true},
        {{"", "", "C"}, false, " / ", {"", "C", ""}, true},   // one pass only
        {{"A", "B", ""}, false, " / ", {"A", "B", ""}, false},
        {{"A", "B", "C"}, false, " / ", {"A", "B", "C"}, false},
        {{"A", "B", "C"}, true, " / ", {"A", "B / C", ""}, true},
        {{"", "B", "C"}, true, " / ", {"B", "C", ""}, true},
        {{"A", "B", "C"}, true, "", {"A", "BC", ""}, true},
    };
    for (const auto& c : cases) {
        // CompactTitleLines edits the array in place and returns whether it changed anything, so
        // it works on a copy of the input.
        std::array<QString, 3> lines = c.in;
        EXPECT_EQ(CompactTitleLines(lines, c.merge, c.separator), c.changed) << c.in[0].toStdString() << "|" << c.in[1].toStdString();
        EXPECT_EQ(lines, c.out) << c.in[0].toStdString() << "|" << c.in[1].toStdString();
    }
}

TEST_F(CaptionTools, CompactSavesOnlyChangedCarts) {
    PutCart(1, "", "B", "C");
    PutCart(2, "A", "B", "");
    PutCart(3, "A", "B", "C");
    frmCaptionSqueeze& squeeze = Squeeze();
    EXPECT_FALSE(squeeze.txtSeparator->isEnabled());
    EXPECT_EQ(RunRange("1", "3"), QStringList{"Are you sure you want to compact the titles on your Cartbank?"});
    // Only cart 1 has a gap to close. Carts 2 and 3 are left out of the count, unlike in a re-map,
    // which counts unchanged carts too.
    EXPECT_EQ(window->lblProcessedCount->text(), "1");
    EXPECT_EQ(Lines(1), (QStringList{"B", "C", ""}));
    EXPECT_EQ(Lines(3), (QStringList{"A", "B", "C"}));

    squeeze.chkMergeLine2and3->click();
    EXPECT_TRUE(squeeze.txtSeparator->isEnabled());
    squeeze.txtSeparator->setText(" + ");
    RunRange("1", "3");
    // The count is 1 again but for another cart: cart 1 is already compact from the first run and
    // cart 2 has no third line, so only cart 3 is merged.
    EXPECT_EQ(window->lblProcessedCount->text(), "1");
    EXPECT_EQ(Lines(1), (QStringList{"B", "C", ""}));
    EXPECT_EQ(Lines(3), (QStringList{"A", "B + C", ""}));
}

// Both tools keep to the carts the logged-in user may edit, as the
// directory's administrator set them: over a range that runs past them,
// each cart outside them that holds something is named and left as it is,
// an empty one is passed over, and the count holds the carts changed.
TEST_F(CaptionTools, CartsOutsideTheUsersRightsAreNamedAndLeftAsTheyAre) {
    {
        components::DirectoryObject station;
        ASSERT_EQ(station.OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-500", false));
        // The directory is closed here before a separate program changes the same file, widening
        // the user's carts from 1-500 to 1-999.
        station.CloseDirectory();
    }
    const orvale::testing::ProgramRun rights = orvale::testing::RunProgram(
        "orvale-directory", {"--file", "c:\\Dir\\Directory.db", "set-rights", "editor", "--carts", "1-999"});
    ASSERT_EQ(rights.exitCode, 0) << rights.err.data();
    const struct {
        const char* tool;
        std::function<void()> open;   // the window, with options that change every cart
        QStringList changed;          // the lines of a cart of the range the user may edit
    } cases[] = {
        {"BankCaptionShifter3", [this] { Shifter().cboTitle->setCurrentIndex(1); }, {"B", "B", "C"}},
        {"BankCaptionSqueeze3", [this] { Squeeze(); }, {"B", "C", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // The carts are written afresh for each tool, because the tool before has changed 998 and
        // 999. The range straddles the limit of 999, with two filled carts on either side.
        for (int32_t n = 998; n <= 1001; ++n) PutCart(n, "", "B", "C");
        // This cart is also past the user's limit, but being empty it is neither named in the
        // report nor added to the not-done count.
        AddCart(1002, "Empty", "", -1.0f);
        c.open();
        const int notDone = ToolNotDoneCount();
        const QStringList shown = RunRange("998", "1002");
        EXPECT_EQ(window->lblProcessedCount->text(), "2");
        EXPECT_EQ(Lines(998), c.changed);
        EXPECT_EQ(Lines(999), c.changed);
        for (int32_t n : {1000, 1001}) EXPECT_EQ(Lines(n), (QStringList{"", "B", "C"})) << n;
        // value() yields an empty string when nothing was shown, so the check fails with a message
        // instead of reading outside the list.
        EXPECT_EQ(shown.value(shown.size() - 1), "2 cart(s) of the range were not changed as asked:\r\n"
                                                 "cart 1000: not changed: you may not edit this cart\r\n"
                                                 "cart 1001: not changed: you may not edit this cart")
            << shown.join(" | ").toStdString();
        EXPECT_EQ(ToolNotDoneCount(), notDone + 2);
        // The window goes first, then the tool, the directory and the global state, so that the
        // next case starts its tool from nothing.
        window.reset();
        TerminateTool();
        directory->CloseDirectory();
        Tool() = tyToolState{};
    }
}

TEST_F(CaptionTools, RefusedWithoutCartRights) {
    Start(BankCaptionSqueezeApplication(), -1);
    window = std::make_unique<frmCaptionSqueeze>();
    // The window is built by hand because Squeeze() expects Load to succeed, while here it must
    // return false and show the one refusal.
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(Ui().Prompts(), QStringList{"You do not have permissions to edit any carts on the Cartbank"});
}

} // namespace

namespace {

TEST_F(CaptionTools, WindowsShowEveryTextWhole) {
    Squeeze();
    EXPECT_EQ(orvale::testing::ClippedTexts(*window), QStringList{});
    // The first tool is shut down by hand before Shifter() starts the second within the same test.
    window.reset();
    TerminateTool();
    directory->CloseDirectory();
    Shifter();
    EXPECT_EQ(orvale::testing::ClippedTexts(*window), QStringList{});
}

} // namespace

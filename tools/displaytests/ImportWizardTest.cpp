// BankLoader3 run as a person runs it, on a real display: the import wizard
// for one file given on its command line, taken through its pages with the
// keyboard alone, imports the file into the Cartbank on disk.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/displaytests/RealInput.h"
#include <QProcess>

namespace orvale {
namespace {

using namespace testing::display;

class ImportWizardProgram : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        qputenv("ORVALE_USERNAME", "editor");
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        qunsetenv("ORVALE_USERNAME");
        DisplayTest::TearDown();
    }
    QProcess program;
};

// The wizard opens on its file list with the file; Alt+N (the Next button's
// key) goes to the cart numbering (starting at /START's cart), the audio
// format, the summary and from there to the question before the import,
// answered Yes with "y"; Alt+F (Finish) closes the wizard and the program
// ends.
TEST_F(ImportWizardProgram, OneFileIsImportedWithTheKeyboard) {
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\Ident.wav", 1.5, 880.0));
    ASSERT_TRUE(demo::WriteCartTitles("c:\\in\\Ident.wav", "Station Ident", "Studio Voices"));
    program.start(testing::ProgramPath("BankLoader3"), {"/FILES=c:\\in\\Ident.wav", "/START=7"});
    ASSERT_TRUE(program.waitForStarted(30000));
    const qint64 pid = program.processId();
    ASSERT_FALSE(WaitForWindow("^Import Audio$", pid, 60000).isEmpty())
        << "the wizard did not open: " << WindowNames(pid).join(" | ").toStdString();
    ASSERT_TRUE(Keys({"alt+n", "alt+n", "alt+n", "alt+n"}));
    ASSERT_FALSE(WaitForWindow("^Orvale v3 Bank Loader$", pid, 30000).isEmpty())
        << "no question on the summary page: " << SaveScreen("import-wizard").toStdString();
    ASSERT_TRUE(Keys({"y"}));
    // Finish is pressed until the import has ended and the wizard closes.
    const bool ended = WaitUntil(
        [&] {
            if (program.state() == QProcess::NotRunning) return true;
            Keys({"alt+f"});
            return program.waitForFinished(1500);
        },
        60000);
    ASSERT_TRUE(ended) << "the wizard did not close: " << SaveScreen("import-wizard").toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // The cart in the Cartbank on disk, read through the file store.
    Tool() = tyToolState{};
    SetToolApplication(BankLoaderApplication());
    UseFileBasedCartStore();
    ASSERT_TRUE(InitialiseTool(2, false, QString()));
    enHDInfoLevel level = hiilBasic;
    const auto cart = Tool().ToolPlaySysAudio->GetHDItem("7", level);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->ItemTitle, "Station Ident");
    EXPECT_EQ(cart->ArtistName(1), "Studio Voices");
    EXPECT_NEAR(cart->TotalLength, 1.5, 0.01);
    const QByteArray audio = testing::ReadFile(Tool().ToolPlaySysAudio->GetHDAudioFileName("7", true));
    EXPECT_GT(audio.size(), 1.5 * 44100 * 4);
    EXPECT_TRUE(audio.startsWith("RIFF"));
    TerminateTool();
    Tool() = tyToolState{};
}

} // namespace
} // namespace orvale

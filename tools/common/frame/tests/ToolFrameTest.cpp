/*
 * Checks how a tool reads its debug level and switches, starts up, opens its directory and shuts
 * down, with a fake store as its playout system. The fixture resets the state that tests share
 * through the process: the debug level, Tool() and the play system factory. Tests that start the
 * tool call MakeGoodStation first; the failure tests then spoil one thing and expect
 * InitialiseTool to return false, with the reason as the last line of the debug log.
 */
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"
#include "cartbank/cAudioSettings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include "testsupport/SecretScan.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// A store that answers Initialise as it is told and counts its releases.
class FakeStore : public iPlaySysAudio, public iPlaySysGeneral, public iPlaySysPlayLog {
public:
    explicit FakeStore(bool initialises) : initialises_(initialises) {}
    bool Initialise() override { return initialises_; }
    void SetAudioSettings(std::shared_ptr<cAudioSettings> settings) override { settings_ = settings; }
    std::shared_ptr<cAudioSettings> AudioSettings() const override { return settings_; }
    void SetOrvale3(std::shared_ptr<cOrvale3> root) override { root_ = root; }
    DebugLevel DebugMode() const override { return 0; }
    // Public so that a test can compare it with Tool().ToolEngine. It shares ownership, so the
    // engine may outlive TerminateTool for as long as the fixture keeps this store.
    std::shared_ptr<cOrvale3> root_;

private:
    bool initialises_;
    std::shared_ptr<cAudioSettings> settings_;
};

// The profile that MakeGoodStation saves. The start-up test expects the tool to find this name,
// though it is never passed to InitialiseTool.
const QString kProfile = QStringLiteral("Profile1");

class ToolFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // ReadDebugMode leaves a level alone once it is set, so one left over from an earlier test
        // would hide what this test sets up.
        helpers::General().SetProcessDebugLevel(0);
        Tool() = tyToolState{};
        tyApplicationInfo app;
        app.Title = "Test Tool";
        app.ProductName = "Orvale Test Tool";
        app.ExeName = "TestTool3";
        SetToolApplication(app);
        // The lambda reads initialises_ when the tool asks for a store, not here, so a test can
        // still change it after SetUp. store_ keeps a share of the same object for the test to
        // inspect.
        SetPlaySystemFactory([this] {
            store_ = std::make_shared<FakeStore>(initialises_);
            return MakePlaySystem(store_);
        });
    }
    void TearDown() override {
        TerminateTool();
        UnloadSplash();
        helpers::General().SetProcessDebugLevel(0);
        // The factory holds a pointer to this fixture, so it must not stay installed once the
        // fixture is gone.
        SetPlaySystemFactory(nullptr);
    }

    // A workstation whose profile and Cartbank check as good.
    void MakeGoodStation() {
        auto& reg = platform::RegistryStore::Machine();
        // No test that starts the tool passes /DEBUG, so the level for the log that DebugLines
        // reads comes from this value.
        reg.WriteNumber(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3", "DebugMode", 5);
        cOrvale3Settings settings;
        settings.SetDataLocation("d:\\Orvale\\Data");
        ASSERT_TRUE(platform::fs::MakeFolder("d:\\Orvale\\Data"));
        settings.SaveProfile(kProfile);
        cCartbank cartbank;
        // Locations count from 1 and folders from 0: location 1 is Carts0 and location 11 is
        // Carts10.
        for (int16_t i = 1; i <= 11; ++i) {
            const QString folder = QStringLiteral("d:\\Cartbank\\Carts%1").arg(i - 1);
            ASSERT_TRUE(platform::fs::MakeFolder(folder));
            cartbank.SetAudioLocation(i, folder);
        }
        cartbank.SaveProfile(kProfile);
    }

    // Returns the messages in today's debug log without the first eight characters of each line.
    // Lines of nine bytes or fewer are dropped, among them the empty piece after the last newline;
    // trimming removes the space after the prefix and any carriage return.
    QStringList DebugLines() {
        const QString file = QStringLiteral("c:\\toolframe_tests.") +
                             platform::vb::FormatDate(platform::vb::Now(), "yyyymmdd") + ".log";
        QStringList lines;
        for (const QByteArray& line : orvale::testing::ReadFile(file).split('\n')) {
            if (line.size() > 9) lines.append(QString::fromLatin1(line).mid(8).trimmed());
        }
        return lines;
    }

    bool initialises_ = true;
    std::shared_ptr<FakeStore> store_;
};

TEST_F(ToolFrame, DebugLevelWords) {
    struct Case { QStringList args; int32_t level; bool fromCommandLine; };
    // A bare switch or an unknown word means 10. The switch must be the whole name at the start of
    // an argument, so "/DEBUGGER" and "x/DEBUG" do not count. These follow cases that set
    // ToolDebugCommandLine, so they also prove that ReadDebugMode clears it.
    const Case cases[] = {
        {{"/DEBUG"}, 10, true},        {{"/debug=Normal"}, 5, true}, {{"/DEBUG=medium"}, 5, true},
        {{"/DEBUG=off"}, 0, true},     {{"/DEBUG=none"}, 0, true},   {{"/DEBUG=chatty"}, 10, true},
        {{"/DEBUG=MAX"}, 10, true},    {{"/DEBUGGER"}, 0, false},    {{"x/DEBUG"}, 0, false},
        {{}, 0, false},
    };
    for (const Case& c : cases) {
        // Needed in each round, since ReadDebugMode would otherwise keep the level of the case
        // before.
        helpers::General().SetProcessDebugLevel(0);
        SetToolCommandLine(c.args);
        ReadDebugMode();
        EXPECT_EQ(helpers::General().ProcessDebugLevel(), c.level) << c.args.join(' ').toStdString();
        EXPECT_EQ(Tool().ToolDebugCommandLine, c.fromCommandLine) << c.args.join(' ').toStdString();
    }
    // A level already set stays, whatever the command line says.
    helpers::General().SetProcessDebugLevel(7);
    SetToolCommandLine(QStringList{"/DEBUG=off"});
    ReadDebugMode();
    EXPECT_EQ(helpers::General().ProcessDebugLevel(), 7);
}

TEST_F(ToolFrame, RegistryLevelWithoutTheSwitch) {
    platform::RegistryStore::Machine().WriteNumber(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3",
                                                   "DebugMode", 5);
    SetToolCommandLine(QStringList{"/SILENT"});
    ReadDebugMode();
    EXPECT_EQ(helpers::General().ProcessDebugLevel(), 5);
    // The flag tells where the level came from: it stays false when the registry supplied it.
    EXPECT_FALSE(Tool().ToolDebugCommandLine);
}

TEST_F(ToolFrame, SwitchesKeepTheirCaseAndCountOnlyAsWholeArguments) {
    SetToolCommandLine(QStringList{"/START=1001", "/file=/home/Studio/List One.csv", "/silent", "/Profile=\"My Station\""});
    // An argument with a space is quoted as a whole, while one that already carries quotes is left
    // as it is. Below, switch names match in either case, values keep theirs, and the quotes
    // around My Station are taken off.
    EXPECT_EQ(ToolCommandLine(), "/START=1001 \"/file=/home/Studio/List One.csv\" /silent /Profile=\"My Station\"");
    EXPECT_EQ(ToolSwitchValue("/FILE"), "/home/Studio/List One.csv");
    EXPECT_EQ(ToolSwitchValue("/start"), "1001");
    EXPECT_EQ(ToolSwitchValue("/Profile"), "My Station");
    EXPECT_EQ(ToolSwitchValue("/END"), "");
    EXPECT_TRUE(ToolHasFlag("/SILENT"));
    SetToolCommandLine(QStringList{"/FILE=/tmp/SILENT.csv"});
    EXPECT_FALSE(ToolHasFlag("/SILENT"));
}

TEST_F(ToolFrame, StartsAndStopsOnAGoodStation) {
    MakeGoodStation();
    SetToolCommandLine(QStringList{"/PLAYERS=3"});
    // Mode 0 starts without a directory, which is why ToolDirectory is null below and the question
    // about editing carts ends in a prompt.
    ASSERT_TRUE(InitialiseTool(0, false, QString()));
    EXPECT_EQ(Tool().ToolProfileName, kProfile);
    ASSERT_TRUE(Tool().ToolPlaySysAudio);
    // FakeStore has three interface bases at possibly different addresses, so the cast picks the
    // one to compare.
    EXPECT_EQ(Tool().ToolPlaySysAudio.get(), static_cast<iPlaySysAudio*>(store_.get()));
    EXPECT_EQ(store_->root_, Tool().ToolEngine);
    EXPECT_EQ(Tool().ToolAudioSettings->NumberPlayers, 3);
    EXPECT_EQ(Tool().ToolDirectory, nullptr);
    EXPECT_FALSE(CanEditCarts(false));
    EXPECT_EQ(orvale::testing::Ui().Prompts().back(),
              "You cannot edit any Carts because the Halvern Directory has not been opened yet");
    EXPECT_EQ(DebugLines().back(), "Finished OK");

    TerminateTool();
    TerminateTool();   // twice is safe
    EXPECT_EQ(Tool().ToolPlaySysAudio, nullptr);
    EXPECT_EQ(Tool().ToolEngine, nullptr);
    const QStringList lines = DebugLines();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Start TerminateTool", "Finished OK"}));
}

TEST_F(ToolFrame, FailedStoreInitialisationEndsStartUp) {
    MakeGoodStation();
    // Must be set before InitialiseTool, because the factory builds the store during that call.
    initialises_ = false;
    EXPECT_FALSE(InitialiseTool(0, false, QString()));
    EXPECT_EQ(DebugLines().back(), "Couldn't Initialise Playout System Audio interface so Finished");
}

TEST_F(ToolFrame, DirectoryThatDoesNotOpenEndsStartUp) {
    MakeGoodStation();
    // The directory file's folder is a file: the directory cannot be made.
    ASSERT_TRUE(orvale::testing::WriteFile("c:\\blocked", "x"));
    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine,
                                                   "Software\\Halvern\\Orvale v3\\Directory", "DirectoryFile",
                                                   "c:\\blocked\\Directory.db");
    // Mode 1 makes the tool open the directory; with mode 0 the blocked path would not matter.
    EXPECT_FALSE(InitialiseTool(1, false, QString()));
    EXPECT_EQ(DebugLines().back(), "Failed so finished");
}

TEST_F(ToolFrame, DirectoryModeTwoLogsInAndChecksRights) {
    MakeGoodStation();
    // No typed answers are queued in this test, so the login has to come from this name and the
    // automatic login switched on below.
    qputenv("ORVALE_USERNAME", "studio");
    {
        // The inner block destroys this object before the tool opens the same directory.
        components::DirectoryObject admin;
        admin.SetProfile(kProfile);
        ASSERT_EQ(admin.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(admin.AddUser("studio", "pw", -1, "", false));
    }
    cOrvale3Settings settings;
    // Loading first keeps the data location that MakeGoodStation saved, so the save changes just
    // the login setting.
    settings.LoadProfile(kProfile);
    settings.StartupAttemptAutoLogin = true;
    settings.SaveProfile(kProfile);

    ASSERT_TRUE(InitialiseTool(2, false, QString()));
    ASSERT_TRUE(Tool().ToolDirectory);
    ASSERT_TRUE(Tool().ToolDirectory->CurrentUser());
    // With true the refusal is silent, with false it prompts. The check for an empty list comes
    // first because back() may not be called on one.
    EXPECT_FALSE(CanEditCarts(true));
    EXPECT_TRUE(orvale::testing::Ui().Prompts().isEmpty() ||
                orvale::testing::Ui().Prompts().back() != "You do not have permissions to edit any carts on the Cartbank");
    EXPECT_FALSE(CanEditCarts(false));
    EXPECT_EQ(orvale::testing::Ui().Prompts().back(), "You do not have permissions to edit any carts on the Cartbank");
    // The variable belongs to the whole process and would otherwise reach later tests.
    qunsetenv("ORVALE_USERNAME");
}

// A login typed at start-up under the fullest debug log: the password is in
// no file the tool wrote (debug log, directory, registry, profile).
TEST_F(ToolFrame, TypedPasswordIsWrittenNowhere) {
    MakeGoodStation();
    // Written after MakeGoodStation, which sets this same value to 5.
    platform::RegistryStore::Machine().WriteNumber(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3",
                                                   "DebugMode", 10);
    const QString password = QStringLiteral("Marigold-Quartz-7");
    {
        components::DirectoryObject admin;
        admin.SetProfile(kProfile);
        ASSERT_EQ(admin.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(admin.AddUser("editor", password, 0, "", false));
    }
    // The queue must match the order of the questions: location, user name, password. A missing
    // entry would shift the later answers to the wrong question.
    orvale::testing::Ui().QueueText(QStringLiteral("Studio 1"));   // this computer's location
    orvale::testing::Ui().QueueText(QStringLiteral("editor"));
    orvale::testing::Ui().QueueText(password);
    ASSERT_TRUE(InitialiseTool(2, false, QString())) << orvale::testing::Ui().Prompts().join(" | ").toStdString()
                                                     << DebugLines().join("\n").toStdString();
    ASSERT_TRUE(Tool().ToolDirectory->CurrentUser());
    // Stopping the tool first brings whatever it writes at shutdown into the search.
    TerminateTool();
    // Shows that a log was written at all; without one, finding no password would prove little.
    EXPECT_FALSE(DebugLines().isEmpty());
    EXPECT_EQ(orvale::testing::FilesHolding({password}), QStringList());
}

TEST_F(ToolFrame, CancelledCartLocationsEndStartUp) {
    MakeGoodStation();
    // No Cartbank locations: the check fails and, with no dialog, counts as cancelled.
    platform::RegistryStore::Machine().DeleteKey(platform::RegRoot::LocalMachine, "SOFTWARE\\Halvern\\Cartbank");
    // Everything else on the station is still good, so the missing locations alone must stop the
    // start-up.
    EXPECT_FALSE(InitialiseTool(0, false, QString()));
    EXPECT_EQ(DebugLines().back(), "Cancelled so finished");
}

} // namespace

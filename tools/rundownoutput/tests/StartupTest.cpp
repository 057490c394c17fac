// The program's start-up and its unattended runs: the command-line user,
// the right to edit the scheduled log, the station database named on the
// command line, and the switches that run an export or an import without the
// window.
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/RundownOutput.h"
#include "tools/rundownoutput/frmLogExport.h"
#include "tools/rundownoutput/tests/OutputStation.h"
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        helpers::General().SetProcessDebugLevel(0);
        Tool() = tyToolState{};
        SetToolApplication(RundownOutputApplication());
        UseFileBasedCartStore();
        qputenv("ORVALE_USERNAME", "scheduler");

        MakeOutputStation();
        Ui().Clear();
    }
    void TearDown() override {
        TerminateTool();
        Tool() = tyToolState{};
        ToolStationDatabase().reset();
        qunsetenv("ORVALE_USERNAME");
    }

    // Runs the start-up (and with /export or /import the action) and the
    // shut-down; whether the start-up went through, and what it showed.
    bool Start(const QStringList& arguments, QStringList* prompts = nullptr) {
        SetToolCommandLine(arguments);
        bool loaded = false;
        {
            frmLogExport window;
            loaded = window.Load();
            silentDatabase = ToolStationDatabase() && ToolStationDatabase()->SilentMode();
            window.Unload();
        }
        if (prompts) *prompts = Ui().Prompts();
        return loaded;
    }

    bool silentDatabase = false;
};

TEST_F(StartupTest, TheCommandLineUserAndTheRightToEditTheLog) {
    struct Case {
        QStringList arguments;
        std::optional<QString> password;
        bool loads;
        const char* message;   // the last message, or none
    };
    const Case cases[] = {
        {{"/user=nobody"}, {}, false, "Invalid User specified on the command line!"},
        {{"/user=editor"}, QStringLiteral("wrong"), false, "The user specified on the command line could not be logged in!"},
        {{"/user=editor", "/silent"}, {}, false, "The user specified on the command line could not be logged in!"},
        {{"/user=listener"}, QStringLiteral("pw"), false,
         "You do not have the correct Permissions to Edit the Scheduled Log so you cannot use Orvale v3 Rundown Output Tool"},
        {{"/user=editor", "/DATABASE=Station.mdb"}, QStringLiteral("pw"), true, nullptr},
        {{"/user=SCHEDULER", "/DATABASE=Station.mdb", "/silent"}, {}, true, nullptr},   // the running account
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Ui().Clear();
        if (c.password) Ui().QueueText(*c.password);
        QStringList prompts;
        EXPECT_EQ(Start(c.arguments, &prompts), c.loads);
        if (c.message) {
            ASSERT_FALSE(prompts.isEmpty());
            EXPECT_EQ(prompts.last().toStdString(), c.message);
        } else {
            EXPECT_TRUE(prompts.filter(QStringLiteral("User")).isEmpty());
        }
        TerminateTool();
        Tool() = tyToolState{};
    }
}

TEST_F(StartupTest, UnattendedRuns) {
    const QString target = NativePath(QStringLiteral("c:\\Exports\\two hours.log"));
    ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports")));
    QStringList prompts;
    // a quoted value keeps its blank; /import beside /export is not run
    ASSERT_TRUE(Start({"/DATABASE=Station.mdb", "/start=2026-12-21T10:00:00", "/end=2026-12-21T11:00:00",
                       "/export=\"" + target + "\"", "/import=" + target, "/silent"},
                      &prompts));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join('|').toStdString();
    EXPECT_TRUE(silentDatabase);
    EXPECT_EQ(ItemLines(ReadFile(target)).size(), 4);
    TerminateTool();
    Tool() = tyToolState{};
    {
        // the export's folder is the user's next starting folder
        components::DirectoryObject directory;
        ASSERT_EQ(directory.OpenDirectoryFile(QStringLiteral("d:\\Orvale\\Data\\Directory.db")), 0);
        ASSERT_EQ(directory.LoginNamed(4, QStringLiteral("Test"), QStringLiteral("scheduler"), false), 0);
        EXPECT_EQ(directory.UserSetting(QStringLiteral("LastExportFolder")).value_or(QString()),
                  NativePath(QStringLiteral("c:\\Exports")));
        directory.CloseDirectory();
    }

    // "/export" without a file name says so, silent or not
    ASSERT_TRUE(Start({"/DATABASE=Station.mdb", "/export", "/silent"}, &prompts));
    EXPECT_EQ(prompts, QStringList{QStringLiteral("You must specify a log file to export to!")});
    TerminateTool();
    Tool() = tyToolState{};

    // the import of the same two hours from the next day's 06:00, unplayed
    Ui().Clear();
    ASSERT_TRUE(Start({"/DATABASE=Station.mdb", "/start=2026-12-22T06:00:00", "/import=" + target, "/clearplays"},
                      &prompts));
    EXPECT_EQ(prompts.last().toStdString(), "Log file '" + target.toStdString() + "' has been imported successfully.");
    cStationDatabase station;
    station.Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
    ASSERT_EQ(station.OpenStationDatabase(kOutputDatabase, QString()), 0);
    EXPECT_TRUE(station.GetHourStartLogItem(cStationDatabase::GetFirstReference(kDay + 1, 7 * 3600.0f)));
    EXPECT_FALSE(station.GetHourStartLogItem(cStationDatabase::GetFirstReference(kDay + 1, 8 * 3600.0f)));
    station.CloseStationDatabase();
}

} // namespace
} // namespace orvale::testing

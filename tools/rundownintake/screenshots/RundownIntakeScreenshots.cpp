// Renders the log import tool's windows with demo settings into PNG files:
// the log import settings on both of its tabs, the main window over a demo
// station whose log holds a day and a half of imported hours (the adverts of
// the first day pushed), and the advert log viewer on that day at 14:00.
#include "engine/screenshots/ScreenshotProgram.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/cRundownIntakes.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include "tools/rundownintake/frmLogImport.h"
#include "tools/rundownintake/frmLogImportSettings.h"
#include "tools/rundownintake/frmLogViewer.h"
#include "engine/controls/uDateRange.h"
#include <QPushButton>
#include <QTabWidget>

using namespace orvale;

namespace {

bool SettingsWindow(const QString& out) {
    cStationDatabaseSettings settings;
    settings.LinksStart = 1; settings.LinksEnd = 500; settings.SweepersStart = 501; settings.SweepersEnd = 999;
    settings.AdvertsStart = 1000; settings.AdvertsEnd = 2000; settings.SongsStart = 3000; settings.SongsEnd = 8999;
    settings.CartGroupsStart = 80001; settings.CartGroupsEnd = 80100;
    tyApplicationInfo info;
    info.Major = 3;
    frmLogImportSettings window(settings, nullptr, info);
    bool ok = screenshots::SaveWidget(window, out, QStringLiteral("frmLogImportSettings-options"));
    window.Tabs()->setCurrentIndex(1);
    ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogImportSettings-ranges"));
    return ok;
}

class Accepting : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

bool MainWindowAndViewer(const QString& out) {
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    if (!demo::MakeIntakeStation() || !demo::WriteIntakeLogs(firstDay, 72)) return false;
    auto database = std::make_shared<cStationDatabase>();
    database->Settings()->SetDialog(std::make_shared<Accepting>());
    if (database->OpenStationDatabase(demo::IntakeDatabasePath(), QString()) != 0) return false;
    database->SetSilentMode(true);
    ToolStationDatabase() = database;
    {
        cMusicRundownIntake music(database, nullptr);
        cAdvertRundownIntake adverts(database);
        tySerialDate start{firstDay, 0}, end{firstDay + 1, 12 * 3600 + 3599};
        music.ImportLogFiles(start, end);
        tySerialDate advertsEnd{firstDay, 23 * 3600 + 3599};
        adverts.ImportLogFiles(start, advertsEnd);
    }
    bool ok = true;
    {
        frmLogImport window;
        window.SetImporters(std::make_shared<cMusicRundownIntake>(database, window.Progress()),
                            std::make_shared<cAdvertRundownIntake>(database, window.Progress()));
        window.ReadLogDetails(true);
        ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogImport"));
        // The start date's calendar open: the window grows to show it whole.
        window.dtImportRange()->chkStartDate->click();
        ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogImport-calendar"));
        window.dtImportRange()->chkStartDate->click();
        frmLogViewer viewer(database);
        viewer.DisplayLog({firstDay, 14 * 3600});
        ok &= screenshots::SaveWidget(viewer, out, QStringLiteral("frmLogViewer"));
    }
    ToolStationDatabase().reset();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "rundownintake-screenshots",
                            [](const QString& out) { return SettingsWindow(out) & MainWindowAndViewer(out); });
}

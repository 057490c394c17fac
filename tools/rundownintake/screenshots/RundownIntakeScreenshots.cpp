// Renders the log import tool's windows with demo settings into PNG files:
// the log import settings on both of its tabs.
#include "engine/screenshots/ScreenshotProgram.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "tools/rundownintake/frmLogImportSettings.h"
#include <QTabWidget>

using namespace orvale;

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "rundownintake-screenshots", [](const QString& out) {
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
    });
}

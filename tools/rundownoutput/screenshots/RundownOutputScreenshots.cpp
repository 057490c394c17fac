// Renders the log export tool's windows with a demo station database into PNG
// files: the main window on its export and import pages, the import page
// with the picker's calendar open, and the log history grid.
#include "engine/screenshots/ScreenshotProgram.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/controls/uTabStrip3.h"
#include "platform/VbText.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/rundownoutput/frmLogExport.h"
#include "tools/rundownoutput/frmLogHistory.h"
#include <QPushButton>

using namespace orvale;

namespace {

// Accepts the settings unchanged, so a request for the dialog does not wait for a user.
class ConfirmingDialog : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

// Three days of the demo log, with a few hours missing and adverts
// scheduled up to the second day's evening.
void fillLog(cStationDatabase& station, int32_t firstDay) {
    // Nine days are filled, firstDay to firstDay + 8.
    for (int32_t day = firstDay; day < firstDay + 9; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            // Offsets 2 and 6 from firstDay match, so the third and seventh days stop after hour
            // 12.
            if ((day - firstDay) % 4 == 2 && hour > 12) continue;
            if (day == firstDay + 8 && hour > 17) continue;
            cLogItems items;
            auto start = std::make_shared<cLogItem>();
            start->ItemType = litHourStart;
            // Offsets 0 to 6 carry the adverts flag; the last two days have songs alone.
            start->ItemFlags = rhsfSongsScheduled | (day < firstDay + 7 ? rhsfAdvertsScheduled : 0);
            items.Add(start);
            auto song = std::make_shared<cLogItem>();
            song->ItemType = litSong;
            song->ItemStatus = rstGood;
            items.Add(song);
            tySerialDate at{day, hour * 3600.0f};
            station.AddHour(at, &items);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "rundownoutput-screenshots", [](const QString& out) {
        const QString path = QStringLiteral("c:\\Logs\\Station.mdb");
        QString title = QStringLiteral("Demo FM");
        ValidateDatabase(path, kStationDatabaseType, true, title);
        auto station = std::make_shared<cStationDatabase>();
        // The dialog and the silent mode are set before the open call, so they already apply while
        // the database opens.
        station->Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
        station->SetSilentMode(true);
        station->OpenStationDatabase(path, QString());
        const int32_t first = int32_t(platform::vb::DateSerial(2026, 12, 14));
        fillLog(*station, first);
        // frmLogHistory finds its database through this shared pointer, so it is filled before the
        // windows are made.
        ToolStationDatabase() = station;

        bool ok = true;
        {
            frmLogExport window;
            window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + station->Description());
            window.SetDateLimits();
            window.ReadLogDetails();
            window.uExportBrowse->SetFilePath(QStringLiteral("c:\\Exports\\week51.xml"));
            window.uImportFileBrowse->SetFilePath(QStringLiteral("c:\\Imports\\christmas.log"));
            // With &= the call runs even after an earlier failure, so one bad picture does not
            // stop the others.
            ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogExport-export"));
            // The import page is 2 for the strip but 1 for TabClick, and both calls are made here.
            window.tabStrip->SetSelectedTab(2);
            window.TabClick(1);
            ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogExport-import"));
            // Ticking the box opens the calendar for this picture; it is unticked again before the
            // window goes.
            window.dtImport->chkDate->setChecked(true);
            ok &= screenshots::SaveWidget(window, out, QStringLiteral("frmLogExport-import-calendar"));
            window.dtImport->chkDate->setChecked(false);
        }
        {
            frmLogHistory history;
            history.StartDate = first;
            // One day more than fillLog wrote, so the last row is white throughout. The range, 14
            // to 23 December, has one Sunday and thus one separator.
            history.EndDate = first + 9;
            history.Load();
            ok &= screenshots::SaveWidget(history, out, QStringLiteral("frmLogHistory"));
        }
        // The windows are gone by now. The tool's pointer is dropped first, and the local one
        // keeps the station alive for the close.
        ToolStationDatabase().reset();
        station->CloseStationDatabase();
        return ok;
    });
}

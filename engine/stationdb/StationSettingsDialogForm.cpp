// The engine's station settings dialog, as the settings object shows it.
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "platform/UiService.h"

namespace orvale {
namespace {

class StationSettingsDialogForm : public iStationSettingsDialog {
public:
    // Without a display there is no one to confirm the settings: the dialog
    // reports itself cancelled and the settings stay as they are.  Only OK
    // counts as accepted; Cancel, Escape, the close box and a close by the
    // system all leave the object unchanged.
    bool Show(cStationDatabaseSettings& settings) override {
        if (!dynamic_cast<platform::QtUi*>(&platform::Ui())) return false;
        frmDatabaseSettings form;
        form.SetSettings(&settings);
        form.exec();
        const bool accepted = form.Accepted() && !form.Cancelled;
        form.Unload();
        return accepted;
    }
};

// Every settings object shows this dialog unless it is given its own.
const bool gInstalled = [] {
    SetDefaultStationSettingsDialog(std::make_shared<StationSettingsDialogForm>());
    return true;
}();

} // namespace
} // namespace orvale

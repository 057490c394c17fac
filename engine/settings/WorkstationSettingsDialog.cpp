// The engine's workstation settings dialog, as the root object opens it.
#include "engine/core/iEngineDialogs.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/UiService.h"

namespace orvale {
namespace {

class WorkstationSettingsDialog : public iWorkstationSettingsDialog {
public:
    // Without a display there is no one to edit the settings: the dialog
    // reports itself cancelled and the settings stay as they are.
    bool Show(cOrvale3Settings& settings) override {
        if (!dynamic_cast<platform::QtUi*>(&platform::Ui())) return false;
        frmOrvaleSettings form;
        form.SetSettings(&settings);
        form.exec();
        return !form.Cancelled;
    }
};

// The engine's root object opens this dialog unless it is given its own.
const bool gInstalled = [] {
    SetDefaultWorkstationSettingsDialog(std::make_shared<WorkstationSettingsDialog>());
    return true;
}();

} // namespace
} // namespace orvale

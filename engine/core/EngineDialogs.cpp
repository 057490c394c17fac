// The library-wide defaults of the dialogs the root object opens.  The window
// forms install themselves when the library loads; without them (a program
// built without widgets) each choice is cancelled.
#include "engine/core/iEngineDialogs.h"

namespace orvale {
namespace {

std::shared_ptr<iWorkstationSettingsDialog> gSettingsDialog;
std::shared_ptr<iProfileChooser> gProfileChooser;
std::shared_ptr<iDatabaseChooser> gDatabaseChooser;
std::shared_ptr<iComputerChooser> gComputerChooser;

} // namespace

iWorkstationSettingsDialog::~iWorkstationSettingsDialog() = default;
iProfileChooser::~iProfileChooser() = default;
iDatabaseChooser::~iDatabaseChooser() = default;
iComputerChooser::~iComputerChooser() = default;

void SetDefaultWorkstationSettingsDialog(std::shared_ptr<iWorkstationSettingsDialog> dialog) {
    gSettingsDialog = std::move(dialog);
}
std::shared_ptr<iWorkstationSettingsDialog> DefaultWorkstationSettingsDialog() { return gSettingsDialog; }

void SetDefaultProfileChooser(std::shared_ptr<iProfileChooser> chooser) { gProfileChooser = std::move(chooser); }
std::shared_ptr<iProfileChooser> DefaultProfileChooser() { return gProfileChooser; }

void SetDefaultDatabaseChooser(std::shared_ptr<iDatabaseChooser> chooser) { gDatabaseChooser = std::move(chooser); }
std::shared_ptr<iDatabaseChooser> DefaultDatabaseChooser() { return gDatabaseChooser; }

void SetDefaultComputerChooser(std::shared_ptr<iComputerChooser> chooser) { gComputerChooser = std::move(chooser); }
std::shared_ptr<iComputerChooser> DefaultComputerChooser() { return gComputerChooser; }

} // namespace orvale

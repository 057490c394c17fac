/*
 * Holds one shared pointer for the whole process, which installing overwrites and reading copies.
 */
#include "engine/stationdb/StationSettingsDialog.h"

namespace orvale {

iStationSettingsDialog::~iStationSettingsDialog() = default;

namespace {
std::shared_ptr<iStationSettingsDialog>& defaultDialog() {
    // Function-local, so it already exists when another source file installs a dialog during
    // static start-up.
    static std::shared_ptr<iStationSettingsDialog> dialog;
    return dialog;
}
} // namespace

void SetDefaultStationSettingsDialog(std::shared_ptr<iStationSettingsDialog> dialog) {
    defaultDialog() = std::move(dialog);
}

std::shared_ptr<iStationSettingsDialog> DefaultStationSettingsDialog() { return defaultDialog(); }

} // namespace orvale

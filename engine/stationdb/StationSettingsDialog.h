// The station settings dialog as the settings object reaches it.  The dialog
// lives with the engine's forms, which install it as the default; a caller
// (the station database, or a test) may hand one settings object its own.
#pragma once
#include "engine/export.h"
#include <memory>

namespace orvale {

class cStationDatabaseSettings;

class HVORVALE3_EXPORT iStationSettingsDialog {
public:
    virtual ~iStationSettingsDialog();
    // Shows the dialog modally on `settings`.  True when the user pressed OK:
    // the dialog has then copied the edited values into `settings`.  False
    // when cancelled, with `settings` unchanged.  The dialog stores nothing.
    virtual bool Show(cStationDatabaseSettings& settings) = 0;
};

// The dialog every settings object shows unless it is given its own; none
// until the dialog's form installs itself.
HVORVALE3_EXPORT void SetDefaultStationSettingsDialog(std::shared_ptr<iStationSettingsDialog> dialog);
HVORVALE3_EXPORT std::shared_ptr<iStationSettingsDialog> DefaultStationSettingsDialog();

} // namespace orvale

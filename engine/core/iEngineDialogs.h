// The dialogs the engine root opens that live with other parts of the engine:
// the workstation settings dialog, the profile chooser, the station-database
// chooser and the computer chooser.  Each is reached through its interface so
// that the forms install themselves (SetDefault...) and a caller, or a test,
// can hand the root object its own.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace orvale {

class cOrvale3Settings;

class HVORVALE3_EXPORT iWorkstationSettingsDialog {
public:
    virtual ~iWorkstationSettingsDialog();
    // Shows the dialog modally on the settings.  True when the user confirmed
    // (the edited values are then in `settings`); false when cancelled, with
    // `settings` unchanged.  The dialog never saves the profile.
    virtual bool Show(cOrvale3Settings& settings) = 0;
};

class HVORVALE3_EXPORT iProfileChooser {
public:
    virtual ~iProfileChooser();
    // The chosen profile's name, or an empty text.  `profilesKey` is the HKLM
    // key under which each profile's data location is found.
    virtual QString ChooseProfile(const QString& profilesKey) = 0;
};

class HVORVALE3_EXPORT iDatabaseChooser {
public:
    virtual ~iDatabaseChooser();
    // The chosen database's file name, or an empty text when nothing was chosen.
    virtual QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits,
                                   QWidget* ParentForm, QObject* ReportHandler) = 0;
};

// One entry of the computer chooser's list.
struct ComputerChoice {
    int16_t ComputerID = 0;
    QString Name;
};

class HVORVALE3_EXPORT iComputerChooser {
public:
    virtual ~iComputerChooser();
    // Shows the entries with `selected` (0-based) selected; the index of the
    // chosen entry, or nullopt when cancelled.
    virtual std::optional<int> ChooseComputer(const std::vector<ComputerChoice>& entries, int selected) = 0;
};

// The dialogs every root object uses unless it is given its own.  The
// computer chooser defaults to the engine's own "Choose Computer" dialog; the
// others are none until their forms install themselves.
HVORVALE3_EXPORT void SetDefaultWorkstationSettingsDialog(std::shared_ptr<iWorkstationSettingsDialog> dialog);
HVORVALE3_EXPORT std::shared_ptr<iWorkstationSettingsDialog> DefaultWorkstationSettingsDialog();
HVORVALE3_EXPORT void SetDefaultProfileChooser(std::shared_ptr<iProfileChooser> chooser);
HVORVALE3_EXPORT std::shared_ptr<iProfileChooser> DefaultProfileChooser();
HVORVALE3_EXPORT void SetDefaultDatabaseChooser(std::shared_ptr<iDatabaseChooser> chooser);
HVORVALE3_EXPORT std::shared_ptr<iDatabaseChooser> DefaultDatabaseChooser();
HVORVALE3_EXPORT void SetDefaultComputerChooser(std::shared_ptr<iComputerChooser> chooser);
HVORVALE3_EXPORT std::shared_ptr<iComputerChooser> DefaultComputerChooser();

} // namespace orvale

// The engine's root object: every tool creates one at start-up, and the
// playout host does too.  It owns the workstation profile settings, carries
// the debug level and the directory object for the rest of the engine,
// chooses the profile to run, checks the profile's settings and data folders,
// registers this computer in the computer list, shows the workstation
// settings dialog, and offers the small shared services: cart edit rights,
// the View menu's items, the automatic hook list, the computer and
// station-database choosers and the recent-play test of a cart.
#pragma once
#include "cartbank/cCartbank.h"
#include "components/common/hvcomct3.h"
#include "engine/core/AutoHookList.h"
#include "engine/core/ComputerList.h"
#include "engine/core/ViewItems.h"
#include "engine/core/iEngineDialogs.h"
#include "engine/export.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace orvale {

namespace components {
class DirectoryObject;
}
class cHardDiskItem;
class cHardDiskItems;
class cHardDiskItemsList;
class cOrvale3Settings;
class iPlaySysAudio;

// The install folder of the engine library: the registry value
// "InstallationPath" under HKLM "Software\Halvern\Orvale v3", trimmed, else
// the folder the library was loaded from.  Read again by every new root object.
HVORVALE3_EXPORT QString InstallFolder();

class HVORVALE3_EXPORT cOrvale3 : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ClassId = "{B197891C-740B-43DD-AB60-ECBA620C9782}";
    static constexpr const char* InterfaceId = "{47948471-F4B1-494C-9871-CF69AD3B971A}";
    static constexpr const char* EventInterfaceId = "{1222ACD0-8722-4623-BAAA-C87F95BF0EFB}";

    cOrvale3();
    ~cOrvale3() override;

    std::shared_ptr<cOrvale3Settings> Settings() const { return settings_; }
    // The engine library's process debug level.
    DebugLevel DebugMode() const;
    void SetDebugMode(DebugLevel level);
    // Library-wide: the debug level came from the command line.
    static bool DebugCommandLine();
    static void SetDebugCommandLine(bool fromCommandLine);
    std::shared_ptr<components::DirectoryObject> HVDirectory() const { return directory_; }
    void SetHVDirectory(std::shared_ptr<components::DirectoryObject> directory) { directory_ = std::move(directory); }

    // A given profile unchanged; "Profile1" unless multiple profiles are
    // enabled; otherwise the profile chooser's answer.
    QString GetProfileName(const QString& ForceProfile, bool AllowConfiguration);
    bool RegisterComputerID(bool SilentMode);
    // Why the last RegisterComputerID failed: the computer list's path and
    // the system's reason of the write that failed; empty when it is not known.
    const QString& ComputerListFailure() const { return computerListFailure_; }
    enCheckSettings CheckSettings(bool PromptForSearch, bool Silent);
    // An unattended run: nobody answers, and a share that is not mounted is
    // an empty folder.  CheckSettings then asks nothing, searches for
    // nothing and creates none of the station's storage: a data location
    // that is not there fails the check, and so does a computer list that
    // does not hold this computer yet (a folder missing inside the data
    // location is still made).  MissingStorage names what failed it, with
    // its path and the system's reason; empty after a check that passed or
    // failed for another reason (no data location set).
    bool Unattended() const { return unattended_; }
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    QString MissingStorage() const { return missingStorage_; }
    bool DisplaySettings();
    bool CanEditHDItem(const QString& HDReference, bool Prompt);
    ViewItemList ViewMenuItems() const;
    std::shared_ptr<cHardDiskItemsList> CreateAutoHookList(const cHardDiskItems* cHDItems,
                                                           iPlaySysAudio* clsPlaySysAudio, int16_t NumberItems,
                                                           const QString& PreRollHDRef,
                                                           const QString& SeparatorHDRef,
                                                           const QString& PostRollHDRef,
                                                           enAutoHookItemSelection Mode, double RandomSeed);
    bool ChooseComputer(int16_t& ComputerID, QString& ComputerName);
    int32_t GetNumberComputers() const;
    tyComputerInfo GetComputerInfo(int16_t ComputerID) const;
    QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits, QWidget* ParentForm,
                           QObject* ReportHandler = nullptr);
    // Was the cart played on this computer within the profile's recent-play
    // window, as of now (or as of `now`, a date value).
    bool CheckHDPlayedRecently(const cHardDiskItem* cHDItem) const;
    bool CheckHDPlayedRecently(const cHardDiskItem* cHDItem, double now) const;
    bool ChooseComputerEx(int16_t& ComputerID, QString& ComputerName, bool IncludeOnAirComputer);

    // The dialogs this object opens; each falls back to the library default.
    void SetSettingsDialog(std::shared_ptr<iWorkstationSettingsDialog> dialog) { settingsDialog_ = std::move(dialog); }
    void SetProfileChooser(std::shared_ptr<iProfileChooser> chooser) { profileChooser_ = std::move(chooser); }
    void SetDatabaseChooser(std::shared_ptr<iDatabaseChooser> chooser) { databaseChooser_ = std::move(chooser); }
    void SetComputerChooser(std::shared_ptr<iComputerChooser> chooser) { computerChooser_ = std::move(chooser); }

    // Raises ProcessCommand with bSuccess false and gives what the handler left in it.
    bool RaiseProcessCommand(const QString& Command, bool SilentMode);

signals:
    void ProcessCommand(const QString& Command, bool SilentMode, bool& bSuccess);

private:
    QString viewItemsFolder() const;
    void makeDataFolders(bool silent) const;
    enCheckSettings checkUnattended();

    std::shared_ptr<cOrvale3Settings> settings_;
    std::shared_ptr<components::DirectoryObject> directory_;
    std::shared_ptr<iWorkstationSettingsDialog> settingsDialog_;
    std::shared_ptr<iProfileChooser> profileChooser_;
    std::shared_ptr<iDatabaseChooser> databaseChooser_;
    std::shared_ptr<iComputerChooser> computerChooser_;
    QString computerListFailure_;
    bool unattended_ = false;
    QString missingStorage_;
};

} // namespace orvale

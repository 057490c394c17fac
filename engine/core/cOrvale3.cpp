/*
 * Does the engine's start-up and checking work by passing the shared settings object to the
 * registry, folder, computer-list and dialog helpers. A settings check settles the data location,
 * then makes its missing folders and View menu file, and registers this computer; an unattended
 * run registers first and makes folders only afterwards. Editing the settings runs the dialog,
 * then a silent check, then the save, and stops at the first step that fails. Calls into choosers
 * and list builders mostly go through Guarded with a fallback result. The install folder and the
 * command-line flag are process-wide, while dialogs and failure texts belong to one object.
 */
#include "engine/core/cOrvale3.h"
#include "Common/General/Boundary.h"
#include "Common/General/MissingStorage.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "Common/General/TextTrim.h"
#include "engine/playout/cHardDiskItemsList.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "platform/FileSystem.h"
#include "platform/InstallPaths.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace orvale {
namespace {

// Library-wide state, shared by every root object of the process.
QString gInstallFolder;
bool gDebugCommandLine = false;

// The real folder of this library (links resolved).
QString loadedLibraryFolder() {
    // The address of this very function tells CodeFolder which loaded module to look up, so the
    // function has to stay inside the engine library.
    const QString folder = platform::install::CodeFolder(reinterpret_cast<const void*>(&loadedLibraryFolder));
    return folder.isEmpty() ? QString() : platform::paths::ToWindows(folder);
}

// A stored path made only of blanks is trimmed to nothing and so counts as missing, which selects
// the library's own folder.
QString readInstallFolder() {
    const QString stored = TrimBlanks(helpers::Registry().ReadRegistryString(
        helpers::HKEY_LOCAL_MACHINE, QString::fromLatin1(cOrvale3Settings::RegistryKey),
        QStringLiteral("InstallationPath"), QString()));
    return stored.isEmpty() ? loadedLibraryFolder() : stored;
}

// An answer other than Yes, including a closed box, counts as a refusal.
bool askYesNo(const QString& question) {
    return platform::Ui().MsgBox(question, platform::mb::YesNo | platform::mb::Question) == platform::mb::Yes;
}

void warn(const QString& text) { platform::Ui().MsgBox(text, platform::mb::Exclamation); }

// `insideExisting`: only a folder whose parent is there is made, so that no
// folder of a share that is not mounted is made anew on the local disk.
void makeFolderWhenMissing(const QString& folder, bool silent, bool insideExisting = false) {
    if (helpers::Files().FolderExists(folder)) return;
    // The parent is tested before anything is made. With insideExisting, a missing "X:\Data" keeps
    // "X:\Data\Users" from being made, whereas without it MakeFolder is called at once.
    if (insideExisting && !helpers::Files().FolderExists(platform::fs::FolderPart(folder))) return;
    // The result is not passed on, so a folder that cannot be made does not by itself stop a
    // settings check.
    helpers::Files().MakeFolder(folder, silent);
}

// Whole seconds crossed from one date value to another.
double secondsBetween(double from, double to) {
    // A small allowance keeps a whole second that the date's binary fraction
    // cannot hold exactly from reading as one second less.
    const auto wholeSeconds = [](double date) { return std::floor(date * 86400.0 + 1e-4); };
    // Both ends are cut to whole seconds before subtracting, so second boundaries are counted, not
    // elapsed time: from 10.9 s to 11.1 s gives 1, from 10.1 s to 10.9 s gives 0. Date values
    // count days, hence the factor 86400.
    return wholeSeconds(to) - wholeSeconds(from);
}

// The fallback is passed as a function and not as an object, so the library default is asked for
// only when no dialog was set. The result can still be null, which callers test for.
template <typename T>
std::shared_ptr<T> ownOrDefault(const std::shared_ptr<T>& own, std::shared_ptr<T> (*fallback)()) {
    return own ? own : fallback();
}

} // namespace

// Empty until the first root object of the process has been constructed, because only the
// constructor fills it.
QString InstallFolder() { return gInstallFolder; }

cOrvale3::cOrvale3() : settings_(std::make_shared<cOrvale3Settings>()) { gInstallFolder = readInstallFolder(); }

cOrvale3::~cOrvale3() = default;

DebugLevel cOrvale3::DebugMode() const { return helpers::General().ProcessDebugLevel(); }
void cOrvale3::SetDebugMode(DebugLevel level) { helpers::General().SetProcessDebugLevel(level); }
bool cOrvale3::DebugCommandLine() { return gDebugCommandLine; }
void cOrvale3::SetDebugCommandLine(bool fromCommandLine) { gDebugCommandLine = fromCommandLine; }

// A forced name is returned without checking that such a profile exists. An empty result means
// that no profile was chosen, and LoadProfile refuses an empty name.
QString cOrvale3::GetProfileName(const QString& ForceProfile, bool AllowConfiguration) {
    if (!ForceProfile.isEmpty()) return ForceProfile;
    // The default 0 makes a workstation without this registry value a single-profile one, so no
    // chooser appears.
    const int32_t multiple = helpers::Registry().ReadRegistryNumber(
        helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Halvern") + QStringLiteral("\\Profiles"),
        QStringLiteral("EnableMultipleProfiles"), 0);
    if (multiple == 0) return QStringLiteral("Profile1");

    const auto chooser = ownOrDefault(profileChooser_, &DefaultProfileChooser);
    if (!chooser) return {};
    auto& ui = platform::Ui();
    // The cursor state is saved before the chooser opens and put back after pending events have
    // run, so a caller that showed the wait cursor gets it back.
    const bool busy = ui.WaitCursor();
    const QString answer =
        Guarded("cOrvale3.ChooseProfile", QString(), [&] { return chooser->ChooseProfile(cOrvale3Settings::ProfilesKey()); });
    QCoreApplication::processEvents();
    ui.SetWaitCursor(busy);
    return answer;
}

// The attended form passes true where the unattended check passes false, and it gives no place for
// a missing-storage text. Both forms share computerListFailure_, so it describes the latest
// attempt of either kind.
bool cOrvale3::RegisterComputerID(bool SilentMode) {
    return Guarded("cOrvale3.RegisterComputerID", false,
                   [&] { return RegisterComputer(*settings_, SilentMode, true, nullptr, &computerListFailure_); });
}

// Returns cstDiscovered when the location came from the drive search, cstOK when it was set
// already, and cstFailed on a refusal or a failed step. The discovered location is set on the
// settings object only; SaveProfile is not called here, so keeping it is up to the caller.
enCheckSettings cOrvale3::CheckSettings(bool PromptForSearch, bool Silent) {
    // Cleared before the branch, so a text from an earlier unattended check cannot outlive a later
    // check of either kind.
    missingStorage_.clear();
    if (unattended_) return checkUnattended();
    cOrvale3Settings& settings = *settings_;
    const auto& files = helpers::Files();

    if (!files.FolderExists(settings.DataLocation()) && !Silent) {
        // A blank location is not offered for creation, because there would be no path to make.
        const QString location = TrimBlanks(settings.DataLocation());
        if (!location.isEmpty()) {
            if (!askYesNo(QStringLiteral("The Data Location ('") + settings.DataLocation() +
                          QStringLiteral("') cannot be found") + QStringLiteral("\n\n") +
                          QStringLiteral("Do you want it to be created for you?")))
                return cstFailed;
            if (!files.MakeFolder(settings.DataLocation(), false)) return cstFailed;
        }
    }

    enCheckSettings result = cstOK;
    if (settings.DataLocation().isEmpty()) {
        if (!PromptForSearch) {
            if (!Silent) warn(QStringLiteral("You have not entered a 'Data Location' to store the Orvale Files in"));
            return cstFailed;
        }
        // Asked even in a silent check: only the user can allow the search.
        if (!askYesNo(QStringLiteral("Do you want to automatically search for existing Orvale System Files?")))
            return cstFailed;
        // The search reports whether the hit was on a network drive, but this check treats both
        // kinds alike.
        bool isNetwork = false;
        QString found;
        if (settings.LookForDataLocation(isNetwork, found)) {
            if (!askYesNo(QStringLiteral("Orvale data has been found in: ") + QStringLiteral("\n\n") +
                          QStringLiteral("     ") + found + QStringLiteral("\n\n") +
                          QStringLiteral("Do you want to use this information?")))
                return cstFailed;
            settings.SetDataLocation(found);
            result = cstDiscovered;
        }
    }

    if (!settings.DataLocation().isEmpty()) {
        makeDataFolders(Silent);
        const QString folder = viewItemsFolder();
        // A file length that is not above 0 covers both a missing and an empty file. A list with
        // content is left alone, so a station's own menu entries survive each check.
        if (!folder.isEmpty() && !(files.FileLength(folder + QStringLiteral("\\ViewItems.ini")) > 0))
            WriteViewItems(folder, DefaultViewItems(InstallFolder()));
    }

    // An empty data location has no folder, so the registration fails here.
    if (!RegisterComputerID(Silent)) return cstFailed;
    return result;
}

// The unattended check: the data location must be there and this computer
// in its computer list already; then its missing folders are made, but only
// inside folders that are there.
enCheckSettings cOrvale3::checkUnattended() {
    // Each step here is a condition for the next: location set, folder present, computer
    // registered, and only then are folders made. Swapping the last two would create folders in a
    // place not yet known to be this station's.
    cOrvale3Settings& settings = *settings_;
    const QString location = settings.DataLocation();
    if (TrimBlanks(location).isEmpty()) return cstFailed;
    // An empty text means the folder is there; otherwise the text is the reason that goes into
    // missingStorage_ with the path.
    const QString absence = FolderAbsence(location);
    if (!absence.isEmpty()) {
        missingStorage_ = MissingStorageText(QStringLiteral("the Data Location"), location, absence);
        return cstFailed;
    }
    // A folder without this computer's entry in its computer list is no
    // station's data location this workstation knows: nothing is made in it.
    const bool registered = Guarded("cOrvale3.RegisterComputerID", false, [&] {
        return RegisterComputer(settings, true, false, &missingStorage_, &computerListFailure_);
    });
    if (!registered) return cstFailed;
    makeDataFolders(true);
    const QString folder = viewItemsFolder();
    // The folder test is needed because the install folder, or a shared folder lost since the
    // first test, may be absent, and an unattended run must not write there.
    if (!folder.isEmpty() && helpers::Files().FolderExists(folder) &&
        !(helpers::Files().FileLength(folder + QStringLiteral("\\ViewItems.ini")) > 0))
        WriteViewItems(folder, DefaultViewItems(InstallFolder()));
    return cstOK;
}

void cOrvale3::makeDataFolders(bool silent) const {
    // Needs a data location that is not empty, which both callers have tested. With "D:\Data" and
    // no folders of their own stored, this makes "D:\Data\Users", "D:\Data\Schedule",
    // "D:\Data\Logs" and so on.
    const cOrvale3Settings& settings = *settings_;
    // Unattended, a folder is made only where its parent is there.
    const bool inside = unattended_;
    makeFolderWhenMissing(settings.DataLocation() + QStringLiteral("\\Users"), silent, inside);
    // Its failure is shown, unless nobody is there to see it.
    makeFolderWhenMissing(settings.ScheduledLogsLocation(), inside && silent, inside);
    makeFolderWhenMissing(settings.PlayLogsLocation(), silent, inside);
    makeFolderWhenMissing(settings.CommandsLocation(), silent, inside);
    makeFolderWhenMissing(settings.LiveReadsLocation(), silent, inside);
    makeFolderWhenMissing(settings.ReportsLocation(), silent, inside);
}

// An empty result means no View menu file is in use: the checks then write none and ViewMenuItems
// gives nullopt. A source number read from the registry that matches neither case ends up here
// too.
QString cOrvale3::viewItemsFolder() const {
    switch (settings_->ViewMenuSource) {
    case vmsLocal: return InstallFolder();
    case vmsShared: return settings_->DataLocation();
    default: return {};
    }
}

bool cOrvale3::DisplaySettings() {
    if (directory_) {
        const auto user = directory_->CurrentUser();
        // The right is tested only when a user is logged in. Without a directory object or a
        // current user the dialog opens, so that a new workstation can be set up.
        if (user && !user->SettingsRight()) {
            warn(QStringLiteral("You do not have sufficient permissions to edit the Orvale Settings") +
                 QStringLiteral("\n\n") +
                 QStringLiteral("Please contact your System Administrator for more information"));
            return false;
        }
    }
    const auto dialog = ownOrDefault(settingsDialog_, &DefaultWorkstationSettingsDialog);
    if (!Guarded("cOrvale3.DisplaySettings", false, [&] { return settings_->DisplaySettingsDialog(dialog.get()); })) return false;
    // The check runs silently and without a search, on the values the dialog has just set. When it
    // fails, the save below is not reached.
    if (CheckSettings(false, true) == cstFailed) return false;
    return settings_->SaveProfile(settings_->ProfileName);
}

bool cOrvale3::CanEditHDItem(const QString& HDReference, bool Prompt) {
    // Without a directory object nobody holds rights, so editing is refused; DisplaySettings does
    // the opposite and lets the dialog open.
    if (!directory_) return false;
    return Guarded("cOrvale3.CanEditHDItem", false, [&] { return CanEditCart(directory_.get(), HDReference, Prompt); });
}

ViewItemList cOrvale3::ViewMenuItems() const {
    const QString folder = viewItemsFolder();
    if (folder.isEmpty()) return std::nullopt;
    return ReadViewItems(folder);
}

std::shared_ptr<cHardDiskItemsList> cOrvale3::CreateAutoHookList(const cHardDiskItems* cHDItems,
                                                                 iPlaySysAudio* clsPlaySysAudio,
                                                                 int16_t NumberItems, const QString& PreRollHDRef,
                                                                 const QString& SeparatorHDRef,
                                                                 const QString& PostRollHDRef,
                                                                 enAutoHookItemSelection Mode, double RandomSeed) {
    return Guarded("cOrvale3.CreateAutoHookList", std::shared_ptr<cHardDiskItemsList>(), [&] {
        return BuildAutoHookList(cHDItems, clsPlaySysAudio, NumberItems, PreRollHDRef, SeparatorHDRef,
                                 PostRollHDRef, Mode, RandomSeed);
    });
}

bool cOrvale3::ChooseComputer(int16_t& ComputerID, QString& ComputerName) {
    return ChooseComputerEx(ComputerID, ComputerName, false);
}

bool cOrvale3::ChooseComputerEx(int16_t& ComputerID, QString& ComputerName, bool IncludeOnAirComputer) {
    // Also changes the caller's variable, so a negative number comes back as 0 even when the
    // choice is cancelled.
    if (ComputerID < 0) ComputerID = 0;
    const auto chooser = ownOrDefault(computerChooser_, &DefaultComputerChooser);
    if (!chooser) return false;
    const std::vector<ComputerChoice> entries = ComputerChoices(settings_->DataLocation(), IncludeOnAirComputer);
    // Entry 0 is preselected when no entry has the caller's computer number. If several have it,
    // the last one is selected.
    int selected = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].ComputerID == ComputerID) selected = int(i);
    const auto chosen =
        Guarded("cOrvale3.ChooseComputerEx", std::optional<int>(), [&] { return chooser->ChooseComputer(entries, selected); });
    // The answer is an index into entries, not a computer number, so it is checked against the
    // list before use. On a cancel or an index out of range the name is left untouched.
    if (!chosen || *chosen < 0 || size_t(*chosen) >= entries.size()) return false;
    ComputerID = entries[size_t(*chosen)].ComputerID;
    ComputerName = entries[size_t(*chosen)].Name;
    return true;
}

int32_t cOrvale3::GetNumberComputers() const { return NumberOfComputers(settings_->DataLocation()); }

tyComputerInfo cOrvale3::GetComputerInfo(int16_t ComputerID) const {
    return Guarded("cOrvale3.GetComputerInfo", tyComputerInfo{}, [&] { return ComputerInfo(settings_->DataLocation(), ComputerID); });
}

QString cOrvale3::ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits, QWidget* ParentForm,
                                 QObject* ReportHandler) {
    const auto chooser = ownOrDefault(databaseChooser_, &DefaultDatabaseChooser);
    if (!chooser) return {};
    return Guarded("cOrvale3.ChooseDatabase", QString(),
                   [&] { return chooser->ChooseDatabase(Path, DatabaseType, AllowEdits, ParentForm, ReportHandler); });
}

bool cOrvale3::CheckHDPlayedRecently(const cHardDiskItem* cHDItem) const {
    return CheckHDPlayedRecently(cHDItem, platform::vb::Now());
}

// Looks through the cart's five play slots for one made on this computer less than the window ago.
// The window is in seconds, and both recent-play settings come from the loaded profile.
bool cOrvale3::CheckHDPlayedRecently(const cHardDiskItem* cHDItem, double now) const {
    if (!cHDItem) return false;
    // The number is held at the 16-bit limits instead of wrapping: 40000 becomes 32767, where a
    // plain cast would give -25536.
    const auto computer = static_cast<int16_t>(std::clamp<int32_t>(settings_->ComputerID, INT16_MIN, INT16_MAX));
    // Number 0 is the profile's default for a workstation without a number, so no play can be
    // matched to it.
    if (computer <= 0) return false;

    double window = 0.0;
    switch (settings_->CartbankDisplayRecentPlaysMode) {
    case drpDurationMultiple:
        // The setting is a factor here, not a time: a 30-second cart with a setting of 3 has a
        // window of 90 seconds.
        window = double(cHDItem->AudioLength() * float(settings_->CartbankDisplayRecentPlaysDuration));
        break;
    case drpDurationFixed: window = settings_->CartbankDisplayRecentPlaysDuration; break;
    default: return false;
    }

    for (int16_t slot = 1; slot <= 5; ++slot) {
        const double played = cHDItem->LastPlay(slot);
        // A slot without a play date is skipped. The limit itself is outside the window: with 60
        // seconds, a play 59 seconds old counts and one 60 seconds old does not. A play dated
        // after `now` gives a negative age and counts as recent.
        if (played > 0 && cHDItem->LastPlayLocation(slot) == computer && secondsBetween(played, now) < window)
            return true;
    }
    return false;
}

bool cOrvale3::RaiseProcessCommand(const QString& Command, bool SilentMode) {
    bool success = false;
    // The handler writes into this local variable, so it must be connected directly and finish
    // before emit returns. With no handler the result stays false; with several, the last one to
    // write decides.
    emit ProcessCommand(Command, SilentMode, success);
    return success;
}

} // namespace orvale

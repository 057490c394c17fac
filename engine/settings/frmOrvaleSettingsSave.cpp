// OK of the workstation settings dialog: the checks of every tab in a fixed
// order (the first refusal shows its tab and message and writes nothing),
// then every control's value written back into the settings object and the
// global debug level stored.  The profile itself is saved by the caller.
#include "cartbank/uListSettings.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <limits>

namespace orvale {
namespace {

namespace mb = platform::mb;

// The leading number of a text rounded half to even, held within the type's range.
template <typename T>
T wholeNumber(const QString& text) {
    // Rounding comes before the range test, so "2.5" gives 2 and "3.5" gives 4. The bounds then
    // decide whether the value fits: 40000 read for an int16_t becomes 32767.
    const double rounded = platform::vb::RoundHalfEven(platform::vb::Val(text));
    // The comparison is negated so that a value that is not a number also lands on the minimum.
    // Both bounds must be tested before the cast, because converting a double outside the range of
    // T is undefined.
    if (!(rounded >= double(std::numeric_limits<T>::min()))) return std::numeric_limits<T>::min();
    if (rounded > double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(rounded);
}

// The seconds of an "hh:mm:ss" text; 0 for a text that gives no time.
double durationSeconds(const QString& text) {
    double seconds = 0;
    // Text that cannot be read ends as 0 here, which checkCartbankDisplay refuses together with a
    // real "00:00:00".
    if (!helpers::General().TimeTextToSeconds(text, 2, seconds)) return 0;
    return seconds;
}

} // namespace

// The tab is switched before the message box opens, so the page with the refused field is already
// in view behind the message. The callers return false afterwards, which keeps the dialog open.
void frmOrvaleSettings::refuse(Tab tab, const QString& text) {
    tbsSettings->setCurrentIndex(tab);
    platform::Ui().MsgBox(text, mb::Exclamation | mb::OKOnly, helpers::ModuleName());
}

// An existing folder passes at once and an empty location is refused. For a missing folder the
// user decides: No returns false without a further message, Yes makes the result depend on whether
// the folder could be made. The folder is made during this check, before the later ones run.
bool frmOrvaleSettings::checkDataLocation() {
    const QString location = txtDataLocation->text().trimmed();
    if (location.isEmpty()) {
        refuse(tabDataLocations, QStringLiteral("You must choose a valid location for the Orvale Databases and other files"));
        return false;
    }
    if (helpers::Files().FolderExists(location)) return true;
    const int answer = platform::Ui().MsgBox(
        QStringLiteral("The location you have entered for the Orvale Databases and other information does not exist - "
                       "do you want this to be created?"),
        mb::Question | mb::YesNo | mb::DefaultButton1, helpers::ModuleName());
    if (answer != mb::Yes) return false;
    return helpers::Files().MakeFolder(location, true);
}

bool frmOrvaleSettings::checkStartupDatabase() {
    // Only the "specified" choice needs a file name. The name is trimmed here just as
    // writeStartupDatabase trims it when storing, so a name of blanks counts as no selection.
    if (optStartupOpenStationDBSpecified->isChecked() && stationDBFileName_.trimmed().isEmpty()) {
        refuse(tabStationDatabase, QStringLiteral("You have not selected a Station Database to open when Orvale starts"));
        return false;
    }
    return true;
}

// Fields are tested only while their tick box is on, so leftover text behind an unticked box
// cannot block OK.
bool frmOrvaleSettings::checkCartbankDisplay() {
    if (chkCBShowRecentPlays->isChecked()) {
        if (optCBRecentDuration->isChecked()) {
            const float seconds = float(durationSeconds(mskCBRecentDuration->text()));
            // Both ends are excluded: 0 seconds is refused, 86399 ("23:59:59") is the last whole
            // second accepted, and 86400, a full day, is refused.
            if (!(seconds > 0 && seconds < 86400)) {
                refuse(tabCartbank, QStringLiteral("You must enter a valid Duration to highlight Carts for after they are played"));
                return false;
            }
        } else if (!(float(platform::vb::Val(txtCBRecentMultiple->text())) > 0)) {
            refuse(tabCartbank, QStringLiteral("You must enter a valid 'multiple' of the length of a cart to highlight it "
                                               "after it has been played"));
            return false;
        }
    }
    // Val reads the leading number of the text, so "30 secs" counts as 30, while text that begins
    // with no number gives 0 and is refused.
    if (chkCBRefreshInterval->isChecked() && !(platform::vb::Val(txtCBRefreshInterval->text()) > 0)) {
        refuse(tabCartbank, QStringLiteral("You must enter a valid number of seconds for how often the Cartbank display "
                                           "should be refreshed"));
        return false;
    }
    return true;
}

bool frmOrvaleSettings::confirmProcessPriority() {
    // a stored priority the list does not offer leaves the list without a
    // choice: the stored value is then kept and nothing is asked
    if (comboProcessPriority->currentIndex() < 0) return true;
    // The question is asked only for a real change; pressing OK with the stored priority still
    // chosen goes straight on.
    if (comboProcessPriority->currentData().toInt() == settings_->ProcessPriority) return true;
    // The setting's name in the question is taken from the label on the tab, less its colon, so
    // the two wordings stay the same. No is the default button, so a hasty Enter does not confirm
    // the change.
    const int answer = platform::Ui().MsgBox(
        QStringLiteral("Are you sure you want to change the ") + lblProcessPriorityDesc->text().remove(QLatin1Char(':')) +
            QStringLiteral("?\n\nChanging this setting can cause your system to be unstable and should only be altered "
                           "if you understand this risk"),
        mb::Question | mb::YesNo | mb::DefaultButton2, helpers::ModuleName());
    return answer == mb::Yes;
}

void frmOrvaleSettings::cmdOK_Click() {
    // Without a settings object there is nothing to check or write, so OK closes the dialog in the
    // same way as a cancel.
    if (!settings_) {
        Cancelled = true;
        hide();
        QDialog::done(QDialog::Rejected);
        return;
    }
    // The || operators stop at the first failure, so at most one refusal is shown for each press
    // of OK. The priority question follows the field checks, and SaveComputerList stands last so
    // that it runs only after all the others have passed. Keep new checks ahead of it.
    if (!checkDataLocation() || !checkStartupDatabase() || !checkCartbankDisplay() || !confirmProcessPriority() ||
        !SaveComputerList())
        return;
    cOrvale3Settings& s = *settings_;
    // The location is trimmed exactly as in checkDataLocation, so the path stored is the path that
    // was tested.
    s.SetDataLocation(txtDataLocation->text().trimmed());
    writeOptions(s);
    writeCartbankDisplay(s);
    writeTimeSource(s);
    s.ViewMenuSource = static_cast<enViewMenuSource>(comboViewMenuSource->currentData().toInt());
    writeOnAirControl(s);
    writeStartupDatabase(s);
    // With no choice in the list currentData() is empty and would convert to 0, so the stored
    // priority is left as it is, matching confirmProcessPriority.
    if (comboProcessPriority->currentIndex() >= 0)
        s.ProcessPriority = static_cast<enProcessPriority>(comboProcessPriority->currentData().toInt());
    writeDebugLevel();
    // Cancelled is set before the dialog closes, so it is already right when the caller regains
    // control. The qualified done() call runs QDialog's own version and gives exec() its result.
    Cancelled = false;
    hide();
    QDialog::done(QDialog::Accepted);
}

// Each value is fetched by its "Group.Name" text, so a key changed here must be changed where the
// option lists are filled too. Two of the values come from the station database list and the rest
// from the general list.
void frmOrvaleSettings::writeOptions(cOrvale3Settings& s) const {
    const uListSettings& general = *ctlGeneralOptions;
    s.StartupAttemptAutoLogin = general.SettingValue(QStringLiteral("Startup.AttemptAutoLogin"));
    s.DisplayDualOnSingleScreen = general.SettingValue(QStringLiteral("Display.DualOnSingleScreen"));
    s.OnlyLoggedInUsersCanQuit = general.SettingValue(QStringLiteral("Users.OnlyLoggedInUsersCanQuit"));
    s.AllowLoginBySecurityKey = general.SettingValue(QStringLiteral("Users.AllowLoginBySecurityKey"));
    s.AllowUsersToCustomise = general.SettingValue(QStringLiteral("Users.AllowUsersToCustomise"));
    s.EnableLegacyKeys = general.SettingValue(QStringLiteral("Other.EnableLegacyKeys"));
    s.CartbankSingleClickPlay = general.SettingValue(QStringLiteral("Cartbank.CartbankSingleClickPlay"));
    s.WarnBeforePlayInSegEditMiniMode = general.SettingValue(QStringLiteral("SegueEditor.WarnBeforePlayInSegEditMiniMode"));
    s.CreateAdvertRecLogs = ctlStationDBOptions->SettingValue(QStringLiteral("Logs.CreateAdvertRecLogs"));
    s.OnlyAllowEditCurrentHourWhenOnAir =
        ctlStationDBOptions->SettingValue(QStringLiteral("LogEditing.OnlyAllowEditCurrentHourWhenOnAir"));
}

void frmOrvaleSettings::writeCartbankDisplay(cOrvale3Settings& s) const {
    // An unticked box is stored as an interval of 0; there is no separate on/off setting.
    s.CartbankRefreshInterval = chkCBRefreshInterval->isChecked() ? wholeNumber<int32_t>(txtCBRefreshInterval->text()) : 0;
    // One duration field serves two modes, and the mode tells how to read it: seconds for
    // drpDurationFixed, a multiple of the cart's length for drpDurationMultiple. "00:01:30" is
    // stored as 90, a multiple of "3" as 3. Mode and number must therefore be written together.
    if (!chkCBShowRecentPlays->isChecked()) {
        s.CartbankDisplayRecentPlaysMode = drpOff;
        s.CartbankDisplayRecentPlaysDuration = 0;
    } else if (optCBRecentDuration->isChecked()) {
        s.CartbankDisplayRecentPlaysMode = drpDurationFixed;
        s.CartbankDisplayRecentPlaysDuration =
            int32_t(platform::vb::RoundHalfEven(durationSeconds(mskCBRecentDuration->text())));
    } else {
        s.CartbankDisplayRecentPlaysMode = drpDurationMultiple;
        s.CartbankDisplayRecentPlaysDuration = wholeNumber<int32_t>(txtCBRecentMultiple->text());
    }
}

void frmOrvaleSettings::writeTimeSource(cOrvale3Settings& s) const {
    // Switching the time source off also clears its configuration, so no old port setting remains.
    if (!optTimeSync->isChecked()) {
        s.TimeSourceType = tstNone;
        s.TimeSourceConfiguration.clear();
        return;
    }
    // For any other entry of the list both stored values stay untouched, since a port has meaning
    // only for this source.
    if (comboTimeSync->currentData().toInt() != tstGalleonBar) return;
    s.TimeSourceType = tstGalleonBar;
    // The configuration is built up from an empty text, so nothing of the previous one is carried
    // over; the chosen port becomes its "Port" parameter.
    s.TimeSourceConfiguration =
        helpers::General().AddParameter(QString(), QStringLiteral("Port"), comboRadioClockPort->currentData().toString(),
                                        QStringLiteral("="), false, QStringLiteral(" "));
}

// Only the chosen mode's details are written. Choosing none or always leaves the stored lock,
// release and request values alone, so they are still there when the mode is changed back.
void frmOrvaleSettings::writeOnAirControl(cOrvale3Settings& s) const {
    if (optNoOnAirControl->isChecked()) {
        s.OnAirControlMode = oacNone;
    } else if (optAlwaysOnAir->isChecked()) {
        s.OnAirControlMode = oacAlways;
    } else if (optSimpleOnAirControl->isChecked()) {
        s.OnAirControlMode = oacSimple;
        s.OnAirControlSimpleLock = chkSimpleOnAirLock->isChecked();
        // Simple and advanced control share this one setting; each mode reads the box in its own
        // frame, index 0 for simple and 1 for advanced.
        s.OnAirControlTakeAtLogStart = takeAtLogStart_[0]->isChecked();
    } else if (optAdvancedOnAirControl->isChecked()) {
        s.OnAirControlMode = oacAdvanced;
        s.OnAirControlAdvancedReleaseMode = comboOnAirAdvancedRelease->currentData().toInt();
        // The setting holds 16 bits, so larger entries are held at 32767 rather than wrapping to a
        // negative number.
        s.OnAirControlAdvancedReleaseDuration = wholeNumber<int16_t>(txtOnAirAdvancedReleaseDuration->text());
        s.OnAirControlAdvancedRequestMode = comboOnAirAdvancedRequest->currentData().toInt();
        s.OnAirControlTakeAtLogStart = takeAtLogStart_[1]->isChecked();
    }
}

void frmOrvaleSettings::writeStartupDatabase(cOrvale3Settings& s) const {
    if (optStartupOpenStationDBSpecified->isChecked()) {
        s.StartupOpenStationDatabase = osdSpecified;
        s.DefaultStationDatabase = stationDBFileName_.trimmed();
    } else if (optStartupOpenStationDBAsk->isChecked()) {
        s.StartupOpenStationDatabase = osdAsk;
        s.DefaultStationDatabase.clear();
    } else {
        // Unlike the "ask" choice, which clears the default database, this one keeps the stored
        // name.
        s.StartupOpenStationDatabase = osdNo;
    }
}

void frmOrvaleSettings::writeDebugLevel() const {
    // a level given by "/DEBUG" on the command line is the run's, not the workstation's
    if (comboDebugMode->currentIndex() < 0 || cOrvale3::DebugCommandLine()) return;
    // The level is set first and then read back for the registry, so what is stored is the level
    // the helper holds.
    helpers::General().SetProcessDebugLevel(comboDebugMode->currentData().toInt());
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, QLatin1String(cOrvale3Settings::RegistryKey),
                                            QStringLiteral("DebugMode"), helpers::General().ProcessDebugLevel());
}

} // namespace orvale

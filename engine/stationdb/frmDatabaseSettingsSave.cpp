// OK of the station settings dialog: the two log folders tidied, the checks
// in their fixed order (the first refusal shows its message, and the dialog
// stays open with nothing written), then every field copied back into the
// settings object.  The object is stored by the caller.
#include "cartbank/uListSettings.h"
#include "components/helpers/ModuleName.h"
#include "engine/controls/uPanel3.h"
#include "engine/stationdb/StationSettingsValues.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cfloat>
#include <cmath>
#include <limits>

namespace orvale {
namespace {

namespace mb = platform::mb;

// Reads as far as the text makes a number, so a blank box counts as 0; a check that must tell
// blank from 0 has to look at the text itself.
double number(const QLineEdit* box) { return platform::vb::Val(box->text()); }

// The box's number rounded half to even; whether it fits the type T.
template <typename T>
bool fits(const QLineEdit* box) {
    // Rounding comes before the comparison because the stored value is rounded too. For int16_t,
    // 32767.4 becomes 32767 and fits, while 32767.5 goes to the even neighbour 32768 and is
    // refused.
    const double rounded = platform::vb::RoundHalfEven(number(box));
    // Both limits of a 16 or 32 bit type are exact as a double, so the comparison is exact at the
    // edges. A 64 bit type would not have that property.
    return rounded >= double(std::numeric_limits<T>::min()) && rounded <= double(std::numeric_limits<T>::max());
}

// The whole number of a box that fits (the checks have seen to it).
int16_t integerOf(const QLineEdit* box) { return platform::vb::CInt(number(box)).value_or(0); }
// A number that cannot be converted comes out as 0 without any message, so a box read through here
// needs its check before writeBack runs.
int32_t longOf(const QLineEdit* box) { return platform::vb::CLng(number(box)).value_or(0); }

// The absolute value covers both signs in one test. A double beyond FLT_MAX must not reach the
// cast to float in writeBack, whose result would then be undefined.
bool fitsSingle(const QLineEdit* box) { return std::fabs(number(box)) <= double(FLT_MAX); }

// The player setting of a list: its last entry is the last player, 255.
int16_t playerOf(const QComboBox* list) {
    // In a list of nine entries, entry 0 gives 1, entry 7 gives 8 and entry 8 gives 255. The test
    // compares with the count, so adding players to the list moves the 255 along with its last
    // entry. An empty list also gives 255, since its index of -1 equals its count less one.
    const int entry = list->currentIndex();
    return entry == list->count() - 1 ? int16_t(255) : int16_t(entry + 1);
}

} // namespace

// Only shows the message; the caller must still return false itself to keep the dialog open.
void frmDatabaseSettings::refuse(const QString& text) {
    platform::Ui().MsgBox(text, mb::Exclamation | mb::OKOnly, helpers::ModuleName());
}

// Returns at the first failure, so the order of the tests decides which message appears when
// several fields are wrong. It reads the controls and changes nothing, which lets cmdOK_Click stop
// after it without undoing anything.
bool frmDatabaseSettings::checkFields() {
    // Entries 1 and 2 are the two choices for which writeOnAirAndLists stores a computer address.
    const bool computer = comboOnAirControl->currentIndex() == 1 || comboOnAirControl->currentIndex() == 2;
    // The blank test is separate because a blank box reads as 0, which is an allowed delay.
    // Refusing negative numbers keeps -1 free for writeBack, which stores it when the box is not
    // ticked. The upper limit lies within 16 bits, so checkWidths needs no rule for this box.
    if (chkAutoRestart->isChecked() &&
        (txtRestartSeconds->text().trimmed().isEmpty() || number(txtRestartSeconds) < 0 ||
         number(txtRestartSeconds) > 32000)) {
        refuse(QStringLiteral("You must set the automatic restart delay to a value from 0 to 32000 seconds"));
        return false;
    }
    // The range matters only when a computer is chosen. For the other choices the count is still
    // stored, so checkWidths tests its width regardless.
    if (computer && (number(txtOnAirShowNextItemsCount) <= 0 || number(txtOnAirShowNextItemsCount) > 50)) {
        refuse(QStringLiteral("You must set how many \"Next\" to send from 1 to 50"));
        return false;
    }
    // With at most 300 let through, the value fits its 16 bit setting and needs no width rule.
    if (number(txtSegPreviewLength) <= 0 || number(txtSegPreviewLength) > 300) {
        refuse(QStringLiteral("You can only set from 1 to 300 seconds for the number of seconds to hear when using the "
                              "segue editor"));
        return false;
    }
    if (number(txtVoiceLinkStartCart) <= 0) {
        refuse(QStringLiteral("You must choose a valid cart number range for Voice Links"));
        return false;
    }
    // One of the two is enough, so this refuses only when both are blank. The trimming serves the
    // test alone; writeBack stores the texts as they stand in the boxes.
    if (comboMusicFilenameFormat->currentText().trimmed().isEmpty() &&
        txtMusicFilenamePrefix->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("You must set at least one of Music Log Filename Prefix and Log Filename Format"));
        return false;
    }
    if (comboAdvertFilenameFormat->currentText().trimmed().isEmpty() &&
        txtAdvertFilenamePrefix->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("You must set at least one of Adverts Log Filename Prefix and Log Filename Format"));
        return false;
    }
    // The number of days is looked at only while the box is ticked; otherwise 0 is stored whatever
    // the field holds.
    if (chkRemoveLogEntriesDays->isChecked() && number(txtRemoveLogEntriesDays) <= 0) {
        refuse(QStringLiteral("You must enter a valid number of days for the 'Remove Old Log Entries After...' setting"));
        return false;
    }
    // Only the lower end is tested here. The upper end depends on the value in seconds and is
    // tested at the end of checkWidths.
    if (number(txtReportUnderrunMins) <= 0) {
        refuse(QStringLiteral("You must enter a valid number of minutes for the 'Report Hours that are less than...' "
                              "setting"));
        return false;
    }
    return checkWidths();
}

// The boxes that the checks above leave unguarded take up to five digits (or
// any text, when pasted) but feed settings of a fixed width: a number that
// does not fit its setting is refused too, rather than written cut short.
bool frmDatabaseSettings::checkWidths() {
    // One line of the table below: the box, whether its value will be used, the test for the type
    // of its setting, and the message for a refusal.
    struct Rule {
        const QLineEdit* box;
        // False for the fade time whose option is not chosen. writeBack does not read that box, so
        // a leftover number in it must not hold up OK.
        bool applies;
        bool (*fitsSetting)(const QLineEdit*);
        // Converted with fromLatin1 when shown, so the text has to stay within Latin-1.
        const char* message;
    };
    // The test in a rule must match the way writeBack reads the box: fits<int16_t> goes with
    // integerOf, fits<int32_t> with longOf, and fitsSingle with a cast to float. When a setting
    // changes its type, both places change together. The rules are tried from the top, so their
    // order is also the order of the messages.
    const Rule rules[] = {
        {txtPrecueTime, true, fits<int16_t>, "You can only set up to 32767 seconds for cueing the next item"},
        {txtRAECalcRemainTime, true, fits<int16_t>,
         "You can only set up to 32767 seconds for recalculating the timing"},
        {txtMaxFadeTime, optFadeLast->isChecked(), fits<int16_t>,
         "You can only set up to 32767 seconds to fade off of the last fadeable track"},
        {txtFadeEachTime, !optFadeLast->isChecked(), fits<int16_t>,
         "You can only set up to 32767 seconds to fade off of each fadeable track"},
        {txtOnAirShowNextItemsCount, true, fits<int16_t>,
         "You can only set up to 32767 for how many \"Next\" to send"},
        {txtCartFadeTime, true, fitsSingle, "You must enter a valid number of seconds to fade out each track"},
        {txtGoFadeTime, true, fitsSingle, "You must enter a valid number of seconds to fade after 'Go' is pressed"},
        {txtVoiceLinkStartCart, true, fits<int32_t>, "You must choose a valid cart number range for Voice Links"},
        {txtVoiceLinkEndcart, true, fits<int32_t>, "You must choose a valid cart number range for Voice Links"},
        {txtHookStartCart, true, fits<int32_t>, "You must enter a valid cart number for the Hook Player Start Cart"},
        {txtHookSeparatorCart, true, fits<int32_t>,
         "You must enter a valid cart number for the Hook Player Separator Cart"},
        {txtHookEndCart, true, fits<int32_t>, "You must enter a valid cart number for the Hook Player End Cart"},
        {txtHookNumberItems, true, fits<int32_t>, "You must enter a valid number of Hook Player items"},
        {txtMusicCartOffset, true, fits<int32_t>, "You must enter a valid amount to add to Music Cart Numbers"},
        {txtAdvertCartOffset, true, fits<int32_t>, "You must enter a valid amount to add to Advert Cart Numbers"},
    };
    for (const Rule& rule : rules) {
        if (rule.applies && !rule.fitsSetting(rule.box)) {
            refuse(QString::fromLatin1(rule.message));
            return false;
        }
    }
    // the underrun threshold is kept in seconds
    const double seconds = platform::vb::RoundHalfEven(number(txtReportUnderrunMins) * 60);
    // 35791394 minutes make 2147483640 seconds and pass; 35791395 make 2147483700, above the
    // largest 32 bit number, and are refused. The negated comparison also refuses a value that is
    // not a number. checkFields has already ruled out zero and negative minutes.
    if (!(seconds <= double(std::numeric_limits<int32_t>::max()))) {
        refuse(QStringLiteral("You must enter a valid number of minutes for the 'Report Hours that are less than...' "
                              "setting"));
        return false;
    }
    return true;
}

// Without a settings object the click does nothing and the dialog stays open. Otherwise the steps
// depend on their order: the checks must pass before writeBack, because writeBack converts without
// reporting errors.
void frmDatabaseSettings::cmdOK_Click() {
    if (!settings_) return;
    // The tidied folders go back into the boxes, since writeBack takes the paths from there. They
    // stay tidied on screen even when a check then refuses.
    txtMusicLogPath->setText(TidyLogFolder(txtMusicLogPath->text()));
    txtAdvertLogsPath->setText(TidyLogFolder(txtAdvertLogsPath->text()));
    if (!checkFields()) return;

    setCursor(Qt::WaitCursor);
    writeBack(*settings_);
    unsetCursor();
    // Both flags are set before accept(), which closes the dialog and emits its signals, so
    // whoever reacts to the closing already finds the final state.
    Cancelled = false;
    accepted_ = true;
    accept();
}

// Expects checkFields to have passed. Values come from the controls and, for the font, most log
// colours and the audio format, from the dialog's working copies. The on-air settings, item
// colours and player lists follow in writeOnAirAndLists.
void frmDatabaseSettings::writeBack(cStationDatabaseSettings& s) {
    // a stored value the list had no entry for stays as it was while "(other)" is chosen
    s.SweeperMode = listSweeperStyle->currentIndex() >= 3 ? enRSWEEPMODE(otherSweeperMode_)
                                                           : enRSWEEPMODE(listSweeperStyle->currentIndex());
    // -1 stands for no automatic restart, because 0 is itself a valid delay.
    s.AutoRestartDelay = chkAutoRestart->isChecked() ? integerOf(txtRestartSeconds) : int16_t(-1);
    s.PreCueTime = integerOf(txtPrecueTime);
    s.SegueEditPreviewLength = integerOf(txtSegPreviewLength);
    s.SegueVoiceLinkStartCartNumber = longOf(txtVoiceLinkStartCart);
    s.SegueVoiceLinkEndCartNumber = longOf(txtVoiceLinkEndcart);
    s.SegueUpdateDuringRecord = chkSegueUpdateOnRecord->isChecked();
    // The format is carried over as text into the format object the settings already hold, which
    // is filled rather than replaced.
    stationsettings::SetFormatText(*s.SegueVoiceLinkAudioFormat(), stationsettings::FormatText(workingFormat_));
    // An unticked box is stored as level 0, whatever number is left in the field.
    s.SegueVoiceLinkLevelTrigger = chkVCLevelTrigger->isChecked() ? integerOf(txtVCTriggerLevel) : int16_t(0);

    s.AdsCartOffset = longOf(txtAdvertCartOffset);
    s.AdsFilenameFormat = comboAdvertFilenameFormat->currentText();
    s.AdsFilenamePrefix = txtAdvertFilenamePrefix->text();
    s.AdsLogPath = txtAdvertLogsPath->text();
    s.AdsTXChainCode = txtAdvertFileTXChain->text();
    s.MusicUseCartRanges = chkUseCartRanges->isChecked();
    s.MusicCartOffset = longOf(txtMusicCartOffset);
    s.MusicFilenameFormat = comboMusicFilenameFormat->currentText();
    s.MusicFilenamePrefix = txtMusicFilenamePrefix->text();
    s.MusicLogPath = txtMusicLogPath->text();

    s.RAECalculationTime = integerOf(txtRAECalcRemainTime);
    // One time is taken from its box and the other set to 0, so a time from the option chosen
    // earlier does not linger in the settings.
    if (optFadeLast->isChecked()) {
        s.MaxFadeTime = integerOf(txtMaxFadeTime);
        s.EachFadeTime = 0;
    } else {
        s.MaxFadeTime = 0;
        s.EachFadeTime = integerOf(txtFadeEachTime);
    }
    // The fade times keep their fractions: 2.5 seconds stays 2.5, where integerOf would round it
    // to 2.
    s.AudioNormalFade = float(number(txtCartFadeTime));
    s.GoFadeTime = float(number(txtGoFadeTime));
    // The options are looked up by name at run time. A misspelt name is not caught by the
    // compiler, so it must match the name given to the panel exactly.
    s.AllowAllItemsToBeFaded = ctlRAEOptions->SettingValue(QStringLiteral("AllowAllItemsToBeFaded"));
    s.ForceFadeLastItem = ctlRAEOptions->SettingValue(QStringLiteral("ForceFadeLastItem"));
    s.UseFadeInfoFromLog = ctlRAEOptions->SettingValue(QStringLiteral("UseFadeInfoFromLog"));
    s.AllowAddSong = ctlOptions->SettingValue(QStringLiteral("AllowAddSong"));
    s.AllowAddLink = ctlOptions->SettingValue(QStringLiteral("AllowAddLink"));
    s.AllowAddCart = ctlOptions->SettingValue(QStringLiteral("AllowAddCart"));
    s.AllowImportLegacy = ctlOptions->SettingValue(QStringLiteral("AllowImportLegacy"));
    s.NewItemsStopAtEnd = chkNewItemsStopAtEnd->isChecked();
    s.PlayAdvertsLoud = chkPlayAdvertsLoud->isChecked();
    s.JumpHomeBeforeActivate = chkJumpHomeWhenActivate->isChecked();
    s.FadeCartsAfterNextStart = chkFadeCartsAfterNext->isChecked();
    // The list index is cast straight to the enumeration, so the entries must stay in the order of
    // its values.
    s.FadeSongRules = enLogFadeRules(comboFadeRules->currentIndex());
    s.AdvertsFadeable = ctlRAEOptions->SettingValue(QStringLiteral("AdvertsFadeable"));
    s.CartsFadeable = ctlRAEOptions->SettingValue(QStringLiteral("CartsFadeable"));
    s.LinksFadeable = ctlRAEOptions->SettingValue(QStringLiteral("LinksFadeable"));
    s.SongsFadeable = ctlRAEOptions->SettingValue(QStringLiteral("SongsFadeable"));

    // These working colours are the ones DrawLogPreview paints with, so what is stored matches the
    // preview. The information text colour is kept by its panel instead.
    s.LogTextColour = logTextColour_;
    s.LogInfoTextColour = pnlLogInfo->TextColour();
    s.LogHighlightBackColour = highlightBackColour_;
    s.LogHighlightTextColour = highlightTextColour_;
    // the object keeps its own font object; only these four are copied
    if (const std::shared_ptr<QFont> font = s.LogDisplayFont()) {
        // Changed in place, so other holders of this shared font see the new look as well.
        font->setBold(workingFont_.bold());
        font->setItalic(workingFont_.italic());
        font->setFamily(workingFont_.family());
        font->setPointSizeF(workingFont_.pointSizeF());
    }
    s.LogDisplayLogTimes = ctlLogLayoutOptions->SettingValue(QStringLiteral("LogDisplayLogTimes"));
    s.UseColoursFromCarts = chkUseColoursFromCarts->isChecked();
    writeOnAirAndLists(s);
}

// The second half of writeBack, relying on the same checks having passed.
void frmDatabaseSettings::writeOnAirAndLists(cStationDatabaseSettings& s) {
    // The list choice is not stored itself; it is expressed through the address and port: both for
    // entry 1, an address with port 0 for entry 2, and neither for the rest.
    switch (comboOnAirControl->currentIndex()) {
    case 1:
        s.OnAirComputerAddress = txtOnAirControlComputer->text();
        // Entries 0 to 19 are ports 1 to 20, so entry 4 gives port 5. From entry 20 on, the port
        // held in otherPort_ is written back, which keeps a number the list does not offer.
        s.OnAirComputerPort = comboOnAirControlPort->currentIndex() >= 20 ? otherPort_
                                                                           : comboOnAirControlPort->currentIndex() + 1;
        break;
    case 2:
        s.OnAirComputerAddress = txtOnAirControlComputer->text();
        s.OnAirComputerPort = 0;
        break;
    default:
        // Cleared so that an address stored earlier does not survive the change of choice.
        s.OnAirComputerAddress.clear();
        s.OnAirComputerPort = 0;
    }
    s.OnAirShowNextItemsCount = integerOf(txtOnAirShowNextItemsCount);
    s.AllowManualBeacon = ctlOnAirOptions->SettingValue(QStringLiteral("AllowManualBeacon"));
    s.OnAirShowAdvertsNow = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowAdvertsNow"));
    s.OnAirShowCartsNow = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowCartsNow"));
    s.OnAirShowLinksNow = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowLinksNow"));
    s.OnAirShowSongsNow = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowSongsNow"));
    s.OnAirShowAdvertsNext = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowAdvertsNext"));
    s.OnAirShowCartsNext = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowCartsNext"));
    s.OnAirShowLinksNext = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowLinksNext"));
    s.OnAirShowSongsNext = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirShowSongsNext"));
    s.OnAirApproachingEndAds = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirApproachingEndAds"));
    s.OnAirApproachingEndCarts = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirApproachingEndCarts"));
    s.OnAirApproachingEndLinks = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirApproachingEndLinks"));
    s.OnAirApproachingEndSongs = ctlOnAirOptions->SettingValue(QStringLiteral("OnAirApproachingEndSongs"));
    s.WaitSplitReturn = ctlOnAirOptions->SettingValue(QStringLiteral("WaitSplitReturn"));

    s.CartsColour = ButtonColour(cmdCartsColour);
    s.SongsColour = ButtonColour(cmdSongsColour);
    s.VoiceLinksColour = ButtonColour(cmdVoiceLinksColour);
    s.AdsColour = ButtonColour(cmdAdvertsColour);
    s.HoursColour = ButtonColour(cmdHourStartsColour);
    s.CmdsColour = ButtonColour(cmdCommandsColour);
    // 0 means that no entries are removed; checkFields demands a number above 0 while the box is
    // ticked, which keeps the two cases apart.
    s.RemoveLogEntriesAfterDays = chkRemoveLogEntriesDays->isChecked() ? longOf(txtRemoveLogEntriesDays) : 0;
    // Multiplied before rounding, so 1.5 minutes become 90 seconds; rounding the minutes first
    // would give 120. checkWidths tests the same product.
    s.ReportLogUnderrunningThreshold = platform::vb::CLng(number(txtReportUnderrunMins) * 60).value_or(0);
    s.HookStartCart = longOf(txtHookStartCart);
    s.HookSeparatorCart = longOf(txtHookSeparatorCart);
    s.HookEndCart = longOf(txtHookEndCart);
    s.HookNumberItems = longOf(txtHookNumberItems);

    // The order must match playerLists_: a first and a last player for each kind of item, in the
    // same sequence.
    int16_t* players[10] = {&s.CartsFirstPlayer,      &s.CartsLastPlayer,      &s.SongsFirstPlayer, &s.SongsLastPlayer,
                            &s.VoiceLinksFirstPlayer, &s.VoiceLinksLastPlayer, &s.AdsFirstPlayer,   &s.AdsLastPlayer,
                            &s.SegEditsFirstPlayer,   &s.SegEditsLastPlayer};
    // The loop runs over playerLists_, so that container must not hold more than the ten entries
    // of the array.
    for (size_t i = 0; i < playerLists_.size(); ++i) *players[i] = playerOf(playerLists_[i]);
}

} // namespace orvale

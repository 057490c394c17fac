// Handing the settings object to the station settings dialog: every page is
// filled from it, in a fixed order.  Writing a text, a tick or a selection
// runs that control's rule, so the dependent fields follow the loaded values.
#include "cartbank/frmAudioFormat.h"
#include "cartbank/uListSettings.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/uPanel3.h"
#include "engine/stationdb/StationSettingsValues.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace orvale {
namespace {

// QString::number uses no digit grouping, so 1500 is written as "1500" in every locale.
QString whole(int32_t value) { return QString::number(value); }

// A check box with its box: ticked with the value, or clear with `clearText`.
void tickWithValue(QCheckBox* tick, QLineEdit* box, bool on, int32_t value, const QString& clearText) {
    // The tick goes first and the text second, so the value written here replaces anything the
    // tick's rule may put in the box. setChecked signals only when the state changes, which is why
    // the callers run the matching _Click rule themselves afterwards.
    tick->setChecked(on);
    box->setText(on ? whole(value) : clearText);
}

// The last-sent line: the sender, and when the date lies after the zero date
// " on " with the short date and the 24-hour time.
QString lastSentText(const QString& sentBy, double sent) {
    // Written as a negated comparison, so a NaN date also counts as not sent and only the sender
    // is returned.
    if (!(sent > 0)) return sentBy;
    return sentBy + QStringLiteral(" on ") + platform::vb::FormatDate(sent, QStringLiteral("ddddd hh:nn:ss"));
}

// Selects the entry of a list whose entries stand for 0 .. count - 1; a value
// without an entry is shown as an "(other)" entry after them.
void selectOrOther(QComboBox* list, int count, int32_t value) {
    while (list->count() > count) list->removeItem(list->count() - 1);
    // With count 3, a value of 2 selects the third entry, while 3 or -1 falls through to
    // "(other)". An "(other)" entry from an earlier load is already gone here, because the loop
    // above cut the list back to count entries.
    if (value >= 0 && value < count) {
        list->setCurrentIndex(value);
        return;
    }
    list->addItem(QString::fromLatin1(frmDatabaseSettings::kOtherEntry));
    // Index count is the entry just added only if the list held exactly count fixed entries, so
    // count must match the list's own contents.
    list->setCurrentIndex(count);
}

// The list is emptied and rebuilt with twelve entries on each call, so loading a second time does
// not double them.
void fillPlayerList(QComboBox* list, int16_t player) {
    list->clear();
    for (int n = 1; n <= 11; ++n) list->addItem(QStringLiteral("Player %1").arg(n));
    list->addItem(QStringLiteral("the last Cart Player"));
    // 255 and every value from 12 up are the last player, values below 1 the first
    const int32_t entry = player == 255 ? 12 : helpers::General().ClampLong(player, 1, 12);
    // Player numbers start at 1 and list indexes at 0: player 5 selects index 4, player 0 is
    // raised to 1 and selects index 0, and 255 selects index 11.
    list->setCurrentIndex(entry - 1);
}

} // namespace

// Only 0 and 1 are known modes; any other number, negative ones included, gives the "cannot be
// found" text.
QString LockingModeText(int32_t lockingMode) {
    switch (lockingMode) {
    case 1: return QStringLiteral("Information: The database is using 'Record Level' locking.");
    case 0: return QStringLiteral("Information: The database is using 'Page Level' locking.");
    default: return QStringLiteral("Information: The type of locking the database is using cannot be found.");
    }
}

// A null pointer leaves the dialog exactly as it was, flags included. Otherwise only the pointer
// is kept, so the settings object must live for as long as the dialog uses it. The call may be
// repeated: the lists and option trees are rebuilt or trimmed by the loaders.
void frmDatabaseSettings::SetSettings(cStationDatabaseSettings* settings) {
    if (!settings) return;
    settings_ = settings;
    accepted_ = false;
    // The loaders get the settings as const, so they only read them; what they fill is the
    // controls and the dialog's working members.
    const cStationDatabaseSettings& s = *settings;

    lblDatabaseLockingMode->setText(LockingModeText(s.LockingMode()));
    loadGeneral(s);
    loadRAE(s);
    loadLogLayout(s);
    loadOnAir(s);
    loadPlayersAndColours(s);
    loadLogImport(s);

    // The dialog opens on the general page, whichever page was showing before.
    tbsROTALINE->setCurrentIndex(pageGeneral);
    cmdOK->setEnabled(true);
    unsetCursor();
    Cancelled = false;
}

void frmDatabaseSettings::loadGeneral(const cStationDatabaseSettings& s) {
    // The raw mode is kept because an "(other)" entry carries only its text. A mode of 7 shows as
    // "(other)", and the 7 itself survives only in this member.
    otherSweeperMode_ = s.SweeperMode;
    selectOrOther(listSweeperStyle, 3, s.SweeperMode);
    // Zero is a real delay here: 0 gives a ticked box with "0", and only a negative delay clears
    // the tick and empties the box.
    tickWithValue(chkAutoRestart, txtRestartSeconds, s.AutoRestartDelay >= 0, s.AutoRestartDelay, QString());
    // Called outright so that the dependent fields are also brought into line when the tick
    // already had the right state and setChecked signalled nothing.
    chkAutoRestart_Click();
    txtPrecueTime->setText(whole(s.PreCueTime));
    txtSegPreviewLength->setText(whole(s.SegueEditPreviewLength));
    txtVoiceLinkStartCart->setText(whole(s.SegueVoiceLinkStartCartNumber));
    txtVoiceLinkEndcart->setText(whole(s.SegueVoiceLinkEndCartNumber));
    chkSegueUpdateOnRecord->setChecked(s.SegueUpdateDuringRecord);

    // Starts from a fresh format so nothing of an earlier load remains, then takes over the stored
    // format by way of its text form. The dialog thus works on its own copy, and the label below
    // is built from that copy.
    workingFormat_ = components::AudioFormatObject{};
    stationsettings::SetFormatText(workingFormat_, stationsettings::FormatText(*s.SegueVoiceLinkAudioFormat()));
    lblAudioFormat->setText(QStringLiteral(" ") + AudioFormatDescription(workingFormat_));

    // Unlike the restart delay, zero means off here: a level of 0 or below clears the tick and
    // empties the box.
    tickWithValue(chkVCLevelTrigger, txtVCTriggerLevel, s.SegueVoiceLinkLevelTrigger > 0, s.SegueVoiceLinkLevelTrigger,
                  QString());
    chkVCLevelTrigger_Click();

    // Clearing comes before the groups are added, so that a second load does not list the options
    // twice.
    ctlOptions->ClearSettings();
    QTreeWidgetItem* allowAdd = ctlOptions->AddGroup(QStringLiteral("ALLOWADD"), QStringLiteral("Allow the User to:"));
    // The key repeats the name of the settings field, while the caption is the text the user
    // reads; rewording a caption leaves the key alone.
    ctlOptions->AddSetting(allowAdd, QStringLiteral("AllowAddCart"), QStringLiteral("Add Carts from the Database"), s.AllowAddCart);
    ctlOptions->AddSetting(allowAdd, QStringLiteral("AllowAddLink"), QStringLiteral("Add Links from the Database"), s.AllowAddLink);
    ctlOptions->AddSetting(allowAdd, QStringLiteral("AllowAddSong"), QStringLiteral("Add Songs from the Database"), s.AllowAddSong);
    ctlOptions->AddSetting(allowAdd, QStringLiteral("AllowImportLegacy"), QStringLiteral("Import Legacy Songs and Links"),
                           s.AllowImportLegacy);
    ctlOptions->expandAll();

    chkNewItemsStopAtEnd->setChecked(s.NewItemsStopAtEnd);
    chkPlayAdvertsLoud->setChecked(s.PlayAdvertsLoud);
    chkJumpHomeWhenActivate->setChecked(s.JumpHomeBeforeActivate);
}

void frmDatabaseSettings::loadRAE(const cStationDatabaseSettings& s) {
    txtRAECalcRemainTime->setText(whole(s.RAECalculationTime));
    // one of the two fade limits is in force; the other box shows its usual value
    if (s.MaxFadeTime >= 1) {
        // MaxFadeTime alone decides the choice. A value of 45 picks this option and shows 45 and
        // 10; a value of 0 with an EachFadeTime of 8 picks the other option and shows 30 and 8.
        optFadeLast->setChecked(true);
        txtMaxFadeTime->setText(whole(s.MaxFadeTime));
        txtFadeEachTime->setText(QStringLiteral("10"));
    } else {
        optFadeEach->setChecked(true);
        txtFadeEachTime->setText(whole(s.EachFadeTime));
        txtMaxFadeTime->setText(QStringLiteral("30"));
    }
    // Runs once for both branches, after the option and both boxes are set.
    optFade_Click();
    // The two fade times go through the single-precision conversion rather than whole(), so a
    // fraction such as 2.5 is kept.
    txtCartFadeTime->setText(platform::vb::CStrSingle(s.AudioNormalFade));
    txtGoFadeTime->setText(platform::vb::CStrSingle(s.GoFadeTime));

    ctlRAEOptions->ClearSettings();
    QTreeWidgetItem* rules = ctlRAEOptions->AddGroup(QStringLiteral("FADINGRULES"), QStringLiteral("Fading Rules:"));
    ctlRAEOptions->AddSetting(rules, QStringLiteral("ForceFadeLastItem"),
                              QStringLiteral("If no songs are fadeable, fade the very last track, regardless of it's end type"),
                              s.ForceFadeLastItem);
    ctlRAEOptions->AddSetting(rules, QStringLiteral("UseFadeInfoFromLog"),
                              QStringLiteral("Use the fading information from the Log rather than from the carts"),
                              s.UseFadeInfoFromLog);
    QTreeWidgetItem* fadeable = ctlRAEOptions->AddGroup(QStringLiteral("FADEABLE"), QStringLiteral("Auto-Fadeable Items:"));
    // The caption speaks of the ticked items below, so this entry has to stay ahead of the four
    // item entries.
    ctlRAEOptions->AddSetting(fadeable, QStringLiteral("AllowAllItemsToBeFaded"),
                              QStringLiteral("Fade the ticked items below regardless of their 'End Type'"),
                              s.AllowAllItemsToBeFaded);
    ctlRAEOptions->AddSetting(fadeable, QStringLiteral("AdvertsFadeable"), QStringLiteral("Allow Adverts to be faded early"),
                              s.AdvertsFadeable);
    ctlRAEOptions->AddSetting(fadeable, QStringLiteral("CartsFadeable"), QStringLiteral("Allow Carts to be faded early"),
                              s.CartsFadeable);
    ctlRAEOptions->AddSetting(fadeable, QStringLiteral("LinksFadeable"), QStringLiteral("Allow Links to be faded early"),
                              s.LinksFadeable);
    ctlRAEOptions->AddSetting(fadeable, QStringLiteral("SongsFadeable"), QStringLiteral("Allow Songs to be faded early"),
                              s.SongsFadeable);
    ctlRAEOptions->expandAll();

    chkFadeCartsAfterNext->setChecked(s.FadeCartsAfterNextStart);
    // The rule number is the list index, held within the entries the list already has. With four
    // entries, 9 selects index 3 and -2 selects index 0; an out-of-range rule gets no "(other)"
    // entry.
    comboFadeRules->setCurrentIndex(helpers::General().ClampLong(s.FadeSongRules, 0, comboFadeRules->count() - 1));
}

void frmDatabaseSettings::loadLogLayout(const cStationDatabaseSettings& s) {
    logTextColour_ = s.LogTextColour;
    highlightBackColour_ = s.LogHighlightBackColour;
    highlightTextColour_ = s.LogHighlightTextColour;
    pnlLogInfo->SetTextColour(s.LogInfoTextColour);
    // Without a stored font, the working font stays as it was. With one, only weight, slant,
    // family and size are taken over, and its other attributes are left alone.
    if (const std::shared_ptr<QFont> font = s.LogDisplayFont()) {
        workingFont_.setBold(font->bold());
        workingFont_.setItalic(font->italic());
        workingFont_.setFamily(font->family());
        // A QFont sized in pixels reports a point size of -1, which setPointSizeF does not accept;
        // the working font then keeps its present size.
        if (font->pointSizeF() > 0) workingFont_.setPointSizeF(font->pointSizeF());
    }
    // The preview takes no arguments, so it is drawn only after the colours and the font are in
    // place.
    DrawLogPreview();

    ctlLogLayoutOptions->ClearSettings();
    QTreeWidgetItem* time = ctlLogLayoutOptions->AddGroup(QStringLiteral("TIMEDISPLAY"), QStringLiteral("Time Display"));
    ctlLogLayoutOptions->AddSetting(time, QStringLiteral("LogDisplayLogTimes"),
                                    QStringLiteral("Display the time information from Log, rather than from the carts"),
                                    s.LogDisplayLogTimes);
    ctlLogLayoutOptions->expandAll();
}

void frmDatabaseSettings::loadOnAir(const cStationDatabaseSettings& s) {
    // The raw port is kept for the same reason as the sweeper mode: "(other)" does not tell its
    // number. The loop below drops an old "(other)" entry even when the port list is not selected
    // from in this load.
    otherPort_ = s.OnAirComputerPort;
    while (comboOnAirControlPort->count() > 20) comboOnAirControlPort->removeItem(comboOnAirControlPort->count() - 1);
    // Address and port together give the control type: no address selects entry 0, an address with
    // a port of 1 or more entry 1, and an address with port 0 or below entry 2.
    if (s.OnAirComputerAddress.isEmpty()) {
        comboOnAirControl->setCurrentIndex(0);
    } else {
        txtOnAirControlComputer->setText(s.OnAirComputerAddress);
        if (s.OnAirComputerPort >= 1) {
            comboOnAirControl->setCurrentIndex(1);
            // Ports count from 1 and entries from 0, so port 1 is index 0 and port 20 is index 19;
            // port 21 becomes 20, which is outside the list and shows as "(other)".
            selectOrOther(comboOnAirControlPort, 20, s.OnAirComputerPort - 1);
        } else {
            comboOnAirControl->setCurrentIndex(2);
        }
    }
    comboOnAirControl_Click();

    ctlOnAirOptions->ClearSettings();
    // Shortens the calls below by fixing the tree and converting the literals. Keys and captions
    // are read as Latin-1, so any character added to them must exist there.
    auto add = [this](QTreeWidgetItem* group, const char* key, const char* caption, bool value) {
        ctlOnAirOptions->AddSetting(group, QString::fromLatin1(key), QString::fromLatin1(caption), value);
    };
    QTreeWidgetItem* general = ctlOnAirOptions->AddGroup(QStringLiteral("General"), QStringLiteral("General Options:"));
    add(general, "AllowManualBeacon", "Allow the user to manually update the information", s.AllowManualBeacon);
    QTreeWidgetItem* now =
        ctlOnAirOptions->AddGroup(QStringLiteral("SendNow"), QStringLiteral("Send 'Now Playing' Information for:"));
    add(now, "OnAirShowAdvertsNow", "Advert Log items", s.OnAirShowAdvertsNow);
    add(now, "OnAirShowCartsNow", "Cart Log items", s.OnAirShowCartsNow);
    add(now, "OnAirShowLinksNow", "Link Log items", s.OnAirShowLinksNow);
    add(now, "OnAirShowSongsNow", "Song Log items", s.OnAirShowSongsNow);
    QTreeWidgetItem* next =
        ctlOnAirOptions->AddGroup(QStringLiteral("SendNext"), QStringLiteral("Send 'Next Playing' Information for:"));
    add(next, "OnAirShowAdvertsNext", "Advert Log items", s.OnAirShowAdvertsNext);
    add(next, "OnAirShowCartsNext", "Cart Log items", s.OnAirShowCartsNext);
    add(next, "OnAirShowLinksNext", "Link Log items", s.OnAirShowLinksNext);
    add(next, "OnAirShowSongsNext", "Song Log items", s.OnAirShowSongsNext);
    // the approaching-end group shares the key of the next-playing group
    QTreeWidgetItem* ending =
        ctlOnAirOptions->AddGroup(QStringLiteral("SendNext"), QStringLiteral("Send 'Approaching End' Information for:"));
    // As the group key is shared, only the setting keys tell these entries from the next-playing
    // ones; they must stay distinct.
    add(ending, "OnAirApproachingEndAds", "Advert Log items", s.OnAirApproachingEndAds);
    add(ending, "OnAirApproachingEndCarts", "Cart Log items", s.OnAirApproachingEndCarts);
    add(ending, "OnAirApproachingEndLinks", "Link Log items", s.OnAirApproachingEndLinks);
    add(ending, "OnAirApproachingEndSongs", "Song Log items", s.OnAirApproachingEndSongs);
    QTreeWidgetItem* relay =
        ctlOnAirOptions->AddGroup(QStringLiteral("RelayItems"), QStringLiteral("When triggering Split (Relay) items:"));
    add(relay, "WaitSplitReturn", "Wait for Relay to finish playing the item.", s.WaitSplitReturn);
    ctlOnAirOptions->expandAll();

    txtOnAirShowNextItemsCount->setText(whole(s.OnAirShowNextItemsCount));
}

void frmDatabaseSettings::loadPlayersAndColours(const cStationDatabaseSettings& s) {
    // The order must match playerLists_, since the two are paired by index: first and last player
    // for carts, songs, voice links, adverts and segue edits.
    const int16_t players[10] = {s.CartsFirstPlayer,      s.CartsLastPlayer,      s.SongsFirstPlayer, s.SongsLastPlayer,
                                 s.VoiceLinksFirstPlayer, s.VoiceLinksLastPlayer, s.AdsFirstPlayer,   s.AdsLastPlayer,
                                 s.SegEditsFirstPlayer,   s.SegEditsLastPlayer};
    // The loop runs to the size of playerLists_, so that must not exceed the ten values above.
    for (size_t i = 0; i < playerLists_.size(); ++i) fillPlayerList(playerLists_[i], players[i]);

    txtHookStartCart->setText(whole(s.HookStartCart));
    txtHookSeparatorCart->setText(whole(s.HookSeparatorCart));
    txtHookEndCart->setText(whole(s.HookEndCart));
    txtHookNumberItems->setText(whole(s.HookNumberItems));

    SetEntryColour(cmdCartsColour, s.CartsColour);
    SetEntryColour(cmdSongsColour, s.SongsColour);
    SetEntryColour(cmdVoiceLinksColour, s.VoiceLinksColour);
    SetEntryColour(cmdAdvertsColour, s.AdsColour);
    SetEntryColour(cmdHourStartsColour, s.HoursColour);
    SetEntryColour(cmdCommandsColour, s.CmdsColour);
}

void frmDatabaseSettings::loadLogImport(const cStationDatabaseSettings& s) {
    // Thirty days gives a tick and "30"; zero or less clears the tick but still leaves "7" in the
    // box.
    tickWithValue(chkRemoveLogEntriesDays, txtRemoveLogEntriesDays, s.RemoveLogEntriesAfterDays > 0,
                  s.RemoveLogEntriesAfterDays, QStringLiteral("7"));
    chkRemoveLogEntriesDays_Click();
    // The threshold is divided by 60 for a box in minutes, and 60.0 keeps the fraction: 90 is
    // shown as one and a half, not as 1.
    txtReportUnderrunMins->setText(platform::vb::CStrDouble(s.ReportLogUnderrunningThreshold / 60.0));
    chkUseColoursFromCarts->setChecked(s.UseColoursFromCarts);

    txtAdvertCartOffset->setText(whole(s.AdsCartOffset));
    // setEditText changes only the text in the edit field, so a format that is not among the
    // list's entries is shown as well.
    comboAdvertFilenameFormat->setEditText(s.AdsFilenameFormat);
    txtAdvertFilenamePrefix->setText(s.AdsFilenamePrefix);
    txtAdvertLogsPath->setText(s.AdsLogPath);
    txtAdvertFileTXChain->setText(s.AdsTXChainCode);
    // The sample is refreshed once the offset, format, prefix, path and chain code of this load
    // are all in their fields.
    RefreshAdvertSample();
    lblAdvertsLastSent->setText(lastSentText(s.AdsSentBy, s.AdsLastSent));

    txtMusicCartOffset->setText(whole(s.MusicCartOffset));
    chkUseCartRanges->setChecked(s.MusicUseCartRanges);
    comboMusicFilenameFormat->setEditText(s.MusicFilenameFormat);
    txtMusicFilenamePrefix->setText(s.MusicFilenamePrefix);
    txtMusicLogPath->setText(s.MusicLogPath);
    // Placed after the music fields for the same reason as the advert sample.
    RefreshMusicSample();
    lblMusicLastSent->setText(lastSentText(s.MusicSentBy, s.MusicLastSent));
}

} // namespace orvale

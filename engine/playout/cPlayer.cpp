/*
 * Joins a base player for single carts and a list player for lists behind one numbered surface.
 * Adding to the list sets listMode_, and from then on the calls that depend on mode go to the list
 * player, until its ListCleared event switches back. Signals of both inner players are raised
 * again as this object's own. Closing takes a detour through itemClosing, which fills a play-log
 * record before anyone hears of the close. Number, parent, audio settings, initial volume and
 * scheduler reference are handed to both inner players, so that a change of mode finds them set.
 * Features such as fades, hooks, sweepers and reservations go to the base player whatever the
 * mode.
 */
#include "engine/playout/cPlayer.h"

#include "Common/General/DebugLog.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayLog.h"
#include "engine/playout/iPlayerCallback.h"

namespace orvale {

namespace {
// Trace lines write booleans as the words True and False, not as 1 and 0.
QString truth(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
// QString::number gives up to six significant digits and a decimal point whatever the locale, so
// 2.5 becomes "2.5" and the commas between traced arguments stay unambiguous.
QString number(float value) { return QString::number(double(value)); }
} // namespace

// Both inner players are given the same engine pointer, which is null by default. The connections
// are made here, before a caller can reach either inner player, so no event of theirs goes
// unheard.
cPlayer::cPlayer(std::shared_ptr<components::audioengine::AudioEngine> engine)
    : base_(std::make_unique<cBasePlayer>(engine)), list_(std::make_unique<cListPlayer>(engine)) {
    connectBase();
    connectList();
}

// The base player is terminated while its signals are still connected, so a close that this causes
// still leaves its record and raises Closing. The disconnects must come before the resets:
// itemClosing reads base_ even for a list item, and would meet a null pointer if a signal arrived
// after base_ had gone.
cPlayer::~cPlayer() {
    if (base_) base_->Terminate();
    if (base_) base_->disconnect(this);
    if (list_) list_->disconnect(this);
    list_.reset();
    base_.reset();
}

void cPlayer::connectBase() {
    cBasePlayer* b = base_.get();
    connect(b, &cBasePlayer::Opening, this, &cPlayer::Opening);
    connect(b, &cBasePlayer::Opened, this, &cPlayer::Opened);
    connect(b, &cBasePlayer::Cued, this, &cPlayer::Cued);
    connect(b, &cBasePlayer::Playing, this, &cPlayer::Playing);
    connect(b, &cBasePlayer::Paused, this, &cPlayer::Paused);
    connect(b, &cBasePlayer::Closed, this, &cPlayer::Closed);
    // Closing is not passed straight on: itemClosing builds the play-log record first and raises
    // Closing itself. Passing `this` as the context object lets the destructor's disconnect(this)
    // cut the lambda connections too.
    connect(b, &cBasePlayer::Closing, this, [this] { itemClosing(false); });
    connect(b, &cBasePlayer::FadingOut, this, &cPlayer::FadingOut);
    connect(b, &cBasePlayer::Locked, this, &cPlayer::Locked);
    connect(b, &cBasePlayer::Unlocked, this, &cPlayer::Unlocked);
    connect(b, &cBasePlayer::SetPlayHookMode, this, &cPlayer::SetPlayHookMode);
    connect(b, &cBasePlayer::ClearPlayHookMode, this, &cPlayer::ClearPlayHookMode);
    connect(b, &cBasePlayer::SetPreviewMode, this, &cPlayer::SetPreviewMode);
    connect(b, &cBasePlayer::ClearPreviewMode, this, &cPlayer::ClearPreviewMode);
    connect(b, &cBasePlayer::Reserved, this, &cPlayer::Reserved);
    connect(b, &cBasePlayer::ReservationCleared, this, &cPlayer::ReservationCleared);
    // LinkedToPlayer names both a getter without arguments and this signal, in both classes, so
    // qOverload has to pick the signal by its argument types.
    connect(b, qOverload<cBasePlayer*, bool>(&cBasePlayer::LinkedToPlayer), this,
            qOverload<cBasePlayer*, bool>(&cPlayer::LinkedToPlayer));
    connect(b, &cBasePlayer::PlayerLinkCleared, this, &cPlayer::PlayerLinkCleared);
    connect(b, &cBasePlayer::LevelChanged, this, &cPlayer::LevelChanged);
    connect(b, &cBasePlayer::VolumeChanged, this, &cPlayer::VolumeChanged);
    connect(b, &cBasePlayer::PositionChanged, this, &cPlayer::PositionChanged);
    connect(b, &cBasePlayer::PlayerEvent, this, &cPlayer::PlayerEvent);
}

void cPlayer::connectList() {
    cListPlayer* l = list_.get();
    connect(l, &cListPlayer::Opening, this, &cPlayer::Opening);
    connect(l, &cListPlayer::Opened, this, &cPlayer::Opened);
    connect(l, &cListPlayer::Cued, this, &cPlayer::Cued);
    connect(l, &cListPlayer::Playing, this, &cPlayer::Playing);
    connect(l, &cListPlayer::Paused, this, &cPlayer::Paused);
    connect(l, &cListPlayer::Closed, this, &cPlayer::Closed);
    // The argument tells itemClosing which inner player is closing. It is fixed for each
    // connection and not derived from listMode_.
    connect(l, &cListPlayer::Closing, this, [this] { itemClosing(true); });
    connect(l, &cListPlayer::LevelChanged, this, &cPlayer::LevelChanged);
    connect(l, &cListPlayer::ListCurrentItemChanged, this, &cPlayer::ListCurrentItemChanged);
    connect(l, &cListPlayer::ListCleared, this, [this] {
        // The mode is remembered before it is dropped, so that PreviousHDItem still asks the list
        // player afterwards. listMode_ falls only after the signal, so handlers of ListCleared
        // still see ListMode() true and the list's values in the getters.
        previousListMode_ = listMode_;
        emit ListCleared();
        listMode_ = false;
    });
    connect(l, &cListPlayer::ListItemAdded, this, &cPlayer::ListItemAdded);
    connect(l, &cListPlayer::ListItemRemoved, this, &cPlayer::ListItemRemoved);
    // The list player's second value is dropped; listeners are given false for AudioPartChanging
    // on list positions.
    connect(l, &cListPlayer::PositionChanged, this,
            [this](float played, float) { emit PositionChanged(played, false); });
    connect(l, qOverload<enPlayerEvent, float, float>(&cListPlayer::PlayerEvent), this, &cPlayer::PlayerEvent);
}

// Makes the record of the item being closed and then raises Closing. Login, computer, hardware
// state, log folder and on-air flags keep their defaults here. The values are read from the inner
// player that is closing, not through this class's own getters, because those follow listMode_.
void cPlayer::itemClosing(bool fromList) {
    auto record = std::make_shared<cPlayLog>();
    // A new record is made for each close, so a holder of the previous one keeps it unchanged. The
    // member shares the object filled in below, and handlers of Closing find it complete in
    // PreviousItemPlayLog.
    previousItemPlayLog_ = record;
    if (fromList) {
        const cListPlayer& l = *list_;
        record->PlayerNumber = l.Reference();
        record->HardDiskItem = l.hdItem();
        record->Duration = l.SecondsPlayed();
        record->StartDate = l.Start().SerialDate;
        record->StartTime = l.Start().SerialTime;
        record->PlayReference = l.SchedulerReference();
        record->LogReference = l.LogReference();
    } else {
        const cBasePlayer& b = *base_;
        record->PlayerNumber = b.Reference();
        record->HardDiskItem = b.hdItem();
        record->Duration = b.SecondsPlayed();
        record->StartDate = b.Start().SerialDate;
        record->StartTime = b.Start().SerialTime;
        record->PlayReference = b.SchedulerReference();
        record->LogReference = b.LogReference();
    }
    // The flags are gathered in an integer because or-ing enum values gives an integer, which
    // needs the cast back further down. A list item closed in preview mode gets 4096 + 16384 =
    // 20480, a hook list in preview mode 4096 + 8192 = 12288.
    int32_t flags = record->Flags;
    // Preview mode is kept by the base player alone, so it is asked for list items as well.
    if (base_->PreviewMode()) flags |= plfPreviewMode;
    if (listMode_) {
        // A hook list's record is "HookList"; anything else, the list
        // player's own "List" included, is a list item.
        const bool hooks = record->HardDiskItem && record->HardDiskItem->Reference == QLatin1String("HookList");
        flags |= hooks ? plfHookMode : plfListMode;
    }
    record->Flags = enPlayLogFlags(flags);
    // After a single cart, PreviousHDItem must answer from the base player. For a list the
    // matching switch is made when ListCleared arrives, so nothing is set here. It has to stand
    // before the signal, so that a Closing handler asking for the previous item reaches the right
    // player.
    if (!fromList) previousListMode_ = false;
    emit Closing();
}

// ---- trace lines ----

QString cPlayer::name() const { return QStringLiteral("cPlayer") + QString::number(number_); }

// Start lines go out with dmIndent and Finish lines with dmOutdent, so the two belong in pairs.
// This is why the traced methods hold their result in a local and return only after traceFinish;
// an early return between them would leave the pair open.
void cPlayer::traceStart(const QString& text) const {
    WriteDebugLog(QStringLiteral("Start ") + name() + text, 5, dmIndent);
}

// A null cart is allowed and is written as, for example, "CueHDItem is [Nothing]"; otherwise the
// line shows the cart's reference.
void cPlayer::traceItem(const QString& prefix, const CartPtr& cart) const {
    WriteDebugLog(cart ? prefix + QStringLiteral(".Reference=") + cart->Reference : prefix + QStringLiteral(" is [Nothing]"),
                  5, dmNone);
}

void cPlayer::traceFinish(const QString& text) const {
    WriteDebugLog(QStringLiteral("Finish ") + name() + text, 5, dmOutdent);
}

// ---- internal ----

void cPlayer::SetParentPlayers(iPlayerCallback* parent) {
    // The parent is traced only as present or absent, not by its address.
    traceStart(QStringLiteral(".Set ParentPlayers ") + (parent ? QStringLiteral("[Object]") : QStringLiteral("[Nothing]")));
    base_->SetParentPlayers(parent);
    list_->SetParentPlayers(parent);
    traceFinish(QStringLiteral(".Set ParentPlayers"));
}

// Both inner players were given the same parent, so the base player can answer for both. Null is
// returned when the base player no longer exists.
iPlayerCallback* cPlayer::ParentPlayers() const { return base_ ? base_->ParentPlayers() : nullptr; }

// The number is kept here as well, for Reference() and for the name in the trace lines. Both inner
// players get the same number, so a play-log record carries it whichever of them closes the item.
void cPlayer::Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings) {
    number_ = PlayerNumber;
    base_->Initialise(PlayerNumber, AudioSettings);
    list_->Initialise(PlayerNumber, AudioSettings);
}

void cPlayer::Terminate() {
    if (base_) base_->Terminate();
    if (list_) list_->Terminate();
}

// All three copies of the number change together; otherwise trace lines and play-log records would
// name different players.
void cPlayer::SetReference(int16_t PlayerNumber) {
    number_ = PlayerNumber;
    base_->SetReference(PlayerNumber);
    list_->SetReference(PlayerNumber);
}

cBasePlayer* cPlayer::LinkedToPlayer() const { return base_->LinkedToPlayer(); }

// ---- list ----

void cPlayer::ListClearItems() {
    // listMode_ is not touched here. It falls in the handler of the list player's ListCleared
    // signal.
    traceStart(QStringLiteral(".ListClearItems"));
    list_->ClearItems();
    traceFinish(QStringLiteral(".ListClearItems"));
}

// List mode is switched on before the list player is called, so handlers that run during the call
// already see it. The switch does not depend on the returned result.
bool cPlayer::ListAddItem(CartPtr hdItem, enListItemType ItemType) {
    listMode_ = true;
    return list_->AddItem(std::move(hdItem), ItemType);
}

bool cPlayer::ListAddList(const cHardDiskItemsList* HDItemsList) {
    listMode_ = true;
    return list_->AddList(HDItemsList);
}

// Removing an item leaves the mode alone; only ListCleared ends list mode.
bool cPlayer::ListRemoveItem(int16_t index) { return list_->RemoveItem(index); }

// ---- base player only ----

bool cPlayer::AddVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber, float StartTime, float Duration,
                                   float StartVolume, float EndVolume, float NotifyVolume, bool RemoveWhenComplete,
                                   bool SetVolumePermanently) {
    // The arguments are traced in the order of the parameters, separated by commas, with the event
    // reference as its plain number.
    traceStart(QStringLiteral(".AddVolumeChangeEvent ") + QString::number(ReferenceNumber) + ',' + number(StartTime) +
               ',' + number(Duration) + ',' + number(StartVolume) + ',' + number(EndVolume) + ',' +
               number(NotifyVolume) + ',' + truth(RemoveWhenComplete) + ',' + truth(SetVolumePermanently));
    const bool result = base_->AddVolumeChangeEvent(ReferenceNumber, StartTime, Duration, StartVolume, EndVolume,
                                                    NotifyVolume, RemoveWhenComplete, SetVolumePermanently);
    traceFinish(QStringLiteral(".AddVolumeChangeEvent"));
    return result;
}

bool cPlayer::ChangeHDItemParameter(enChangeHDItemParam Param, float NewSetting) {
    traceStart(QStringLiteral(".ChangeHDItemParameter ") + QString::number(Param) + ',' + number(NewSetting));
    const bool result = base_->ChangeHDItemParameter(Param, NewSetting);
    traceFinish(QStringLiteral(".ChangeHDItemParameter"));
    return result;
}

void cPlayer::ClearReservation() {
    traceStart(QStringLiteral(".ClearReservation"));
    base_->ClearReservation();
    traceFinish(QStringLiteral(".ClearReservation"));
}

bool cPlayer::CloseAtHookEnd() const { return base_->CloseAtHookEnd(); }

void cPlayer::SetCloseAtHookEnd(bool value) {
    WriteDebugLog(QStringLiteral("Start Set ") + name() + QStringLiteral(".CloseAtHookEnd ") + truth(value), 5, dmIndent);
    base_->SetCloseAtHookEnd(value);
    traceFinish(QStringLiteral(".CloseAtHookEnd"));
}

bool cPlayer::Fade(float FadeStart, float FadeDurationSecs, enPlayerVolumeChange FadeReference) {
    traceStart(QStringLiteral(".Fade ") + number(FadeStart) + ',' + number(FadeDurationSecs) + ',' +
               QString::number(FadeReference));
    const bool result = base_->Fade(FadeStart, FadeDurationSecs, FadeReference);
    traceFinish(QStringLiteral(".Fade"));
    return result;
}

bool cPlayer::FadeActive() const { return base_->FadeActive(); }
bool cPlayer::FadeNotified() const { return base_->FadeNotified(); }
int16_t cPlayer::InitialVolume() const { return base_->InitialVolume(); }

void cPlayer::SetInitialVolume(int16_t Volume) {
    // Written without traceStart, which would put the word Set after the player's name: the line
    // reads, for player 3 and volume 80, "Start Set cPlayer3.InitialVolume 80".
    WriteDebugLog(QStringLiteral("Start Set ") + name() + QStringLiteral(".InitialVolume ") + QString::number(Volume), 5,
                  dmIndent);
    // Both inner players take the value, so it holds whichever mode the player is in next.
    // InitialVolume() reads it back from the base player.
    base_->SetInitialVolume(Volume);
    list_->SetInitialVolume(Volume);
    WriteDebugLog(QStringLiteral("Finish Set ") + name() + QStringLiteral(".InitialVolume"), 5, dmOutdent);
}

bool cPlayer::InLoop() const { return base_->InLoop(); }
bool cPlayer::LockPlayer() { return base_->LockPlayer(); }
bool cPlayer::UnLockPlayer() { return base_->UnLockPlayer(); }
bool cPlayer::PlayHookMode() const { return base_->PlayHookMode(); }
void cPlayer::PlayHookMode(bool value) { base_->PlayHookMode(value); }
int16_t cPlayer::PlayVolume() const { return base_->PlayVolume(); }
void cPlayer::SetPlayVolume(int16_t Volume) { base_->SetPlayVolume(Volume); }
bool cPlayer::PreviewMode() const { return base_->PreviewMode(); }
void cPlayer::PreviewMode(bool value) { base_->PreviewMode(value); }
void cPlayer::RemoveSweeperPlayerLink(bool ResetVolumes) { base_->RemoveSweeperPlayerLink(ResetVolumes); }
bool cPlayer::RemoveVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber) {
    return base_->RemoveVolumeChangeEvent(ReferenceNumber);
}
QString cPlayer::ReservationCaption() const { return base_->ReservationCaption(); }
int32_t cPlayer::ReservationReference() const { return base_->ReservationReference(); }
void cPlayer::SetReservation(int32_t Reference, const QString& Caption) { base_->SetReservation(Reference, Caption); }
QString cPlayer::SchedulerReference() const { return base_->SchedulerReference(); }
bool cPlayer::Sweeper() const { return base_->Sweeper(); }
void cPlayer::SetSweeper(bool value) { base_->SetSweeper(value); }
float cPlayer::SweeperStart() const { return base_->SweeperStart(); }
void cPlayer::SetSweeperStart(float value) { base_->SetSweeperStart(value); }
bool cPlayer::UseLoop() const { return base_->UseLoop(); }
void cPlayer::SetUseLoop(bool value) { base_->SetUseLoop(value); }

// Set on both players because itemClosing copies the scheduler reference from whichever one is
// closing.
void cPlayer::SetSchedulerReference(const QString& value) {
    base_->SetSchedulerReference(value);
    list_->SetSchedulerReference(value);
}

void cPlayer::SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode) {
    base_->SetDebugFile(DebugFileName, DebugMode);
    list_->SetDebugFile(DebugFileName, DebugMode);
}

// ---- transport ----

bool cPlayer::CloseItem() {
    traceStart(QStringLiteral(".CloseItem"));
    const bool result = listMode_ ? list_->CloseItems() : base_->CloseItem();
    traceFinish(QStringLiteral(".CloseItem"));
    return result;
}

bool cPlayer::CueItem(CartPtr CueHDItem, int16_t InitialVolume) {
    // The trace name is .CueHDItem, not the method's own name, which matters when searching a
    // trace for cue calls.
    traceStart(QStringLiteral(".CueHDItem"));
    traceItem(QStringLiteral("CueHDItem"), CueHDItem);
    bool result;
    // In list mode the cart argument is traced but not used: the list player cues the items it
    // already holds, and only the volume is passed on.
    if (listMode_) {
        int16_t volume = InitialVolume;
        result = list_->CueItems(volume);
    } else {
        result = base_->CueItem(CueHDItem, InitialVolume);
    }
    traceFinish(QStringLiteral(".CueHDItem"));
    return result;
}

bool cPlayer::CueItemHook(CartPtr CueHDItem, int16_t InitialVolume) {
    traceStart(QStringLiteral(".CueItemHook"));
    traceItem(QStringLiteral("CueHDItem"), CueHDItem);
    // Hook calls go to the base player without looking at listMode_, and they leave the mode as it
    // is.
    const bool result = base_->CueItemHook(CueHDItem, InitialVolume);
    traceFinish(QStringLiteral(".CueItemHook ") + truth(result));
    return result;
}

bool cPlayer::OpenItem(CartPtr OpenHDItem, int16_t InitialVolume) {
    traceStart(QStringLiteral(".OpenItem"));
    traceItem(QStringLiteral("OpenHDItem"), OpenHDItem);
    // A single cart cannot be opened in list mode: the test short-circuits, the base player is not
    // called and the result is false.
    const bool result = !listMode_ && base_->OpenItem(OpenHDItem, InitialVolume);
    traceFinish(QStringLiteral(".OpenItem ") + truth(result));
    return result;
}

bool cPlayer::PauseItem() {
    traceStart(QStringLiteral(".PauseItem"));
    const bool result = listMode_ ? list_->PauseItems() : base_->PauseItem();
    traceFinish(QStringLiteral(".PauseItem ") + truth(result));
    return result;
}

bool cPlayer::PlayItem(CartPtr PlayHDItem, int16_t InitialVolume) {
    traceStart(QStringLiteral(".PlayItem"));
    traceItem(QStringLiteral("PlayHDItem"), PlayHDItem);
    // In list mode neither the cart nor the volume reaches the list player, which plays what was
    // added to it.
    const bool result = listMode_ ? list_->PlayItems() : base_->PlayItem(PlayHDItem, InitialVolume);
    traceFinish(QStringLiteral(".PlayItem ") + truth(result));
    return result;
}

bool cPlayer::PlayItemHook(CartPtr PlayHDItem, int16_t InitialVolume) {
    traceStart(QStringLiteral(".PlayItemHook"));
    traceItem(QStringLiteral("PlayHDItem"), PlayHDItem);
    const bool result = base_->PlayItemHook(PlayHDItem, InitialVolume);
    traceFinish(QStringLiteral(".PlayItemHook ") + truth(result));
    return result;
}

// Seeking is for single carts; in list mode it returns false without calling the base player.
bool cPlayer::SeekItem(float Position, CartPtr SeekHDItem, int16_t InitialVolume) {
    return !listMode_ && base_->SeekItem(Position, SeekHDItem, InitialVolume);
}

// Ignored in list mode, with no result to tell the caller so.
void cPlayer::SetSecondsPlayed(float value) {
    if (!listMode_) base_->SetSecondsPlayed(value);
}

// ---- by mode ----

cPlayer::CartPtr cPlayer::hdItem() const { return listMode_ ? list_->hdItem() : base_->hdItem(); }
QString cPlayer::HDReference() const { return listMode_ ? list_->HDReference() : base_->HDReference(); }
double cPlayer::LogReference() const { return listMode_ ? list_->LogReference() : base_->LogReference(); }
// The value goes only to the player of the current mode. A list's reference must therefore be set
// after its first item has been added, since before that the call reaches the base player.
void cPlayer::SetLogReference(double value) {
    if (listMode_)
        list_->SetLogReference(value);
    else
        base_->SetLogReference(value);
}
float cPlayer::PercentagePlayed() const { return listMode_ ? list_->PercentagePlayed() : base_->PercentagePlayed(); }
float cPlayer::TotalPercentagePlayed() const {
    return listMode_ ? list_->TotalPercentagePlayed() : base_->TotalPercentagePlayed();
}
float cPlayer::SecondsPlayed() const { return listMode_ ? list_->SecondsPlayed() : base_->SecondsPlayed(); }
float cPlayer::SecondsRemaining() const { return listMode_ ? list_->SecondsRemain() : base_->SecondsRemaining(); }
float cPlayer::SecondsRemainingExtro() const {
    return listMode_ ? list_->SecondsRemainingExtro() : base_->SecondsRemainingExtro();
}
enPlayerSection cPlayer::Section() const { return listMode_ ? list_->Section() : base_->Section(); }
tySerialDate cPlayer::Start() const { return listMode_ ? list_->Start() : base_->Start(); }
enPlayerStatus cPlayer::Status() const { return listMode_ ? list_->Status() : base_->Status(); }
// Follows previousListMode_, not listMode_: the last item may have been a list although the player
// has since gone back to single carts.
cPlayer::CartPtr cPlayer::PreviousHDItem() const {
    return previousListMode_ ? list_->PreviousHDItem() : base_->PreviousHDItem();
}

// Tells whether the item now loaded is the one asked for, by cart reference, by log reference or
// by both. When both are given, both must match. A closed player or one without a cart matches
// nothing.
bool cPlayer::IsSameHDReference(const QString& HDReference, double TestLogReference) const {
    // 0 and -1 both mean that no log reference was given, so only the cart reference is compared.
    const bool logGiven = TestLogReference != 0 && TestLogReference != -1;
    if (!logGiven && HDReference.trimmed().isEmpty()) return false;
    const enPlayerStatus status = Status();
    if (status == psClosed || !hdItem()) return false;
    if (logGiven && TestLogReference != LogReference()) return false;
    // Reached with an empty cart reference only when a log reference was given and has matched,
    // which is then enough.
    if (HDReference.isEmpty()) return true;
    // Outer blanks and case do not count, so " ab12" matches "AB12". The parameter hides the
    // method of the same name, hence `this->`.
    return HDReference.trimmed().toLower() == this->HDReference().trimmed().toLower();
}

} // namespace orvale

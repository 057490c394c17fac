// The base player's life, transport, event report and position.  Volumes,
// fades, sweeper links, reservations and live changes of the cart's timing
// points are in cBasePlayerVolume.cpp.
#include "engine/playout/cBasePlayer.h"

#include "Common/General/DebugLog.h"
#include "cartbank/cAudioSettings.h"
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/VelvoPlayer.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/playout/iPlayerCallback.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvale {

using components::VelvoPlayer;

// The control is given engine_ because the parameter has been moved from by then; engine_ must
// therefore stay declared before ctl_.
cBasePlayer::cBasePlayer(std::shared_ptr<components::audioengine::AudioEngine> engine)
    : engine_(std::move(engine)), ctl_(std::make_unique<VelvoPlayer>(engine_)) {
    connectControl();
}

cBasePlayer::~cBasePlayer() { Terminate(); }

// Sends the control's signals into reportEvent as numbered codes, which decides what the host
// hears. With `this` as the receiver, Terminate can cut them all with one disconnect.
void cBasePlayer::connectControl() {
    VelvoPlayer* c = ctl_.get();
    connect(c, &VelvoPlayer::AudioPlaying, this, [this] { reportEvent(pePlaying); });
    connect(c, &VelvoPlayer::AudioPaused, this, [this] { reportEvent(pePaused); });
    connect(c, &VelvoPlayer::AudioCued, this, [this] { reportEvent(peCued); });
    connect(c, &VelvoPlayer::AudioOpened, this, [this] { reportEvent(peOpened); });
    connect(c, &VelvoPlayer::AudioClosed, this, [this] { reportEvent(peClosed); });
    connect(c, &VelvoPlayer::PositionReport, this, [this](bool changed) { reportEvent(pePositionChanged, changed ? 1 : 0); });
    connect(c, &VelvoPlayer::LevelReport, this, [this](float l, float r) { reportEvent(peAudioLevelChanged, l, r); });
    connect(c, &VelvoPlayer::VolumeReport, this, [this](float v) { reportEvent(peAudioVolumeChanged, v); });
    connect(c, &VelvoPlayer::VolumeChangeStarted, this,
            [this](int32_t r) { reportEvent(peVolumeChangeStartNotify, float(r)); });
    connect(c, &VelvoPlayer::VolumeChangeNotify, this, [this](int32_t r) { reportEvent(peVolumeChangeNotify, float(r)); });
    connect(c, &VelvoPlayer::VolumeChangeEnded, this,
            [this](int32_t r) { reportEvent(peVolumeChangeEndNotify, float(r)); });
    connect(c, &VelvoPlayer::AudioError, this, [this](int32_t code) { reportEvent(peError, float(code)); });
    connect(c, &VelvoPlayer::IntroStartPassed, this, [this] { reportEvent(peIntroStartReached); });
    connect(c, &VelvoPlayer::IntroEndPassed, this, [this] { reportEvent(peIntroEndReached); });
    connect(c, &VelvoPlayer::ExtroPassed, this, [this] { reportEvent(peExtroReached); });
    connect(c, &VelvoPlayer::AudioEndPassed, this, [this] { reportEvent(peAudioEndReached); });
    connect(c, &VelvoPlayer::HookStartPassed, this, [this] { reportEvent(peHookStartReached); });
    connect(c, &VelvoPlayer::HookEndPassed, this, [this] { reportEvent(peHookEndReached); });
    connect(c, &VelvoPlayer::LoopRestarted, this, [this] { reportEvent(peLoopRestart); });
    connect(c, &VelvoPlayer::LoopFinished, this, [this] { reportEvent(peLoopCompleted); });
    connect(c, &VelvoPlayer::SweepStartPassed, this, [this] { reportEvent(peSweeperStartReached); });
}

// Without a parent there are no settings, and CloseItem then leaves the volume as it is.
std::shared_ptr<cAudioSettings> cBasePlayer::settings() const {
    return parent_ ? parent_->AudioSettings() : nullptr;
}

// A positive number is a player whose sound card comes from the settings, or device 0 without
// them. Zero or a negative number names the device itself: -3 plays on device 3 and leaves
// reference_ at 0.
void cBasePlayer::Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings) {
    if (!ctl_) return;
    reference_ = std::max<int16_t>(0, PlayerNumber);
    ctl_->SetPlaybackMode(2);
    const bool large = AudioSettings && AudioSettings->VelvoStreamUseLargeBuffers != 0;
    // Both choices come to the same total, 4 times 1000 or 40 times 100; they differ in the size
    // of each buffer.
    ctl_->SetPlayBufferLength(large ? 1000 : 100);
    ctl_->SetPlayBufferCount(large ? 4 : 40);
    if (PlayerNumber <= 0)
        ctl_->SetOutputDevice(int16_t(std::abs(PlayerNumber)));
    else
        ctl_->SetOutputDevice(AudioSettings ? AudioSettings->PlayerSoundCardNumber(PlayerNumber) : 0);
    // Only player 1 starts the engine. The backend must be chosen before StartEngine, as a choice
    // made later would miss the engine's making.
    if (reference_ == 1) {
        WriteDebugLog(QStringLiteral("Loading Audio Engine"), -1, dmNone);
        // The process's engine is made on first use from the profile's choice
        // of backend; a player given its own engine already has one.
        if (!engine_ && AudioSettings)
            components::audioengine::AudioEngine::SetDefaultBackend(AudioSettings->AudioBackend);
        ctl_->StartEngine();
    }
}

// The item is closed while the parent and the control are still there, so that the host hears of
// it. The control's signals are cut before it is destroyed. A second call, as from the destructor,
// finds no control and CloseItem returns at once.
void cBasePlayer::Terminate() {
    CloseItem();
    ClearLink();
    if (ctl_) {
        ctl_->disconnect(this);
        ctl_.reset();
    }
    parent_ = nullptr;
    reference_ = 0;
}

void cBasePlayer::report(enPlayerEvent code, float value1, float value2) {
    emit PlayerEvent(code, value1, value2);
    // Tested after the signal because a slot may have called Terminate. The callback gets local
    // copies, so reference_ cannot be changed through its arguments.
    if (parent_) {
        int16_t ref = reference_;
        enPlayerEvent c = code;
        float v1 = value1, v2 = value2;
        parent_->PlayerEvent(ref, c, v1, v2);
    }
}

// A section value outside the five known ones leaves section_ as it was.
void cBasePlayer::takeSectionFromControl() {
    if (!ctl_) return;
    const int32_t s = ctl_->CurrentSection();
    if (s == epsEmpty || s == epsPreIntro || s == epsDuringIntro || s == epsMain || s == epsExtro)
        section_ = enPlayerSection(s);
}

// Sorts the control's reports: some are dropped, some only update state, and those that reach the
// end go on to the host after any handling of their own. The mode switches of this class come
// through here too.
void cBasePlayer::reportEvent(enPlayerEvent code, float value1, float value2) {
    switch (code) {
    // PlayItem and PauseItem report these themselves once they succeed; passing the control's
    // report on would tell the host twice.
    case pePlaying:
    case pePaused:
        return;
    // The transport methods announce these as well, so only the section is taken over.
    case peCued:
    case peOpened:
    case peClosed:
        takeSectionFromControl();
        return;
    // updatePosition sends its own report with the seconds filled in, whereas value1 here is just
    // the flag for a changed section.
    case pePositionChanged:
        updatePosition(value1 != 0);
        return;
    case peSweeperStartReached:
        StartLinkedPlayer();
        break;
    case peHookEndReached:
        // The close comes first, so the host receives peClosing and peClosed before
        // peHookEndReached.
        if (closeAtHookEnd_) CloseItem();
        break;
    case peAudioLevelChanged:
        emit LevelChanged(int16_t(std::lrint(value1)), int16_t(std::lrint(value2)));
        break;
    case peAudioVolumeChanged:
        emit VolumeChanged(int16_t(std::lrint(value1)));
        break;
    case peVolumeChangeNotify:
        // The fade must still be active: once CueItem has dropped it, a late notice no longer
        // counts as fading out. peFadingOut goes out ahead of the notice itself.
        if (int32_t(value1) == pvcFadeOut && fadeActive_) {
            fadeNotified_ = true;
            emit FadingOut();
            report(peFadingOut);
        }
        break;
    case peSetPlayHookMode: emit SetPlayHookMode(); break;
    case peClearPlayHookMode: emit ClearPlayHookMode(); break;
    case peSetPreviewMode: emit SetPreviewMode(); break;
    case peClearPreviewMode: emit ClearPreviewMode(); break;
    default:
        break;
    }
    report(code, value1, value2);
}

void cBasePlayer::updatePosition(bool audioPartChanging) {
    if (!ctl_ || !hdItem_) return;
    if (audioPartChanging) section_ = ctl_->CurrentSection();
    secondsPlayed_ = ctl_->PlayedSeconds();
    secondsRemaining_ = ctl_->RemainingSeconds();
    const float extro = hdItem_->Extro();
    // With the extro at 180, 170 seconds played leave 10; past the extro it stays at 0 instead of
    // going negative.
    secondsRemainingExtro_ = secondsPlayed_ > extro ? 0.0f : extro - secondsPlayed_;
    emit PositionChanged(secondsPlayed_, audioPartChanging);
    report(pePositionChanged, secondsPlayed_, secondsRemaining_);
}

// Fills in the caller's own arguments: no cart means the loaded one, and -1 means the present
// initial volume. This is why the methods here can call each other with (nullptr, -1). It fails
// when nothing is loaded either, or the cart has no reference.
bool cBasePlayer::resolveCart(CartPtr& cart, int16_t& volume) const {
    if (!cart) cart = hdItem_;
    if (!cart) return false;
    if (volume == -1) volume = initialVolume_;
    return !cart->Reference.isEmpty();
}

// The cart must not be null, so resolveCart has to run first. Carts are compared by reference
// text: a second object with the same reference counts as the loaded one.
bool cBasePlayer::isAnotherCart(const CartPtr& cart) const {
    return !hdItem_ || hdItem_->Reference != cart->Reference;
}

// Opening the cart already loaded is refused, which is why the other methods ask isAnotherCart
// first. The cart's reference and length are checked before the old item is closed, so a bad cart
// does not stop what is playing.
bool cBasePlayer::OpenItem(CartPtr OpenHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked || !OpenHDItem || OpenHDItem->Reference.isEmpty()) return false;
    if (hdItem_ && hdItem_->Reference == OpenHDItem->Reference) return false;
    if (!(OpenHDItem->AudioLength() > 0)) return false;
    if (status_ != psClosed && !CloseItem()) return false;

    // Set ahead of the Opening signal so that listeners can already see the cart. If the file
    // turns out missing or empty it is dropped again, and peOpening is not followed by peOpened.
    hdItem_ = OpenHDItem;
    emit Opening();
    report(peOpening);
    if (!(helpers::Files().FileLength(OpenHDItem->AudioFileName) > 0)) {
        hdItem_.reset();
        return false;
    }
    // Blank leading description lines move up (at most three times).
    for (int i = 0; i < 3 && OpenHDItem->description(1).trimmed().isEmpty(); ++i) {
        OpenHDItem->SetDescription(1, OpenHDItem->description(2));
        OpenHDItem->SetDescription(2, OpenHDItem->description(3));
        OpenHDItem->SetDescription(3, OpenHDItem->description(4));
    }
    secondsPlayed_ = 0;
    fadeActive_ = fadeNotified_ = linkPlayerFirst_ = closeStarted_ = false;
    sweeper_ = closeAtHookEnd_ = playHookMode_ = previewMode_ = false;
    linkedToPlayer_ = nullptr;
    // Set before the control is asked, so code running during the call sees an open player; a
    // failure puts it back to psClosed.
    status_ = psOpen;
    if (ctl_->OpenAudio(OpenHDItem->AudioFileName) != 0) {
        status_ = psClosed;
        hdItem_.reset();
        return false;
    }
    // Slots may have run during the call, and one that called Terminate has removed the control.
    // The same test is repeated for this reason in the methods below.
    if (!ctl_) return false;
    ctl_->SetAudioEndPoint(OpenHDItem->AudioEnd);
    ctl_->SetAudioStartPoint(OpenHDItem->AudioStart());
    ctl_->SetExtroPoint(OpenHDItem->Extro());
    ctl_->SetIntroEndPoint(OpenHDItem->IntroEnd());
    ctl_->SetIntroStartPoint(OpenHDItem->IntroStart());
    ctl_->SetHookEndPoint(OpenHDItem->HookEnd);
    ctl_->SetHookStartPoint(OpenHDItem->HookStart);
    SetInitialVolume(InitialVolume);
    emit Opened();
    report(peOpened);
    return true;
}

bool cBasePlayer::CueItem(CartPtr CueHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked) return false;
    if (!resolveCart(CueHDItem, InitialVolume)) return false;
    if (isAnotherCart(CueHDItem)) {
        if (!OpenItem(CueHDItem, InitialVolume)) return false;
    } else if (status_ == psCued) {
        return true;
    }
    if (!ctl_) return false;
    // In hook mode, cueing means waiting at the hook start. The status becomes psPaused first
    // because SeekItem leaves a playing item running and only brings others to rest.
    if (playHookMode_) {
        if (status_ == psPlaying) ctl_->PauseAudio();
        status_ = psPaused;
        if (!SeekItem(CueHDItem->HookStart, CueHDItem, -1)) return false;
        secondsPlayed_ = CueHDItem->HookStart;
    } else {
        status_ = psCued;
        if (ctl_->CueAudio() != 0) {
            status_ = psOpen;
            return false;
        }
        secondsPlayed_ = 0;
    }
    if (!ctl_) return false;
    // A loop needs both points, and they are held between 4.5 seconds and the audio end: a loop
    // from 2 to 60 in audio ending at 50 becomes 4.5 to 50.
    if (CueHDItem->LoopStart >= 0 && CueHDItem->LoopEnd > 0) {
        const float end = CueHDItem->AudioEnd;
        auto clampLoop = [end](float v) { return std::max(4.5f, std::min(v, end)); };
        ctl_->SetLoopStartPoint(clampLoop(CueHDItem->LoopStart));
        ctl_->SetLoopEndPoint(clampLoop(CueHDItem->LoopEnd));
        ctl_->SetLoopEnabled(true);
        // The limit of 32767 keeps the count within int16_t; a count of 0 or less becomes 1000.
        ctl_->SetLoopCount(int16_t(CueHDItem->LoopNumberLoops > 0 ? std::min(CueHDItem->LoopNumberLoops, 32767) : 1000));
    }
    SetInitialVolume(InitialVolume);
    // A fade left from earlier play would otherwise still act on the newly cued item.
    if (fadeActive_) {
        ctl_->RemoveVolumeRamp(pvcFadeOut);
        fadeActive_ = fadeNotified_ = false;
    }
    emit Cued();
    report(peCued);
    return true;
}

// Takes the player from whatever state it is in to playing: another cart is opened first and an
// open one is cued first. On a failed start the former status comes back.
bool cBasePlayer::PlayItem(CartPtr PlayHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked) return false;
    if (!resolveCart(PlayHDItem, InitialVolume)) return false;
    if (isAnotherCart(PlayHDItem)) {
        if (!OpenItem(PlayHDItem, InitialVolume)) return false;
    } else if (status_ == psPlaying) {
        // Play on a playing item is the way out of its loop; without a loop it does nothing.
        // Inside the loop LeaveLoop is used unless the cart is set to play to its end, and
        // otherwise looping is switched off. The host hears Playing again although the status is
        // unchanged.
        if (!ctl_->LoopEnabled()) return true;
        if (ctl_->PositionInLoop() && !PlayHDItem->LoopPlayToEnd)
            ctl_->LeaveLoop();
        else
            ctl_->SetLoopEnabled(false);
        emit Playing();
        report(pePlaying);
        return true;
    }
    if (status_ == psOpen && !CueItem(PlayHDItem, InitialVolume)) return false;
    // When the linked player is to go first, the call is handed to it and its result returned;
    // this player's own status does not change here.
    if (linkedToPlayer_ && linkPlayerFirst_) return linkedToPlayer_->PlayItem(nullptr, -1);
    if (!ctl_) return false;
    const enPlayerStatus before = status_;
    status_ = psPlaying;
    // Armed before the start, so that the leader knows of the link from its
    // first block on.
    ArmLinkedStart();
    if (ctl_->StartAudio() != 0) {
        DisarmLinkedStart();
        status_ = before;
        return false;
    }
    // Only a start from the cue stamps the time, so resuming after a pause keeps the earlier
    // start.
    if (before == psCued) start_ = helpers::DateTime().CurrentSerialDate();
    emit Playing();
    report(pePlaying);
    return true;
}

bool cBasePlayer::PauseItem() {
    if (!ctl_ || status_ == psLocked || !hdItem_) return false;
    if (status_ == psPlaying) {
        DisarmLinkedStart();
        status_ = psPaused;
        if (ctl_->PauseAudio() != 0) {
            status_ = psPlaying;
            return false;
        }
    } else if (status_ != psPaused) {
        return false;
    }
    emit Paused();
    report(pePaused);
    return true;
}

bool cBasePlayer::SeekItem(float Position, CartPtr SeekHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked) return false;
    if (!resolveCart(SeekHDItem, InitialVolume)) return false;
    // Written as a negation so that a position that is not a number also becomes 0.
    if (!(Position >= 0)) Position = 0;
    if (isAnotherCart(SeekHDItem)) {
        if (!OpenItem(SeekHDItem, InitialVolume)) return false;
    } else if (secondsPlayed_ == Position) {
        return true;
    }
    if (!ctl_) return false;
    const enPlayerStatus before = status_;
    float position = Position;
    // The armed start belongs to the old position, so it is taken back before the seek and armed
    // again afterwards only if the item was playing.
    DisarmLinkedStart();
    if (ctl_->SeekAudio(position)) {
        // Dates the start as if the item had played from 0 without a break: a seek to 30 seconds
        // at 12:00:00 gives 11:59:30.
        start_ = helpers::DateTime().AddSeconds(helpers::DateTime().CurrentSerialDate(), -Position);
        secondsPlayed_ = Position;
    }
    if (before == psPlaying) ArmLinkedStart();
    // An item that was not playing ends up at rest: cued at position 0, paused anywhere else. An
    // open player therefore changes status through a seek.
    if (before != psPlaying && ctl_) {
        if (Position != 0) {
            ctl_->PauseAudio();
            status_ = psPaused;
            emit Paused();
            report(pePaused);
        } else {
            ctl_->CueAudio();
            status_ = psCued;
            emit Cued();
            report(peCued);
        }
    }
    return true;
}

bool cBasePlayer::CueItemHook(CartPtr CueHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked) return false;
    if (!resolveCart(CueHDItem, InitialVolume)) return false;
    if (isAnotherCart(CueHDItem)) {
        if (!OpenItem(CueHDItem, InitialVolume)) return false;
    } else if (status_ == psPlaying) {
        PauseItem();
    } else if (secondsPlayed_ == CueHDItem->HookStart) {
        return true;
    }
    ChangeHDItemParameter(hipLoopEnd, 0);
    // Both switches must come after OpenItem, which clears them.
    PlayHookMode(true);
    SetCloseAtHookEnd(true);
    // Without a hook end there is no hook to go to, so the item stays at its present position.
    if (!(CueHDItem->HookEnd > 0)) return true;
    if (!SeekItem(CueHDItem->HookStart, nullptr, -1)) {
        CloseItem();
        return false;
    }
    return true;
}

// Does the same preparation as CueItemHook and then starts. A playing item is paused first so that
// SeekItem leaves it at rest at the hook start; with no hook end it plays from where it stands.
bool cBasePlayer::PlayItemHook(CartPtr PlayHDItem, int16_t InitialVolume) {
    if (!ctl_ || status_ == psLocked) return false;
    if (!resolveCart(PlayHDItem, InitialVolume)) return false;
    if (isAnotherCart(PlayHDItem)) {
        if (!OpenItem(PlayHDItem, InitialVolume)) return false;
    } else if (status_ == psPlaying) {
        PauseItem();
    }
    ChangeHDItemParameter(hipLoopEnd, 0);
    PlayHookMode(true);
    SetCloseAtHookEnd(true);
    if (!(PlayHDItem->HookEnd > 0)) return PlayItem(nullptr, -1);
    if (!SeekItem(PlayHDItem->HookStart, nullptr, -1)) {
        CloseItem();
        return false;
    }
    return PlayItem(nullptr, -1);
}

bool cBasePlayer::CloseItem() {
    if (!ctl_ || status_ == psLocked) return false;
    // A closed player counts as success, so LockPlayer can lock one that has nothing loaded.
    if (status_ == psClosed) return true;
    // closeStarted_ turns away a second close once the control has been asked; OpenItem clears it
    // for the next item.
    if (closeStarted_ || !hdItem_) return false;
    // A sweeper with a quarter of a second or less left keeps the volumes as they are; a close in
    // other cases resets them.
    if (!(sweeper_ && secondsRemaining_ <= 0.25f)) ResetSweepVolumes();
    // Kept before the fields are cleared, so the last cart and its position can still be read
    // after the close.
    previousHDItem_ = hdItem_;
    previousSecondsPlayed_ = secondsPlayed_;
    emit Closing();
    report(peClosing);
    RemoveSweeperPlayerLink(true);
    sweeper_ = fadeActive_ = fadeNotified_ = closeAtHookEnd_ = playHookMode_ = previewMode_ = false;
    secondsPlayed_ = secondsRemaining_ = secondsRemainingExtro_ = 0;
    logReference_ = 0;
    schedulerReference_.clear();
    closeStarted_ = true;
    if (!ctl_ || ctl_->CloseAudio() != 0) return false;
    if (auto s = settings()) SetInitialVolume(s->GeneralVolume);
    // The cart is let go only now, so listeners to Closing can still read it, while those to
    // Closed find none.
    hdItem_.reset();
    status_ = psClosed;
    emit Closed();
    report(peClosed);
    return true;
}

bool cBasePlayer::LockPlayer() {
    // The close has to come before the status change, because CloseItem refuses a locked player.
    if (!ctl_ || !CloseItem()) return false;
    status_ = psLocked;
    emit Locked();
    report(peLocked);
    return true;
}

// A player left loaded (its control failed to close, or it was locked over
// a loaded item by a caller that went round CloseItem) has its file closed
// before it is marked closed, so nothing goes on sounding on a "closed" player.
// Only the status changes: the control's file and the cart stay as they
// are (a player whose control failed to close is freed for the next OpenItem,
// which starts afresh).
bool cBasePlayer::UnLockPlayer() {
    if (!ctl_) return false;
    status_ = psClosed;
    emit Unlocked();
    report(peUnLocked);
    return true;
}

// A hook that closes at its end is heard to its hook end frame and no
// further: the close follows the hook end report, a block or so later.
void cBasePlayer::SetCloseAtHookEnd(bool value) {
    closeAtHookEnd_ = value;
    if (ctl_) ctl_->SetEndAtHookEnd(value);
}

void cBasePlayer::PlayHookMode(bool value) {
    playHookMode_ = value;
    // Going through reportEvent raises both the matching signal and the numbered report.
    reportEvent(value ? peSetPlayHookMode : peClearPlayHookMode);
}

void cBasePlayer::PreviewMode(bool value) {
    previewMode_ = value;
    reportEvent(value ? peSetPreviewMode : peClearPreviewMode);
}

void cBasePlayer::SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode) {
    if (ctl_) ctl_->SetLogFile(DebugFileName, DebugMode);
}

void cBasePlayer::SetSecondsPlayed(float value) {
    // secondsPlayed_ is not touched here; it follows with the control's next position report.
    if (ctl_) ctl_->SeekAudio(value, true);
}

// Measured up to the extro: 50 of 200 seconds give 25. A cart without an extro, or a position past
// it, gives 100, which also keeps the divisor above 0.
float cBasePlayer::PercentagePlayed() const {
    if (!ctl_ || !hdItem_) return 0;
    const float extro = hdItem_->Extro();
    if (!(extro > 0) || secondsPlayed_ >= extro) return 100;
    return secondsPlayed_ / extro * 100.0f;
}

// Measured against the audio end instead, so 50 seconds of 250 give 20.
float cBasePlayer::TotalPercentagePlayed() const {
    if (!ctl_ || !hdItem_ || !(hdItem_->AudioEnd > 0)) return 0;
    return secondsPlayed_ / hdItem_->AudioEnd * 100.0f;
}

bool cBasePlayer::InLoop() const { return ctl_ && ctl_->PositionInLoop(); }
bool cBasePlayer::UseLoop() const { return ctl_ && ctl_->LoopEnabled(); }
void cBasePlayer::SetUseLoop(bool value) {
    if (ctl_) ctl_->SetLoopEnabled(value);
}

} // namespace orvale

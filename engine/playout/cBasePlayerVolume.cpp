// The base player's volumes, fades, sweeper links, reservations and the live
// changes of the loaded cart's timing points and loop.
#include "engine/playout/cBasePlayer.h"

#include "cartbank/cAudioSettings.h"
#include "components/audioengine/VelvoPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include <algorithm>
#include <cmath>

namespace orvale {

namespace {
// Limits to 0 through 100, so -1 becomes 0 and 130 becomes 100; taking int32_t lets callers pass
// wider values without losing bits first.
int16_t clampVolume(int32_t v) { return int16_t(std::clamp(v, 0, 100)); }
} // namespace

// The volume is stored and also sent to the control at once, unless the control already holds it.
// Without a control nothing is stored either.
void cBasePlayer::SetInitialVolume(int16_t Volume) {
    if (!ctl_) return;
    initialVolume_ = clampVolume(Volume);
    if (ctl_->OutputVolume() != float(initialVolume_)) ctl_->SetOutputVolume(initialVolume_);
}

int16_t cBasePlayer::PlayVolume() const {
    // The control works in floats; nearbyint rounds halves to the even number in the default
    // rounding mode, so 72.5 reads as 72 and 73.5 as 74.
    return ctl_ ? int16_t(std::nearbyint(ctl_->OutputVolume())) : int16_t(0);
}

void cBasePlayer::SetPlayVolume(int16_t Volume) {
    if (ctl_) ctl_->SetOutputVolume(clampVolume(Volume));
}

bool cBasePlayer::AddVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber, float StartTime, float Duration,
                                       float StartVolume, float EndVolume, float NotifyVolume,
                                       bool RemoveWhenComplete, bool SetVolumePermanently) {
    // A ramp belongs to the loaded item, so it is refused when no cart is loaded, even if a
    // control exists.
    if (!ctl_ || !hdItem_) return false;
    return ctl_->AddVolumeRamp(ReferenceNumber, StartTime, Duration, StartVolume, EndVolume, NotifyVolume,
                               RemoveWhenComplete, SetVolumePermanently);
}

bool cBasePlayer::RemoveVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber) {
    if (!ctl_ || !hdItem_) return false;
    return ctl_->RemoveVolumeRamp(ReferenceNumber);
}

// The ramp runs from initialVolume_ down to 0, whatever the current output volume is. Only a
// playing player fades, and a start past the item's length is pulled back to that length.
bool cBasePlayer::Fade(float FadeStart, float FadeDurationSecs, enPlayerVolumeChange FadeReference) {
    if (!ctl_ || status_ != psPlaying || !hdItem_) return false;
    const float length = hdItem_->AudioLength();
    if (FadeStart > length) FadeStart = length;
    // Both flags are cleared before the ramp is added, so a refused ramp leaves no fade marked as
    // active.
    fadeActive_ = fadeNotified_ = false;
    auto s = settings();
    const float notify = s ? float(s->FadeFirePercent) : -1.0f;
    if (!ctl_->AddVolumeRamp(FadeReference, FadeStart, FadeDurationSecs, initialVolume_, 0, notify, true, true))
        return false;
    fadeActive_ = true;
    return true;
}

// Lines the sweeper's extro (E) up with this item's intro end (I), and the larger of the two
// decides who leads. With I = 12 and E = 5 this item leads and the sweeper comes in at 7. With I =
// 3 and E = 8 the sweeper leads and this item comes in at 5, so its intro ends at 8.
bool cBasePlayer::SetSweeperPlayerLink(cBasePlayer* Player) {
    if (!ctl_ || !Player || Player == this || !hdItem_ || !Player->hdItem_ || Player->status_ != psCued) return false;
    auto s = settings();
    if (!s) return false;
    const float I = hdItem_->IntroEnd();
    const float E = Player->hdItem_->Extro();
    if (linkedToPlayer_) ClearLink();
    if (Player->linkedToPlayer_) Player->ClearLink();
    Player->sweeper_ = true;
    sweeper_ = false;
    const bool ducking = s->UsePlayerDucking != 0;
    if (!ducking) {
        // Without ducking, both sides get fixed volumes and no ramps are added below.
        Player->SetPlayVolume(s->SweptAudioVolume);
        SetPlayVolume(s->GeneralVolume);
    }
    const float general = s->GeneralVolume, duck = s->DuckAudioVolume;
    if (I > E) {
        if (!Player->SetLink(this, true)) return false;
        SetLink(Player, false);
        // SetLink raises events whose listeners may call back into this player, so the control is
        // checked again before use.
        if (!ctl_) return false;
        ctl_->SetSweepStartPoint(I - E);
        if (ducking) {
            const float sweep = ctl_->SweepStartPoint();
            // With a sweep start of 7 and an intro end of 12, the main item drops to the duck
            // volume from 6.5 to 7 and rises again from 11.5 to 12.
            ctl_->AddVolumeRamp(pvcSweepStart, sweep - 0.5f, 0.5f, general, duck, -1, true, true);
            ctl_->AddVolumeRamp(pvcSweepEnd, ctl_->IntroEndPoint() - 0.5f, 0.5f, duck, general, -1, true, true);
        }
    } else {
        if (!Player->SetLink(this, false)) return false;
        SetLink(Player, true);
        Player->SetSweeperStart(E - I);
        if (ducking && ctl_) {
            // The sweeper is already running when this item starts, so a ramp of no length at 0
            // puts it at the duck volume from the beginning.
            ctl_->AddVolumeRamp(pvcSweepStart, 0, 0, general, duck, -1, true, true);
            ctl_->AddVolumeRamp(pvcSweepEnd, I - 0.5f, 0.5f, duck, general, -1, true, true);
        }
    }
    ArmLinkedStart();   // this player already plays: the sweeper follows its frame
    return true;
}

// Only the leading side arms its partner: linkPlayerFirst_ set here means the partner goes first,
// and there is nothing to arm. The partner must be cued or paused, ready to start.
void cBasePlayer::ArmLinkedStart() {
    if (!ctl_ || !linkedToPlayer_ || linkPlayerFirst_ || status_ != psPlaying) return;
    cBasePlayer* partner = linkedToPlayer_;
    if (!partner->ctl_ || (partner->status_ != psCued && partner->status_ != psPaused)) return;
    partner->ctl_->StartAudioAtSweepStart(*ctl_);
}

// Takes the same direction as ArmLinkedStart but does not look at status_, so it still works once
// this player has stopped playing.
void cBasePlayer::DisarmLinkedStart() {
    if (linkedToPlayer_ && !linkPlayerFirst_ && linkedToPlayer_->ctl_) linkedToPlayer_->ctl_->CancelLinkedStart();
}

// The partner drops its side of the link before it plays, and this side goes afterwards. Volumes
// are not reset, so the sweep ramps stay in place. True means that a link existed, not that the
// partner started.
bool cBasePlayer::StartLinkedPlayer() {
    if (!ctl_ || !linkedToPlayer_) return false;
    cBasePlayer* partner = linkedToPlayer_;
    partner->ClearLink();
    partner->PlayItem(nullptr, -1);
    RemoveSweeperPlayerLink(false);
    return true;
}

// Sets this side only; the caller must link the other player with the opposite flag. The fields
// are set before the events, so listeners see the new link.
bool cBasePlayer::SetLink(cBasePlayer* LinkPlayer, bool LinkPlayerFirst) {
    if (!LinkPlayer || LinkPlayer == this) return false;
    linkedToPlayer_ = LinkPlayer;
    linkPlayerFirst_ = LinkPlayerFirst;
    emit LinkedToPlayer(LinkPlayer, LinkPlayerFirst);
    report(peLinked, LinkPlayerFirst ? 1.0f : 0.0f, 0.0f);
    return true;
}

// Clears this side only. The link is emptied before the events go out, so a listener calling back
// in here returns at once and the clearing is reported once.
void cBasePlayer::ClearLink() {
    if (!linkedToPlayer_) return;
    linkedToPlayer_ = nullptr;
    linkPlayerFirst_ = false;
    emit PlayerLinkCleared();
    report(peLinkCleared);
}

void cBasePlayer::ResetSweepVolumes() {
    if (!ctl_) return;
    // The ramps go first, since one left behind could move the volume away from initialVolume_
    // again.
    ctl_->RemoveVolumeRamp(pvcSweepStart);
    ctl_->RemoveVolumeRamp(pvcSweepEnd);
    SetPlayVolume(initialVolume_);
}

void cBasePlayer::RemoveSweeperPlayerLink(bool ResetVolumes) {
    if (!linkedToPlayer_) return;
    cBasePlayer* partner = linkedToPlayer_;
    // Disarming reaches the other control through the link, so it must come before either
    // ClearLink. Both sides are asked because either may be the leader.
    DisarmLinkedStart();
    partner->DisarmLinkedStart();
    // Only a cued player gets its volume back; one in another state keeps its ramps and present
    // level.
    if (ResetVolumes && partner->status_ == psCued) partner->ResetSweepVolumes();
    partner->ClearLink();
    if (ResetVolumes && status_ == psCued) ResetSweepVolumes();
    ClearLink();
}

float cBasePlayer::SweeperStart() const { return ctl_ ? ctl_->SweepStartPoint() : 0.0f; }

void cBasePlayer::SetSweeperStart(float value) {
    if (ctl_) ctl_->SetSweepStartPoint(value);
}

void cBasePlayer::SetReservation(int32_t Reference, const QString& Caption) {
    reservationReference_ = Reference;
    reservationCaption_ = Caption;
    emit Reserved(Reference, Caption);
    report(peReserved, float(reservationReference_), 0.0f);
}

void cBasePlayer::ClearReservation() {
    // Kept so both events can name the reservation after the fields are emptied.
    const int32_t old = reservationReference_;
    reservationReference_ = 0;
    reservationCaption_.clear();
    emit ReservationCleared(old);
    report(peReservationCleared, float(old), 0.0f);
}

// One timing point into the cart and the control.
void cBasePlayer::setTimingPoint(enChangeHDItemParam param, float value) {
    cHardDiskItem& c = *hdItem_;
    switch (param) {
    case hipAudioStart: c.SetAudioStart(value); ctl_->SetAudioStartPoint(value); break;
    case hipIntroStart: c.SetIntroStart(value); ctl_->SetIntroStartPoint(value); break;
    case hipIntroEnd: c.SetIntroEnd(value); ctl_->SetIntroEndPoint(value); break;
    case hipHookStart: c.HookStart = value; ctl_->SetHookStartPoint(value); break;
    case hipHookEnd: c.HookEnd = value; ctl_->SetHookEndPoint(value); break;
    case hipExtro: c.SetExtro(value); ctl_->SetExtroPoint(value); break;
    case hipAudioEnd: c.AudioEnd = value; ctl_->SetAudioEndPoint(value); break;
    default: break;
    }
}

bool cBasePlayer::ChangeHDItemParameter(enChangeHDItemParam Param, float NewSetting) {
    if (!ctl_ || !hdItem_ || status_ == psClosed || status_ == psLocked) return false;
    // Both range tests rely on the enum order: loop values and timing points must each stay
    // contiguous.
    if (Param >= hipLoopStart && Param <= hipLoopPlayToEnd) {
        changeLoopParameter(Param, NewSetting);
        return false;
    }
    if (Param < hipAudioStart || Param > hipAudioEnd) return false;
    cHardDiskItem& c = *hdItem_;
    if (NewSetting < 0) NewSetting = 0;
    // With AudioEnd at 180, an intro end of 200 becomes 180. AudioEnd itself has no upper limit
    // here.
    if (Param != hipAudioEnd && NewSetting > c.AudioEnd) NewSetting = c.AudioEnd;
    // The points that would fall on the wrong side move with it first.
    switch (Param) {
    case hipAudioStart:
        // Nested calls cascade: moving the audio start to 20 with an intro of 5 to 15 moves the
        // intro start, which first moves the intro end to 20. The strict comparisons then find
        // nothing left to move, which ends the recursion.
        if (c.IntroStart() < NewSetting) ChangeHDItemParameter(hipIntroStart, NewSetting);
        if (c.IntroEnd() < NewSetting) ChangeHDItemParameter(hipIntroEnd, NewSetting);
        if (c.Extro() < NewSetting) ChangeHDItemParameter(hipExtro, NewSetting);
        break;
    case hipIntroStart:
        if (c.IntroEnd() < NewSetting) ChangeHDItemParameter(hipIntroEnd, NewSetting);
        if (c.Extro() < NewSetting) ChangeHDItemParameter(hipExtro, NewSetting);
        break;
    case hipIntroEnd:
        if (c.IntroStart() > NewSetting) ChangeHDItemParameter(hipIntroStart, NewSetting);
        if (c.Extro() < NewSetting) ChangeHDItemParameter(hipExtro, NewSetting);
        break;
    case hipHookStart:
        if (c.HookEnd < NewSetting) ChangeHDItemParameter(hipHookEnd, NewSetting);
        break;
    case hipHookEnd:
        if (c.HookStart > NewSetting) ChangeHDItemParameter(hipHookStart, NewSetting);
        break;
    case hipAudioEnd:
        if (c.AudioStart() > NewSetting) ChangeHDItemParameter(hipAudioStart, NewSetting);
        if (c.IntroStart() > NewSetting) ChangeHDItemParameter(hipIntroStart, NewSetting);
        if (c.IntroEnd() > NewSetting) ChangeHDItemParameter(hipIntroEnd, NewSetting);
        if (c.Extro() > NewSetting) ChangeHDItemParameter(hipExtro, NewSetting);
        break;
    default:
        break;
    }
    // The nested changes update the position and may reach listeners that close the cart, so both
    // pointers are checked again.
    if (!ctl_ || !hdItem_) return false;
    setTimingPoint(Param, NewSetting);
    updatePosition(true);
    return true;
}

// The four loop values: the change is made, the result is always false.
bool cBasePlayer::changeLoopParameter(enChangeHDItemParam param, float value) {
    cHardDiskItem& c = *hdItem_;
    switch (param) {
    case hipLoopStart:
        if (value != 0) {
            value = std::max(value, 4.5f);
            c.LoopStart = value;
            ctl_->SetLoopStartPoint(value);
            // Keeps the loop at least half a second long: a start of 10 with an end of 10.2 moves
            // the end to 10.5. The start is stored first, so the nested call sees it and does not
            // move it back.
            if (!(c.LoopEnd - 0.5f > value)) changeLoopParameter(hipLoopEnd, value + 0.5f);
            ctl_->SetLoopEnabled(true);
        } else {
            c.LoopStart = 0;
            c.LoopEnd = 0;
            ctl_->SetLoopEnabled(false);
            ctl_->SetLoopStartPoint(0);
            ctl_->SetLoopEndPoint(0);
        }
        break;
    case hipLoopEnd:
        if (value != 0) {
            // The lowest end, 5, leaves room for the lowest start, 4.5, plus the half-second gap.
            value = value <= 5.0f ? 5.0f : value;
            c.LoopEnd = value;
            ctl_->SetLoopEndPoint(value);
            // An end of 7 with a start of 8 moves the start to 6.5. That call sets the end to 7
            // once more, finds the gap kept and stops.
            if (c.LoopStart + 0.5f > value) changeLoopParameter(hipLoopStart, value - 0.5f);
            ctl_->SetLoopEnabled(true);
        } else {
            c.LoopEnd = 0;
            c.LoopStart = 0;
            c.LoopNumberLoops = 0;
            ctl_->SetLoopEndPoint(0);
            ctl_->SetLoopStartPoint(0);
            ctl_->SetLoopEnabled(false);
        }
        break;
    case hipLoopNumberLoops:
        if (c.LoopStart >= 0 && c.LoopEnd > 0) {
            // A count of 0 is stored as 1000 loops.
            if (value == 0) value = 1000;
            c.LoopNumberLoops = int32_t(std::nearbyint(value));
            ctl_->SetLoopEnabled(true);
            // The control takes a 16-bit count, so 40000 stays in the cart but reaches the control
            // as 32767.
            ctl_->SetLoopCount(int16_t(std::clamp(c.LoopNumberLoops, 0, 32767)));
        } else {
            c.LoopNumberLoops = 0;
            ctl_->SetLoopEnabled(false);
            ctl_->SetLoopCount(0);
        }
        break;
    case hipLoopPlayToEnd:
        // Stored in the cart only; the control is not told here.
        c.LoopPlayToEnd = value != 0;
        break;
    default:
        break;
    }
    return false;
}

} // namespace orvale

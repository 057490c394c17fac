/*
 * Compares the seconds left to the next full hour with the stored item's length and raises the
 * signal for the band they fall in. Nothing here runs on a timer: the host must call Check
 * regularly, though both time setters check as well.
 */
#include "engine/playout/cAutoPlay.h"

namespace orvale {

cAutoPlay::cAutoPlay(Clock clock) : clock_(clock ? std::move(clock) : Clock([] { return QTime::currentTime(); })) {}

void cAutoPlay::clear() {
    reference_.clear();
    caption_.clear();
    length_ = 0;
    playRaised_ = cueRaised_ = nearEndRaised_ = false;
}

void cAutoPlay::SetItem(const QString& Reference, const QString& Caption, float Length) {
    // An empty reference leaves the present item in place; ClearItem is the way to remove it.
    if (Reference.isEmpty()) return;
    clear();
    reference_ = Reference;
    caption_ = QStringLiteral("AP: ") + Caption;
    length_ = Length;
    emit Changed(Reference, Caption, Length);
}

void cAutoPlay::ClearItem() {
    clear();
    emit Changed(QString(), QString(), 0);
}

void cAutoPlay::SetCueTime(float value) {
    cueTime_ = value;
    Check();
}

void cAutoPlay::SetNearEndTime(float value) {
    nearEndTime_ = value;
    Check();
}

void cAutoPlay::Check() {
    // One reading of the clock gives both the hour and the seconds, so a
    // check made as the hour turns cannot mix two hours.
    const QTime now = clock_();
    // At 13:56:00 this gives 240. An item of 240 seconds is then due to play, and with the default
    // times its Cue band began below 246 and NearEnd at 241.
    const float s = float(3600.0 * (now.hour() + 1) - now.msecsSinceStartOfDay() / 1000.0);
    if (!(length_ > 0)) return;
    if (s <= length_) {
        if (!playRaised_) {
            // Marked before the signal, so a slot that calls Check again does not raise it twice.
            playRaised_ = true;
            emit Play(reference_);
        }
    } else if (s <= float(length_ + nearEndTime_)) {
        if (!nearEndRaised_) {
            nearEndRaised_ = true;
            emit NearEnd(reference_);
        }
    } else if (s <= float(length_ + cueTime_)) {
        if (!cueRaised_) {
            cueRaised_ = true;
            emit Cue(reference_);
        }
    }
}

} // namespace orvale

/*
 * Plays one file at a time by steering a PlayerVoice that the engine mixes. Calls become commands,
 * atomic settings and read requests on the voice, and its events come back through
 * deliverQueued(), which turns them into signals. Three counters sort out what is stale:
 * fileSerial_ steps when a file is released, generation_ when the play position moves, and epoch_
 * when it moves or the play stops. Points are kept here in seconds and handed to the voice in
 * frames. Without a voice, most calls just store their value or report that nothing is open.
 */
#include "components/audioengine/VelvoPlayer.h"
#include "components/audio/AudioFileObject.h"
#include "components/audioengine/OutputMixer.h"
#include "components/audioengine/PlayerVoice.h"
#include "platform/Paths.h"
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace orvale::components {

using audioengine::PlayerVoice;
using audioengine::VoiceCommand;
using audioengine::VoiceEvent;
using audioengine::VoiceEventRecord;

namespace {
// NaN would pass through std::clamp unchanged, so any value that is not finite becomes silence.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 100.0f) : 0.0f; }
float nonNegative(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }
} // namespace

VelvoPlayer::VelvoPlayer(std::shared_ptr<audioengine::AudioEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {
    if (engine_) clientId_ = engine_->registerClient(this);
}

VelvoPlayer::~VelvoPlayer() {
    release();
    if (engine_) engine_->unregisterClient(clientId_);
}

// A player made without an engine takes the default one at first need and registers itself then;
// the destructor unregisters only if an engine was set.
audioengine::AudioEngine& VelvoPlayer::engine() {
    if (!engine_) {
        engine_ = audioengine::AudioEngine::Default();
        clientId_ = engine_->registerClient(this);
    }
    return *engine_;
}

// The 48000 only stands in while no file is open. With a voice the engine's rate counts: at 44100,
// 1.5 seconds are 66150 frames.
int64_t VelvoPlayer::frames(float s) const {
    const int32_t rate = voice_ ? voice_->rate : 48000;
    return std::llround(double(nonNegative(s)) * rate);
}

float VelvoPlayer::seconds(int64_t f) const {
    const int32_t rate = voice_ ? voice_->rate : 48000;
    return float(double(f) / rate);
}

// An audioEnd_ of 0 means the end of the file, and an end point beyond the file is cut back to it.
int64_t VelvoPlayer::effectiveEnd() const {
    if (!voice_) return 0;
    return audioEnd_ > 0 ? std::min(frames(audioEnd_), voice_->fileFrames()) : voice_->fileFrames();
}

// The error is emitted later, from deliverQueued(), and only if no release() came in between: it
// carries the current serial, and opening or closing a file steps that on.
void VelvoPlayer::queueError(int32_t code) {
    errors_.emplace_back(fileSerial_, code);
    log_.write(QStringLiteral("AudioError %1").arg(code));
}

// Takes the open file out of the engine, without events.
void VelvoPlayer::release() {
    ++fileSerial_;
    // Uses device_, where this voice was attached, because outputDevice_ is only read at the next
    // open.
    if (voice_ && engine_) engine_->detach(device_, voice_);
    voice_.reset();
    linked_ = false;
    ramps_.clear();
    state_ = State::Closed;
}

// Moves the play position: the decoder reads ahead from there and the
// callback drops what it holds of the old position.
void VelvoPlayer::position(int64_t frame) {
    // The new generation lets PlayedSeconds() tell whether the callback has made the move yet; the
    // new epoch makes deliverQueued() skip events from before it.
    ++generation_;
    ++epoch_;
    seekTarget_ = frame;
    VoiceCommand c;
    c.type = VoiceCommand::Position;
    c.generation = generation_;
    c.epoch = epoch_;
    c.position = frame;
    voice_->command(c);
    voice_->requestRead(generation_, frame);
    engine().wakeDecoder();
}

// The old file goes first, so a failed open leaves the player closed. Each failure is both
// returned and queued as an error event.
int32_t VelvoPlayer::OpenAudio(const QString& path) {
    release();
    const QString native = platform::paths::ToNative(path);
    const QFileInfo info(native);
    if (path.isEmpty() || !info.isFile() || info.size() <= 0) {
        queueError(aeeFileMissing);
        return aeeFileMissing;
    }
    auto file = std::make_unique<AudioFileObject>();
    if (!file->OpenForReading(path) || file->SampleRate() <= 0 || file->Channels() <= 0) {
        queueError(aeeCannotDecode);
        return aeeCannotDecode;
    }
    audioengine::AudioEngine& e = engine();
    e.start();
    // Milliseconds per buffer times buffers, in seconds, but at least half a second: 100 ms by 10
    // gives 1.0, while 20 ms by 4 gives 0.08 and is raised to 0.5.
    const double depth = std::max(0.5, double(bufferLength_) * double(bufferCount_) / 1000.0);
    auto voice = std::make_shared<PlayerVoice>(std::move(file), path, e.sampleRate(), e.channels(), depth,
                                               audioengine::OutputMixer::kMaxBlockFrames);
    // Set before attach(), so the mixer never sees the voice without the player's volume.
    voice->outputVolume.store(volume_);
    device_ = outputDevice_;
    if (!e.attach(device_, voice)) {
        queueError(aeeDeviceUnavailable);
        return aeeDeviceUnavailable;
    }
    voice_ = voice;
    // Points and loop settings belong to one file and start over here; volume_ carries on to the
    // next.
    audioStart_ = audioEnd_ = sweepStart_ = loopStart_ = loopEnd_ = 0;
    std::fill(std::begin(points_), std::end(points_), 0.0f);
    loopCount_ = 0;
    loopEnabled_ = false;
    endAtHookEnd_ = false;
    linked_ = false;
    // Both restart with the new voice, and position(0) below raises them to 1.
    generation_ = 0;
    epoch_ = 0;
    position(0);
    state_ = State::Open;
    emit AudioOpened();
    return aeeNone;
}

// Stops the callback playing; what it said of the play so far is dropped.
void VelvoPlayer::stop() {
    VoiceCommand c;
    c.type = VoiceCommand::Stop;
    c.epoch = ++epoch_;
    voice_->command(c);
}

int32_t VelvoPlayer::CueAudio() {
    if (!voice_) return aeeNotOpen;
    linked_ = false;
    if (state_ == State::Playing) stop();
    position(frames(audioStart_));
    state_ = State::Cued;
    emit AudioCued();
    return aeeNone;
}

int32_t VelvoPlayer::StartAudio() {
    if (!voice_) return aeeNotOpen;
    // A play that has ended must be cued or sought first; both take the state out of AtEnd.
    if (state_ == State::AtEnd) return aeeWrongState;
    if (!voice_->command({VoiceCommand::Play})) return aeeWrongState;
    linked_ = false;
    state_ = State::Playing;
    emit AudioPlaying();
    return aeeNone;
}

int32_t VelvoPlayer::PauseAudio() {
    if (!voice_) return aeeNotOpen;
    linked_ = false;
    stop();
    // Pausing after the end keeps AtEnd, so StartAudio() still refuses until a cue or seek.
    if (state_ != State::AtEnd) state_ = State::Paused;
    emit AudioPaused();
    return aeeNone;
}

int32_t VelvoPlayer::CloseAudio() {
    if (!voice_) return aeeNone;
    release();
    emit AudioClosed();
    return aeeNone;
}

// Writes the position really used back to pos: 200 seconds in a 180-second file becomes 180, and a
// negative or non-finite value becomes 0. A playing file keeps playing from there.
bool VelvoPlayer::SeekAudio(float& pos, bool) {
    if (!voice_) return false;
    pos = std::min(nonNegative(pos), seconds(effectiveEnd()));
    linked_ = false;
    // A play that was heard to end waits at the new position.
    if (state_ == State::AtEnd) {
        stop();
        state_ = State::Paused;
    }
    position(frames(pos));
    return true;
}

bool VelvoPlayer::AddVolumeRamp(int32_t reference, float start, float duration, float startVolume, float endVolume,
                                float notifyVolume, bool removeWhenComplete, bool setPermanently) {
    if (!voice_ || !std::isfinite(duration) || duration < 0) return false;
    VoiceCommand c;
    c.type = VoiceCommand::AddRamp;
    c.ramp.reference = reference;
    c.ramp.start = frames(start);
    c.ramp.duration = frames(duration);
    c.ramp.startVolume = clampVolume(startVolume);
    c.ramp.endVolume = clampVolume(endVolume);
    // Any negative value is sent as -1, which keeps it apart from 0, a real volume.
    c.ramp.notifyVolume = notifyVolume < 0 ? -1.0f : clampVolume(notifyVolume);
    c.ramp.removeWhenComplete = removeWhenComplete;
    c.ramp.setPermanently = setPermanently;
    if (!voice_->command(c)) return false;
    // Noted only once the voice has taken the command. The flag tells emitVoiceEvent() whether to
    // forget the ramp when it ends.
    ramps_[reference] = removeWhenComplete;
    return true;
}

bool VelvoPlayer::RemoveVolumeRamp(int32_t reference) {
    if (!voice_) return false;
    const bool known = ramps_.erase(reference) > 0;
    VoiceCommand c;
    c.type = VoiceCommand::RemoveRamp;
    c.ramp.reference = reference;
    // The command is sent even for an unknown reference; the result is true only if the ramp was
    // known and the command was taken.
    return voice_->command(c) && known;
}

void VelvoPlayer::LeaveLoop() {
    if (voice_) voice_->command({VoiceCommand::LeaveLoop});
}

bool VelvoPlayer::StartAudioWith(VelvoPlayer& leader, float leaderPosition) {
    if (!std::isfinite(leaderPosition)) return false;
    // The leader converts the position, since the trigger is a frame in its own file.
    return link(leader, leader.frames(leaderPosition), false);
}

bool VelvoPlayer::StartAudioAtSweepStart(VelvoPlayer& leader) { return link(leader, 0, true); }

// Makes this player wait for a point in the leader's play. Both need an open file, on the same
// engine and device, and this one must be cued or paused.
bool VelvoPlayer::link(VelvoPlayer& leader, int64_t trigger, bool atSweepStart) {
    // One mixer mixes both, so the follower can start inside the leader's block.
    if (!voice_ || !leader.voice_ || &leader == this || leader.engine_ != engine_ || leader.device_ != device_ ||
        !(state_ == State::Cued || state_ == State::Paused))
        return false;
    auto link = std::make_shared<audioengine::VoiceLink>();
    link->trigger = trigger;
    link->atSweepStart = atSweepStart;
    // The commands carry only a bare pointer, so both voices hold a share of the link to keep it
    // alive.
    voice_->keep(link);
    leader.voice_->keep(link);
    VoiceCommand follow;
    follow.type = VoiceCommand::Follow;
    follow.link = link.get();
    VoiceCommand lead;
    lead.type = VoiceCommand::Lead;
    lead.link = link.get();
    // The follower waits before the leader can mark its frame.
    if (!voice_->command(follow)) return false;
    // Set before the leader is told, because CancelLinkedStart() does nothing while linked_ is
    // false.
    linked_ = true;
    if (!leader.voice_->command(lead)) {
        CancelLinkedStart();
        return false;
    }
    return true;
}

void VelvoPlayer::CancelLinkedStart() {
    if (!voice_ || !linked_) return;
    linked_ = false;
    // The stop ends the wait, and the position is then set afresh to the frame where the follower
    // was waiting.
    const int64_t waitedAt = seekTarget_;
    stop();
    position(waitedAt);
}

void VelvoPlayer::SetEndAtHookEnd(bool value) {
    endAtHookEnd_ = value;
    if (voice_) voice_->endAtHookEnd.store(value);
}

void VelvoPlayer::StartEngine() { engine().start(); }

void VelvoPlayer::SetLogFile(const QString& name, int32_t level) { log_.setFile(name, level); }

// The caller must pass an index within points_; CurrentSection() reads entries 0 to 2.
void VelvoPlayer::setPoint(int index, float s) {
    points_[index] = nonNegative(s);
    if (voice_) voice_->points[std::size_t(index)].store(frames(points_[index]));
}

void VelvoPlayer::SetAudioStartPoint(float s) {
    audioStart_ = nonNegative(s);
    // A cued file waits at the start point: it moves there.
    if (voice_ && state_ == State::Cued) position(frames(audioStart_));
}

void VelvoPlayer::SetAudioEndPoint(float s) {
    audioEnd_ = nonNegative(s);
    if (voice_) voice_->audioEnd.store(frames(audioEnd_));
}

void VelvoPlayer::SetSweepStartPoint(float s) {
    sweepStart_ = nonNegative(s);
    if (!voice_) return;
    voice_->sweepStart.store(frames(sweepStart_));
    // Raised after the new point is stored, so a voice that sees the new count also finds the new
    // point. Being a count, it changes even when the same point is set again.
    voice_->sweepArmed.fetch_add(1);
}

void VelvoPlayer::SetLoopStartPoint(float s) {
    loopStart_ = nonNegative(s);
    if (voice_) voice_->loopStart.store(frames(loopStart_));
    // The decoder reads ahead, so it is woken once the changed loop point is in place.
    if (voice_) engine().wakeDecoder();
}

void VelvoPlayer::SetLoopEndPoint(float s) {
    loopEnd_ = nonNegative(s);
    if (voice_) voice_->loopEnd.store(frames(loopEnd_));
    if (voice_) engine().wakeDecoder();
}

// LoopCount counts passes of the loop region: the first pass is the play
// running into it, so the voice jumps back one time fewer.
void VelvoPlayer::SetLoopCount(int16_t count) {
    // A count of 3 stores 2 jumps; 1, 0 and negative counts all store 0.
    loopCount_ = std::max<int16_t>(0, count);
    if (voice_) voice_->loopCount.store(std::max(0, int32_t(loopCount_) - 1));
}

void VelvoPlayer::SetLoopEnabled(bool enabled) {
    loopEnabled_ = enabled;
    if (voice_) voice_->loopEnabled.store(enabled);
    if (voice_) engine().wakeDecoder();
}

// The voice's own value wins while a file is open; volume_ holds what was last set and is what the
// next file starts with.
float VelvoPlayer::OutputVolume() const { return voice_ ? voice_->outputVolume.load() : volume_; }

void VelvoPlayer::SetOutputVolume(float v) {
    volume_ = clampVolume(v);
    if (voice_) voice_->outputVolume.store(volume_);
}

float VelvoPlayer::PlayedSeconds() const {
    if (!voice_) return 0.0f;
    // Until the callback has applied the latest move, its position is still the old one, so the
    // target is reported instead. With generation_ at 5 and 4 applied, the difference is -1.
    if (int32_t(voice_->appliedGeneration.load() - generation_) < 0) return seconds(seekTarget_);
    return seconds(voice_->position.load());
}

float VelvoPlayer::RemainingSeconds() const {
    if (!voice_) return 0.0f;
    // Counts down to the effective end: with an end point at 30 seconds and 12 played, 18 remain.
    return seconds(effectiveEnd()) - PlayedSeconds();
}

bool VelvoPlayer::PositionInLoop() const { return voice_ && voice_->inLoop.load(); }

enPlayerSection VelvoPlayer::CurrentSection() const {
    if (!voice_) return epsEmpty;
    return static_cast<enPlayerSection>(audioengine::SectionAt(frames(PlayedSeconds()), frames(points_[0]),
                                                               frames(points_[1]), frames(points_[2])));
}

int64_t VelvoPlayer::Underruns() const { return voice_ ? voice_->underruns.load() : 0; }

void VelvoPlayer::audioFault() {
    if (voice_) queueError(aeeDeviceLost);
}

// A handler may delete this player, close the file or open another during any signal. The QPointer
// is checked after each one, and the shared copy keeps the old voice alive until the loop sees
// that voice_ has changed. Errors go first, as a failed open leaves no voice.
void VelvoPlayer::deliverQueued() {
    QPointer<VelvoPlayer> self(this);
    while (!errors_.empty()) {
        const auto [serial, code] = errors_.front();
        errors_.pop_front();
        if (serial != fileSerial_) continue;
        emit AudioError(code);
        if (!self) return;
    }
    const std::shared_ptr<PlayerVoice> voice = voice_;
    if (!voice) return;
    VoiceEventRecord e;
    while (voice_ == voice && voice->takeEvent(e)) {
        if (e.epoch != epoch_) continue;   // of a play since re-cued, moved or stopped
        if (!emitVoiceEvent(e) || !self) return;
    }
    if (voice_ != voice) return;
    // Counted on the audio side, written here after the fact.
    const int64_t underruns = voice->underruns.load();
    if (underruns != underrunsLogged_) {
        log_.write(QStringLiteral("Buffer underruns: %1").arg(underruns));
        underrunsLogged_ = underruns;
    }
    const int64_t lost = voice->lostEvents.load();
    if (lost != lostEventsLogged_) {
        log_.write(QStringLiteral("Events lost while the user interface was busy: %1").arg(lost));
        lostEventsLogged_ = lost;
    }
}

// False when the handler deleted the control.
bool VelvoPlayer::emitVoiceEvent(const VoiceEventRecord& e) {
    QPointer<VelvoPlayer> self(this);
    // e.a is a ramp reference or an error code for some events and a level or volume for others;
    // only the former use the rounded value.
    const auto reference = int32_t(std::lround(e.a));
    switch (e.type) {
    case VoiceEvent::PositionReport: emit PositionReport(e.a != 0.0f); break;
    case VoiceEvent::LevelReport: emit LevelReport(e.a, e.b); break;
    case VoiceEvent::VolumeReport: emit VolumeReport(e.a); break;
    case VoiceEvent::VolumeChangeStarted: emit VolumeChangeStarted(reference); break;
    case VoiceEvent::VolumeChangeNotify: emit VolumeChangeNotify(reference); break;
    case VoiceEvent::VolumeChangeEnded:
        // Forgotten before the signal, so a handler may add a ramp under the same reference
        // without losing its entry.
        if (auto it = ramps_.find(reference); it != ramps_.end() && it->second) ramps_.erase(it);
        emit VolumeChangeEnded(reference);
        break;
    case VoiceEvent::AudioError:
        log_.write(QStringLiteral("AudioError %1").arg(reference));
        emit AudioError(reference);
        break;
    case VoiceEvent::IntroStartPassed: emit IntroStartPassed(); break;
    case VoiceEvent::IntroEndPassed: emit IntroEndPassed(); break;
    case VoiceEvent::ExtroPassed: emit ExtroPassed(); break;
    case VoiceEvent::AudioEndPassed:
        // Set before the signal, so a handler that cues or seeks starts from AtEnd and its new
        // state is not overwritten.
        state_ = State::AtEnd;
        emit AudioEndPassed();
        break;
    case VoiceEvent::HookStartPassed: emit HookStartPassed(); break;
    case VoiceEvent::HookEndPassed: emit HookEndPassed(); break;
    case VoiceEvent::LoopRestarted: emit LoopRestarted(); break;
    case VoiceEvent::LoopFinished: emit LoopFinished(); break;
    case VoiceEvent::SweepStartPassed: emit SweepStartPassed(); break;
    }
    return !self.isNull();
}

} // namespace orvale::components

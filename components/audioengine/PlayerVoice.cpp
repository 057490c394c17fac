#include "components/audioengine/PlayerVoice.h"
#include "components/audio/AudioFileObject.h"
#include "components/audio/SampleConverterObject.h"
#include "components/audioengine/PlayerSection.h"
#include "components/audioengine/VolumeLaw.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvale::components::audioengine {

namespace {
constexpr int32_t kChunkFrames = 4096;
constexpr double kReportSeconds = 0.025;
constexpr double kMaxLoopSeconds = 600.0;   // a longer loop region is not looped
constexpr std::size_t kChunkSlots = 1024;
constexpr std::size_t kEventSlots = 2048;
constexpr std::size_t kCommandSlots = 256;
constexpr double kHookEndTaperSeconds = 0.005;   // the fall to silence before the hook end

int64_t toDevice(int64_t sourceFrames, int32_t sourceRate, int32_t deviceRate) {
    return sourceRate == deviceRate ? sourceFrames
                                    : std::llround(double(sourceFrames) * deviceRate / double(sourceRate));
}
} // namespace

int32_t SectionAt(int64_t position, int64_t introStart, int64_t introEnd, int64_t extro) {
    if (extro > 0 && position >= extro) return epsExtro;
    if (introStart > 0 && position < introStart) return epsPreIntro;
    if (introEnd > 0 && position < introEnd) return epsDuringIntro;
    return epsMain;
}

PlayerVoice::PlayerVoice(std::unique_ptr<AudioFileObject> source, const QString& path, int32_t deviceRate,
                         int32_t deviceChannels, double bufferSeconds, int32_t maxBlockFrames)
    : rate(deviceRate), channels(deviceChannels), commands_(kCommandSlots), events_(kEventSlots),
      chunks_(kChunkSlots),
      ring_(std::size_t(std::max(1.0, bufferSeconds) * deviceRate + 2 * kChunkFrames) * std::size_t(deviceChannels)),
      source_(std::move(source)), path_(path) {
    sourceRate_ = source_->SampleRate();
    fileFrames_ = toDevice(source_->LengthFrames(), sourceRate_, rate);
    converter_ = std::make_unique<SampleConverterObject>();
    converter_->SetInputFormat(sourceRate_, source_->Channels());
    converter_->SetOutputFormat(rate, channels);
    converter_->SetQuality(SampleConverterObject::Quality::Medium);   // played only, never kept
    reportFrames_ = std::max<int32_t>(1, int32_t(std::lround(rate * kReportSeconds)));
    scratch_.assign(std::size_t(maxBlockFrames) * std::size_t(channels), 0.0f);
    for (auto& p : points) p.store(0);
}

PlayerVoice::~PlayerVoice() {
    delete offeredLoop_.exchange(nullptr);
    delete retiredLoop_.exchange(nullptr);
    delete loop_;
}

// ---------------------------------------------------------------- decoder

void PlayerVoice::requestRead(uint32_t generation, int64_t position) {
    std::lock_guard lock(requestMutex_);
    requestPending_.store(true);
    requestGeneration_ = generation;
    requestPosition_ = position;
}

bool PlayerVoice::wantsDecode() {
    if (!readEnded_ && ring_.writable() >= std::size_t(3 * kChunkFrames) * std::size_t(channels)) return true;
    return needsDecode();
}

bool PlayerVoice::needsDecode() {
    if (requestPending_.load() || retiredLoop_.load() != nullptr) return true;
    if (!readEnded_ && ring_.readable() < ring_.capacity() / 2) return true;
    const int64_t start = loopStart.load(), end = std::min(loopEnd.load(), fileFrames_);
    return loopEnabled.load() && end > start && (start != offeredStart_ || end != offeredEnd_);
}

bool PlayerVoice::decode() {
    bool work = false;
    {
        std::lock_guard lock(requestMutex_);
        if (requestPending_.load()) {
            requestPending_.store(false);
            startGeneration(requestGeneration_, requestPosition_);
            work = true;
        }
    }
    delete retiredLoop_.exchange(nullptr);
    refreshLoopBuffer();
    return fillRing() || work;
}

void PlayerVoice::startGeneration(uint32_t generation, int64_t position) {
    readGeneration_ = generation;
    readPosition_ = std::clamp<int64_t>(position, 0, fileFrames_);
    const int64_t sourceFrame = sourceRate_ == rate ? readPosition_
                                                    : std::llround(double(readPosition_) * sourceRate_ / double(rate));
    readEnded_ = !source_->Seek(std::min<int64_t>(sourceFrame, source_->LengthFrames())) || !converter_->Prepare();
    if (readEnded_) chunks_.push({generation, 0, readPosition_, VoiceChunk::End | VoiceChunk::Failed});
}

// Reads about `wanted` device frames from the file through the converter.
bool PlayerVoice::readConverted(AudioFileObject& file, SampleConverterObject& converter, int64_t wanted,
                                std::vector<float>& out, bool& ended) {
    const int64_t sourceWanted = std::max<int64_t>(1, sourceRate_ == rate ? wanted : wanted * sourceRate_ / rate);
    const int64_t got = file.ReadSamples(sourceWanted, raw_);
    if (got <= 0) {
        ended = true;
        return converter.Flush(out);
    }
    return converter.Convert(raw_, out);
}

bool PlayerVoice::fillRing() {
    bool work = false;
    const std::size_t room = std::size_t(3 * kChunkFrames) * std::size_t(channels);
    while (!readEnded_ && ring_.writable() >= room && chunks_.size() + 2 < chunks_.capacity()) {
        bool ended = false;
        const bool ok = readConverted(*source_, *converter_, kChunkFrames, decoded_, ended);
        const int32_t frames = int32_t(decoded_.size() / std::size_t(channels));
        if (frames > 0) {
            ring_.write(decoded_.data(), std::size_t(frames) * std::size_t(channels));
            chunks_.push({readGeneration_, frames, readPosition_, 0});
            readPosition_ += frames;
        }
        if (ended || !ok) {
            // Ending well short of the length the header gave means the data is damaged.
            const bool failed = !ok || readPosition_ + rate / 100 < fileFrames_;
            chunks_.push({readGeneration_, 0, readPosition_, uint8_t(VoiceChunk::End | (failed ? VoiceChunk::Failed : 0))});
            readEnded_ = true;
        }
        work = true;
    }
    return work;
}

// Decodes the loop region into memory whenever the loop points change, and
// offers the buffer to the callback, which takes it between passes.
void PlayerVoice::refreshLoopBuffer() {
    const int64_t start = loopStart.load();
    const int64_t end = std::min(loopEnd.load(), fileFrames_);
    if (!loopEnabled.load() || start < 0 || end <= start || double(end - start) > kMaxLoopSeconds * rate) return;
    if (start == offeredStart_ && end == offeredEnd_) return;
    delete offeredLoop_.exchange(nullptr);
    AudioFileObject file;
    if (!file.OpenForReading(path_)) return;
    SampleConverterObject converter;
    converter.SetInputFormat(file.SampleRate(), file.Channels());
    converter.SetOutputFormat(rate, channels);
    converter.SetQuality(SampleConverterObject::Quality::Medium);
    const int64_t sourceStart = sourceRate_ == rate ? start : std::llround(double(start) * sourceRate_ / double(rate));
    if (!converter.Prepare() || !file.Seek(sourceStart)) return;
    auto buffer = std::make_unique<LoopBuffer>();
    buffer->start = start;
    buffer->end = end;
    const std::size_t wanted = std::size_t(end - start) * std::size_t(channels);
    buffer->samples.reserve(wanted + std::size_t(kChunkFrames) * std::size_t(channels));
    std::vector<float> part;
    bool ended = false;
    while (buffer->samples.size() < wanted && !ended) {
        if (!readConverted(file, converter, kChunkFrames, part, ended)) break;
        buffer->samples.insert(buffer->samples.end(), part.begin(), part.end());
    }
    buffer->samples.resize(wanted, 0.0f);
    offeredStart_ = start;
    offeredEnd_ = end;
    offeredLoop_.store(buffer.release());
}

// ---------------------------------------------------------------- callback

void PlayerVoice::applyCommands() {
    VoiceCommand c;
    while (commands_.pop(c)) {
        switch (c.type) {
        case VoiceCommand::Play:
            following_ = nullptr;
            if (unconfirmed_) {
                // The leader started the play; the control now takes it as
                // its own, and its events flow from this block on.
                unconfirmed_ = false;
                started_ = true;
                break;
            }
            if (!playing_) fresh_ = true;
            started_ = true;
            playing_ = !atEnd_;
            // The end was reached in an epoch the control no longer listens
            // to: it is told again, so that it knows there is nothing to play.
            if (atEnd_) report(VoiceEvent::AudioEndPassed);
            break;
        case VoiceCommand::Stop:
            // The leader's last frame was the last of the block before: a
            // block serial no sub-block has starts the follower with this one.
            if (playing_) leadEnded(0, ~uint64_t(0));
            playing_ = false;
            started_ = false;
            following_ = nullptr;
            unconfirmed_ = false;
            epoch_ = c.epoch;
            break;
        case VoiceCommand::Lead:
            leading_ = c.link;
            break;
        case VoiceCommand::Follow:
            following_ = playing_ ? nullptr : c.link;
            break;
        case VoiceCommand::Position:
            following_ = nullptr;
            unconfirmed_ = false;
            generation_ = c.generation;
            epoch_ = c.epoch;
            pos_ = c.position;
            atEnd_ = false;
            inLoopBuffer_ = false;
            loopJumps_ = 0;
            leaveLoop_ = false;
            hadAudio_ = false;
            fresh_ = true;
            freshPosition_ = true;
            appliedGeneration.store(c.generation);
            position.store(pos_);
            // A play that ran to its end before the control heard of it goes
            // on from the new position: the control still takes it as playing.
            if (started_) playing_ = true;
            break;
        case VoiceCommand::AddRamp: {
            RampRequest choice = c.ramp;
            // A start already passed starts now.
            if (choice.start < pos_) choice.start = pos_;
            int slot = rampCount_;
            for (int i = 0; i < rampCount_; ++i)
                if (ramps_[i].choice.reference == choice.reference) slot = i;
            if (slot == kMaxRamps) {   // full: the oldest finished ramp makes room
                slot = -1;
                for (int i = 0; i < rampCount_ && slot < 0; ++i)
                    if (ramps_[i].phase == Ramp::Done) slot = i;
                if (slot < 0) break;
            }
            if (slot == rampCount_) ++rampCount_;
            ramps_[slot] = Ramp{};
            ramps_[slot].choice = choice;
            break;
        }
        case VoiceCommand::RemoveRamp:
            for (int i = 0; i < rampCount_; ++i)
                if (ramps_[i].choice.reference == c.ramp.reference) {
                    ramps_[i] = ramps_[--rampCount_];
                    break;
                }
            break;
        case VoiceCommand::LeaveLoop:
            leaveLoop_ = true;
            break;
        }
    }
}

void PlayerVoice::dropStaleChunks() {
    while (const VoiceChunk* front = chunks_.peek()) {
        if (int32_t(front->generation - generation_) >= 0) break;
        ring_.skip(std::size_t(front->frames - chunkOffset_) * std::size_t(channels));
        chunkOffset_ = 0;
        chunks_.drop();
    }
}

// Copies up to `frames` frames of the current generation, never past `limit`.
int32_t PlayerVoice::copyFromRing(float* out, int32_t frames, int64_t limit, bool& ended, bool& starved) {
    const VoiceChunk* front = chunks_.peek();
    if (!front || front->generation != generation_) {
        starved = true;
        return 0;
    }
    if (front->frames == 0) {
        ended = true;
        if (front->flags & VoiceChunk::Failed) report(VoiceEvent::AudioError, 6.0f);
        chunks_.drop();
        chunkOffset_ = 0;
        return 0;
    }
    // The chunk's first frame is where it says; a chunk that starts later than
    // the play position (the decoder skipped) moves the position on.
    const int64_t at = front->start + chunkOffset_;
    if (at != pos_) pos_ = at;
    const int32_t n = int32_t(std::min<int64_t>({frames, front->frames - chunkOffset_, std::max<int64_t>(0, limit - pos_)}));
    ring_.read(out, std::size_t(n) * std::size_t(channels));
    chunkOffset_ += n;
    if (chunkOffset_ == front->frames) {
        chunks_.drop();
        chunkOffset_ = 0;
    }
    hadAudio_ = true;
    return n;
}

void PlayerVoice::report(VoiceEvent type, float a, float b) {
    if (pendingCount_ < int(pending_.size()))
        pending_[std::size_t(pendingCount_++)] = {type, a, b, epoch_};
    else
        lostEvents.fetch_add(1, std::memory_order_relaxed);
}

void PlayerVoice::checkPoints(int64_t from, int64_t to) {
    struct Passed { int64_t at; VoiceEvent type; };
    std::array<Passed, ptCount + 1> passed{};
    int count = 0;
    static constexpr VoiceEvent kTypes[ptCount] = {VoiceEvent::IntroStartPassed, VoiceEvent::IntroEndPassed,
                                                   VoiceEvent::ExtroPassed, VoiceEvent::HookStartPassed,
                                                   VoiceEvent::HookEndPassed};
    for (int i = 0; i < ptCount; ++i) {
        const int64_t p = points[std::size_t(i)].load(std::memory_order_relaxed);
        if (p > 0 && (p > from || (p == from && freshPosition_)) && p <= to) passed[std::size_t(count++)] = {p, kTypes[i]};
    }
    const uint32_t armed = sweepArmed.load(std::memory_order_relaxed);
    const int64_t sweep = sweepStart.load(std::memory_order_relaxed);
    freshPosition_ = false;
    if (armed != sweepFired_ && sweep <= to) {
        sweepFired_ = armed;
        sweepPassedAt_ = std::max(sweep, from);
        passed[std::size_t(count++)] = {sweepPassedAt_, VoiceEvent::SweepStartPassed};
    }
    std::sort(passed.begin(), passed.begin() + count, [](const Passed& x, const Passed& y) { return x.at < y.at; });
    for (int i = 0; i < count; ++i) report(passed[std::size_t(i)].type);
}

void PlayerVoice::startDueRamps() {
    for (int i = 0; i < rampCount_; ++i) {
        Ramp& r = ramps_[i];
        if (r.phase != Ramp::Waiting || pos_ < r.choice.start) continue;
        r.phase = Ramp::Running;
        r.value = r.choice.startVolume;
        r.order = ++rampOrder_;
        report(VoiceEvent::VolumeChangeStarted, float(r.choice.reference));
    }
    advanceRamps(0);
}

void PlayerVoice::advanceRamps(int32_t frames) {
    for (int i = 0; i < rampCount_; ++i) {
        Ramp& r = ramps_[i];
        if (r.phase != Ramp::Running) continue;
        r.elapsed += frames;
        const float before = r.value;
        const bool finished = r.elapsed >= r.choice.duration;
        r.value = finished ? r.choice.endVolume
                           : r.choice.startVolume + (r.choice.endVolume - r.choice.startVolume) *
                                                      float(double(r.elapsed) / double(r.choice.duration));
        const float n = r.choice.notifyVolume;
        if (n >= 0 && !r.notified && (r.value - n) * (before - n) <= 0.0f && (r.value != before || r.value == n)) {
            r.notified = true;
            report(VoiceEvent::VolumeChangeNotify, float(r.choice.reference));
        }
        if (!finished) continue;
        r.phase = Ramp::Done;
        if (r.choice.setPermanently) outputVolume.store(r.choice.endVolume);
        report(VoiceEvent::VolumeChangeEnded, float(r.choice.reference));
        if (r.choice.removeWhenComplete) {
            ramps_[i] = ramps_[--rampCount_];
            --i;
        }
    }
}

// The volume heard: the latest-started ramp that still governs, else the
// output volume.  A finished ramp governs only while it is kept and did not
// set its end volume permanently.
float PlayerVoice::currentVolume() {
    const Ramp* governing = nullptr;
    for (int i = 0; i < rampCount_; ++i) {
        const Ramp& r = ramps_[i];
        const bool governs = r.phase == Ramp::Running || (r.phase == Ramp::Done && !r.choice.setPermanently);
        if (governs && (!governing || r.order > governing->order)) governing = &r;
    }
    return governing ? governing->value : outputVolume.load(std::memory_order_relaxed);
}

void PlayerVoice::endOfBlockReports(int32_t framesPlayed) {
    // A play its leader started and the control has not confirmed yet keeps
    // its events, and does not count towards the report period, until the
    // control says Play: the control hears it as a play started there.
    if (unconfirmed_) return;
    framesSinceReport_ += framesPlayed;
    const bool due = framesSinceReport_ >= reportFrames_;
    if (due || pendingCount_ > 0) {
        if (due) framesSinceReport_ %= reportFrames_;
        const int32_t section = SectionAt(pos_, points[ptIntroStart].load(std::memory_order_relaxed),
                                          points[ptIntroEnd].load(std::memory_order_relaxed),
                                          points[ptExtro].load(std::memory_order_relaxed));
        bool ok = events_.push({VoiceEvent::PositionReport, section != lastSection_ ? 1.0f : 0.0f, 0.0f, epoch_});
        lastSection_ = section;
        if (due) {
            ok &= events_.push({VoiceEvent::LevelReport, std::min(100.0f, peakLeft_ * 100.0f),
                                std::min(100.0f, peakRight_ * 100.0f), epoch_});
            peakLeft_ = peakRight_ = 0;
            const float volume = currentVolume();
            if (std::fabs(volume - lastVolumeReported_) > 0.001f) {
                ok &= events_.push({VoiceEvent::VolumeReport, volume, 0.0f, epoch_});
                lastVolumeReported_ = volume;
            }
        }
        if (!ok) lostEvents.fetch_add(1, std::memory_order_relaxed);
    }
    queuePending();
}

void PlayerVoice::queuePending() {
    if (unconfirmed_) return;
    bool ok = true;
    for (int i = 0; i < pendingCount_; ++i) ok &= events_.push(pending_[std::size_t(i)]);
    if (!ok) lostEvents.fetch_add(1, std::memory_order_relaxed);
    pendingCount_ = 0;
}

void PlayerVoice::begin() {
    applyCommands();
    dropStaleChunks();
    if (!inLoopBuffer_ && retiredLoop_.load(std::memory_order_acquire) == nullptr) {
        if (LoopBuffer* offered = offeredLoop_.exchange(nullptr)) {
            retiredLoop_.store(loop_, std::memory_order_release);
            loop_ = offered;
        }
    }
}

// The voice's frames [offset, offset + frames) of this sub-block came from
// file positions [from, from + frames): the gain follows them, and a
// follower waiting for one of them learns its frame.
void PlayerVoice::played(int32_t offset, int64_t from, int32_t frames, uint64_t block) {
    if (stretchCount_ < kMaxStretches)
        stretches_[std::size_t(stretchCount_++)] = {offset, from, frames};
    else   // a loop of a few frames: the rest of the block counts on from the last stretch
        stretches_[kMaxStretches - 1].frames = offset + frames - stretches_[kMaxStretches - 1].offset;
    // A link on the sweep start fires with the sweep start's event, in the
    // same stretch (a sweep start on the stretch's end starts the follower
    // right after it).
    int64_t at = -1;
    if (leading_ && leading_->atSweepStart)
        at = sweepPassedAt_;
    else if (leading_ && from + frames > leading_->trigger)
        at = std::max(from, leading_->trigger);
    sweepPassedAt_ = -1;
    if (at >= 0) fireLead(blockOffset_ + offset + int32_t(std::clamp<int64_t>(at - from, 0, frames)), block);
}

void PlayerVoice::fireLead(int32_t offset, uint64_t block) {
    leading_->firedOffset.store(offset, std::memory_order_relaxed);
    leading_->firedBlock.store(block, std::memory_order_relaxed);
    leading_->fired.store(true, std::memory_order_release);
    leading_ = nullptr;
}

// A play that ends (its end, a stop) before it got to the frame its follower
// waits for hands over there: the follower starts on the frame after the
// leader's last one, so that a segue at the audio end leaves no gap.  A
// sweep start that was not passed starts nothing (its report never comes).
void PlayerVoice::leadEnded(int32_t offset, uint64_t block) {
    if (leading_ && !leading_->atSweepStart) fireLead(offset, block);
}

void PlayerVoice::startAudibleRamps(int64_t at) {
    for (int i = 0; i < rampCount_; ++i) {
        Ramp& r = ramps_[std::size_t(i)];
        if (r.audiblePhase != Ramp::Waiting || at < r.choice.start) continue;
        r.audibleOrder = ++audibleOrder_;
        r.audibleElapsed = 0;
        r.audiblePhase = r.choice.duration > 0 ? Ramp::Running : Ramp::Done;
        r.audibleValue = r.choice.duration > 0 ? r.choice.startVolume : r.choice.endVolume;
    }
}

void PlayerVoice::advanceAudibleRamps() {
    for (int i = 0; i < rampCount_; ++i) {
        Ramp& r = ramps_[std::size_t(i)];
        if (r.audiblePhase != Ramp::Running) continue;
        if (++r.audibleElapsed >= r.choice.duration) {
            r.audiblePhase = Ramp::Done;
            r.audibleValue = r.choice.endVolume;
        } else {
            r.audibleValue = r.choice.startVolume + (r.choice.endVolume - r.choice.startVolume) *
                                                        float(double(r.audibleElapsed) / double(r.choice.duration));
        }
    }
}

// The volume heard now: the latest ramp to start that still governs, else the
// output volume.  A finished ramp governs while it is kept (and did not set
// its end volume permanently), and one that sets it permanently governs until
// its events have caught up and written the output volume.
float PlayerVoice::audibleVolume() const {
    const Ramp* governing = nullptr;
    for (int i = 0; i < rampCount_; ++i) {
        const Ramp& r = ramps_[std::size_t(i)];
        bool governs = r.audiblePhase == Ramp::Running;
        if (r.audiblePhase == Ramp::Done)
            governs = r.choice.setPermanently ? r.phase != Ramp::Done : !r.choice.removeWhenComplete;
        if (governs && (!governing || r.audibleOrder > governing->audibleOrder)) governing = &r;
    }
    return governing ? governing->audibleValue : outputVolume.load(std::memory_order_relaxed);
}

// Scales the block's frames by the volume heard at each, and adds them into
// `out`.  The gain starts where the last block left it (unless the play
// starts afresh): a change the control made between blocks (the output
// volume, a ramp removed or replaced) is blended in over the block so that
// it does not click, while a ramp's own course is followed frame by frame.
void PlayerVoice::applyGain(float* out, int32_t frames, int32_t produced) {
    if (frames <= 0) return;   // a follower that starts with the next sub-block stays fresh
    const float startGain = GainForVolume(audibleVolume());
    const float blend = fresh_ ? 0.0f : lastGain_ - startGain;
    fresh_ = false;
    const int64_t hookEnd = endAtHookEnd.load(std::memory_order_relaxed) ? points[ptHookEnd].load(std::memory_order_relaxed) : 0;
    const double taper = std::max(1.0, kHookEndTaperSeconds * rate);
    if (steadyGain(hookEnd, taper)) {
        applySteadyGain(out, frames, startGain, blend);
        return;
    }
    float volume = audibleVolume(), gain = startGain;
    float peakL = peakLeft_, peakR = peakRight_;
    const float* in = scratch_.data();
    int s = 0;
    for (int32_t f = 0; f < frames; ++f) {
        while (s < stretchCount_ && f >= stretches_[std::size_t(s)].offset + stretches_[std::size_t(s)].frames) ++s;
        const bool known = f < produced && s < stretchCount_ && f >= stretches_[std::size_t(s)].offset;
        const int64_t at = known ? stretches_[std::size_t(s)].position + (f - stretches_[std::size_t(s)].offset) : 0;
        if (known && rampCount_ > 0) {
            startAudibleRamps(at);
            const float v = audibleVolume();
            if (v != volume) {
                volume = v;
                gain = GainForVolume(v);
            }
        }
        float g = gain + blend * (1.0f - float(f + 1) / float(frames));
        lastGain_ = g;
        if (hookEnd > 0 && known && double(hookEnd - at) < taper)
            g *= float(std::clamp(double(hookEnd - at) / taper, 0.0, 1.0));
        if (known && rampCount_ > 0) advanceAudibleRamps();
        addFrame(out, in, f, g, peakL, peakR);
    }
    // The ramps that start or end with the block's last frame are settled for
    // the next block's start.
    if (produced > 0 && rampCount_ > 0) {
        const float v = audibleVolume();
        if (v != volume) lastGain_ = GainForVolume(v);
    }
    peakLeft_ = peakL;
    peakRight_ = peakR;
}

// Adds frame `f` of `in`, scaled by `gain`, into `out`, and takes its peaks.
void PlayerVoice::addFrame(float* out, const float* in, int32_t f, float gain, float& peakL, float& peakR) const {
    for (int32_t c = 0; c < channels; ++c) {
        const std::size_t i = std::size_t(f) * std::size_t(channels) + std::size_t(c);
        const float v = in[i] * gain;
        out[i] += v;
        const float a = std::fabs(v);
        if (c == 0) peakL = std::max(peakL, a);
        if (c == 1 || channels == 1) peakR = std::max(peakR, a);
    }
}

// True when no frame of the block changes the volume: no ramp is under way
// or starts on one of them, and the hook end's taper is not reached.  Such a
// block (most of them) takes one gain for all its frames.
bool PlayerVoice::steadyGain(int64_t hookEnd, double taper) const {
    for (int i = 0; i < rampCount_; ++i) {
        const Ramp& r = ramps_[std::size_t(i)];
        if (r.audiblePhase == Ramp::Running) return false;
        if (r.audiblePhase != Ramp::Waiting) continue;
        for (int s = 0; s < stretchCount_; ++s)
            if (stretches_[std::size_t(s)].position + stretches_[std::size_t(s)].frames > r.choice.start) return false;
    }
    if (hookEnd <= 0) return true;
    for (int s = 0; s < stretchCount_; ++s) {
        const Stretch& st = stretches_[std::size_t(s)];
        if (st.frames > 0 && double(hookEnd - (st.position + st.frames - 1)) < taper) return false;
    }
    return true;
}

// The block scaled by one gain (with the blend of a change made between
// blocks), as applyGain would scale it frame by frame.
void PlayerVoice::applySteadyGain(float* out, int32_t frames, float gain, float blend) {
    const float* in = scratch_.data();
    float peakL = peakLeft_, peakR = peakRight_;
    auto scaled = [&](auto gainAt) {
        if (channels == 2) {
            for (int32_t f = 0; f < frames; ++f) {
                const float g = gainAt(f);
                const float l = in[2 * f] * g, r = in[2 * f + 1] * g;
                out[2 * f] += l;
                out[2 * f + 1] += r;
                peakL = std::max(peakL, std::fabs(l));
                peakR = std::max(peakR, std::fabs(r));
            }
            return;
        }
        for (int32_t f = 0; f < frames; ++f) addFrame(out, in, f, gainAt(f), peakL, peakR);
    };
    if (blend == 0.0f)
        scaled([gain](int32_t) { return gain; });
    else
        scaled([gain, blend, frames](int32_t f) { return gain + blend * (1.0f - float(f + 1) / float(frames)); });
    lastGain_ = gain;
    peakLeft_ = peakL;
    peakRight_ = peakR;
}

void PlayerVoice::mix(float* out, int32_t frames, uint64_t block) {
    // A follower starts on the frame its leader marked in this block (or at
    // once, when the mark was made in an earlier one).
    int32_t offset = 0;
    if (following_ && !playing_ && following_->fired.load(std::memory_order_acquire)) {
        offset = following_->firedBlock.load(std::memory_order_relaxed) == block
                     ? std::clamp(following_->firedOffset.load(std::memory_order_relaxed), 0, frames)
                     : 0;
        following_ = nullptr;
        playing_ = true;
        unconfirmed_ = true;
        fresh_ = true;
    }
    if (!playing_) {
        queuePending();
        position.store(pos_, std::memory_order_relaxed);
        return;
    }
    blockOffset_ = offset;
    out += std::size_t(offset) * std::size_t(channels);
    frames = std::min<int32_t>(frames - offset, int32_t(scratch_.size() / std::size_t(channels)));
    startDueRamps();
    stretchCount_ = 0;

    const int64_t fileEnd = fileFrames_;
    const int64_t endPoint = audioEnd.load(std::memory_order_relaxed);
    const int64_t limit = endPoint > 0 ? std::min(endPoint, fileEnd) : fileEnd;
    const bool loopOn = loopEnabled.load(std::memory_order_relaxed);
    const int32_t jumpsAllowed = loopCount.load(std::memory_order_relaxed);
    const bool loopReady = loop_ && loopOn && loop_->start == loopStart.load(std::memory_order_relaxed) &&
                           loop_->end == std::min(loopEnd.load(std::memory_order_relaxed), fileEnd);
    int32_t produced = 0;
    bool reachedEnd = false;
    while (produced < frames) {
        float* dst = scratch_.data() + std::size_t(produced) * std::size_t(channels);
        const int32_t want = frames - produced;
        if (inLoopBuffer_) {
            const int32_t n = int32_t(std::min<int64_t>({want, loop_->end - pos_, std::max<int64_t>(0, limit - pos_)}));
            if (n > 0) {
                std::memcpy(dst, loop_->samples.data() + std::size_t(pos_ - loop_->start) * std::size_t(channels),
                            std::size_t(n) * std::size_t(channels) * sizeof(float));
                checkPoints(pos_, pos_ + n);
                played(produced, pos_, n, block);
                pos_ += n;
                produced += n;
            }
            if (pos_ >= limit) { reachedEnd = true; break; }
            if (pos_ < loop_->end) continue;
            if (loopOn && !leaveLoop_ && loopJumps_ < jumpsAllowed) {
                pos_ = loop_->start;
                ++loopJumps_;
                report(VoiceEvent::LoopRestarted);
            } else {
                inLoopBuffer_ = false;   // the ring waits at the loop end
                report(VoiceEvent::LoopFinished);
            }
            continue;
        }
        if (pos_ >= limit) { reachedEnd = true; break; }
        // Through the ring, up to the loop end when a loop is set there.
        const bool loopAhead = loopReady && pos_ < loop_->end && pos_ >= 0;
        const int64_t stop = loopAhead ? std::min(limit, loop_->end) : limit;
        bool ended = false, starved = false;
        const int64_t before = pos_;
        const int32_t n = copyFromRing(dst, want, stop, ended, starved);
        if (n > 0) {
            checkPoints(pos_, pos_ + n);
            played(produced, pos_, n, block);
            pos_ += n;
            produced += n;
        } else if (pos_ != before) {
            continue;
        }
        if (ended) { reachedEnd = true; break; }
        if (starved) {
            if (hadAudio_) {
                underruns.fetch_add(1, std::memory_order_relaxed);
                hadAudio_ = false;   // one underrun per gap
            }
            break;
        }
        if (loopAhead && pos_ == loop_->end) {
            if (!leaveLoop_ && loopJumps_ < jumpsAllowed) {
                inLoopBuffer_ = true;
                pos_ = loop_->start;
                ++loopJumps_;
                report(VoiceEvent::LoopRestarted);
            } else {
                report(VoiceEvent::LoopFinished);
            }
        }
    }
    if (produced < frames)
        std::fill(scratch_.begin() + std::ptrdiff_t(produced) * channels,
                  scratch_.begin() + std::ptrdiff_t(frames) * channels, 0.0f);
    if (reachedEnd) {
        atEnd_ = true;
        playing_ = false;
        report(VoiceEvent::AudioEndPassed);
        leadEnded(blockOffset_ + produced, block);
    }
    // What is heard first, then the ramps' block-by-block bookkeeping, which
    // may finish (and remove) a ramp that still shaped frames of this block.
    applyGain(out, frames, produced);
    advanceRamps(produced);
    endOfBlockReports(produced);
    position.store(pos_, std::memory_order_relaxed);
    const int64_t ls = loopStart.load(std::memory_order_relaxed), le = loopEnd.load(std::memory_order_relaxed);
    inLoop.store(inLoopBuffer_ || (loopOn && !leaveLoop_ && loopJumps_ < jumpsAllowed && pos_ >= ls && pos_ < le),
                 std::memory_order_relaxed);
}

} // namespace orvale::components::audioengine

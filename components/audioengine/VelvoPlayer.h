// The player control: plays one audio file on one output device through the
// audio engine.  Times are Single seconds from the start of the file; volumes
// run from 0 to 100 (see VolumeLaw.h).
//
// Results.  The Long operations return 0 when done, else a code of
// enAudioEngineError.
//
// Events.  A call's own event fires inside the call, after the state has
// changed: OpenAudio -> AudioOpened, CueAudio -> AudioCued, StartAudio ->
// AudioPlaying, PauseAudio -> AudioPaused, CloseAudio -> AudioClosed.  The
// audio side's events (position, levels, volume, ramps, points, loops, end,
// errors) are queued by the audio thread and delivered on the user-interface
// thread by the engine, never inside another call.  Within one block the
// position report comes first (flagged when the position entered another
// section), then the points passed in the order they were played.  Events
// of a file that has since been closed or reopened, and events of a play
// that has since been re-cued, moved (SeekAudio) or paused, are dropped.  Handlers
// may call back into the control, close it or delete it.
//
// Points.  0 means "not set" for the intro, extro and hook points.  Every
// write of SweepStartPoint (0 included) arms it once.  Play stops at
// AudioEndPoint (0: the end of the file) with AudioEndPassed; the file stays
// open.  Points and loop settings belong to the open file: OpenAudio clears
// them.
//
// Loops.  LoopCount is the number of passes of the loop region: at
// LoopEndPoint, while LoopEnabled and fewer than LoopCount passes were
// played, play jumps to LoopStartPoint (LoopRestarted); after the last pass
// (or after LeaveLoop, or with LoopEnabled cleared), play goes on through
// LoopEndPoint and LoopFinished is reported there.  LoopCount 2 is heard twice.  The loop
// region is played from memory, so the jump has no gap.
//
// Ramps.  AddVolumeRamp (reference, start, duration, start volume, end
// volume, notify volume or -1, remove when complete, set permanently) replaces
// the ramp with the same reference.  A start already passed starts now;
// duration 0 is a step.  VolumeChangeStarted, VolumeChangeNotify (the volume
// reached the notify value) and VolumeChangeEnded carry the reference.  The
// gain follows the volume frame by frame from the frame of the ramp's start
// position; a change made between blocks (SetOutputVolume, a ramp removed or
// replaced) is blended in over the next 10 ms block, so that it does not click.
//
// Timing known ahead is heard on its own sample, not on the 10 ms block: a
// ramp starts on the frame of its start position and follows its volume
// frame by frame; with EndAtHookEnd the sound ends on the hook end frame
// (after a 5 ms taper); StartAudioWith starts a cued control on the very
// frame where another plays a given position.  The events stay on the block
// grid they always had.
//
// A fault of the engine's backend (a device that stopped taking audio, a
// device file that cannot be written) is reported to a control with an open
// file as AudioError (aeeDeviceLost); the engine's backendFault says which.
//
// Values left to this control: PlaybackMode is stored (2, streaming from
// disk, is the only way it plays); PlayBufferLength (milliseconds) times
// PlayBufferCount is the read-ahead depth of the next file opened; the
// SeekAudio flag is accepted and has no effect.
#pragma once
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/AudioEngineErrors.h"
#include "components/audioengine/ControlLog.h"
#include "components/audioengine/PlayerSection.h"
#include <QObject>
#include <QString>
#include <deque>
#include <map>
#include <memory>

namespace orvale::components {

namespace audioengine {
class PlayerVoice;
struct VoiceEventRecord;
}

class VelvoPlayer : public QObject, private audioengine::EngineClient {
    Q_OBJECT
public:
    // Without an engine the control uses the process's engine, made when the
    // control first needs it.
    explicit VelvoPlayer(std::shared_ptr<audioengine::AudioEngine> engine = nullptr, QObject* parent = nullptr);
    ~VelvoPlayer() override;

    int32_t OpenAudio(const QString& path);
    int32_t CueAudio();
    int32_t StartAudio();
    int32_t PauseAudio();
    int32_t CloseAudio();
    bool SeekAudio(float& position, bool flag = false);
    bool AddVolumeRamp(int32_t reference, float start, float duration, float startVolume, float endVolume,
                       float notifyVolume, bool removeWhenComplete, bool setPermanently);
    bool RemoveVolumeRamp(int32_t reference);
    void LeaveLoop();
    // Arms this cued (or paused) control to start on the frame where
    // `leader`, a control playing on the same engine and device, plays
    // `leaderPosition` (or at once when it is already past it); a leader whose
    // play ends before it gets there (its audio end, a pause, a cue) starts
    // it on the frame after its last one, so that a segue at the audio end
    // leaves no gap (a host that closes the leader starts this control in
    // the same turn, which is that frame too).  The control
    // stays cued and raises nothing until StartAudio, which takes the play as
    // it stands (from then on its events flow, as for a play started there);
    // StartAudio before the leader got there starts it as usual.  False, and
    // nothing armed, when the two cannot be linked.
    bool StartAudioWith(VelvoPlayer& leader, float leaderPosition);
    // The same, on the frame where `leader` passes its sweep start point: in
    // the block whose events tell SweepStartPassed, and never when that
    // event will not come (its sweep start already passed).
    bool StartAudioAtSweepStart(VelvoPlayer& leader);
    // Disarms StartAudioWith; a play the leader already started goes back to
    // where the control waited.
    void CancelLinkedStart();
    void StartEngine();
    // Lines about the control's work (underruns, errors) go to this file
    // when its level is 5 or more (or -1); an empty name stops them.
    void SetLogFile(const QString& name, int32_t level);

    float AudioStartPoint() const { return audioStart_; }
    void SetAudioStartPoint(float seconds);
    float AudioEndPoint() const { return audioEnd_; }
    void SetAudioEndPoint(float seconds);
    float IntroStartPoint() const { return points_[0]; }
    void SetIntroStartPoint(float seconds) { setPoint(0, seconds); }
    float IntroEndPoint() const { return points_[1]; }
    void SetIntroEndPoint(float seconds) { setPoint(1, seconds); }
    float ExtroPoint() const { return points_[2]; }
    void SetExtroPoint(float seconds) { setPoint(2, seconds); }
    float HookStartPoint() const { return points_[3]; }
    void SetHookStartPoint(float seconds) { setPoint(3, seconds); }
    float HookEndPoint() const { return points_[4]; }
    void SetHookEndPoint(float seconds) { setPoint(4, seconds); }
    float SweepStartPoint() const { return sweepStart_; }
    void SetSweepStartPoint(float seconds);
    float LoopStartPoint() const { return loopStart_; }
    void SetLoopStartPoint(float seconds);
    float LoopEndPoint() const { return loopEnd_; }
    void SetLoopEndPoint(float seconds);
    int16_t LoopCount() const { return loopCount_; }
    void SetLoopCount(int16_t count);
    bool LoopEnabled() const { return loopEnabled_; }
    void SetLoopEnabled(bool enabled);
    // While set, the sound ends on HookEndPoint (after a 5 ms taper): the
    // play position and the events go on as before.  Cleared by OpenAudio.
    bool EndAtHookEnd() const { return endAtHookEnd_; }
    void SetEndAtHookEnd(bool value);
    float OutputVolume() const;
    void SetOutputVolume(float volume);
    int16_t OutputDevice() const { return outputDevice_; }
    void SetOutputDevice(int16_t device) { outputDevice_ = device; }
    int16_t PlaybackMode() const { return playbackMode_; }
    void SetPlaybackMode(int16_t mode) { playbackMode_ = mode; }
    int16_t PlayBufferCount() const { return bufferCount_; }
    void SetPlayBufferCount(int16_t count) { bufferCount_ = count; }
    int16_t PlayBufferLength() const { return bufferLength_; }
    void SetPlayBufferLength(int16_t milliseconds) { bufferLength_ = milliseconds; }

    float PlayedSeconds() const;
    float RemainingSeconds() const;
    bool PositionInLoop() const;
    enPlayerSection CurrentSection() const;

    // Underruns of the open file's read-ahead so far.
    int64_t Underruns() const;
    bool IsOpen() const { return voice_ != nullptr; }

signals:
    void AudioPlaying();
    void AudioPaused();
    void AudioCued();
    void AudioOpened();
    void AudioClosed();
    void PositionReport(bool sectionChanged);
    void LevelReport(float left, float right);
    void VolumeReport(float volume);
    void VolumeChangeStarted(int32_t reference);
    void VolumeChangeNotify(int32_t reference);
    void VolumeChangeEnded(int32_t reference);
    void AudioError(int32_t code);
    void IntroStartPassed();
    void IntroEndPassed();
    void ExtroPassed();
    void AudioEndPassed();
    void HookStartPassed();
    void HookEndPassed();
    void LoopRestarted();
    void LoopFinished();
    void SweepStartPassed();

private:
    enum class State { Closed, Open, Cued, Playing, Paused, AtEnd };

    audioengine::AudioEngine& engine();
    bool link(VelvoPlayer& leader, int64_t trigger, bool atSweepStart);
    void deliverQueued() override;
    void audioFault() override;
    bool emitVoiceEvent(const audioengine::VoiceEventRecord& e);
    void setPoint(int index, float seconds);
    int64_t frames(float seconds) const;
    float seconds(int64_t frames) const;
    int64_t effectiveEnd() const;
    void position(int64_t frame);
    void stop();
    void queueError(int32_t code);
    void release();

    std::shared_ptr<audioengine::AudioEngine> engine_;
    int clientId_ = 0;
    std::shared_ptr<audioengine::PlayerVoice> voice_;
    int32_t device_ = 0;          // the device the open file plays on
    uint32_t generation_ = 0;     // of the read-ahead: counts cues and seeks
    uint32_t epoch_ = 0;          // of the events: counts cues, seeks and stops
    int64_t seekTarget_ = 0;
    uint32_t fileSerial_ = 0;     // counts opens; queued errors carry it
    std::deque<std::pair<uint32_t, int32_t>> errors_;
    std::map<int32_t, bool> ramps_;   // reference -> remove when complete
    State state_ = State::Closed;

    float audioStart_ = 0, audioEnd_ = 0, sweepStart_ = 0, loopStart_ = 0, loopEnd_ = 0;
    float points_[5] = {0, 0, 0, 0, 0};
    int16_t loopCount_ = 0;
    bool loopEnabled_ = false;
    bool endAtHookEnd_ = false;
    bool linked_ = false;         // armed by StartAudioWith, not yet started by StartAudio
    float volume_ = 100.0f;
    int16_t outputDevice_ = 0;
    int16_t playbackMode_ = 2;
    int16_t bufferCount_ = 40;
    int16_t bufferLength_ = 100;
    int64_t underrunsLogged_ = 0;
    int64_t lostEventsLogged_ = 0;
    audioengine::ControlLog log_;
};

} // namespace orvale::components

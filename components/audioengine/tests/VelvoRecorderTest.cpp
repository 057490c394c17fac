/*
 * Feeds a recorder with a computed tone through a test pump and checks what it reports and what it
 * leaves on disk. Sound is queued first, the recording is opened, and the tests then advance the
 * pump by a stated number of seconds, so expected times and frame counts follow by arithmetic.
 * Signals are collected as a list of names, which lets a test compare their order as well as their
 * presence. The written file is read back after the recording is closed.
 */
#include "components/audio/AudioFileObject.h"
#include "components/audioengine/VelvoPlayer.h"
#include "components/audioengine/VelvoRecorder.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

// Members are built in the order they are declared, so the pump exists before the recorder that
// takes its engine, and the recorder is destroyed first. Keep that order when adding members.
class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        // The slots below capture this helper by value, because they run long after the
        // constructor has returned; the helper itself holds only the fixture pointer.
        auto add = [this](const char* s) { events << QString::fromLatin1(s); };
        QObject::connect(&recorder, &VelvoRecorder::AudioOpened, [=] { add("Opened"); });
        QObject::connect(&recorder, &VelvoRecorder::AudioRecording, [=] { add("Recording"); });
        QObject::connect(&recorder, &VelvoRecorder::RecordEndReached, [=] { add("EndReached"); });
        QObject::connect(&recorder, &VelvoRecorder::AudioClosed, [=] { add("Closed"); });
        QObject::connect(&recorder, &VelvoRecorder::AudioError, [=] { add("Error"); });
        // Positions are counted apart from the event list, since they repeat during a recording
        // and would spoil the exact list comparisons.
        QObject::connect(&recorder, &VelvoRecorder::RecordPosition, [this] { ++positions; });
    }
    // `silence` seconds of silence, then `seconds` of a 1 kHz tone of `amplitude`.
    void playIn(double silence, double seconds, float amplitude) {
        // Two floats per frame, left and right interleaved: at a rate of 48000, one second in
        // total gives 48000 frames and 96000 floats, all silent until the loop below fills in the
        // tone.
        std::vector<float> samples(std::size_t((silence + seconds) * pump.rate()) * 2, 0.0f);
        for (std::size_t f = std::size_t(silence * pump.rate()); f < samples.size() / 2; ++f)
            samples[2 * f] = samples[2 * f + 1] = amplitude * float(std::sin(2 * M_PI * 1000.0 * double(f) / pump.rate()));
        pump.setInput(0, std::move(samples));
    }
    int32_t open(int16_t trigger, float length = 0, int16_t tag = 1, int32_t rate = 44100, int16_t channels = 2) {
        return recorder.OpenRecording(path, rate, channels, tag, trigger, length);
    }
    // The frames and the peak of the file written.
    std::pair<int64_t, float> written() {
        // Call it after CloseRecording. A file that cannot be opened gives -1 frames, which no
        // expected length matches, and the peak is scaled so that a sample of 16384 reads as 0.5.
        AudioFileObject file;
        if (!file.OpenForReading(path)) return {-1, 0};
        std::vector<int16_t> samples;
        file.ReadSamples(file.LengthFrames(), samples);
        int16_t peak = 0;
        for (int16_t s : samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        return {file.LengthFrames(), float(peak) / 32768.0f};
    }

    testing::AudioTestPump pump;
    VelvoRecorder recorder{pump.engine};
    QString path = QDir(testing::MachineRoot()).filePath("take.wav");
    QStringList events;
    int positions = 0;
};

TEST_F(RecorderTest, TriggerMinusOneRecordsAtOnceAndKeepCompletesTheFile) {
    playIn(0.0, 1.0, 0.5);
    ASSERT_EQ(open(-1), aeeNone);
    // Both events are already there before the pump has advanced at all, so with trigger -1
    // recording begins within the open call itself.
    EXPECT_EQ(events, QStringList({"Opened", "Recording"}));
    pump.advance(1.0);
    EXPECT_NEAR(recorder.RecordedSeconds(), 1.0f, 0.001f);
    // Forty positions in one second means one about every 25 ms.
    EXPECT_NEAR(positions, 40, 1);
    bool keep = true;
    EXPECT_EQ(recorder.CloseRecording(keep), aeeNone);
    EXPECT_TRUE(keep);
    EXPECT_EQ(events.last(), "Closed");
    // Read after the close: one second at 44100 Hz, with 50 frames (about 1 ms) of tolerance.
    const auto [frames, peak] = written();
    EXPECT_NEAR(double(frames), 44100.0, 50.0);
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

TEST_F(RecorderTest, TriggerZeroOpensPausedUntilResumed) {
    playIn(0.0, 2.0, 0.5);
    ASSERT_EQ(open(0), aeeNone);
    pump.advance(0.5);
    // Half a second of tone has gone by, yet the count must be exactly zero and no Recording event
    // may have come.
    EXPECT_EQ(recorder.RecordedSeconds(), 0.0f);
    EXPECT_EQ(events, QStringList({"Opened"}));
    EXPECT_EQ(recorder.ResumeRecording(), aeeNone);
    pump.advance(0.5);
    EXPECT_NEAR(recorder.RecordedSeconds(), 0.5f, 0.011f);
    EXPECT_EQ(recorder.PauseRecording(), aeeNone);
    // Input goes on during the pause, so the unchanged expectation of 0.5 s shows that paused time
    // is not counted.
    pump.advance(0.5);
    EXPECT_NEAR(recorder.RecordedSeconds(), 0.5f, 0.011f);
}

TEST_F(RecorderTest, TriggerLevelStartsRecordingWhenTheInputReachesIt) {
    playIn(0.3, 1.0, 0.8);
    ASSERT_EQ(open(50), aeeNone);
    // This stops 50 ms short of the end of the 0.3 s silence, so the trigger must not have fired
    // yet.
    pump.advance(0.25);
    EXPECT_EQ(events, QStringList({"Opened"}));
    pump.advance(0.75);
    EXPECT_EQ(events, QStringList({"Opened", "Recording"}));
    // One second pumped less 0.3 s of silence leaves 0.7 s. The 0.8 tone passes half of full scale
    // within its first quarter period, 0.25 ms, well inside the tolerance.
    EXPECT_NEAR(recorder.RecordedSeconds(), 0.7f, 0.002f);
    bool keep = true;
    recorder.CloseRecording(keep);
    // The file starts at the sound, not at the silence before it.
    AudioFileObject file;
    ASSERT_TRUE(file.OpenForReading(path));
    std::vector<int16_t> head;
    // At 44100 Hz, 441 frames are 10 ms, or ten periods of the tone. A peak of 0.8 is about 26200,
    // so 16000 is cleared easily, while leading silence would fail.
    file.ReadSamples(441, head);
    int16_t peak = 0;
    for (int16_t s : head) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
    EXPECT_GT(peak, 16000);
}

TEST_F(RecorderTest, InputBelowTheTriggerLevelRecordsNothing) {
    playIn(0.0, 1.0, 0.5);
    // The tone peaks at 0.5, under a trigger of 90, so the recorder stays opened and waiting for
    // the whole second.
    ASSERT_EQ(open(90), aeeNone);
    pump.advance(1.0);
    EXPECT_EQ(recorder.RecordedSeconds(), 0.0f);
    EXPECT_EQ(events, QStringList({"Opened"}));
}

TEST_F(RecorderTest, LengthLimitEndsAndPausesTheRecording) {
    playIn(0.0, 2.0, 0.5);
    ASSERT_EQ(open(-1, 0.5f), aeeNone);
    // Before any input has been taken, the remaining time equals the whole limit.
    EXPECT_FLOAT_EQ(recorder.RemainingSeconds(), 0.5f);
    // Twice the limit is pumped, so the checks below show that recording stops at 0.5 s instead of
    // running on; 0.5 s at 44100 Hz is 22050 frames.
    pump.advance(1.0);
    EXPECT_EQ(events, QStringList({"Opened", "Recording", "EndReached"}));
    EXPECT_FLOAT_EQ(recorder.RecordedSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(recorder.RemainingSeconds(), 0.0f);
    bool keep = true;
    recorder.CloseRecording(keep);
    EXPECT_NEAR(double(written().first), 22050.0, 50.0);
}

// No input is queued here, as only the fate of the file matters. The second close shows that the
// first one really ended the recording, since it now answers aeeNotOpen.
TEST_F(RecorderTest, CloseWithoutKeepRemovesTheFile) {
    ASSERT_EQ(open(-1), aeeNone);
    pump.advance(0.2);
    bool keep = false;
    EXPECT_EQ(recorder.CloseRecording(keep), aeeNone);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_EQ(recorder.CloseRecording(keep), aeeNotOpen);
}

TEST_F(RecorderTest, ImaAdpcmMonoIsWritten) {
    playIn(0.0, 1.0, 0.5);
    // Tag 17 is the WAV format tag of IMA ADPCM. Both input channels carry the same tone, so the
    // mono file should keep the peak near 0.5, with a wider tolerance because the coding is lossy.
    ASSERT_EQ(open(-1, 0, 17, 22050, 1), aeeNone);
    pump.advance(1.0);
    bool keep = true;
    recorder.CloseRecording(keep);
    ASSERT_TRUE(keep);
    const auto [frames, peak] = written();
    EXPECT_NEAR(double(frames), 22050.0, 1100.0);   // whole ADPCM blocks
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(RecorderTest, RefusesWhatItCannotRecord) {
    // Three channels, an unsupported format tag and a trigger below -1 are each refused before a
    // recording exists, which is why the valid open further down still succeeds.
    EXPECT_EQ(open(-1, 0, 1, 44100, 3), aeeBadArgument);
    EXPECT_EQ(open(-1, 0, 85), aeeBadArgument);
    EXPECT_EQ(open(-5), aeeBadArgument);
    path = QDir(testing::MachineRoot()).filePath("missing/folder/take.wav");
    EXPECT_EQ(open(-1), aeeCannotCreate);
    path = QDir(testing::MachineRoot()).filePath("take.wav");
    ASSERT_EQ(open(-1), aeeNone);
    EXPECT_EQ(open(-1), aeeWrongState);
    // Just one pair of events, from the one open that succeeded: the refused calls raise no
    // signal, not even Error, and report through their return value.
    EXPECT_EQ(events, QStringList({"Opened", "Recording"}));
}


// A device of the backend that fails while recording (here the output's
// device file on a full disk, as a player plays): the recorder reports the
// lost device and records on, and the file is as long as the recording ran.
TEST(RecorderThroughAFault, IsToldAndTheFileIsAsLongAsTheRecordingRan) {
    const QString folder = QDir(testing::MachineRoot()).filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes to /dev/full fail with a disk-full error. The link must be in place before the pump
    // is made on this folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(folder).filePath(QStringLiteral("device0.wav"))));
    testing::AudioTestPump pump(QStringLiteral("file:") + folder);
    const QString cart = QDir(testing::MachineRoot()).filePath(QStringLiteral("cart.wav"));
    ASSERT_TRUE(testing::WriteFixtureAudio(cart, testing::FixtureShape{48000, 2, 3.0}));
    VelvoRecorder recorder(pump.engine);
    QStringList errors;
    QObject::connect(&recorder, &VelvoRecorder::AudioError, [&](int32_t code) { errors << QString::number(code); });
    QString path = QDir(testing::MachineRoot()).filePath(QStringLiteral("take.wav"));
    int16_t trigger = -1;
    float length = 0;
    ASSERT_EQ(recorder.OpenRecording(path, 44100, 2, 1, trigger, length), aeeNone);
    pump.advance(0.5);
    // The player comes half a second into the recording, so the output fails while the recorder is
    // already running.
    VelvoPlayer player(pump.engine);
    ASSERT_EQ(player.OpenAudio(cart), aeeNone);
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.5);
    // Exactly one error is expected, although the pump runs on for 1.5 s after playback starts.
    EXPECT_EQ(errors, QStringList({QString::number(aeeDeviceLost)}));
    bool keep = true;
    EXPECT_EQ(recorder.CloseRecording(keep), aeeNone);
    EXPECT_TRUE(keep);
    AudioFileObject file;
    ASSERT_TRUE(file.OpenForReading(path));
    // 0.5 s before the player and 1.5 s with it make 2 s, or 88200 frames, with 10 ms of
    // tolerance.
    EXPECT_NEAR(double(file.LengthFrames()), 2.0 * 44100.0, 441.0);
}

} // namespace
} // namespace orvale::components

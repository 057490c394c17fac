// The engine on the real clock: the null backend's pacing thread, the
// decoder and writer threads and the event delivery on the event loop.  Each
// test waits for an outcome (with a generous limit), never for a time.
#include "components/audio/AudioFileObject.h"
#include "components/audioengine/VelvoPlayer.h"
#include "components/audioengine/VelvoRecorder.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

std::shared_ptr<audioengine::AudioEngine> realClockEngine() {
    audioengine::AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = false;
    return std::make_shared<audioengine::AudioEngine>(options);
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(RealClock, PlayersPlayToTheirEndWhileAnotherClosesMidway) {
    auto engine = realClockEngine();
    const QString path = QDir(testing::MachineRoot()).filePath("tone.wav");
    ASSERT_TRUE(testing::WriteFixtureAudio(path, testing::FixtureShape{44100, 2, 0.4, 440.0, 0.3}));
    VelvoPlayer first(engine), second(engine);
    bool ended = false, closed = false;
    QObject::connect(&first, &VelvoPlayer::AudioEndPassed, [&] { ended = true; });
    QObject::connect(&second, &VelvoPlayer::PositionReport, [&] {
        if (second.PlayedSeconds() > 0.1f && !closed) closed = second.CloseAudio() == aeeNone;
    });
    for (VelvoPlayer* p : {&first, &second}) {
        ASSERT_EQ(p->OpenAudio(path), aeeNone);
        ASSERT_EQ(p->CueAudio(), aeeNone);
        ASSERT_EQ(p->StartAudio(), aeeNone);
    }
    EXPECT_TRUE(waitFor([&] { return ended && closed; }));
    // Underruns depend on how busy the machine is: the benchmark counts them.
    EXPECT_NEAR(first.PlayedSeconds(), 0.4f, 0.001f);
}

TEST(RealClock, RecordingIsWrittenByTheWriterThread) {
    auto engine = realClockEngine();
    VelvoRecorder recorder(engine);
    QString path = QDir(testing::MachineRoot()).filePath("take.wav");
    int16_t trigger = -1;
    float length = 0.3f;
    bool end = false;
    QObject::connect(&recorder, &VelvoRecorder::RecordEndReached, [&] { end = true; });
    ASSERT_EQ(recorder.OpenRecording(path, 44100, 2, 1, trigger, length), aeeNone);
    EXPECT_TRUE(waitFor([&] { return end; }));
    bool keep = true;
    EXPECT_EQ(recorder.CloseRecording(keep), aeeNone);
    EXPECT_TRUE(keep);
    AudioFileObject file;
    ASSERT_TRUE(file.OpenForReading(path));
    EXPECT_NEAR(double(file.LengthFrames()), 0.3 * 44100, 50.0);
}

} // namespace
} // namespace orvale::components

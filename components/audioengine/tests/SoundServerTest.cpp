// The engine on a real sound server: each test starts jackd's dummy driver of
// its own (a private server name, stopped at the end), the engine plays
// through the PortAudio backend (PortAudio's JACK host API), and a JACK
// client of the test records what reaches the server.  What was heard must
// be exactly what the file backend renders for the same play.  Skipped only
// where jackd cannot start.
#include "components/audioengine/VelvoPlayer.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/JackTestServer.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

using testing::JackTestServer;
constexpr int32_t kBlock = JackTestServer::kPeriod;
constexpr int32_t kChannels = 2;
// PortAudio's JACK host API names its output ports "out_<n>".
const QString kPortAudioPorts = QStringLiteral("PortAudio.*:out_");

bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void settle(int milliseconds) {
    waitFor([] { return false; }, milliseconds);
}

std::shared_ptr<audioengine::AudioEngine> portAudioEngine() {
    audioengine::AudioEngine::Options options;
    options.backend = QStringLiteral("portaudio");
    options.virtualClock = false;
    options.sampleRate = JackTestServer::kRate;
    return std::make_shared<audioengine::AudioEngine>(options);
}

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Start()) GTEST_SKIP() << "no sound server: " << server.Error().toStdString();
    }
    QString fixture(const QString& name, const testing::FixtureShape& shape) {
        const QString path = QDir(testing::MachineRoot()).filePath(name);
        EXPECT_TRUE(testing::WriteFixtureAudio(path, shape));
        return path;
    }
    JackTestServer server;
};

// Two carts of position code (each frame's value tells where in its file it
// is; the second's first frame is -0.5, so its start shows in the mix).  The
// second is cued and started when the first passes its extro, as a segue.
struct Segue {
    QString first, second;
    float extro = 0.6f;
};

void cue(VelvoPlayer& player, const QString& path) {
    ASSERT_EQ(player.OpenAudio(path), aeeNone);
    ASSERT_EQ(player.CueAudio(), aeeNone);
}

constexpr int kAtExtro = -1;
constexpr int kNever = 1 << 20;

int64_t firstSound(const std::vector<float>& samples);

// What the file backend renders for the segue, from the first cart's first
// frame on.  The second cart starts `secondBlock` blocks after the first
// (kAtExtro: when the first cart's extro event is delivered, as on the
// station; kNever: not at all).  `started` receives that block.
std::vector<float> renderOnFileBackend(const Segue& segue, int secondBlock, int* started = nullptr) {
    testing::AudioTestPump pump(QStringLiteral("file:") + testing::MachineRoot() + QStringLiteral("/rendered"),
                                JackTestServer::kRate);
    VelvoPlayer first(pump.engine), second(pump.engine);
    int block = 0, startedAt = -1;
    bool firstEnded = false, secondEnded = false;
    if (secondBlock == kAtExtro)
        QObject::connect(&first, &VelvoPlayer::ExtroPassed, [&] {
            if (second.StartAudio() == aeeNone) startedAt = block + 1;
        });
    QObject::connect(&first, &VelvoPlayer::AudioEndPassed, [&] { firstEnded = true; });
    QObject::connect(&second, &VelvoPlayer::AudioEndPassed, [&] { secondEnded = true; });
    cue(first, segue.first);
    cue(second, segue.second);
    first.SetExtroPoint(segue.extro);   // points belong to the open file
    EXPECT_EQ(first.StartAudio(), aeeNone);
    for (; block < 1000 && !(firstEnded && (secondEnded || secondBlock == kNever)); ++block) {
        if (block == secondBlock) {
            EXPECT_EQ(second.StartAudio(), aeeNone);
            startedAt = block;
        }
        pump.advance(0.01);
    }
    pump.advance(0.05);
    if (started) *started = startedAt;
    const auto& all = pump.rendered();
    const int64_t opening = firstSound(all);
    EXPECT_EQ(opening, 0) << "the first cart did not start in the first block";
    return {all.begin() + std::ptrdiff_t(std::max<int64_t>(opening, 0) * kChannels), all.end()};
}

int64_t firstSound(const std::vector<float>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f) return int64_t(i) / kChannels;
    return -1;
}

// The first frame from `offset` on where the recording differs from the
// rendering (-1 when it holds to the rendering's end).
int64_t firstDifference(const std::vector<float>& recorded, int64_t offset, const std::vector<float>& rendered) {
    const int64_t frames = int64_t(rendered.size()) / kChannels;
    for (int64_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < kChannels; ++c) {
            const std::size_t r = std::size_t((offset + f) * kChannels + c);
            if (r >= recorded.size() || recorded[r] != rendered[std::size_t(f * kChannels + c)]) return f;
        }
    return -1;
}

// The tone the engine plays on the system's default device, here the server.
TEST_F(SoundServer, ToneReachesItsEndOnTheDefaultDevice) {
    auto engine = portAudioEngine();
    ASSERT_EQ(engine->backendName(), QLatin1String("portaudio")) << "PortAudio found no device on the server";
    const QString path = fixture("tone.wav", testing::FixtureShape{48000, 2, 0.3, 440.0, 0.1});
    VelvoPlayer player(engine);
    bool ended = false;
    QObject::connect(&player, &VelvoPlayer::AudioEndPassed, [&] { ended = true; });
    ASSERT_EQ(player.OpenAudio(path), aeeNone);
    ASSERT_EQ(player.CueAudio(), aeeNone);
    ASSERT_EQ(player.StartAudio(), aeeNone);
    EXPECT_TRUE(waitFor([&] { return ended; }));
    EXPECT_NEAR(player.PlayedSeconds(), 0.3f, 0.01f);
}

// A segue of two carts through PortAudio to the server, recorded there, is
// sample for sample what the file backend renders for it: the recording may
// begin only a whole number of blocks late, and the second cart starts on a
// block boundary soon after the first's extro (the segue is started from the
// event loop, so on the real clock it may land a block or two later than on
// the virtual one; the rendering then starts it at that same block).
TEST_F(SoundServer, SegueIsHeardAsTheFileBackendRendersIt) {
    Segue segue;
    segue.first = fixture("first.wav", testing::FixtureShape{48000, 2, 1.0});
    segue.second = fixture("second.wav", testing::FixtureShape{48000, 2, 0.5});
    int virtualStart = -1;
    renderOnFileBackend(segue, kAtExtro, &virtualStart);
    ASSERT_GT(virtualStart, 0) << "the file backend did not play the segue";
    const std::vector<float> firstAlone = renderOnFileBackend(segue, kNever);

    testing::JackRecorder recorder(kChannels, 5.0);
    ASSERT_TRUE(recorder.Open()) << recorder.Error().toStdString();
    auto engine = portAudioEngine();
    ASSERT_EQ(engine->backendName(), QLatin1String("portaudio")) << "PortAudio found no device on the server";
    VelvoPlayer first(engine), second(engine);
    bool secondEnded = false;
    QObject::connect(&first, &VelvoPlayer::ExtroPassed, [&] { second.StartAudio(); });
    QObject::connect(&second, &VelvoPlayer::AudioEndPassed, [&] { secondEnded = true; });
    cue(first, segue.first);
    cue(second, segue.second);
    first.SetExtroPoint(segue.extro);   // points belong to the open file
    if (recorder.ConnectFrom(kPortAudioPorts) != kChannels)
        GTEST_SKIP() << "PortAudio's default host API is not JACK on this machine (a sound card comes first)";
    settle(300);   // the read-ahead of both files fills
    ASSERT_EQ(first.StartAudio(), aeeNone);
    ASSERT_TRUE(waitFor([&] { return secondEnded; })) << "the second cart did not reach its end";
    settle(100);
    recorder.Close();
    EXPECT_EQ(recorder.PeriodFrames(), kBlock);
    EXPECT_EQ(first.Underruns() + second.Underruns(), 0);

    SCOPED_TRACE(::testing::Message() << "server xruns " << recorder.Xruns() << ", underruns "
                                      << first.Underruns() + second.Underruns());
    const std::vector<float> heard = recorder.Samples();
    const int64_t offset = firstSound(heard);
    ASSERT_GE(offset, 0) << "nothing reached the server";
    EXPECT_EQ(offset % kBlock, 0) << "the recording starts " << offset << " frames in, not on a block";
    const int64_t secondFrame = firstDifference(heard, offset, firstAlone);
    ASSERT_GT(secondFrame, 0) << "the second cart was not heard: frame " << offset << " holds "
                              << heard[std::size_t(offset * kChannels)] << ", the rendering " << firstAlone[0];
    ASSERT_EQ(secondFrame % kBlock, 0) << "the second cart started at frame " << secondFrame << ", not on a block";
    const int secondBlock = int(secondFrame / kBlock);
    EXPECT_GE(secondBlock, virtualStart);
    EXPECT_LE(secondBlock, virtualStart + 5) << "the segue came " << (secondBlock - virtualStart) << " blocks late";

    const std::vector<float> rendered = renderOnFileBackend(segue, secondBlock);
    const int64_t differs = firstDifference(heard, offset, rendered);
    EXPECT_EQ(differs, -1) << "the recording differs from the file backend's rendering at frame " << differs;
    // After the segue's end the server heard silence.
    const int64_t end = offset + int64_t(rendered.size()) / kChannels;
    EXPECT_EQ(firstSound({heard.begin() + std::ptrdiff_t(std::min<int64_t>(end, recorder.Frames()) * kChannels),
                          heard.end()}),
              -1);
}

} // namespace
} // namespace orvale::components

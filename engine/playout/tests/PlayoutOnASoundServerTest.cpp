// The recorder and the list player on a real sound server that goes away:
// jackd's dummy driver of the test's own, the engine's PortAudio backend
// playing and recording through it, and the server killed, or stopped where
// it stands (SIGSTOP), while they run.  The host hears of the lost device as
// an error report, a list plays on through its items as on the null
// backend, closing returns, and a recording is kept in a whole WAV file as
// long as the time it ran.  Skipped only where jackd cannot start.
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioFormatObject.h"
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/AudioEngineErrors.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cRecorder.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "testsupport/JackTestServer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <functional>

namespace orvale {
namespace {

using testing::JackTestServer;

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The frames of a PCM WAV file whose header holds (RIFF size = file size - 8,
// a "data" chunk that ends where the file ends); -1 otherwise.
int64_t wholeWavFrames(const QString& path, int bytesPerFrame) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    if (all.size() < 44 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE") return -1;
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(all.constData() + at); };
    if (u32(4) != quint32(all.size() - 8)) return -1;
    for (qsizetype at = 12; at + 8 <= all.size(); at += 8 + qsizetype(u32(at + 4) + (u32(at + 4) & 1))) {
        if (all.mid(at, 4) != "data") continue;
        if (at + 8 + qsizetype(u32(at + 4)) != all.size()) return -1;
        return int64_t(u32(at + 4)) / bytesPerFrame;
    }
    return -1;
}

enum class Loss { Killed, Stopped };

void lose(JackTestServer& server, Loss loss) {
    if (loss == Loss::Killed)
        server.Kill();
    else
        server.Suspend();
}

std::shared_ptr<components::audioengine::AudioEngine> portAudioEngine() {
    components::audioengine::AudioEngine::Options options;
    options.backend = QStringLiteral("portaudio");
    options.virtualClock = false;
    options.sampleRate = JackTestServer::kRate;
    return std::make_shared<components::audioengine::AudioEngine>(options);
}

bool told(const std::vector<testing::Report>& reports, int32_t code) {
    for (const testing::Report& r : reports)
        if (r.code == code && r.value1 == float(components::aeeDeviceLost)) return true;
    return false;
}

// One server a test: PortAudio, once it met a server that went, does not
// start afresh on another in the same process.
void recordThroughALoss(Loss loss) {
    JackTestServer server;
    if (!server.Start()) GTEST_SKIP() << "no sound server: " << server.Error().toStdString();
    auto engine = portAudioEngine();
    ASSERT_EQ(engine->backendName(), QLatin1String("portaudio")) << "PortAudio found no device on the server";
    testing::RecordingParent parent;
    parent.settings->RecordingSoundCardNumber = 0;   // the default input: the server's capture ports
    cRecorder recorder(engine);
    recorder.SetParentPlayers(&parent);
    recorder.Initialise(parent.settings);
    auto format = std::make_shared<components::AudioFormatObject>();
    format->SampleRate = 44100;
    format->Channels = 2;
    format->FormatTag = 1;
    auto cart = std::make_shared<cHardDiskItem>();
    cart->Reference = QStringLiteral("3001");
    const QString path = QDir(testing::MachineRoot()).filePath(QStringLiteral("take.wav"));
    cart->AudioFileName = path;
    ASSERT_TRUE(recorder.RecordItem(cart, format, -1, 0));
    ASSERT_TRUE(waitFor([&] { return recorder.SecondsRecorded() >= 0.5f; }, 10000)) << "nothing was recorded";
    // From here on the recording runs on the wall clock.
    QElapsedTimer running;
    running.start();
    const float before = recorder.SecondsRecorded();
    EXPECT_FALSE(told(parent.recorderReports, reError));
    lose(server, loss);
    EXPECT_TRUE(waitFor([&] { return told(parent.recorderReports, reError); }, 10000))
        << "the lost input was not reported; the engine's fault: " << engine->backendFault().toStdString();
    EXPECT_EQ(recorder.Status(), rsRecording);   // an error of the control leaves the status
    waitFor([] { return false; }, 500);
    const double ran = double(before) + double(running.elapsed()) / 1000.0;
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(recorder.CloseItem(rcpSave));
    EXPECT_LT(closing.elapsed(), 10000) << "closing took " << closing.elapsed() << " ms";
    const int64_t frames = wholeWavFrames(path, 4);
    ASSERT_GE(frames, 0) << "the recording's file is not a whole WAV file";
    // The second before the loss was noticed is there too, as silence.
    EXPECT_NEAR(double(frames) / 44100.0, ran, 0.1);
    EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(path), double(frames) / 44100.0, 0.01);
}

TEST(RecorderOnASoundServer, AServerKilledWhileRecordingIsAnErrorAndTheRecordingIsAsLongAsItRan) {
    recordThroughALoss(Loss::Killed);
}

TEST(RecorderOnASoundServer, AServerStoppedWhileRecordingIsAnErrorAndTheRecordingIsAsLongAsItRan) {
    recordThroughALoss(Loss::Stopped);
}

// A list of two carts whose server goes 0.7 s into the first: the host hears
// of it once, as the list's error, and the list's position freezes while
// the loss is noticed and then goes on without a jump: the second cart
// comes after the first has played to its extro, and the list plays to its
// end.
void playListThroughALoss(Loss loss) {
    JackTestServer server;
    if (!server.Start()) GTEST_SKIP() << "no sound server: " << server.Error().toStdString();
    auto engine = portAudioEngine();
    ASSERT_EQ(engine->backendName(), QLatin1String("portaudio")) << "PortAudio found no device on the server";
    testing::RecordingParent parent;
    cListPlayer list(engine);
    list.SetParentPlayers(&parent);
    list.Initialise(0, parent.settings);   // the default device: the server's playback ports
    auto a = testing::MakeCart(QStringLiteral("8101"), 2.0), b = testing::MakeCart(QStringLiteral("8102"), 1.0);
    a->SetExtro(1.5f);
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    ASSERT_TRUE(list.AddItem(b, hlitFull));
    ASSERT_TRUE(list.PlayItems());
    ASSERT_TRUE(waitFor([&] { return list.SecondsPlayed() >= 0.7f; }, 10000)) << "the list did not play";
    lose(server, loss);
    ASSERT_TRUE(waitFor([&] { return list.Status() == psClosed; }, 20000))
        << "the list did not end; at " << list.SecondsPlayed() << " s";
    const testing::ListCourse course = testing::CourseOf(parent.reports);
    EXPECT_EQ(course.errors, 1) << "the engine's fault: " << engine->backendFault().toStdString();
    EXPECT_TRUE(course.onlyDeviceLost);
    EXPECT_FALSE(course.wentBack);
    EXPECT_LE(course.largestStep, 0.1f);
    EXPECT_NEAR(course.changedAt, 1.5f, 0.1f);
    EXPECT_NEAR(course.last, 2.5f, 0.1f);
}

TEST(ListPlayerOnASoundServer, AServerKilledWhileTheListPlaysIsToldAndTheListPlaysOn) {
    playListThroughALoss(Loss::Killed);
}

TEST(ListPlayerOnASoundServer, AServerStoppedWhileTheListPlaysIsToldAndTheListPlaysOn) {
    playListThroughALoss(Loss::Stopped);
}

} // namespace
} // namespace orvale

// The recorder on a real sound server that goes away: jackd's dummy driver of
// the test's own, the engine's PortAudio backend recording from it, and the
// server killed during the recording.  The host hears of the lost device as
// an error report, closing returns, and what was recorded is kept in a whole
// WAV file.  Skipped only where jackd cannot start.
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioFormatObject.h"
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/AudioEngineErrors.h"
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

TEST(RecorderOnASoundServer, AServerKilledWhileRecordingIsAnErrorAndTheRecordingIsKept) {
    JackTestServer server;
    if (!server.Start()) GTEST_SKIP() << "no sound server: " << server.Error().toStdString();
    components::audioengine::AudioEngine::Options options;
    options.backend = QStringLiteral("portaudio");
    options.virtualClock = false;
    options.sampleRate = JackTestServer::kRate;
    auto engine = std::make_shared<components::audioengine::AudioEngine>(options);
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
    auto lost = [&] {
        for (const testing::Report& r : parent.recorderReports)
            if (r.code == reError && r.value1 == float(components::aeeDeviceLost)) return true;
        return false;
    };
    EXPECT_FALSE(lost());
    const float before = recorder.SecondsRecorded();
    server.Kill();
    EXPECT_TRUE(waitFor(lost, 10000)) << "the lost input was not reported; the engine's fault: "
                                      << engine->backendFault().toStdString();
    EXPECT_EQ(recorder.Status(), rsRecording);   // an error of the control leaves the status
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(recorder.CloseItem(rcpSave));
    EXPECT_LT(closing.elapsed(), 10000) << "closing took " << closing.elapsed() << " ms";
    const int64_t frames = wholeWavFrames(path, 4);
    ASSERT_GE(frames, 0) << "the recording's file is not a whole WAV file";
    EXPECT_GE(double(frames) / 44100.0, double(before) - 0.05);
    EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(path), double(frames) / 44100.0, 0.01);
}

} // namespace
} // namespace orvale

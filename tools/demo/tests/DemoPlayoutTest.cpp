// orvale-demo-playout run as the demo runs it: two demo carts through a list
// player with a segue, on the file backend.
#include "cartbank/wav/MultimediaAPI.h"
#include "testsupport/JackTestServer.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sndfile.h>
#include <cmath>
#include <vector>

using orvale::testing::MachineRoot;
using orvale::testing::ProgramRun;
using orvale::testing::RunProgram;

namespace {

// The left channel of a WAV file, and its rate.
std::vector<float> LeftChannel(const QString& path, int* rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return {};
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    frames.resize(size_t(sf_readf_float(file, frames.data(), info.frames)) * size_t(info.channels));
    sf_close(file);
    std::vector<float> left;
    for (size_t i = 0; i < frames.size(); i += size_t(info.channels)) left.push_back(frames[i]);
    *rate = info.samplerate;
    return left;
}

// The first moment (seconds) at which a tone of `frequency` sounds at a
// quarter of its loudest level in the file: its power in 40 ms windows,
// 5 ms apart (Goertzel), so that the two demo tones (880 and 660 Hz) are told
// apart while both play.
double Onset(const std::vector<float>& audio, int rate, double frequency) {
    const size_t window = size_t(rate) / 25, hop = size_t(rate) / 200;
    // A window of silence in front, so that a tone at the very start is
    // timed like any other: a tone starting at t reaches a quarter of its
    // power in the window centred on t (half the window filled).
    std::vector<float> samples(window, 0.0f);
    samples.insert(samples.end(), audio.begin(), audio.end());
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
    std::vector<double> power;
    for (size_t start = 0; start + window <= samples.size(); start += hop) {
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < window; ++i) {
            const double s0 = samples[start + i] + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        power.push_back(s1 * s1 + s2 * s2 - k * s1 * s2);
    }
    double loudest = 0;
    for (double p : power) loudest = std::max(loudest, p);
    for (size_t i = 0; i < power.size(); ++i)
        if (loudest > 0 && power[i] >= loudest / 4) return (double(i * hop + window / 2) - double(window)) / rate;
    return -1;
}

void MakeDemoStation() {
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-regedit"),
                         {"import", orvale::testing::ExampleStationRegistry()})
                  .exitCode,
              0);
    ASSERT_EQ(RunProgram(QStringLiteral("orvale-demo-station"), {}).exitCode, 0);
}

TEST(DemoPlayout, PlaysTwoCartsWithASegueIntoAWaveFile) {
    MakeDemoStation();
    const QString folder = QDir(MachineRoot()).filePath(QStringLiteral("playout"));
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("ORVALE_AUDIO_BACKEND", ("file:" + folder).toUtf8());
    const ProgramRun run = RunProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
    qunsetenv("ORVALE_AUDIO_BACKEND");
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.out.contains("224 PlayerListCurrentItemChanged")) << run.out.data();
    EXPECT_TRUE(run.out.contains("The list has played to its end.")) << run.out.data();
    const QStringList written = QDir(folder).entryList({"device*.wav"});
    ASSERT_EQ(written.size(), 1);
    // 6.5 s and 3.2 s with one second of overlap.
    const QString device = QDir(folder).filePath(written[0]);
    EXPECT_GT(orvale::MultimediaAPI::GetWaveFileLength(device), 8.6f);
    // The second cart (660 Hz) starts one second before the first (880 Hz,
    // 6.5 s) ends: 5.5 s after the first started, on the frame, however late
    // a loaded machine delivers the position reports (the engine starts it,
    // armed long before; the onsets are read to 5 ms).
    int rate = 0;
    const std::vector<float> left = LeftChannel(device, &rate);
    ASSERT_GT(rate, 0);
    const double first = Onset(left, rate, 880.0), second = Onset(left, rate, 660.0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NEAR(second - first, 5.5, 0.011) << "first at " << first << " s, second at " << second << " s";
}

// A backend that names nothing, or a file backend whose folder cannot be
// made, is said at once; nothing plays "to its end" into nowhere.
TEST(DemoPlayout, ABackendThatCannotPlayIsSaid) {
    MakeDemoStation();
    const QString blocker = QDir(MachineRoot()).filePath(QStringLiteral("a-file"));
    ASSERT_TRUE(orvale::testing::WriteFile(blocker, "not a folder"));
    const struct {
        QByteArray backend;
        int status;
        QByteArray line;
    } cases[] = {
        {"bogus", 2, "orvale-demo-playout: ORVALE_AUDIO_BACKEND: \"bogus\" names no audio backend"},
        {"file:", 2, "orvale-demo-playout: ORVALE_AUDIO_BACKEND: \"file:\" names no audio backend"},
        {"file:" + QFile::encodeName(blocker) + "/out", 1,
         "orvale-demo-playout: " + QFile::encodeName(blocker) + "/out: the folder for the device files cannot be created"},
    };
    for (const auto& c : cases) {
        qputenv("ORVALE_AUDIO_BACKEND", c.backend);
        const ProgramRun run = RunProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
        qunsetenv("ORVALE_AUDIO_BACKEND");
        EXPECT_EQ(run.exitCode, c.status) << c.backend.data() << "\n" << run.err.data();
        EXPECT_TRUE(run.err.contains(c.line)) << run.err.data();
        EXPECT_FALSE(run.out.contains("played to its end")) << run.out.data();
    }
}

// A /CARTS value that does not read as two cart numbers is a bad command
// line: said with the usage, exit 2, nothing played.
TEST(DemoPlayout, CartsThatDoNotReadAreABadCommandLine) {
    MakeDemoStation();
    for (const char* value : {"abc", "1001", "1001,x", "1001,1003,1005", "0,1003"}) {
        const ProgramRun run = RunProgram(QStringLiteral("orvale-demo-playout"),
                                          {"/Profile=Profile1", QStringLiteral("/CARTS=%1").arg(value)});
        EXPECT_EQ(run.exitCode, 2) << value << "\n" << run.err.data();
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"/CARTS=%1\" is not two cart numbers").arg(value).toUtf8()))
            << run.err.data();
        EXPECT_TRUE(run.err.contains("Usage")) << run.err.data();
        EXPECT_FALSE(run.out.contains("Playing")) << run.out.data();
    }
}

// A device file that cannot take the audio (here a disk that is full) is
// named with the system's reason, not as a file that could not be made.
TEST(DemoPlayout, ADeviceFileOnAFullDiskIsNamedWithItsReason) {
    MakeDemoStation();
    const QString folder = QDir(MachineRoot()).filePath(QStringLiteral("playout"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Whichever device the profile's player uses.
    for (int n = 0; n <= 4; ++n)
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(folder).filePath(QStringLiteral("device%1.wav").arg(n))));
    qputenv("ORVALE_AUDIO_BACKEND", ("file:" + folder).toUtf8());
    const ProgramRun run = RunProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
    qunsetenv("ORVALE_AUDIO_BACKEND");
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains(QFile::encodeName(folder) + "/device"));
    EXPECT_TRUE(run.err.contains(".wav: the device file cannot be written: No space left on device")) << run.err.data();
    EXPECT_FALSE(run.out.contains("played to its end")) << run.out.data();
}

// Ctrl-C ends the run as its end would: the device file's header holds the
// length played so far, and the run says it was interrupted.
TEST(DemoPlayout, AnInterruptedRunLeavesAWholeWaveFile) {
    MakeDemoStation();
    const QString folder = QDir(MachineRoot()).filePath(QStringLiteral("playout"));
    qputenv("ORVALE_AUDIO_BACKEND", ("file:" + folder).toUtf8());
    const auto process = orvale::testing::StartProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
    qunsetenv("ORVALE_AUDIO_BACKEND");
    ASSERT_TRUE(process);
    QByteArray out;
    while (!out.contains("PositionChanged") && process->state() == QProcess::Running && process->waitForReadyRead(30000))
        out += process->readAllStandardOutput();
    ASSERT_TRUE(out.contains("PositionChanged")) << out.data();
    QThread::msleep(1500);
    ::kill(pid_t(process->processId()), SIGINT);
    const ProgramRun run = orvale::testing::FinishProgram(*process);
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("orvale-demo-playout: interrupted: the list did not play to its end")) << run.err.data();
    const QStringList written = QDir(folder).entryList({"device*.wav"});
    ASSERT_EQ(written.size(), 1);
    const QString device = QDir(folder).filePath(written[0]);
    const float length = orvale::MultimediaAPI::GetWaveFileLength(device);
    EXPECT_GT(length, 1.0f);
    EXPECT_LT(length, 6.0f);
    // The header's data length is what the file holds.
    int rate = 0;
    EXPECT_NEAR(double(LeftChannel(device, &rate).size()) / rate, double(length), 0.01);
}

// The demo asked to sound through PortAudio where the sound server it would
// reach is not running: the backend asked for cannot open, which the run
// names at once (exit 1), instead of playing its list into silence.
TEST(DemoPlayoutOnASoundServer, AServerThatIsNotThereIsNamed) {
    MakeDemoStation();
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", QByteArray("orvale-test-nobody-") + QByteArray::number(qint64(::getpid())));
    qputenv("ORVALE_AUDIO_BACKEND", "portaudio");
    const auto ended = orvale::testing::RunProgramKilledAfter(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"}, 30000);
    qunsetenv("ORVALE_AUDIO_BACKEND");
    if (server.isNull()) qunsetenv("JACK_DEFAULT_SERVER"); else qputenv("JACK_DEFAULT_SERVER", server);
    ASSERT_FALSE(ended.killed) << "the run did not end within 30 s";
    if (ended.run.exitCode == 0 && ended.run.out.contains("played to its end"))
        GTEST_SKIP() << "this machine has a sound device of its own";
    EXPECT_EQ(ended.run.exitCode, 1) << ended.run.err.data();
    EXPECT_TRUE(ended.run.err.contains("orvale-demo-playout: the audio backend \"portaudio\" cannot open: "))
        << ended.run.err.data();
    EXPECT_FALSE(ended.run.out.contains("Playing")) << ended.run.out.data();
}

// The sound server killed (or stopped where it stands) while the list plays:
// the run notices, names the lost device and ends (exit 1) within a few
// seconds, closing its players although the server is gone, and the list
// does not take its closing players for the end of its first cart (no extro,
// no next item); so does a run told to stop (SIGTERM) right after the server
// went.
TEST(DemoPlayoutOnASoundServer, AServerKilledDuringThePlayIsNamedAndTheRunEnds) {
    MakeDemoStation();
    const struct {
        bool stop, terminate;
        const char* what;
    } cases[] = {{false, false, "killed, left to notice"},
                 {false, true, "killed, terminated after the kill"},
                 {true, false, "stopped, left to notice"}};
    for (const auto& c : cases) {
        const bool terminate = c.terminate;
        SCOPED_TRACE(c.what);
        orvale::testing::JackTestServer server;
        if (!server.Start()) GTEST_SKIP() << "no sound server: " << server.Error().toStdString();
        qputenv("ORVALE_AUDIO_BACKEND", "portaudio");
        const auto process = orvale::testing::StartProgram(QStringLiteral("orvale-demo-playout"), {"/Profile=Profile1"});
        qunsetenv("ORVALE_AUDIO_BACKEND");
        ASSERT_TRUE(process);
        QByteArray out;
        while (!out.contains("PositionChanged") && process->state() == QProcess::Running && process->waitForReadyRead(30000))
            out += process->readAllStandardOutput();
        ASSERT_TRUE(out.contains("PositionChanged")) << out.data() << process->readAllStandardError().data();
        {
            // It plays to this server, not to a sound card of the machine.
            orvale::testing::JackRecorder listener(2, 1.0);
            ASSERT_TRUE(listener.Open()) << listener.Error().toStdString();
            if (listener.ConnectFrom(QStringLiteral("PortAudio.*:out_")) == 0) {
                process->kill();
                process->waitForFinished(5000);
                GTEST_SKIP() << "PortAudio's default host API is not JACK on this machine (a sound card comes first)";
            }
        }
        QThread::msleep(500);
        if (c.stop)
            server.Suspend();
        else
            server.Kill();
        QElapsedTimer took;
        took.start();
        if (terminate) ::kill(pid_t(process->processId()), SIGTERM);
        const ProgramRun run = orvale::testing::FinishProgram(*process);
        EXPECT_LT(took.elapsed(), 15000) << "the run took " << took.elapsed() << " ms to end";
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_FALSE(run.out.contains("played to its end")) << run.out.data();
        EXPECT_FALSE(run.out.contains("ExtroReached")) << run.out.data();
        EXPECT_FALSE(run.out.contains("PlayerListCurrentItemChanged")) << run.out.data();
        // Noticed while it played, or when its stream would not close.
        EXPECT_TRUE(run.err.contains("stopped taking audio (its sound server has gone away") ||
                    run.err.contains("PortAudio did not answer within 2 s (its sound server has gone away)"))
            << run.err.data();
        if (terminate) EXPECT_TRUE(run.err.contains("interrupted: the list did not play to its end")) << run.err.data();
    }
}

} // namespace

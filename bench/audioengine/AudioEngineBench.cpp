// The audio engine's three figures, each in one run:
// - mixing: 12 controls playing 60 s 44.1 kHz stereo files into one 48 kHz
//   device, rendered on the null backend as fast as it goes, against
//   "sox -m" mixing the same 12 files to 48 kHz into /dev/null;
// - start latency: from StartAudio on a cued control to the file's first
//   sample in the output of the file backend, in samples;
// - real time: 12 controls playing for 30 s on the null backend paced by the
//   real clock while the user-interface thread stalls for 50 ms at a time;
//   the underruns are counted.
// A missed goal is printed as MISSED and makes the exit status 3 (the
// benchmarks' convention for scripts/bench).  The mixing ratio moves with the
// machine's load (each control resamples its own file, on a few decoding
// workers, while sox resamples the mix once): measure it on a quiet machine.
// A run that fails exits 1.
#include "components/audio/AudioFileObject.h"
#include "components/audioengine/VelvoPlayer.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include "bench/common/BenchGoals.h"
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvale::components::VelvoPlayer;
using orvale::components::audioengine::AudioEngine;

constexpr int kControls = 12;
constexpr int kSeconds = 60;

struct Files {
    QTemporaryDir dir;
    std::vector<QString> paths;
    Files() {
        for (int i = 0; i < kControls; ++i) {
            const QString path = dir.path() + QStringLiteral("/cart%1.wav").arg(i);
            SF_INFO info{};
            info.samplerate = 44100;
            info.channels = 2;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
            std::vector<int16_t> block(2 * 44100);
            for (int second = 0; second < kSeconds; ++second) {
                for (int n = 0; n < 44100; ++n) {
                    const double t = second + n / 44100.0;
                    const double v = 0.05 * std::sin(2 * M_PI * (220.0 + 55.0 * i) * t);
                    block[2 * n] = block[2 * n + 1] = int16_t(std::lrint(v * 32767));
                }
                sf_writef_short(f, block.data(), 44100);
            }
            sf_close(f);
            paths.push_back(path);
        }
    }
};

Files& files() {
    static Files f;
    return f;
}

std::vector<std::unique_ptr<VelvoPlayer>> startAll(const std::shared_ptr<AudioEngine>& engine) {
    std::vector<std::unique_ptr<VelvoPlayer>> players;
    for (const QString& path : files().paths) {
        auto p = std::make_unique<VelvoPlayer>(engine);
        if (p->OpenAudio(path) != 0 || p->CueAudio() != 0) return {};
        players.push_back(std::move(p));
    }
    for (auto& p : players) p->StartAudio();
    return players;
}

bool engineMix() {
    AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = true;
    auto engine = std::make_shared<AudioEngine>(options);
    auto players = startAll(engine);
    if (players.empty()) return false;
    engine->advance(kSeconds);
    return true;
}

bool soxMix() {
    std::string command = "sox -q -m";
    for (const QString& path : files().paths) command += " \"" + path.toStdString() + "\"";
    command += " -r 48000 -t wav /dev/null";
    return std::system(command.c_str()) == 0;
}

void BM_EngineMix12(benchmark::State& state) {
    for (auto _ : state)
        if (!engineMix()) state.SkipWithError("the files did not open");
}

void BM_SoxMix12(benchmark::State& state) {
    for (auto _ : state)
        if (!soxMix()) state.SkipWithError("sox failed");
}

BENCHMARK(BM_EngineMix12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SoxMix12)->Unit(benchmark::kMillisecond)->Iterations(1);

// The engine's and sox's times taken in turns, so that a busy machine slows
// both alike; the median of the ratios.
double medianMixRatio(int pairs) {
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!engineMix()) return 0;
        const double engine = double(t.nsecsElapsed());
        t.restart();
        if (!soxMix()) return 0;
        ratios.push_back(engine / double(std::max<qint64>(1, t.nsecsElapsed())));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

// Frames from StartAudio to the file's first sample in the file backend's output.
long startLatencySamples() {
    QTemporaryDir out;
    const int64_t before = 10;   // blocks rendered between cue and start
    {
        AudioEngine::Options options;
        options.backend = QStringLiteral("file:") + out.path();
        options.virtualClock = true;
        auto engine = std::make_shared<AudioEngine>(options);
        VelvoPlayer player(engine);
        if (player.OpenAudio(files().paths[0]) != 0 || player.CueAudio() != 0) return -1;
        engine->advance(double(before) / 100.0);
        player.StartAudio();
        engine->advance(0.1);
    }
    orvale::components::AudioFileObject written;
    if (!written.OpenForReading(out.path() + QStringLiteral("/device0.wav"))) return -1;
    std::vector<int16_t> samples;
    written.ReadSamples(written.LengthFrames(), samples);
    for (std::size_t i = 0; i < samples.size(); i += 2)
        if (samples[i] != 0 || samples[i + 1] != 0) return long(i / 2) - long(before * 480);
    return -1;
}

// Underruns of 12 controls playing for 30 s of the real clock while the
// user-interface thread stalls 50 ms after every short turn of its event loop.
long realTimeUnderruns() {
    AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = false;
    auto engine = std::make_shared<AudioEngine>(options);
    auto players = startAll(engine);
    if (players.empty()) return -1;
    QElapsedTimer clock;
    clock.start();
    const qint64 seconds = qEnvironmentVariableIntValue("ORVALE_BENCH_REALTIME_SECONDS") > 0
                               ? qEnvironmentVariableIntValue("ORVALE_BENCH_REALTIME_SECONDS")
                               : 30;
    while (clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer stall;
        stall.start();
        while (stall.elapsed() < 50) {}
    }
    return long(engine->underruns(0));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();
    orvale::bench::ConsoleReporter reporter(orvale::bench::OutputOptionsOf(argc, argv));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    constexpr int kPairs = 5;
    constexpr int kGoalMissed = 3;
    const double ratio = medianMixRatio(kPairs);
    constexpr double kMixGoal = 0.6;
    const bool mixMet = ratio <= kMixGoal;
    std::printf("engine / sox -m (12 files, 60 s to 48 kHz): %.2fx, median of %d interleaved repetitions (goal: at most 0.6x)%s\n",
                ratio, kPairs, mixMet ? "" : "  MISSED");
    const long latency = startLatencySamples();
    const bool latencyMet = latency <= 480;
    std::printf("start latency on the file backend: %ld samples (goal: at most 480, one block)%s\n", latency,
                latencyMet ? "" : "  MISSED");
    const long underruns = realTimeUnderruns();
    std::printf("underruns of 12 controls in real time with 50 ms stalls: %ld (goal: 0)%s\n", underruns,
                underruns == 0 ? "" : "  MISSED");
    benchmark::Shutdown();
    if (ratio <= 0 || latency < 0 || underruns < 0) return 1;
    if (!latencyMet || underruns != 0) return kGoalMissed;
    if (!mixMet) return kGoalMissed;
    return 0;
}

// The audio copy engine against the reference tools doing the same work in
// the same run: a 3-minute 44.1 kHz stereo WAV converted to 48 kHz 16-bit
// normalised WAV (engine and "sox ... rate 48000 norm"), and encoded to
// 128 kbit/s MP3 (engine and the lame program).  The ratios are printed at
// the end.
#include "tools/common/audiocopy/cCopyAudioFileNCT.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Files {
    QTemporaryDir dir;
    QString source;
    Files() {
        source = dir.path() + QStringLiteral("/source.wav");
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(QFile::encodeName(source).constData(), SFM_WRITE, &info);
        std::mt19937 noise(7);
        std::normal_distribution<double> n(0, 0.02);
        std::vector<int16_t> block(2 * 44100);
        for (int second = 0; second < 180; ++second) {
            for (int i = 0; i < 44100; ++i) {
                const double t = (second * 44100.0 + i) / 44100.0;
                const double l = 0.3 * std::sin(2 * M_PI * 440 * t) + 0.15 * std::sin(2 * M_PI * 3520 * t) + n(noise);
                const double r = 0.3 * std::sin(2 * M_PI * 660 * t) + 0.1 * std::sin(2 * M_PI * 7000 * t) + n(noise);
                block[2 * i] = int16_t(std::lrint(l * 32767));
                block[2 * i + 1] = int16_t(std::lrint(r * 32767));
            }
            sf_writef_short(f, block.data(), 44100);
        }
        sf_close(f);
    }
    QString out(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
};

Files& files() {
    static Files f;
    return f;
}

void run(benchmark::State& state, const std::string& command) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the reference tool failed");
}

void engineCopy(benchmark::State& state, int type, int rate, int bitRate, bool normalise, const char* name) {
    for (auto _ : state) {
        orvale::cCopyAudioFileNCT copy;
        copy.SetNormalise(normalise);
        copy.SetNormalisePercentage(100);
        auto format = std::make_shared<orvale::components::AudioFormatObject>();
        format->Type = type;
        format->FormatTag = 1;
        format->SampleRate = rate;
        format->Channels = 2;
        format->BitsPerSample = 16;
        format->BitRate = bitRate;
        orvale::cCopyAudioFileNCT::FormatPtr given = format;
        float start = -1, end = -1;
        if (copy.CopyAudioFile(files().source, files().out(name), given, start, end, false) != 0)
            state.SkipWithError("the engine failed");
    }
}

void BM_EngineWav48Normalised(benchmark::State& s) { engineCopy(s, 2, 48000, 0, true, "engine.wav"); }
void BM_SoxWav48Normalised(benchmark::State& s) {
    run(s, "sox -q \"" + files().source.toStdString() + "\" -b 16 \"" + files().out("sox.wav").toStdString() +
               "\" rate 48000 norm");
}
void BM_EngineMp3At128(benchmark::State& s) { engineCopy(s, 4, 44100, 128, false, "engine.mp3"); }
void BM_LameMp3At128(benchmark::State& s) {
    run(s, "lame --quiet -b 128 \"" + files().source.toStdString() + "\" \"" + files().out("lame.mp3").toStdString() + "\"");
}

BENCHMARK(BM_EngineWav48Normalised)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxWav48Normalised)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineMp3At128)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LameMp3At128)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each benchmark's time per iteration to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio(const std::string& prefixA, const std::string& prefixB) const {
        double a = 0, b = 0;
        for (const auto& [name, t] : seconds) {
            if (name.rfind(prefixA, 0) == 0) a = t;
            if (name.rfind(prefixB, 0) == 0) b = t;
        }
        return b > 0 ? a / b : 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();   // the source is made before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("engine / sox  (48 kHz normalised WAV): %.2f (goal at most 1.0)\n",
                reporter.ratio("BM_EngineWav48Normalised", "BM_SoxWav48Normalised"));
    std::printf("engine / lame (128 kbit/s MP3):        %.2f (goal at most 1.1)\n",
                reporter.ratio("BM_EngineMp3At128", "BM_LameMp3At128"));
    benchmark::Shutdown();
    return 0;
}

// The audio copy engine against the reference tools doing the same work in
// the same run, on a 3-minute 44.1 kHz stereo 16-bit WAV:
// - converted to a 48 kHz 16-bit WAV normalised to full scale: the engine,
//   and "sox -D ... rate 48000 norm" (-D: no dither, as the engine writes
//   16-bit samples without dither; sox's "norm" also reads the audio twice,
//   once for the peak);
// - encoded to 128 kbit/s MP3: the engine (libmp3lame), and the lame program
//   with "--noreplaygain" (the engine runs no ReplayGain analysis).
// Each reference runs as its own process, as a user would run it.  Goals, on
// the medians of interleaved repetitions: at most 1.0x sox, at most 1.1x lame.
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include "bench/common/BenchGoals.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    run(s, "sox -q -D \"" + files().source.toStdString() + "\" -b 16 \"" + files().out("sox.wav").toStdString() +
               "\" rate 48000 norm");
}
void BM_EngineMp3At128(benchmark::State& s) { engineCopy(s, 4, 44100, 128, false, "engine.mp3"); }
void BM_LameMp3At128(benchmark::State& s) {
    run(s, "lame --quiet --noreplaygain -b 128 \"" + files().source.toStdString() + "\" \"" + files().out("lame.mp3").toStdString() + "\"");
}

BENCHMARK(BM_EngineWav48Normalised)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SoxWav48Normalised)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EngineMp3At128)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LameMp3At128)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    files();   // the source is made before any timing
    return orvale::bench::RunWithGoals(
        argc, argv,
        {{"engine / sox -D (48 kHz normalised WAV)", "BM_EngineWav48Normalised", "BM_SoxWav48Normalised", 1.0},
         {"engine / lame --noreplaygain (128 kbit/s MP3)", "BM_EngineMp3At128", "BM_LameMp3At128", 1.1}});
}

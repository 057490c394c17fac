// LoadFromWAVFile on a file with cart and bext chunks, against libsndfile
// opening the same file and reading both chunks.  Prints ours / libsndfile.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>

using namespace orvale;

namespace {

QString benchFile() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    path = dir.path() + QStringLiteral("/bench.wav");
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    std::vector<short> samples(44100 * 2 * 5, 0);   // five seconds
    sf_write_short(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);
    cHardDiskItem r;
    r.ItemTitle = QStringLiteral("Benchmark title");
    r.SetArtistName(1, QStringLiteral("Benchmark artist"));
    r.SetDescription(1, QStringLiteral("A description"));
    r.Notes = QStringLiteral("Some studio notes for the benchmark");
    r.CopyrightComposer = QStringLiteral("Composer");
    r.SetIntroEnd(3.0f);
    r.SetExtro(4.0f);
    r.AudioEnd = 5.0f;
    r.EndType = cheFades;
    r.SaveToWAVFile(path, llfCartChunk | llfBext);
    return path;
}

void Ours(benchmark::State& state) {
    const QString path = benchFile();
    for (auto _ : state) {
        cHardDiskItem r;
        benchmark::DoNotOptimize(r.LoadFromWAVFile(path, llfCartChunk | llfBext));
    }
}

void Libsndfile(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(benchFile());
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* f = sf_open(path.constData(), SFM_READ, &info);
        SF_CART_INFO_VAR(4096) cart;
        SF_BROADCAST_INFO_VAR(4096) bext;
        benchmark::DoNotOptimize(sf_command(f, SFC_GET_CART_INFO, &cart, sizeof cart));
        benchmark::DoNotOptimize(sf_command(f, SFC_GET_BROADCAST_INFO, &bext, sizeof bext));
        sf_close(f);
    }
}

template <typename F>
double timePerCall(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

} // namespace

BENCHMARK(Ours);
BENCHMARK(Libsndfile);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QString path = benchFile();
    const QByteArray native = QFile::encodeName(path);
    const auto ours = [&] {
        cHardDiskItem r;
        r.LoadFromWAVFile(path, llfCartChunk | llfBext);
    };
    const auto theirs = [&] {
        SF_INFO info{};
        SNDFILE* f = sf_open(native.constData(), SFM_READ, &info);
        SF_CART_INFO_VAR(4096) cart;
        SF_BROADCAST_INFO_VAR(4096) bext;
        sf_command(f, SFC_GET_CART_INFO, &cart, sizeof cart);
        sf_command(f, SFC_GET_BROADCAST_INFO, &bext, sizeof bext);
        sf_close(f);
    };
    timePerCall(ours, 200);
    timePerCall(theirs, 200);
    const double a = timePerCall(ours, 3000);
    const double b = timePerCall(theirs, 3000);
    std::printf("LoadFromWAVFile %.1f us, libsndfile %.1f us, ratio ours/libsndfile %.2f\n", a * 1e6, b * 1e6, a / b);
    return 0;
}

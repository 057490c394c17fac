// LoadFromWAVFile on a five-second broadcast WAV file with cart and bext
// chunks, against libsndfile doing the same work: opening the file (which
// walks its RIFF chunks and reads "fmt ", "cart" and "bext"), copying the
// cart and bext chunks out, and closing it.  Ours does that and also decodes
// the chunks' code-page texts into the record.  Both run interleaved in one
// run; the goal is ours at most 1.0x libsndfile (medians of the repetitions).
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"

#include "bench/common/BenchGoals.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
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

} // namespace

BENCHMARK(Ours);
BENCHMARK(Libsndfile);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchFile();   // made before any timing
    return bench::RunWithGoals(argc, argv, {{"LoadFromWAVFile / libsndfile", "Ours", "Libsndfile", 1.0}});
}

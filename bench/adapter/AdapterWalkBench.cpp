// A store of 1,000 and of 99,999 generated carts, walked with
// GetFirstHDReference / GetNextHDReference and GetHDItem at the basic level,
// against a plain sequential read and unpack of the same list files.  After
// the run it prints the time ratio (goal: at most 10) and the walk's peak heap
// growth for both store sizes (goal: within 10% of each other).
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "adapter/cOrvalev2.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace orvale;

namespace {

struct Figures {
    double walkSeconds = 0, plainSeconds = 0;
    size_t walkPeakHeap = 0;
};
std::map<int, Figures> figures;

size_t heapInUse() { return mallinfo2().uordblks; }

QString storeFolder(int carts) { return QStringLiteral("d:\\Bench%1").arg(carts); }

// Every cart used, with titles, so that each read unpacks a full record.
void generateStore(int carts) {
    const QString folder = storeFolder(carts);
    platform::fs::MakeFolder(folder);
    auto& registry = platform::RegistryStore::Machine();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Bench%1").arg(carts);
    for (int i = 1; i <= 11; ++i)
        registry.WriteString(platform::RegRoot::LocalMachine, key, QStringLiteral("AudioLocation%1").arg(i), folder);
    QFile ini(platform::paths::ToNative(folder + QStringLiteral("\\Cartbnk.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\nVersion=2.6\r\n").arg(carts).toLatin1());
    ini.close();

    for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i) {
        const int32_t first = i == 11 ? 10001 : (i - 1) * 1000 + 1;
        const int32_t last = std::min(carts, i == 11 ? carts : i * 1000);
        QByteArray bytes;
        bytes.reserve((last - first + 1) * kInfoRecordSize);
        for (int32_t n = first; n <= last; ++n) {
            InfoWorkRecord w = MakeEmptyWorkRecord();
            w.Line1 = FixedLengthText(QStringLiteral("Cart title number %1 of the bench store").arg(n), 50);
            w.Line2 = FixedLengthText(QStringLiteral("Artist %1").arg(n % 97), 50);
            w.TotalLength = w.AudioEnd = w.AudioLength = 180.5f;
            w.LoopWord = int16_t(0x8003);
            const InfoRecord r = PackInfoRecord(w);
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        QFile list(platform::paths::ToNative(folder + QStringLiteral("\\Carts%1.lst").arg(i)));
        list.open(QIODevice::WriteOnly);
        list.write(bytes);
    }
}

std::shared_ptr<cOrvalev2> openStore(int carts) {
    auto adapter = std::make_shared<cOrvalev2>();
    auto settings = std::make_shared<cAudioSettings>();
    settings->ProfileName = QStringLiteral("Bench%1").arg(carts);
    adapter->SetAudioSettings(settings);
    if (!adapter->Initialise()) std::fprintf(stderr, "the bench store of %d carts did not open\n", carts);
    return adapter;
}

void BM_AdapterWalk(benchmark::State& state) {
    const int carts = int(state.range(0));
    auto adapter = openStore(carts);
    size_t peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t base = heapInUse();
        int64_t read = 0;
        for (QString ref = adapter->GetFirstHDReference(QString()); !ref.isEmpty();
             ref = adapter->GetNextHDReference(ref)) {
            enHDInfoLevel level = hiilBasic;
            const auto cart = adapter->GetHDItem(ref, level);
            benchmark::DoNotOptimize(cart);
            ++read;
            if ((read & 127) == 0) peak = std::max(peak, heapInUse() > base ? heapInUse() - base : 0);
        }
        figures[carts].walkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (read != carts) state.SkipWithError("the walk missed carts");
    }
    figures[carts].walkPeakHeap = peak;
    state.counters["carts"] = carts;
    state.counters["peak_heap_bytes"] = double(peak);
}

// The same list files read front to back, 300 bytes at a time, and unpacked.
void BM_PlainRead(benchmark::State& state) {
    const int carts = int(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int64_t read = 0;
        for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i) {
            QFile list(platform::paths::ToNative(storeFolder(carts) + QStringLiteral("\\Carts%1.lst").arg(i)));
            if (!list.open(QIODevice::ReadOnly)) continue;
            InfoRecord r;
            while (list.read(reinterpret_cast<char*>(&r), sizeof r) == sizeof r) {
                const InfoWorkRecord w = UnpackInfoRecord(r);
                benchmark::DoNotOptimize(w);
                ++read;
            }
        }
        figures[carts].plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(read);
    }
    state.counters["carts"] = carts;
}

BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AdapterWalk)->Arg(1000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("drives/d"));
    qputenv("ORVALE_ROOT", root.path().toUtf8());
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    generateStore(1000);
    generateStore(99999);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& big = figures[99999];
    const Figures& small = figures[1000];
    if (big.plainSeconds > 0)
        std::printf("walk / plain read, 99,999 carts: %.2f (goal at most 10)\n", big.walkSeconds / big.plainSeconds);
    if (small.walkPeakHeap > 0 || big.walkPeakHeap > 0)
        std::printf("walk peak heap growth: %zu bytes for 1,000 carts, %zu bytes for 99,999 carts\n",
                    small.walkPeakHeap, big.walkPeakHeap);
    return 0;
}

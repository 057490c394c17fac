// A store of 1,000 and of 99,999 generated carts, walked with
// GetFirstHDReference / GetNextHDReference and GetHDItem at the basic level,
// with the store's sequential reads on as the store's walkers run it (the
// cart lister, the browser's scan: records read ahead in blocks, one block
// held at a time), against a reference doing the same reading on its own: each list file read
// front to back with stdio, 300 bytes at a time into a packed struct of this
// file, and each record unpacked by hand: the three title lines decoded
// through a Windows-1252 table of this file into text, the numbers copied
// out.  It shares no code with the store.  Goals, judged on the medians of
// interleaved repetitions: the walk at most 5x the reference at 99,999
// carts, and memory flat (the walk's peak heap growth at 99,999 carts within
// 10% (and 64 KiB) of that at 1,000 carts).
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "bench/common/BenchGoals.h"
#include "bench/common/GeneratedCartStore.h"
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

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace orvale;
using namespace orvale::bench::store;

namespace {

// The walk's peak heap growth, by store size.
std::map<int, size_t> peakHeap;

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_AdapterWalk(benchmark::State& state) {
    const int carts = int(state.range(0));
    auto adapter = openStore(carts);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t base = heapInUse();
        int64_t read = 0;
        adapter->SetSequentialReads(true);
        for (QString ref = adapter->GetFirstHDReference(QString()); !ref.isEmpty();
             ref = adapter->GetNextHDReference(ref)) {
            enHDInfoLevel level = hiilBasic;
            const auto cart = adapter->GetHDItem(ref, level);
            benchmark::DoNotOptimize(cart);
            ++read;
            if ((read & 127) == 0) peak = std::max(peak, heapInUse() > base ? heapInUse() - base : 0);
        }
        adapter->SetSequentialReads(false);
        if (read != carts) state.SkipWithError("the walk missed carts");
    }
    peakHeap[carts] = std::max(peakHeap[carts], peak);
    state.counters["carts"] = carts;
    state.counters["peak_heap_bytes"] = double(peak);
}

void BM_PlainRead(benchmark::State& state) {
    const int carts = int(state.range(0));
    std::vector<QByteArray> paths;
    for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i)
        paths.push_back(QFile::encodeName(
            platform::paths::ToNative(storeFolder(carts) + QStringLiteral("\\Carts%1.lst").arg(i))));
    for (auto _ : state) {
        int64_t read = 0;
        for (const QByteArray& path : paths) {
            std::FILE* list = std::fopen(path.constData(), "rb");
            if (!list) continue;
            PlainRecord r;
            while (std::fread(&r, sizeof r, 1, list) == 1) {
                const PlainCart c = plainUnpack(r);
                benchmark::DoNotOptimize(c);
                ++read;
            }
            std::fclose(list);
        }
        if (read != carts) state.SkipWithError("the plain read missed carts");
    }
    state.counters["carts"] = carts;
}

BENCHMARK(BM_PlainRead)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AdapterWalk)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainRead)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AdapterWalk)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("drives/d"));
    qputenv("ORVALE_ROOT", root.path().toUtf8());
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    generateStore(1000);
    generateStore(99999);

    int status = bench::RunWithGoals(
        argc, argv, {{"walk / plain read, 99,999 carts", "BM_AdapterWalk/99999", "BM_PlainRead/99999", 5.0}});

    // Memory flat: the walk holds no more for 99,999 carts than for 1,000.
    const auto small = peakHeap.find(1000), big = peakHeap.find(99999);
    if (small != peakHeap.end() && big != peakHeap.end()) {
        const bool flat = double(big->second) <= double(small->second) * 1.1 + 65536;
        std::printf("walk peak heap growth: %zu bytes for 1,000 carts, %zu bytes for 99,999 carts (goal: flat) %s\n",
                    small->second, big->second, flat ? "met" : "MISSED");
        if (!flat && status == 0) status = bench::kGoalMissed;
    }
    return status;
}

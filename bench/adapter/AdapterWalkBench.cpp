// A store of 1,000 and of 99,999 generated carts, walked with
// GetFirstHDReference / GetNextHDReference and GetHDItem at the basic level,
// against a reference doing the same reading on its own: each list file read
// front to back with stdio, 300 bytes at a time into a packed struct of this
// file, and each record unpacked by hand: the three title lines decoded
// through a Windows-1252 table of this file into text, the numbers copied
// out.  It shares no code with the store.  Goals, judged on the medians of
// interleaved repetitions: the walk at most 10x the reference at 99,999
// carts, and memory flat (the walk's peak heap growth at 99,999 carts within
// 10% (and 64 KiB) of that at 1,000 carts).
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "bench/common/BenchGoals.h"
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

namespace {

// The walk's peak heap growth, by store size.
std::map<int, size_t> peakHeap;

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
        if (read != carts) state.SkipWithError("the walk missed carts");
    }
    peakHeap[carts] = std::max(peakHeap[carts], peak);
    state.counters["carts"] = carts;
    state.counters["peak_heap_bytes"] = double(peak);
}

// The reference's own picture of the stored record: its field layout, read
// with plain struct reads.
#pragma pack(push, 1)
struct PlainRecord {
    char title1a[20], title2a[20], title3a[20];
    int32_t backColour, textColour;
    int16_t endType;
    char title1b[30], title2b[30], title3b[30];
    char unused24[24];
    int32_t extraContentFlags;
    int16_t recordVersion;
    float hookStart, hookEnd;
    int16_t unused198, unused200;
    int16_t introStartHW, introEndHW, extroHW, hookStartHW, hookEndHW;
    double lastPlay[5];
    int16_t lastPlayLocation[5];
    float introStart, introEnd, extro, totalLength, audioStart, audioEnd, audioLength, loopStart, loopEnd;
    int16_t loopWord;
};
#pragma pack(pop)
static_assert(sizeof(PlainRecord) == 300);

// What the reference takes out of a record: the texts and the numbers.
struct PlainCart {
    QString line1, line2, line3;
    int32_t backColour, textColour;
    int16_t endType;
    float introStart, introEnd, extro, totalLength, audioStart, audioEnd, loopStart, loopEnd;
    double lastPlay[5];
    int16_t loopWord;
};

// Windows-1252: 0x80 to 0x9F are the code page's own, every other byte is
// its own code point.
std::array<char16_t, 256> windows1252() {
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[size_t(b)] = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
    return table;
}
const std::array<char16_t, 256> kCodePage = windows1252();

// A 50-character title line from its two stored parts.
QString plainLine(const char (&a)[20], const char (&b)[30]) {
    QString line(50, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    for (int k = 0; k < 20; ++k) out[k] = kCodePage[uint8_t(a[k])];
    for (int k = 0; k < 30; ++k) out[20 + k] = kCodePage[uint8_t(b[k])];
    return line;
}

PlainCart plainUnpack(const PlainRecord& r) {
    PlainCart c;
    c.line1 = plainLine(r.title1a, r.title1b);
    c.line2 = plainLine(r.title2a, r.title2b);
    c.line3 = plainLine(r.title3a, r.title3b);
    c.backColour = r.backColour;
    c.textColour = r.textColour;
    c.endType = r.endType;
    c.introStart = r.introStart;
    c.introEnd = r.introEnd;
    c.extro = r.extro;
    c.totalLength = r.totalLength;
    c.audioStart = r.audioStart;
    c.audioEnd = r.audioEnd;
    c.loopStart = r.loopStart;
    c.loopEnd = r.loopEnd;
    for (int k = 0; k < 5; ++k) c.lastPlay[k] = r.lastPlay[k];
    c.loopWord = r.loopWord;
    return c;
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
        argc, argv, {{"walk / plain read, 99,999 carts", "BM_AdapterWalk/99999", "BM_PlainRead/99999", 10.0}});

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

// The cart browser's display pass in list mode over a generated store of
// 10,000 carts through the file-based store, at the basic level: a search by
// title, which scans every cart and lists those found, against a reference
// that reads the same list files itself (plain struct reads, its own code
// page table) and filters the titles in a loop; goal at most 5x.  The pass
// yields to the event loop at its cadence (every 100th cart at the basic
// level), as in use.  Listing every cart is measured against the same
// reference and reported without a goal: there the cost is the list view's
// own rows (10,000 of them, made and destroyed on each pass), which no plain
// read has.
#include "bench/common/BenchGoals.h"
#include "bench/common/GeneratedCartStore.h"
#include "engine/browser/uAudioBrowser.h"
#include "platform/UiService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace orvale;
using namespace orvale::bench::store;

namespace {

constexpr int kCarts = 10000;
// Titles read "Cart title number N of the bench store": 111 of them hold "number 77".
const QString kSearch = QStringLiteral("number 77");
constexpr int kFound = 111;

std::shared_ptr<cOrvalev2> gStore;

void runBrowser(benchmark::State& state, const QString& search, int expected) {
    uAudioBrowser browser;
    browser.resize(800, 500);
    browser.SetPlayoutSystemAudio(gStore);
    browser.SetDisplayMode(dmList);
    browser.findChild<QComboBox*>(QStringLiteral("comboSearch"))->setEditText(search);
    auto* list = browser.findChild<QTreeWidget*>(QStringLiteral("lvwHDItems"));
    for (auto _ : state) {
        browser.UpdateDisplay();
        if (list->topLevelItemCount() != expected) state.SkipWithError("the pass listed other carts");
    }
    state.counters["carts"] = kCarts;
}

void BM_BrowserList(benchmark::State& state) { runBrowser(state, QStringLiteral("<All Audio>"), kCarts); }
void BM_BrowserSearch(benchmark::State& state) { runBrowser(state, kSearch, kFound); }

void BM_PlainTitleFilter(benchmark::State& state) {
    std::vector<QByteArray> paths;
    for (int16_t i = 1; i <= CartStore::CartLocationIndex(kCarts); ++i)
        paths.push_back(QFile::encodeName(
            platform::paths::ToNative(storeFolder(kCarts) + QStringLiteral("\\Carts%1.lst").arg(i))));
    for (auto _ : state) {
        int found = 0;
        for (const QByteArray& path : paths) {
            std::FILE* file = std::fopen(path.constData(), "rb");
            if (!file) continue;
            PlainRecord r;
            while (std::fread(&r, sizeof r, 1, file) == 1) {
                const PlainCart c = plainUnpack(r);
                if (c.line1.contains(kSearch, Qt::CaseInsensitive)) ++found;
            }
            std::fclose(file);
        }
        if (found != kFound) state.SkipWithError("the plain read found other carts");
    }
    state.counters["carts"] = kCarts;
}

BENCHMARK(BM_PlainTitleFilter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BrowserSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BrowserList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("drives/d"));
    qputenv("ORVALE_ROOT", root.path().toUtf8());
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    generateStore(kCarts);
    gStore = openStore(kCarts);
    const int status = bench::RunWithGoals(
        argc, argv,
        {{"browser title search / plain title filter, 10,000 carts", "BM_BrowserSearch", "BM_PlainTitleFilter", 5.0},
         {"browser list of every cart / plain title filter, 10,000 carts", "BM_BrowserList", "BM_PlainTitleFilter",
          0.0}});
    gStore.reset();
    return status;
}

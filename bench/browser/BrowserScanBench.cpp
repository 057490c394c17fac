// The cart browser's display pass and the Cartbank search over generated
// stores, through the file-based store at the basic level, against a
// reference that reads the same list files itself (plain struct reads, its
// own code page table) and filters the titles in a loop.
//
// - A title search in the browser's list mode (10,000 carts; 111 found):
//   goal at most 5x the plain filter of the same carts.
// - The browser's list of every cart (10,000 rows): goal at most 3x.  The
//   rows go into the list's own model as plain texts, one block at each
//   hand-over to the event loop (every 100th cart), while the list is hidden.
// - The Cartbank search of every cart of an 8,000-cart store (8,000 rows):
//   unsorted, goal at most 3x the plain title filter above (10,000 carts);
//   its ratio to the plain filter of the same 8,000 carts is reported too,
//   without a goal.  After the user clicked the Cart header (so each row goes
//   to its sorted place by binary search), goal at most 1.2x the same search
//   unsorted.
// Both controls yield to the event loop at their cadence, as in use, and
// are not shown, as in the browser's pass (whose list is hidden while it
// fills); with SHOWN set in the environment the search control is shown.
// Where the time goes: the browser's list and the search of every cart test
// nothing but whether a cart is used (the search: its title lines, length
// and ending), so they read each cart's list item alone (GetHDListItem: the
// record, its three title lines trimmed before they are decoded), not a
// whole cart.  Of the list pass's instructions about 60% are that read (a
// third of it the heap: each non-blank line is a text of its own), 12% the
// next reference, 7% each the hand-overs to the event loop and freeing the
// last pass's rows, 4% the range test; the rows themselves are a few shared
// strings each.  The title search still reads whole carts (GetHDItem) and
// tests them in the browser's cart test.
#include "bench/common/BenchGoals.h"
#include "bench/common/GeneratedCartStore.h"
#include "engine/browser/CartListWidgets.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/browser/uSearchCartbank.h"
#include "platform/UiService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace orvale;
using namespace orvale::bench::store;

namespace {

constexpr int kCarts = 10000;
constexpr int kSearchCarts = 8000;
// Titles read "Cart title number N of the bench store": 111 of them hold "number 77".
const QString kSearch = QStringLiteral("number 77");
constexpr int kFound = 111;

std::map<int, std::shared_ptr<cOrvalev2>> gStores;

void runBrowser(benchmark::State& state, const QString& search, int expected) {
    uAudioBrowser browser;
    browser.resize(800, 500);
    browser.SetPlayoutSystemAudio(gStores[kCarts]);
    browser.SetDisplayMode(dmList);
    browser.findChild<QComboBox*>(QStringLiteral("comboSearch"))->setEditText(search);
    auto* list = browser.findChild<CartListView*>(QStringLiteral("lvwHDItems"));
    for (auto _ : state) {
        browser.UpdateDisplay();
        if (list->RowCount() != expected) state.SkipWithError("the pass listed other carts");
    }
    state.counters["carts"] = kCarts;
}

void BM_BrowserList(benchmark::State& state) { runBrowser(state, QStringLiteral("<All Audio>"), kCarts); }
void BM_BrowserSearch(benchmark::State& state) { runBrowser(state, kSearch, kFound); }

// The search of every cart; with range(0) 1 the user clicked the Cart
// header before it.
void BM_CartbankSearch(benchmark::State& state) {
    uSearchCartbank search;
    search.SetPlayoutSystemAudio(gStores[kSearchCarts]);
    search.SetSearchText(QStringLiteral("<All Audio>"));
    if (qEnvironmentVariableIsSet("SHOWN")) search.show();
    auto* list = search.findChild<CartListView*>(QStringLiteral("lvwHDItems"));
    if (state.range(0) == 1) emit list->header()->sectionClicked(0);
    QApplication::processEvents();
    for (auto _ : state) {
        search.StartSearching();
        if (list->RowCount() != kSearchCarts) state.SkipWithError("the search listed other carts");
    }
    state.counters["carts"] = kSearchCarts;
}

void BM_PlainTitleFilter(benchmark::State& state) {
    const int carts = int(state.range(0));
    std::vector<QByteArray> paths;
    for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i)
        paths.push_back(QFile::encodeName(
            platform::paths::ToNative(storeFolder(carts) + QStringLiteral("\\Carts%1.lst").arg(i))));
    // "number 77" is in the titles of the carts whose number starts with 77.
    int expected = 0;
    for (int n = 1; n <= carts; ++n)
        if (QString::number(n).startsWith(QLatin1String("77"))) ++expected;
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
        if (found != expected) state.SkipWithError("the plain read found other carts");
    }
    state.counters["carts"] = carts;
}

BENCHMARK(BM_PlainTitleFilter)->Arg(kCarts)->Arg(kSearchCarts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BrowserSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BrowserList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CartbankSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("drives/d"));
    qputenv("ORVALE_ROOT", root.path().toUtf8());
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    for (int carts : {kCarts, kSearchCarts}) {
        generateStore(carts);
        gStores[carts] = openStore(carts);
    }
    const int status = bench::RunWithGoals(
        argc, argv,
        {{"browser title search / plain title filter, 10,000 carts", "BM_BrowserSearch", "BM_PlainTitleFilter/10000",
          5.0},
         {"browser list of every cart / plain title filter, 10,000 carts", "BM_BrowserList",
          "BM_PlainTitleFilter/10000", 3.0},
         {"Cartbank search of every cart, 8,000 carts, unsorted / plain title filter, 10,000 carts",
          "BM_CartbankSearch/0", "BM_PlainTitleFilter/10000", 3.0},
         {"Cartbank search of every cart, unsorted / plain title filter, both 8,000 carts", "BM_CartbankSearch/0",
          "BM_PlainTitleFilter/8000", 0.0},
         {"Cartbank search of every cart after a header click / the same search unsorted, 8,000 carts",
          "BM_CartbankSearch/1", "BM_CartbankSearch/0", 1.2}},
        // Each pass takes a few milliseconds: nine repetitions give a median
        // that one busy moment of the machine does not move.
        9);
    gStores.clear();
    return status;
}

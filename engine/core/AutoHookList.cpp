/*
 * Builds a list of hooks from candidate carts. BuildAutoHookList settles how many hooks to take
 * and adds the pre-roll, then either walks the first candidates in order or lets drawPositions
 * pick a seeded subset, and ends with the post-roll. Positions count from 1, so the vector that
 * drawPositions fills and SortIndexes orders carries a filler in entry 0. A framing cart that
 * cannot be read is left out and the list is still returned.
 */
#include "engine/core/AutoHookList.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/playout/cHardDiskItemsList.h"
#include "engine/stationdb/cHardDiskItems.h"
#include <bit>
#include <random>

namespace orvale {
namespace {

std::shared_ptr<cHardDiskItem> readCart(iPlaySysAudio& store, const QString& reference) {
    if (reference.isEmpty()) return nullptr;
    enHDInfoLevel level = hiilBasic;
    return store.GetHDItem(reference, level);
}

void addFraming(cHardDiskItemsList& list, iPlaySysAudio& store, const QString& reference) {
    if (auto cart = readCart(store, reference)) list.AddItem(std::move(cart), hlitFull);
}

bool hasReference(const std::shared_ptr<cHardDiskItem>& cart) { return cart && !cart->Reference.isEmpty(); }

const auto kFullSeparator = static_cast<enListItemType>(hlitSeparator | hlitFull);

// A generator that one seed always starts at the same place.
class SeededDraw {
public:
    // The seed's bit pattern starts the engine, not its whole-number part, so 0.25 and 0.5 give
    // different sequences.
    explicit SeededDraw(double seed) : engine_(std::bit_cast<uint64_t>(seed)) {}
    double next() { return std::generate_canonical<double, 53>(engine_); }   // in [0, 1)

private:
    std::mt19937_64 engine_;
};

// n of the first positions (1 to at most 255) without replacement, ascending.
std::vector<int16_t> drawPositions(int16_t candidates, int16_t n, double seed) {
    std::vector<int16_t> pool;
    // Of 300 candidates only positions 1 to 255 enter the pool.
    for (int16_t p = 1; p <= std::min<int16_t>(candidates, kMaximumAutoHooks); ++p) pool.push_back(p);
    SeededDraw draw(seed);
    std::vector<int16_t> drawn{0};
    for (int16_t i = 0; i < n && !pool.empty(); ++i) {
        // With 4 positions left and a draw of 0.6, 2.4 is cut to 2 and the third one left is
        // taken; erasing it below prevents a repeat.
        auto place = static_cast<size_t>(draw.next() * double(pool.size()));   // Int(r * size + 1) - 1
        // Guards the index should rounding bring the product up to the pool's size.
        if (place >= pool.size()) place = pool.size() - 1;
        drawn.push_back(pool[place]);
        pool.erase(pool.begin() + std::ptrdiff_t(place));
    }
    SortIndexes(drawn);
    return drawn;
}

} // namespace

std::shared_ptr<cHardDiskItemsList> BuildAutoHookList(const cHardDiskItems* cHDItems, iPlaySysAudio* clsPlaySysAudio,
                                                      int16_t NumberItems, const QString& PreRollHDRef,
                                                      const QString& SeparatorHDRef, const QString& PostRollHDRef,
                                                      enAutoHookItemSelection Mode, double RandomSeed) {
    if (!cHDItems || !clsPlaySysAudio) return nullptr;
    const int16_t candidates = cHDItems->Count();
    int16_t n = std::min(NumberItems, candidates);
    n = std::min(n, kMaximumAutoHooks);
    if (n == 0) return nullptr;

    auto list = std::make_shared<cHardDiskItemsList>();
    addFraming(*list, *clsPlaySysAudio, PreRollHDRef);
    const auto separator = readCart(*clsPlaySysAudio, SeparatorHDRef);

    // Taking all candidates leaves nothing to choose, so the seed then has no effect even in
    // random mode.
    if (n == candidates || Mode == laisNext) {
        // The first n candidates; one without a reference still takes its place.
        for (int16_t i = 1; i <= n; ++i) {
            const auto cart = cHDItems->Item(i);
            if (!hasReference(cart)) continue;
            if (separator && i > 1) list->AddItem(separator, kFullSeparator);
            list->AddItem(cart, hlitHook);
        }
    } else if (n > 0) {
        const std::vector<int16_t> drawn = drawPositions(candidates, n, RandomSeed);
        // Starts past the filler. A drawn cart without a reference is not replaced, so fewer than
        // n hooks may result.
        for (size_t k = 1; k < drawn.size(); ++k) {
            const auto cart = cHDItems->Item(drawn[k]);
            if (!hasReference(cart)) continue;
            if (separator) list->AddItem(separator, kFullSeparator);
            list->AddItem(cart, hlitHook);
        }
    }

    addFraming(*list, *clsPlaySysAudio, PostRollHDRef);
    return list;
}

void SortIndexes(std::vector<int16_t>& indexes) {
    const size_t upper = indexes.empty() ? 0 : indexes.size() - 1;
    for (size_t gap = upper / 2; gap >= 1; gap /= 2) {
        for (size_t i = gap + 1; i <= upper; ++i) {
            const int16_t value = indexes[i];
            size_t j = i;
            // Stopping at j <= gap keeps entry 0 out of the comparisons: {0, 9, 4, 7} becomes {0,
            // 4, 9, 7} and then {0, 4, 7, 9}.
            while (j > gap && indexes[j - gap] > value) {
                indexes[j] = indexes[j - gap];
                j -= gap;
            }
            indexes[j] = value;
        }
    }
}

} // namespace orvale

/*
 * Builds hook lists from numbered carts and compares the serialised result with the expected text.
 * In that text each entry is a number and a reference: 1 goes with the carts P and Q at the ends,
 * 5 with the separator S and 2 with a hook. The cases cover order, random choice by seed, limits,
 * carts that are left out, null or failing input, and the index sort. Most go through a helper
 * that makes its own cart store; those that look at the store or at single entries call the
 * builder directly.
 */
#include "engine/core/AutoHookList.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/playout/cHardDiskItemsList.h"
#include "engine/stationdb/cHardDiskItems.h"
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace orvale;

namespace {

// The hook runs from 5 to 9 seconds, well inside the 30 second audio, so the cart is playable
// until a test spoils one of its fields.
std::shared_ptr<cHardDiskItem> hookCart(const QString& reference) {
    auto item = std::make_shared<cHardDiskItem>();
    item->Reference = reference;
    item->AudioEnd = 30.0f;
    item->SetExtro(28.0f);
    item->HookStart = 5.0f;
    item->HookEnd = 9.0f;
    return item;
}

// A store of framing carts P, S and Q.
class FramingStore : public iPlaySysAudio {
public:
    // Notes the level asked for before looking at the reference, so requests for unknown carts are
    // recorded too. Any reference but P, S and Q gives null, which is how a test asks for a
    // framing cart that does not exist.
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override {
        levels.push_back(InfoLevel);
        if (HDRef == "P" || HDRef == "S" || HDRef == "Q") return hookCart(HDRef);
        return nullptr;
    }
    std::vector<enHDInfoLevel> levels;
};

// References are the numbers 1 to count as text, so a reference also tells the candidate's
// position. A count of 0 gives an empty collection.
cHardDiskItems candidates(int count) {
    cHardDiskItems items;
    for (int i = 1; i <= count; ++i) items.Add(hookCart(QString::number(i)));
    return items;
}

QString build(const cHardDiskItems& items, int16_t n, enAutoHookItemSelection mode, double seed = 1.0,
              const char* pre = "P", const char* separator = "S", const char* post = "Q") {
    FramingStore store;
    const auto list = BuildAutoHookList(&items, &store, n, pre, separator, post, mode, seed);
    return list ? list->Serialisation() : QStringLiteral("<none>");
}

TEST(AutoHookList, InOrderWithFraming) {
    const auto items = candidates(5);
    // Three hooks have two separators between them: P, 1, S, 2, S, 3, Q. The candidates 4 and 5
    // are not reached.
    EXPECT_EQ(build(items, 3, laisNext), "1|P|2|1|5|S|2|2|5|S|2|3|1|Q");
    // Random mode asking for every candidate gives the same order, whatever the seed.
    EXPECT_EQ(build(items, 5, laisRandom, 42.0), "1|P|2|1|5|S|2|2|5|S|2|3|5|S|2|4|5|S|2|5|1|Q");
    FramingStore store;
    BuildAutoHookList(&items, &store, 3, "P", "S", "Q", laisNext, 0);
    for (const auto level : store.levels) EXPECT_EQ(level, hiilBasic);
}

TEST(AutoHookList, RandomSubsetIsSortedSeededAndSeparated) {
    const auto items = candidates(5);
    FramingStore store;
    const auto list = BuildAutoHookList(&items, &store, 3, "P", "S", "Q", laisRandom, 7.5);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->NumberHookItems(), 3);
    ASSERT_EQ(list->NumberItems(), 8);   // P, (S, hook) x 3, Q
    EXPECT_EQ(list->Item(2).hdItem->Reference, "S");   // a separator right after the pre-roll
    int previous = 0;
    // With P first and a separator before each hook, the hooks stand at 3, 5 and 7.
    for (int16_t i = 3; i <= 7; i += 2) {
        const int number = list->Item(i).hdItem->Reference.toInt();
        // Strictly rising numbers show two things at once: the chosen hooks are in candidate order
        // and none was taken twice.
        EXPECT_GT(number, previous);
        previous = number;
    }
    EXPECT_EQ(build(items, 3, laisRandom, 7.5), list->Serialisation());
    // Different seeds choose different subsets at least sometimes.
    QStringList seen;
    // Three out of five can be chosen in ten ways, so two seeds may well agree; the check asks
    // just for more than one distinct result among ten seeds.
    for (double seed = 1; seed <= 10; ++seed) seen << build(items, 3, laisRandom, seed);
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1);
}

TEST(AutoHookList, NoListForNothingToPlay) {
    const auto none = candidates(0);
    const auto five = candidates(5);
    FramingStore store;
    // Zero hooks gives no list even though framing carts are named, unlike the negative count
    // below, which still gives the framing.
    EXPECT_EQ(build(five, 0, laisNext), "<none>");
    EXPECT_EQ(build(none, 3, laisNext), "<none>");
    EXPECT_EQ(BuildAutoHookList(nullptr, &store, 3, "P", "S", "Q", laisNext, 0), nullptr);
    EXPECT_EQ(BuildAutoHookList(&five, nullptr, 3, "P", "S", "Q", laisNext, 0), nullptr);
    EXPECT_EQ(build(five, -2, laisNext), "1|P|1|Q");   // framing only
}

TEST(AutoHookList, AtMost255HooksFromTheFirst255Candidates) {
    const auto items = candidates(400);
    FramingStore store;
    // The request for 300 and the 400 candidates both come down to 255. A random choice of 255 out
    // of 255 takes each one, so the last entry must be cart 255 whatever the seed.
    const auto list = BuildAutoHookList(&items, &store, 300, "", "", "", laisRandom, 3.0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->NumberItems(), 255);
    EXPECT_EQ(list->Item(255).hdItem->Reference, "255");
    const auto inOrder = BuildAutoHookList(&items, &store, 300, "", "", "", laisNext, 0);
    EXPECT_EQ(inOrder->NumberItems(), 255);
}

TEST(AutoHookList, MissingFramingAndUnplayableCartsAreLeftOut) {
    auto items = candidates(3);
    items.Item(1)->Reference.clear();     // passed over, its place still counts
    items.Item(2)->HookEnd = 5.0f;        // no hook length: the list refuses it
    // Cart 1 adds nothing, then come S, the refused cart 2, S and cart 3, which leaves S, S, 3. X
    // is unknown to the store and the last reference is empty, so neither end has a framing cart.
    EXPECT_EQ(build(items, 3, laisNext, 0, "X", "S", ""), "5|S|5|S|2|3");   // the separator still goes in
    // Without a separator cart nothing stands between the hooks.
    EXPECT_EQ(build(candidates(2), 2, laisNext, 0, "", "missing", ""), "2|1|2|2");
}

TEST(AutoHookList, TheRootObjectHandsEverythingOn) {
    cOrvale3 root;
    const auto items = candidates(5);
    FramingStore store;
    const auto list = root.CreateAutoHookList(&items, &store, 3, "P", "S", "Q", laisNext, 0);
    ASSERT_TRUE(list);
    // The seeds differ, 0 here and 1 in the helper, which does not matter when the hooks are taken
    // in order.
    EXPECT_EQ(list->Serialisation(), build(items, 3, laisNext));
}

TEST(AutoHookList, AStoreThatFailsGivesNoList) {
    // Throws where the other store would return a cart. The root object has to turn the exception
    // into a null list and not let it reach the caller.
    struct FailingStore : iPlaySysAudio {
        std::shared_ptr<cHardDiskItem> GetHDItem(const QString&, enHDInfoLevel&) override {
            throw std::runtime_error("store offline");
        }
    };
    cOrvale3 root;
    const auto items = candidates(3);
    FailingStore store;
    EXPECT_EQ(root.CreateAutoHookList(&items, &store, 3, "P", "", "", laisNext, 0), nullptr);
}

TEST(AutoHookList, SortIndexesSortsFromEntryOne) {
    // Entry 0 holds the largest value, so it would move to the end if the sort took it in. Callers
    // count from 1 and entry 0 must stay as it is.
    std::vector<int16_t> indexes{99, 5, 3, 9, 1, 7, 2};
    SortIndexes(indexes);
    EXPECT_EQ(indexes, (std::vector<int16_t>{99, 1, 2, 3, 5, 7, 9}));
    std::vector<int16_t> one{0, 4};
    SortIndexes(one);
    EXPECT_EQ(one, (std::vector<int16_t>{0, 4}));
}

} // namespace

/*
 * Checks the arithmetic and the rules of a cart list by adding carts made by the helper below and
 * reading the list back. A full item counts up to its extro, a hook item for its hook length;
 * TotalLength sums these, and ListLength adds what the last item plays beyond its extro. The cart
 * that hdItem() returns carries these sums too, so some tests read them there. Each test has its
 * own list, so their order does not matter.
 */
#include "engine/playout/cHardDiskItemsList.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// The hook starts at 10 s and is empty unless a length is given, so a hook item needs the fourth
// argument to be accepted.
std::shared_ptr<cHardDiskItem> cart(const char* reference, float extro, float audioEnd, float hookLength = 0.0f) {
    auto item = std::make_shared<cHardDiskItem>();
    item->Reference = QString::fromLatin1(reference);
    item->SetExtro(extro);
    item->AudioEnd = audioEnd;
    item->HookStart = 10.0f;
    item->HookEnd = 10.0f + hookLength;
    return item;
}

TEST(cHardDiskItemsList, ANewListIsEmpty) {
    const cHardDiskItemsList list;
    EXPECT_EQ(list.NumberItems(), 0);
    EXPECT_EQ(list.TotalLength(), 0.0f);
    EXPECT_EQ(list.HDReference(), "HookList");
    EXPECT_EQ(list.Serialisation(), "");
    EXPECT_EQ(list.Item(1).hdItem, nullptr);
}

TEST(cHardDiskItemsList, LengthsAndTheSyntheticCart) {
    cHardDiskItemsList list;
    ASSERT_TRUE(list.AddItem(cart("1", 170, 180), hlitFull));
    // The hook counts for its 12 s, not for the 60 s of audio, and has no extro part: 170 + 12 =
    // 182.
    ASSERT_TRUE(list.AddItem(cart("2", 0, 60, 12), hlitHook));
    EXPECT_EQ(list.Item(1).ImpactLength, 170.0f);
    EXPECT_EQ(list.Item(1).ExtroLength, 10.0f);
    EXPECT_EQ(list.Item(2).ImpactLength, 12.0f);
    EXPECT_EQ(list.Item(2).ExtroLength, 0.0f);
    EXPECT_EQ(list.TotalLength(), 182.0f);
    const auto synthetic = list.hdItem();
    EXPECT_EQ(synthetic->Extro(), 182.0f);
    EXPECT_EQ(synthetic->TotalLength, 182.0f);
    EXPECT_EQ(synthetic->AudioEnd, 182.0f);

    ASSERT_TRUE(list.AddItem(cart("3", 200, 215), hlitFull));
    EXPECT_EQ(list.TotalLength(), 382.0f);
    // Up to the extros the sum is 382; the last item's 215 - 200 = 15 s after its extro make 397.
    EXPECT_EQ(synthetic->TotalLength, 397.0f);   // the same object sees the recomputation
    EXPECT_EQ(synthetic->AudioEnd, 397.0f);
    EXPECT_EQ(list.ListLength(), 397.0f);
}

TEST(cHardDiskItemsList, TypesDecideRulesAndCounts) {
    cHardDiskItemsList list;
    const auto silent = cart("9", 0, 0);   // no audio, no hook
    EXPECT_FALSE(list.AddItem(silent, hlitFull));
    EXPECT_FALSE(list.AddItem(silent, hlitHook));
    EXPECT_FALSE(list.AddItem(nullptr, hlitSeparator));
    EXPECT_EQ(list.NumberItems(), 0);

    ASSERT_TRUE(list.AddItem(silent, hlitSeparator));   // a bare separator needs no audio
    EXPECT_EQ(list.TotalLength(), 0.0f);
    EXPECT_EQ(list.NumberSeparatorItems(), 1);

    // With both types set the length up to the extro is taken, not the 5 s hook, yet the item is
    // counted as a hook.
    ASSERT_TRUE(list.AddItem(cart("5", 30, 40, 5), static_cast<enListItemType>(3)));   // full + hook
    EXPECT_EQ(list.Item(2).ImpactLength, 30.0f);
    EXPECT_EQ(list.NumberHookItems(), 1);
    ASSERT_TRUE(list.AddItem(cart("6", 20, 25), static_cast<enListItemType>(5)));
    EXPECT_EQ(list.NumberSeparatorItems(), 2);
    EXPECT_EQ(list.Item(3).ItemType, 5);
}

TEST(cHardDiskItemsList, Serialisation) {
    cHardDiskItemsList list;
    list.AddItem(cart("1234", 10, 20), hlitFull);
    list.AddItem(cart("99", 10, 20), static_cast<enListItemType>(5));
    list.AddItem(cart("456", 0, 20, 3), hlitHook);
    // Each item gives its type number and then its reference, in list order.
    EXPECT_EQ(list.Serialisation(), "1|1234|5|99|2|456");
}

TEST(cHardDiskItemsList, RemovingAndClearing) {
    cHardDiskItemsList list;
    ASSERT_TRUE(list.AddItem(cart("1", 10, 12), hlitFull));
    // Items are numbered from 1, so 0 and 2 both miss a list of one.
    EXPECT_FALSE(list.RemoveItem(0));
    EXPECT_FALSE(list.RemoveItem(2));
    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(list.NumberItems(), 0);
    EXPECT_EQ(list.hdItem()->TotalLength, 0.0f);

    list.AddItem(cart("1", 10, 12), hlitFull);   // extro 2
    list.AddItem(cart("2", 20, 25), hlitFull);   // extro 5
    list.AddItem(cart("3", 0, 20, 4), hlitHook);
    EXPECT_TRUE(list.RemoveItem(2));
    EXPECT_EQ(list.Item(2).hdItem->Reference, "3");
    EXPECT_EQ(list.TotalLength(), 14.0f);
    EXPECT_TRUE(list.RemoveItem(2));   // the new last item's extro counts again
    EXPECT_EQ(list.ListLength(), 12.0f);
    list.ClearItems();
    EXPECT_EQ(list.NumberItems(), 0);
    EXPECT_EQ(list.hdItem()->Extro(), 0.0f);
    EXPECT_EQ(list.HDReference(), "HookList");
}

TEST(cHardDiskItemsList, TheSameCartMayBeAddedAgainAndLengthsAreTakenOnce) {
    cHardDiskItemsList list;
    const auto shared = cart("7", 10, 15);
    list.AddItem(shared, hlitFull);
    list.AddItem(shared, hlitFull);
    shared->SetExtro(100);
    // Still 2 x 10 s: the extro set after adding changes nothing in the list.
    EXPECT_EQ(list.TotalLength(), 20.0f);
    EXPECT_EQ(list.Item(2).hdItem, shared);
}

} // namespace

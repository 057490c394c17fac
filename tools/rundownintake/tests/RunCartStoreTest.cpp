#include "tools/rundownintake/RunCartStore.h"
#include "testsupport/MemoryCartStore.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace orvale;
using namespace orvale::rundownintake;
using namespace orvale::testing;

namespace {

int ReadsOf(const MemoryCartStore& store, const QString& reference) {
    return int(std::count(store.Reads().begin(), store.Reads().end(), reference));
}

std::shared_ptr<cHardDiskItem> Read(cRunCartStore& run, const QString& reference, enHDInfoLevel level) {
    return run.GetHDItem(reference, level);
}

} // namespace

// A read is remembered by the level asked and the reference as asked, each
// apart: a cart read at the basic level is read again at the full one, and a
// cart the store has none of stays none without a second read.  Every read
// hands out a copy of its own, and a save through the run's store forgets
// what was read.
TEST(RunCartStore, RemembersEachReadByLevelAndReferenceAndForgetsOnASave) {
    auto store = std::make_shared<MemoryCartStore>();
    store->HighestCart = 5000;
    store->Add("3001", 200, 190).ItemTitle = "Song One";
    cRunCartStore run(store);

    auto basic = Read(run, "3001", hiilBasic);
    ASSERT_TRUE(basic);
    basic->ItemTitle = "changed by its reader";
    EXPECT_EQ(Read(run, "3001", hiilBasic)->ItemTitle, "Song One");
    EXPECT_EQ(ReadsOf(*store, "3001"), 1);
    EXPECT_EQ(Read(run, "3001", hiilFull)->ItemTitle, "Song One");
    EXPECT_EQ(ReadsOf(*store, "3001"), 2);
    EXPECT_EQ(store->Levels().back(), hiilFull);
    Read(run, " 3001", hiilBasic);   // another text of the reference is another read
    EXPECT_EQ(ReadsOf(*store, " 3001"), 1);

    EXPECT_FALSE(Read(run, "6000", hiilBasic));   // past the store's highest cart: none
    EXPECT_FALSE(Read(run, "6000", hiilBasic));
    EXPECT_EQ(ReadsOf(*store, "6000"), 1);

    cHardDiskItem saved = *Read(run, "3001", hiilBasic);
    saved.ItemTitle = "Song One, saved";
    run.SaveHDItem("3001", saved, hiilBasic, false, false);
    EXPECT_EQ(Read(run, "3001", hiilBasic)->ItemTitle, "Song One, saved");
    EXPECT_EQ(ReadsOf(*store, "3001"), 3);
}

/*
 * Checks that a new play log record holds zero numbers, empty strings and no cart, and that flags
 * and the shared cart pointer read back exactly as they were set.
 */
#include "cartbank/cHardDiskItem.h"
#include "engine/playout/cPlayLog.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

TEST(cPlayLog, ANewRecordIsEmptyAndValuesAreKeptUnchanged) {
    cPlayLog log;
    EXPECT_EQ(log.StartDate, 0);
    EXPECT_EQ(log.StartTime, 0.0f);
    EXPECT_EQ(log.Duration, 0.0f);
    EXPECT_EQ(log.Flags, 0);
    EXPECT_EQ(log.LogReference, 0.0);
    EXPECT_TRUE(log.LoginName.isEmpty() && log.PlayReference.isEmpty() && log.HardwareState.isEmpty() &&
                log.OnAirReference.isEmpty() && log.LogPath.isEmpty());
    EXPECT_EQ(log.HardDiskItem, nullptr);

    // Or-ing two unscoped enum values gives an integer, so it is cast back; 20480 is 16384 + 4096,
    // two bits set at once.
    log.Flags = static_cast<enPlayLogFlags>(plfPreviewMode | plfListMode);
    EXPECT_EQ(log.Flags, 20480);
    // The on-air values carry the on-air bit.
    for (enPlayLogFlags f : {plfAlwaysOnAir, plfSimpleOnAir, plfAdvancedOnAir, plfAdvancedOnAirRelay})
        EXPECT_TRUE(f & plfOnAir) << f;

    auto cart = std::make_shared<cHardDiskItem>();
    log.HardDiskItem = cart;
    EXPECT_EQ(log.HardDiskItem, cart);   // shared, not copied
    log.HardDiskItem = nullptr;
    EXPECT_EQ(log.HardDiskItem, nullptr);
}

} // namespace

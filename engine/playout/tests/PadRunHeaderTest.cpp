// The pad run's header on its own, before any other include: it must bring
// everything its inline members use (the player set is held by a QPointer,
// which needs the complete class).
#include "engine/playout/cPadRun.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(PadRunHeader, CompilesAloneAndHandsBackItsPlayers) {
    cPadRun run;
    EXPECT_EQ(run.Players(), nullptr);
}

} // namespace
} // namespace orvale

// A host that changes the player set from inside a report: the player that
// reports is torn down, but not destroyed inside its own call.
#include "cartbank/cAudioSettings.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PlayoutTestSupport.h"

namespace orvale {
namespace {

TEST(PlayersReentry, AHostMayDropThePlayerThatReports) {
    cAudioSettings profile;
    profile.NumberPlayers = 2;
    ASSERT_TRUE(profile.SaveProfile(QStringLiteral("Studio")));
    testing::AudioTestPump pump;
    cPlayers set{pump.engine};
    ASSERT_TRUE(set.LoadProfile(QStringLiteral("Studio")));
    // The hook end closes player 2 from the engine's own report: nobody but
    // the set holds the player while its Closing is handled.
    auto hook = testing::MakeCart(QStringLiteral("1001"), 5);
    hook->HookStart = 1;
    hook->HookEnd = 1.2f;
    ASSERT_TRUE(set.Player(2)->PlayItemHook(hook));
    QObject guard;
    QObject::connect(&set, &cPlayers::PlayerEvent, &guard, [&](int16_t p, enPlayerEvent c, float, float) {
        if (p == 2 && c == peClosing) set.SetNumberPlayers(1);
    });
    pump.advance(0.5);
    EXPECT_EQ(set.NumberPlayers(), 1);
    EXPECT_EQ(set.Player(2), nullptr);
}

} // namespace
} // namespace orvale

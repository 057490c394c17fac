/*
 * Drives a pad run through its players on a virtual clock and checks when the pad cues, starts,
 * waits and ends. StartRun(0) cues the first cart without starting it, and the test plays it as a
 * user would. From then on tick moves the audio and calls PlaybackStep, where the pad compares the
 * current cart's position with its segue point, cues the next cart and starts it.
 */
#include "cartbank/cAudioSettings.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PadTestSupport.h"
#include "testsupport/MemoryCartStore.h"

namespace orvale {
namespace {

using testing::MakeCart;

class PadPlaybackTest : public ::testing::Test {
protected:
    void load(int32_t count) {
        testing::LoadPlayers(players, count);
        pad.SetPlayoutSysAudio(store);
        pad.SetPlayers(&players);
        pad.ShowMessage = [this](const QString& text, int) { messages << text; };
    }
    // A cart `seconds` long with its segue point at `extro`.
    void cart(const QString& reference, double seconds, float extro, float hookStart = 0, float hookEnd = 0) {
        testing::PutPadCart(*store, reference, seconds, extro, hookStart, hookEnd);
    }
    void run(std::initializer_list<const char*> references) {
        for (const char* r : references) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));
    }
    // The pad's 100 ms timer on the virtual clock.
    void tick(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest step, so 4.8 s gives 48 steps even if
        // the product falls just below 48.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            // The audio moves before the pad looks, so a segue point can be noticed up to 0.1 s
            // late.
            pump.advance(0.1);
            pad.PlaybackStep();
        }
    }
    std::shared_ptr<cPlayer> player(int16_t n) { return players.Player(n); }

    testing::AudioTestPump pump;
    cPlayers players{pump.engine};
    std::shared_ptr<testing::MemoryCartStore> store = std::make_shared<testing::MemoryCartStore>();
    cPadRun pad;
    QStringList messages;
};

TEST_F(PadPlaybackTest, SeveralPlayersCueTenSecondsAheadAndStartAtTheExtro) {
    load(2);
    cart(QStringLiteral("1"), 20, 15);
    cart(QStringLiteral("2"), 12, 10);
    run({"1", "2"});
    ASSERT_TRUE(pad.StartRun(0));
    EXPECT_EQ(pad.CurrentPlayer(), 1);
    EXPECT_EQ(player(1)->Status(), psCued);   // cued, not started
    tick(2);
    EXPECT_FALSE(pad.NextCued());            // not moved on by time before it starts
    ASSERT_TRUE(player(1)->PlayItem());
    // The extro at 15 s less the 10 s of warning puts the cue at 5 s played: 4.8 s is too early,
    // 5.2 s is past it.
    tick(4.8);
    EXPECT_FALSE(pad.NextCued());
    tick(0.4);
    EXPECT_TRUE(pad.NextCued());
    EXPECT_EQ(pad.NextPlayer(), 2);
    EXPECT_EQ(player(2)->Status(), psCued);
    tick(9.6);   // 14.8 s played
    EXPECT_EQ(pad.CurrentIndex(), 1);
    tick(0.3);
    EXPECT_EQ(pad.CurrentIndex(), 2);
    EXPECT_EQ(pad.CurrentPlayer(), 2);
    EXPECT_EQ(player(2)->Status(), psPlaying);
    EXPECT_EQ(player(1)->Status(), psPlaying);   // its tail goes on under the next cart
    ASSERT_TRUE(player(2)->CloseItem());         // the host closes the last cart
    tick(0.2);
    // The run ends once its last cart has closed, though cart 1, at about 15.3 of its 20 s, has
    // not finished.
    EXPECT_FALSE(pad.Running());
    EXPECT_EQ(pad.CurrentIndex(), 0);
}

TEST_F(PadPlaybackTest, OnePlayerCuesNothingAheadAndStartsTheNextWhenItCloses) {
    load(1);
    cart(QStringLiteral("1"), 3, 2);
    cart(QStringLiteral("2"), 3, 2);
    run({"1", "2"});
    ASSERT_TRUE(pad.StartRun(0));
    ASSERT_TRUE(player(1)->PlayItem());
    tick(2.5);
    // NextCued is set though nothing was loaded: cart 1 still holds the one player after its extro
    // at 2 s, and NextPlayer 0 means that none was assigned. Closing cart 1 frees the player, and
    // the next step loads and starts cart 2 there.
    EXPECT_TRUE(pad.NextCued());
    EXPECT_EQ(pad.NextPlayer(), 0);
    EXPECT_EQ(player(1)->HDReference(), QStringLiteral("1"));
    ASSERT_TRUE(player(1)->CloseItem());
    tick(0.1);
    EXPECT_EQ(pad.CurrentIndex(), 2);
    EXPECT_EQ(player(1)->HDReference(), QStringLiteral("2"));
    EXPECT_EQ(player(1)->Status(), psPlaying);
}

TEST_F(PadPlaybackTest, HooksStartTheNextAQuarterSecondEarly) {
    load(2);
    cart(QStringLiteral("1"), 20, 18, 2, 6);
    cart(QStringLiteral("2"), 10, 8);
    run({"1", "2"});
    pad.SetHooksOnly(true);
    ASSERT_TRUE(pad.StartRun(0));
    ASSERT_TRUE(player(1)->PlayItemHook());
    pump.advance(0.2);
    pad.PlaybackStep();
    EXPECT_TRUE(pad.NextCued());   // within 10 s of the hook's end
    while (player(1)->SecondsPlayed() + 0.25f < 5.6f) tick(0.1);
    // The segue is due at 6 - 0.25 = 5.75 s in the cart's own time. The loop above stops between
    // 5.35 and about 5.45 s, so cart 1 must still be current.
    EXPECT_EQ(pad.CurrentIndex(), 1);
    while (pad.CurrentIndex() == 1 && player(1)->SecondsPlayed() < 6) tick(0.1);
    EXPECT_EQ(pad.CurrentIndex(), 2);
    EXPECT_GE(player(1)->SecondsPlayed() + 0.25f, 6.0f - 0.11f);
    EXPECT_LT(player(1)->SecondsPlayed(), 6.0f);
}

TEST_F(PadPlaybackTest, PausesLeaveTheNextCartCuedAndLoopSkipsThem) {
    load(2);
    cart(QStringLiteral("1"), 4, 3);
    cart(QStringLiteral("2"), 4, 3);
    run({"-1", "1", "-1", "-1", "2"});
    EXPECT_FALSE(pad.StartRun(0));   // item 1 is a pause
    pad.RemoveHDItem(1);
    pad.LoopMode = true;
    ASSERT_TRUE(pad.StartRun(0));
    ASSERT_TRUE(player(1)->PlayItem());
    tick(3.2);
    EXPECT_EQ(pad.CurrentIndex(), 4);             // two pauses behave like one
    EXPECT_EQ(player(pad.CurrentPlayer())->Status(), psCued);
    tick(3);
    EXPECT_EQ(pad.CurrentIndex(), 4);             // waits to be started by hand
    // Frees player 1 for cart 1's second turn, as cart 2 occupies the other player.
    ASSERT_TRUE(player(1)->CloseItem());          // cart 1 has ended
    ASSERT_TRUE(player(pad.CurrentPlayer())->PlayItem());
    tick(3.2);
    EXPECT_EQ(pad.CurrentIndex(), 1);             // loops to the first cart
    EXPECT_EQ(player(pad.CurrentPlayer())->Status(), psPlaying);
    EXPECT_TRUE(pad.Running());
}

TEST_F(PadPlaybackTest, LoopWithOnlyPausesAfterTheLastCartKeepsRunning) {
    load(2);
    cart(QStringLiteral("1"), 3, 2);
    run({"1", "-1"});
    pad.LoopMode = true;
    ASSERT_TRUE(pad.StartRun(0));
    ASSERT_TRUE(player(1)->PlayItem());
    tick(5);
    // 5 s is past cart 1's extro and its end at 3 s, yet the run stays on with no next player;
    // StopRun is what ends it here.
    EXPECT_TRUE(pad.Running());
    EXPECT_EQ(pad.NextPlayer(), 0);
    pad.StopRun();
    EXPECT_FALSE(pad.Running());
}

TEST_F(PadPlaybackTest, StoppingLeavesAPlayingItemAndClosesWhatWaits) {
    load(2);
    cart(QStringLiteral("1"), 8, 6);
    cart(QStringLiteral("2"), 8, 6);
    run({"1", "2"});
    ASSERT_TRUE(pad.StartRun(0));
    pad.StopRun();
    EXPECT_EQ(player(1)->Status(), psClosed);   // a cued current item is closed
    ASSERT_TRUE(pad.StartRun(0));
    ASSERT_TRUE(player(1)->PlayItem());
    // An extro at 6 s is inside the 10 s of warning from the start, so cart 2 is cued within the
    // first steps.
    tick(0.5);
    ASSERT_EQ(player(2)->Status(), psCued);
    pad.StopRun();
    EXPECT_EQ(player(1)->Status(), psPlaying);
    EXPECT_EQ(player(2)->Status(), psClosed);
    EXPECT_EQ(pad.CurrentIndex(), 0);
}

TEST_F(PadPlaybackTest, StartMenuOffersLoadedPlayersAndStartsAfterTheChosenCart) {
    load(3);
    cart(QStringLiteral("1"), 6, 4);
    cart(QStringLiteral("7"), 3, 3);
    run({"1"});
    enHDInfoLevel level = hiilBasic;
    // Played outside the run, so that player 2 is the one holding a cart when the start menu is
    // offered.
    ASSERT_TRUE(player(2)->PlayItem(store->GetHDItem(QStringLiteral("7"), level)));
    std::vector<int16_t> offered;
    pad.ChooseStart = [&](const std::vector<int16_t>& players) { offered = players; return -1; };
    EXPECT_FALSE(pad.StartRun());   // dismissed
    EXPECT_EQ(offered, std::vector<int16_t>{2});
    EXPECT_EQ(pad.Count(), 1);
    // The title is trimmed, and the ampersand makes the digit the menu's shortcut key.
    EXPECT_EQ(cPadRun::StartMenuCaption(2, QStringLiteral(" Title 7 ")),
              QStringLiteral("Start after: 'Title 7' in Cart Player &2"));

    pad.ChooseStart = [](const std::vector<int16_t>&) { return 2; };
    // Cart 7 becomes item 1 and the current item while it goes on sounding; cart 1 moves to item
    // 2.
    ASSERT_TRUE(pad.StartRun());
    EXPECT_TRUE(pad.InsertedFromPlayer());
    EXPECT_EQ(pad.Item(1)->Reference, QStringLiteral("7"));
    EXPECT_EQ(pad.CurrentPlayer(), 2);
    tick(1.2);                      // 7 is within 10 s of its end: cart 1 is cued
    EXPECT_EQ(pad.NextIndex(), 2);
    // Items before and at the current one stay; later edits keep the
    // current and next items where they are.
    EXPECT_FALSE(pad.RemoveHDItem(1));
    cart(QStringLiteral("8"), 3, 3);
    // The order becomes 8, 7, 1, so current and next move up to 2 and 3. Moving 8 to the end gives
    // 7, 1, 8 and brings them back to 1 and 2.
    ASSERT_TRUE(pad.InsertHDItem(1, QStringLiteral("8")));
    EXPECT_EQ(pad.CurrentIndex(), 2);
    EXPECT_EQ(pad.NextIndex(), 3);
    ASSERT_TRUE(pad.MoveItem(1, 3));
    EXPECT_EQ(pad.CurrentIndex(), 1);
    EXPECT_EQ(pad.NextIndex(), 2);
    EXPECT_EQ(pad.Item(pad.NextIndex())->Reference, QStringLiteral("1"));
    tick(2.5);
    EXPECT_EQ(pad.Item(pad.CurrentIndex())->Reference, QStringLiteral("1"));
    ASSERT_TRUE(pad.RemoveHDItem(3));   // cart 8, after the current item
    tick(3);
    ASSERT_TRUE(player(pad.CurrentPlayer())->CloseItem());
    tick(0.2);
    EXPECT_FALSE(pad.Running());
    EXPECT_EQ(pad.Count(), 1);          // the inserted cart 7 went again
    EXPECT_EQ(pad.Item(1)->Reference, QStringLiteral("1"));
}

TEST_F(PadPlaybackTest, AStartAfterACartTheStoreRefusesKeepsTheRunsFirstItem) {
    load(2);
    cart(QStringLiteral("1"), 3, 2);
    run({"1"});
    auto unknown = MakeCart(QStringLiteral("4444"), 3);   // not in the store
    ASSERT_TRUE(player(2)->PlayItem(unknown));
    pad.ChooseStart = [](const std::vector<int16_t>&) { return 2; };
    // Cart 4444 cannot be inserted because the store does not hold it. The run still starts, from
    // item 1 on the free player 1, and there is nothing to take off the pad at its end.
    ASSERT_TRUE(pad.StartRun());
    EXPECT_FALSE(pad.InsertedFromPlayer());
    EXPECT_EQ(pad.CurrentPlayer(), 1);
    ASSERT_TRUE(player(1)->PlayItem());
    tick(3.2);
    ASSERT_TRUE(player(1)->CloseItem());
    tick(0.1);
    EXPECT_FALSE(pad.Running());
    EXPECT_EQ(pad.Count(), 1);
}

TEST_F(PadPlaybackTest, NoFreePlayerRefusesTheStart) {
    load(1);
    cart(QStringLiteral("1"), 3, 2);
    cart(QStringLiteral("2"), 3, 2);
    run({"1"});
    enHDInfoLevel level = hiilBasic;
    ASSERT_TRUE(player(1)->PlayItem(store->GetHDItem(QStringLiteral("2"), level)));
    // The one player is busy with a cart from outside the run, so there is nowhere to cue item 1.
    // The start is refused with a message and Running stays false.
    EXPECT_FALSE(pad.StartRun(0));
    EXPECT_EQ(messages, QStringList{QStringLiteral("There are no empty Players available to use")});
    EXPECT_FALSE(pad.Running());
}

} // namespace
} // namespace orvale

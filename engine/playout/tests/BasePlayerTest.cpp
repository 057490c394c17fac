/*
 * Runs base players on a pumped audio engine and checks their status, their reports and the values
 * they hand to the audio control. Time moves when a test advances the pump, and the recording
 * parent keeps each numbered report for comparison. A test usually brings a player to a known
 * state, clears the recorded reports, does one operation and compares what came back. The second
 * fixture puts two players on one engine to check how a sweeper and a main item start each other
 * and how the main item's level drops meanwhile.
 */
#include "components/audioengine/VelvoPlayer.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include <QDir>
#include "components/helpers/DateTimeHelper.h"
#include <algorithm>
#include <functional>

namespace orvale {
namespace {

using testing::MakeCart;
using Cart = std::shared_ptr<cHardDiskItem>;
using Codes = std::vector<int32_t>;

// The player holds a plain pointer to the parent and works on the pump's engine. It is declared
// last so that it is destroyed first, while both still exist.
class BasePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player.SetParentPlayers(&parent);
        player.Initialise(1, parent.settings);
    }
    testing::AudioTestPump pump;
    testing::RecordingParent parent;
    cBasePlayer player{pump.engine};
};

enum class From { Closed, Open, Cued, Playing, Paused, Locked };

// One row of the status table: the state to start from, the operation, its return value, the
// status it leaves and the exact report codes in order. An empty code list means that the
// operation must stay silent.
struct StatusCase {
    const char* name;
    From from;
    std::function<bool(cBasePlayer&, const Cart& a, const Cart& b)> operation;
    bool result;
    enPlayerStatus after;
    Codes reports;
};

TEST_F(BasePlayerTest, StatusChangesAndTheirReports) {
    const Cart a = MakeCart(QStringLiteral("1001"), 30);
    const Cart b = MakeCart(QStringLiteral("1002"), 30);
    // A copy of the first cart with a reference of its own and a file name that does not exist.
    // Opening it reports 15 without the 14 that follows a successful open, and leaves the player
    // closed.
    const Cart missing = std::make_shared<cHardDiskItem>(*a);
    missing->Reference = QStringLiteral("1003");
    missing->AudioFileName = QDir(testing::MachineRoot()).filePath(QStringLiteral("none.wav"));
    using P = cBasePlayer&;
    // The rows show how operations build on each other: playing from closed reports the open (15,
    // 14), the cue (11) and the play (5), while playing from open needs only 11 and 5. Opening
    // another cart first closes the present one (19, 18). Asking for a state already reached may
    // succeed silently, as with cue on cued, or report again, as with pause on paused.
    const StatusCase cases[] = {
        {"open", From::Closed, [](P p, auto& a, auto&) { return p.OpenItem(a, 100); }, true, psOpen, {15, 14}},
        {"cue closed", From::Closed, [](P p, auto& a, auto&) { return p.CueItem(a); }, true, psCued, {15, 14, 11}},
        {"play closed", From::Closed, [](P p, auto& a, auto&) { return p.PlayItem(a); }, true, psPlaying, {15, 14, 11, 5}},
        {"play closed, no cart", From::Closed, [](P p, auto&, auto&) { return p.PlayItem(); }, false, psClosed, {}},
        {"open same cart", From::Open, [](P p, auto& a, auto&) { return p.OpenItem(a, 100); }, false, psOpen, {}},
        {"open another", From::Open, [](P p, auto&, auto& b) { return p.OpenItem(b, 100); }, true, psOpen, {19, 18, 15, 14}},
        {"cue open", From::Open, [](P p, auto&, auto&) { return p.CueItem(); }, true, psCued, {11}},
        {"play open", From::Open, [](P p, auto&, auto&) { return p.PlayItem(); }, true, psPlaying, {11, 5}},
        {"cue cued", From::Cued, [](P p, auto&, auto&) { return p.CueItem(); }, true, psCued, {}},
        {"play cued", From::Cued, [](P p, auto&, auto&) { return p.PlayItem(); }, true, psPlaying, {5}},
        {"pause cued", From::Cued, [](P p, auto&, auto&) { return p.PauseItem(); }, false, psCued, {}},
        {"play playing", From::Playing, [](P p, auto&, auto&) { return p.PlayItem(); }, true, psPlaying, {}},
        {"pause playing", From::Playing, [](P p, auto&, auto&) { return p.PauseItem(); }, true, psPaused, {9}},
        {"cue playing", From::Playing, [](P p, auto&, auto&) { return p.CueItem(); }, true, psCued, {11}},
        {"seek playing", From::Playing, [](P p, auto&, auto&) { return p.SeekItem(3); }, true, psPlaying, {}},
        {"close playing", From::Playing, [](P p, auto&, auto&) { return p.CloseItem(); }, true, psClosed, {19, 18}},
        {"lock playing", From::Playing, [](P p, auto&, auto&) { return p.LockPlayer(); }, true, psLocked, {19, 18, 1}},
        {"play paused", From::Paused, [](P p, auto&, auto&) { return p.PlayItem(); }, true, psPlaying, {5}},
        {"pause paused", From::Paused, [](P p, auto&, auto&) { return p.PauseItem(); }, true, psPaused, {9}},
        {"seek paused to 0", From::Paused, [](P p, auto&, auto&) { return p.SeekItem(0); }, true, psCued, {11}},
        {"seek paused on", From::Paused, [](P p, auto&, auto&) { return p.SeekItem(12.5f); }, true, psPaused, {9}},
        {"close closed", From::Closed, [](P p, auto&, auto&) { return p.CloseItem(); }, true, psClosed, {}},
        {"play locked", From::Locked, [](P p, auto& a, auto&) { return p.PlayItem(a); }, false, psLocked, {}},
        {"close locked", From::Locked, [](P p, auto&, auto&) { return p.CloseItem(); }, false, psLocked, {}},
        {"unlock", From::Locked, [](P p, auto&, auto&) { return p.UnLockPlayer(); }, true, psClosed, {2}},
        {"open missing file", From::Closed, [&](P p, auto&, auto&) { return p.OpenItem(missing, 100); }, false, psClosed, {15}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters. A locked player refuses CloseItem, so after a locked row it is the
        // unlock that brings it back to closed. Unlocking a playing player first would set the
        // status to closed and leave its file open, so the close has to come before.
        player.CloseItem();
        player.UnLockPlayer();
        switch (c.from) {
        case From::Closed: break;
        case From::Open: ASSERT_TRUE(player.OpenItem(a, 100)); break;
        case From::Cued: ASSERT_TRUE(player.CueItem(a)); break;
        case From::Playing:
        case From::Paused:
            ASSERT_TRUE(player.PlayItem(a));
            // Lets 0.2 s of audio run so that the position is off 0 before the pause or the tested
            // operation.
            pump.advance(0.2);
            if (c.from == From::Paused) {
                ASSERT_TRUE(player.PauseItem());
            }
            break;
        case From::Locked: ASSERT_TRUE(player.LockPlayer()); break;
        }
        // Drops the reports made on the way to the starting state, so that the comparison sees the
        // operation's own reports only.
        parent.clear();
        EXPECT_EQ(c.operation(player, a, b), c.result);
        EXPECT_EQ(player.Status(), c.after);
        EXPECT_EQ(parent.codes(), c.reports);
    }
}

TEST_F(BasePlayerTest, ReportsReachTheParentWithThePlayerNumberAndTheSignal) {
    const Cart a = MakeCart(QStringLiteral("1001"), 5);
    std::vector<int32_t> signalled;
    // Receiver of the connection, declared after the vector that the lambda fills. It is destroyed
    // first and ends the connection, whereas the player lives on until the fixture goes.
    QObject guard;
    QObject::connect(&player, &cBasePlayer::PlayerEvent, &guard, [&](enPlayerEvent c, float, float) { signalled.push_back(c); });
    ASSERT_TRUE(player.PlayItem(a));
    pump.advance(0.5);
    ASSERT_FALSE(parent.reports.empty());
    for (const auto& r : parent.reports) EXPECT_EQ(r.player, 1);
    EXPECT_EQ(signalled, parent.codes(true));
    EXPECT_GT(player.SecondsPlayed(), 0.4f);
}

TEST_F(BasePlayerTest, AudioEndLeavesTheItemLoaded) {
    const Cart a = MakeCart(QStringLiteral("1001"), 1);
    ASSERT_TRUE(player.PlayItem(a));
    // The cart holds 1 s of audio and 1.5 s are pumped. Reaching the end is reported, but the
    // player neither closes nor leaves psPlaying, so letting go of the cart is left to whoever
    // receives the report.
    pump.advance(1.5);
    EXPECT_EQ(parent.codes().back(), peAudioEndReached);
    EXPECT_EQ(player.Status(), psPlaying);
    EXPECT_EQ(player.hdItem(), a);
}

TEST_F(BasePlayerTest, HookEndClosesFirstWhenAsked) {
    const Cart a = MakeCart(QStringLiteral("1001"), 20);
    a->HookStart = 10;
    a->HookEnd = 11;
    ASSERT_TRUE(player.PlayItemHook(a));
    EXPECT_TRUE(player.PlayHookMode());
    EXPECT_TRUE(player.CloseAtHookEnd());
    pump.advance(1.5);
    Codes codes = parent.codes();
    ASSERT_GE(codes.size(), 3u);
    // The hook runs from 10 to 11, so 1.5 s passes its end. The close reports (19, 18) come before
    // the hook end (42), which means that a parent receiving 42 finds the player already closed
    // and free for another cart.
    EXPECT_EQ(Codes(codes.end() - 3, codes.end()), (Codes{19, 18, 42}));
    EXPECT_EQ(player.Status(), psClosed);

    // Without CloseAtHookEnd the hook end is only reported.
    parent.clear();
    ASSERT_TRUE(player.PlayItemHook(a));
    // Switched off after the start, because the first half showed the setting to be on once
    // PlayItemHook has returned.
    player.SetCloseAtHookEnd(false);
    pump.advance(1.5);
    EXPECT_EQ(parent.codes().back(), peHookEndReached);
    EXPECT_EQ(player.Status(), psPlaying);
}

TEST_F(BasePlayerTest, SeeksAndLoopLimits) {
    const Cart a = MakeCart(QStringLiteral("1001"), 30);
    ASSERT_TRUE(player.CueItem(a));
    parent.clear();
    EXPECT_TRUE(player.SeekItem(-3));   // already at 0: nothing to do
    EXPECT_TRUE(parent.codes().empty());

    const tySerialDate before = helpers::DateTime().CurrentSerialDate();
    // Seeking a cued player away from 0 makes it paused. The start time is moved back by the
    // position, as if the cart had been playing for 12.5 s. Serial dates count days, hence the
    // factor of 86400, and 1 s of tolerance covers the time between the two clock readings.
    ASSERT_TRUE(player.SeekItem(12.5f));
    EXPECT_EQ(player.Status(), psPaused);
    EXPECT_NEAR(SerialDateValue(before) * 86400.0 - SerialDateValue(player.Start()) * 86400.0, 12.5, 1.0);
    EXPECT_FLOAT_EQ(player.SecondsPlayed(), 12.5f);

    // The loop is clamped into 4.5 to the audio end; 0 passes mean 1000.
    const Cart looped = MakeCart(QStringLiteral("1002"), 30);
    looped->AudioEnd = 20;
    looped->LoopStart = 2;
    looped->LoopEnd = 300;
    ASSERT_TRUE(player.CueItem(looped));
    // This reference is used again after the next cart is cued, so the test depends on the player
    // keeping the same control from cart to cart.
    components::VelvoPlayer& ctl = *player.PlayerControl();
    EXPECT_FLOAT_EQ(ctl.LoopStartPoint(), 4.5f);
    EXPECT_FLOAT_EQ(ctl.LoopEndPoint(), 20.0f);
    EXPECT_EQ(ctl.LoopCount(), 1000);
    EXPECT_TRUE(ctl.LoopEnabled());
    EXPECT_FLOAT_EQ(looped->LoopStart, 2.0f);   // the cart itself is not changed

    const Cart noLoop = MakeCart(QStringLiteral("1003"), 30);
    noLoop->LoopStart = 2;
    // A loop end of 0 means no loop, even with a loop start set. It is not raised to the minimum
    // as a low loop start is.
    noLoop->LoopEnd = 0;
    ASSERT_TRUE(player.CueItem(noLoop));
    EXPECT_FALSE(ctl.LoopEnabled());
}

TEST_F(BasePlayerTest, PlayDuringALoopLeavesItOrSwitchesItOff) {
    for (bool playToEnd : {false, true}) {
        SCOPED_TRACE(playToEnd);
        const Cart a = MakeCart(playToEnd ? QStringLiteral("1002") : QStringLiteral("1001"), 12);
        a->LoopStart = 0.0f;   // clamped to 4.5
        a->LoopEnd = 6;
        a->LoopPlayToEnd = playToEnd;
        ASSERT_TRUE(player.CueItem(a));
        // The loop runs from 4.5 to 6. Starting at 5 and pumping 0.3 s gives 5.3, inside the loop,
        // where a further PlayItem means leaving it instead of being ignored as in ordinary play.
        ASSERT_TRUE(player.SeekItem(5));
        ASSERT_TRUE(player.PlayItem());
        pump.advance(0.3);
        ASSERT_TRUE(player.InLoop());
        parent.clear();
        EXPECT_TRUE(player.PlayItem());
        EXPECT_EQ(parent.codes(), Codes{5});
        if (playToEnd) {
            EXPECT_FALSE(player.UseLoop());   // switched off rather than left
        }
        // From 5.3 this leads to 6.3. A jump back at 6 would have put the position near 4.8, so
        // the check for more than 6 tells the two apart.
        pump.advance(1.0);   // past the loop end: no jump back
        EXPECT_GT(player.SecondsPlayed(), 6.0f);
    }
}

// LoopNumberLoops counts passes: a cart's loop of 2 is heard twice (one jump
// back, 51 once), then 52 and the play goes on past the loop end.
TEST_F(BasePlayerTest, ALoopIsHeardLoopNumberLoopsTimes) {
    const Cart a = MakeCart(QStringLiteral("1001"), 12);
    a->LoopStart = 5;
    a->LoopEnd = 6;
    a->LoopNumberLoops = 2;
    ASSERT_TRUE(player.CueItem(a));
    ASSERT_TRUE(player.SeekItem(4.5f));
    parent.clear();
    ASSERT_TRUE(player.PlayItem());
    // Traced: 1.5 s from 4.5 to the loop end at 6, a jump to 5, 1 s for the second pass, then the
    // last 0.5 s on to 6.5.
    pump.advance(3.0);
    const Codes codes = parent.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peLoopRestart), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peLoopCompleted), 1);
    // 3 s from 4.5 with one second heard again: at 6.5.
    EXPECT_NEAR(player.SecondsPlayed(), 6.5f, 0.011f);
}

TEST_F(BasePlayerTest, ChangingTimingPointsMovesTheOnesInTheWay) {
    // Gives each check a new cart with intro 10 to 20 and extro 25, since a change is written into
    // the cart itself. The lambda uses EXPECT_TRUE because a Google Test ASSERT returns without a
    // value and cannot stand in a function that returns one.
    auto fresh = [&] {
        const Cart c = MakeCart(QStringLiteral("1001"), 60);
        c->SetIntroStart(10);
        c->SetIntroEnd(20);
        c->SetExtro(25);
        player.CloseItem();
        EXPECT_TRUE(player.CueItem(c));
        return c;
    };
    Cart c = fresh();
    // Moving the audio start to 30 passes all three later points (10, 20 and 25), and each is
    // pushed up to 30. The audio control must receive the moved extro as well, or it would go on
    // reporting the old one.
    EXPECT_TRUE(player.ChangeHDItemParameter(hipAudioStart, 30));
    EXPECT_EQ((std::vector<float>{c->AudioStart(), c->IntroStart(), c->IntroEnd(), c->Extro()}),
              (std::vector<float>{30, 30, 30, 30}));
    EXPECT_FLOAT_EQ(player.PlayerControl()->ExtroPoint(), 30);

    c = fresh();
    // The push works downwards too: an intro end of 5 lies before the intro start of 10, which is
    // pulled back to 5.
    EXPECT_TRUE(player.ChangeHDItemParameter(hipIntroEnd, 5));
    EXPECT_FLOAT_EQ(c->IntroStart(), 5);

    c = fresh();
    // False here means that the value was not taken as given, not that nothing happened. The start
    // of 2 is raised to 4.5, the end is placed half a second later at 5, and the loop is switched
    // on. Unlike cueing, this changes the cart.
    EXPECT_FALSE(player.ChangeHDItemParameter(hipLoopStart, 2));
    EXPECT_FLOAT_EQ(c->LoopStart, 4.5f);
    EXPECT_FLOAT_EQ(c->LoopEnd, 5.0f);
    EXPECT_TRUE(player.UseLoop());
    EXPECT_FALSE(player.ChangeHDItemParameter(hipLoopNumberLoops, 0));
    EXPECT_EQ(c->LoopNumberLoops, 1000);

    player.CloseItem();
    EXPECT_FALSE(player.ChangeHDItemParameter(hipExtro, 3));
}

TEST_F(BasePlayerTest, VolumesAreHeldWithinRange) {
    // Setting the initial volume sets the play volume too, after holding the value within 0 to
    // 100. The reverse does not hold: a play volume of 40 leaves the initial volume at 0.
    player.SetInitialVolume(150);
    EXPECT_EQ(player.InitialVolume(), 100);
    EXPECT_EQ(player.PlayVolume(), 100);
    player.SetInitialVolume(-5);
    EXPECT_EQ(player.InitialVolume(), 0);
    player.SetPlayVolume(40);
    EXPECT_EQ(player.PlayVolume(), 40);
    EXPECT_EQ(player.InitialVolume(), 0);
}

TEST_F(BasePlayerTest, FadeOutReportsFadingOutBeforeTheNotify) {
    const Cart a = MakeCart(QStringLiteral("1001"), 10);
    EXPECT_FALSE(player.Fade(0, 1, pvcFadeOut));   // not playing
    ASSERT_TRUE(player.PlayItem(a));
    ASSERT_TRUE(player.Fade(0.1f, 1, pvcFadeOut));
    EXPECT_TRUE(player.FadeActive());
    pump.advance(1.5);
    Codes codes = parent.codes();
    auto at = std::find(codes.begin(), codes.end(), peFadingOut);
    ASSERT_NE(at, codes.end());
    // A fade out gives two reports when its notify point is reached, peFadingOut and directly
    // after it the general notify. The second half shows that a change added under another
    // reference gives the notify alone.
    EXPECT_EQ(*(at + 1), peVolumeChangeNotify);
    EXPECT_TRUE(player.FadeNotified());

    // Another reference is not watched.
    player.CloseItem();
    ASSERT_TRUE(player.PlayItem(a));
    parent.clear();
    ASSERT_TRUE(player.AddVolumeChangeEvent(pvcEarlyFade, 0.1f, 1, 100, 0, 50, true, true));
    pump.advance(1.5);
    codes = parent.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peFadingOut), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peVolumeChangeNotify), 1);
}

TEST_F(BasePlayerTest, ReservationsAreReportedWithTheirReference) {
    player.SetReservation(7, QStringLiteral("Pad"));
    EXPECT_EQ(player.ReservationReference(), 7);
    std::vector<float> cleared;
    QObject guard;
    QObject::connect(&player, &cBasePlayer::ReservationCleared, &guard, [&](int32_t r) { cleared.push_back(float(r)); });
    player.ClearReservation();
    EXPECT_EQ(player.ReservationReference(), 0);
    EXPECT_EQ(cleared, std::vector<float>{7});
    ASSERT_EQ(parent.reports.size(), 2u);
    EXPECT_EQ(parent.reports[1].code, peReservationCleared);
    // The report carries the reference that was cleared, although ReservationReference is 0 by
    // now, so a parent can still tell which reservation ended.
    EXPECT_EQ(parent.reports[1].value1, 7);
}

// UnLockPlayer only frees the status: a playing player becomes psClosed and
// reports 2 without closing the control's file or letting go of its cart.
TEST_F(BasePlayerTest, UnlockingAPlayingPlayerLeavesItsFileOpen) {
    const Cart a = MakeCart(QStringLiteral("1001"), 10);
    ASSERT_TRUE(player.PlayItem(a));
    pump.advance(0.2);
    parent.clear();
    ASSERT_TRUE(player.UnLockPlayer());
    EXPECT_EQ(player.Status(), psClosed);
    EXPECT_EQ(parent.codes(), Codes{peUnLocked});
    EXPECT_TRUE(player.PlayerControl()->IsOpen());
    EXPECT_EQ(player.hdItem(), a);
    // Another cart opens afresh.
    const Cart b = MakeCart(QStringLiteral("1002"), 10);
    // The status is closed but the control still has the first cart's file open. Playing another
    // cart must replace that file and the held cart, not fail on the open control.
    EXPECT_TRUE(player.PlayItem(b));
    EXPECT_EQ(player.hdItem(), b);
}

// Sweeper links: the sweeper's extro meets the main item's intro end.
class SweeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (cBasePlayer* p : {&main, &sweeper}) p->SetParentPlayers(&parent);
        main.Initialise(1, parent.settings);
        sweeper.Initialise(2, parent.settings);
        sweeper.SetReference(2);
    }
    // Both players share this engine and so one timeline, which lets the test read the level of
    // the mixed output at a given second.
    testing::AudioTestPump pump{QStringLiteral("file:") + testing::MachineRoot()};
    testing::RecordingParent parent;
    cBasePlayer main{pump.engine};
    cBasePlayer sweeper{pump.engine};
};

TEST_F(SweeperTest, MainFirstDucksUnderTheSweeper) {
    testing::FixtureShape tone;
    tone.frequency = 500;
    tone.amplitude = 0.5;
    const Cart item = MakeCart(QStringLiteral("2001"), 20, tone);
    item->SetIntroEnd(15);
    // Silence for the sweeper's cart only, set after the main item's cart was made with amplitude
    // 0.5. Whatever level() measures is then the main item alone.
    tone.amplitude = 0;
    const Cart sweep = MakeCart(QStringLiteral("2002"), 8, tone);
    sweep->SetExtro(6);
    ASSERT_TRUE(main.CueItem(item));
    EXPECT_FALSE(main.SetSweeperPlayerLink(&sweeper));   // the sweeper is not cued
    ASSERT_TRUE(sweeper.CueItem(sweep));
    ASSERT_TRUE(main.SetSweeperPlayerLink(&sweeper));
    // 15 s of intro less the 6 s to the sweeper's extro gives 9: the sweeper starts when the main
    // item is at 9, so that both points fall together.
    EXPECT_FLOAT_EQ(main.SweeperStart(), 9.0f);
    EXPECT_TRUE(sweeper.Sweeper());
    EXPECT_EQ(main.LinkedToPlayer(), &sweeper);

    const int64_t origin = pump.renderedFrames();
    ASSERT_TRUE(sweeper.PlayItem());   // turned into the main item's start
    EXPECT_EQ(main.Status(), psPlaying);
    EXPECT_EQ(sweeper.Status(), psCued);
    // 9.3 s passes the sweeper's start at 9. Once it has started, the link has done its work and
    // is dropped.
    pump.advance(9.3);
    EXPECT_EQ(sweeper.Status(), psPlaying);
    EXPECT_EQ(main.LinkedToPlayer(), nullptr);
    pump.advance(7);
    const int32_t rate = pump.rate();
    // Highest sample level between two times, counted in seconds from the frame at which the main
    // item was started.
    auto level = [&](double from, double to) {
        return pump.peak(origin + int64_t(from * rate), origin + int64_t(to * rate));
    };
    const float full = level(1, 8);
    EXPECT_GT(full, 0.4f);
    // The three windows keep clear of the changes at 9 and 15. In the middle one the main item
    // must be lower but still above half its full level, and after 15 it must be back within 1
    // percent. The 16.3 s pumped so far cover the last window.
    EXPECT_LT(level(9.2, 14.3), full * 0.98f);
    EXPECT_GT(level(9.2, 14.3), full * 0.5f);
    EXPECT_NEAR(level(15.2, 16), full, full * 0.01f);
}

TEST_F(SweeperTest, EqualPointsStartBothAtOnce) {
    const Cart item = MakeCart(QStringLiteral("2001"), 20);
    item->SetIntroEnd(8);
    const Cart sweep = MakeCart(QStringLiteral("2002"), 10);
    sweep->SetExtro(8);
    ASSERT_TRUE(main.CueItem(item));
    ASSERT_TRUE(sweeper.CueItem(sweep));
    ASSERT_TRUE(main.SetSweeperPlayerLink(&sweeper));
    // Intro end and extro are both 8, so the difference is 0 and neither item has to wait. The
    // start is now read from the sweeper, not from the main item as in the test above.
    EXPECT_FLOAT_EQ(sweeper.SweeperStart(), 0.0f);
    ASSERT_TRUE(main.PlayItem());   // the sweeper starts, and at once the main item
    EXPECT_EQ(sweeper.Status(), psPlaying);
    pump.advance(0.1);
    EXPECT_EQ(main.Status(), psPlaying);
}

} // namespace
} // namespace orvale

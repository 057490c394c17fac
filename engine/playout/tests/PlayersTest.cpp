/*
 * Exercises cPlayers, which builds numbered players and a recorder from a saved audio profile and
 * then searches, reserves, starts and steers them by function key. A test calls load first, which
 * writes a profile and reads it back. It then cues or plays carts on single players, because the
 * searches and keys choose by player status, reservation and the cart held. Players are numbered
 * from 1, and 0 is the searches' answer for none.
 */
#include "cartbank/cAudioSettings.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/cRecorder.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "components/audio/AudioFormatObject.h"
#include <QDir>
#include <functional>

namespace orvale {
namespace {

using testing::MakeCart;
using Cart = std::shared_ptr<cHardDiskItem>;

// Returns nothing because ASSERT_TRUE can only be used in a void function. A failure there leaves
// this function alone; the caller runs on, and load then depends on its own checks.
void SaveProfile(const QString& name, int32_t players) {
    cAudioSettings settings;
    settings.NumberPlayers = players;
    settings.GeneralVolume = 80;
    ASSERT_TRUE(settings.SaveProfile(name));
}

class PlayersTest : public ::testing::Test {
protected:
    void load(int32_t players) {
        SaveProfile(QStringLiteral("Studio"), players);
        ASSERT_TRUE(set.LoadProfile(QStringLiteral("Studio")));
        ASSERT_EQ(set.NumberPlayers(), players);
    }
    testing::AudioTestPump pump;
    cPlayers set{pump.engine};
};

TEST_F(PlayersTest, LoadingMakesNumberedPlayersAndTheRecorder) {
    // A load that fails leaves the set as it was: no players and no recorder.
    EXPECT_FALSE(set.LoadProfile(QString()));
    EXPECT_EQ(set.NumberPlayers(), 0);
    EXPECT_EQ(set.Recorder(), nullptr);
    load(4);
    ASSERT_TRUE(set.Recorder());
    EXPECT_EQ(set.Player(0), nullptr);
    EXPECT_EQ(set.Player(5), nullptr);
    for (int16_t i = 1; i <= 4; ++i) {
        ASSERT_TRUE(set.Player(i));
        EXPECT_EQ(set.Player(i)->Reference(), i);
        // The players' parent is the set's callback object, not the set itself.
        EXPECT_EQ(set.Player(i)->ParentPlayers(), set.Callback());
    }
    EXPECT_EQ(set.Callback()->Player(2), set.Player(2));
    EXPECT_EQ(set.AudioSettings()->GeneralVolume, 80);

    set.SetNumberPlayers(6);
    EXPECT_EQ(set.Player(6)->Reference(), 6);
    // A pointer of the test's own keeps player 3 alive after the set drops it, so that its
    // teardown can be checked.
    const auto third = set.Player(3);
    set.SetNumberPlayers(2);
    EXPECT_EQ(set.Player(3), nullptr);
    EXPECT_EQ(third->ParentPlayers(), nullptr);   // torn down
    // 0 is refused and the two players stay.
    set.SetNumberPlayers(0);
    EXPECT_EQ(set.NumberPlayers(), 2);
}

TEST_F(PlayersTest, ASecondLoadTearsDownWhatItReplaces) {
    load(2);
    const Cart a = MakeCart(QStringLiteral("1001"), 5);
    // Keeping the old player and recorder alive lets their state be read after the reload. It also
    // means a new object cannot take the old address, so the unequal checks at the end hold good.
    const auto first = set.Player(1);
    const auto recorder = set.Recorder();
    ASSERT_TRUE(first->PlayItem(a));
    load(3);
    EXPECT_EQ(first->Status(), psClosed);   // its item was closed on the way
    EXPECT_EQ(first->ParentPlayers(), nullptr);
    EXPECT_EQ(recorder->ParentPlayers(), nullptr);
    EXPECT_NE(set.Player(1), first);
    EXPECT_NE(set.Recorder(), recorder);
}

TEST_F(PlayersTest, ReportsReachTheHostWithThePlayerNumber) {
    load(2);
    // Codes are kept as numbers with the player, so one comparison covers what was reported and in
    // which order.
    std::vector<std::pair<int16_t, int32_t>> seen;
    QObject guard;
    QObject::connect(&set, &cPlayers::PlayerEvent, &guard,
                     [&](int16_t p, enPlayerEvent c, float, float) { if (c != 111 && c != 101 && c != 102) seen.push_back({p, c}); });
    ASSERT_TRUE(set.Player(2)->CueItem(MakeCart(QStringLiteral("1001"), 5)));
    EXPECT_EQ(seen, (std::vector<std::pair<int16_t, int32_t>>{{2, 15}, {2, 14}, {2, 11}}));
}

TEST_F(PlayersTest, FirstAvailablePlayerSearchesEitherWay) {
    load(6);
    const Cart a = MakeCart(QStringLiteral("1001"), 5);
    ASSERT_TRUE(set.Player(5)->CueItem(a));
    // With the start above the end the search runs downwards: player 5 is cued, so 4 is the first
    // closed one. The next line shows that the start itself is looked at.
    EXPECT_EQ(set.GetFirstAvailablePlayer(psClosed, 5, 2), 4);
    EXPECT_EQ(set.GetFirstAvailablePlayer(psCued, 5, 2), 5);
    // Bounds outside 1 to 6 are allowed: the search from 0 to 99 finds player 1.
    EXPECT_EQ(set.GetFirstAvailablePlayer(psClosed, 0, 99), 1);
    // Player 1 is now held for reference 9. A search that names no reservation passes over it to
    // 2; one that names 9 still gets it.
    set.Player(1)->SetReservation(9, QStringLiteral("Pad"));
    EXPECT_EQ(set.GetFirstAvailablePlayer(psClosed), 2);
    EXPECT_EQ(set.GetFirstAvailablePlayer(psClosed, -1, -1, 9), 1);
    EXPECT_EQ(set.GetNumberReservedPlayers(9), 1);
    // Asks for two players between 1 and 6 for reference 4. Player 1 is held for 9, so 2 and 3 are
    // taken.
    EXPECT_EQ(set.ReservePlayers(2, 1, 6, 4, QStringLiteral("Log")), 2);
    EXPECT_EQ(set.Player(3)->ReservationReference(), 4);
    EXPECT_EQ(set.ClearPlayerReservations(4), 2);
    // Only the cued player 5 counts as in use; the reservation of player 1 does not.
    EXPECT_EQ(set.GetNumberPlayersInUse(), 1);
    // Counts the cued player and the five closed ones, player 1 among them although still
    // reserved.
    EXPECT_EQ(set.GetNumberAvailablePlayers(psCued), 6);
}

TEST_F(PlayersTest, QuickPlayFindsTheCuedCartOrAFreePlayer) {
    load(4);
    const Cart a = MakeCart(QStringLiteral("1001"), 5);
    ASSERT_TRUE(set.Player(3)->CueItem(a));
    EXPECT_EQ(set.IsHDReferenceLoaded(QStringLiteral("1001")), 3);
    EXPECT_EQ(set.QuickPlayHDItem(a), 3);
    EXPECT_EQ(set.IsHDReferenceRunning(QStringLiteral("1001")), 3);
    // Once the cart plays it is reported as running and no longer as loaded.
    EXPECT_EQ(set.IsHDReferenceLoaded(QStringLiteral("1001")), 0);

    const Cart b = MakeCart(QStringLiteral("1002"), 5);
    ASSERT_TRUE(set.Player(2)->CueItem(b));
    set.Player(2)->SetLogReference(77);
    EXPECT_EQ(set.QuickPlayHDItem(b, -1), 1);   // player 2 holds it under a log reference
    // The GeneralVolume that SaveProfile wrote, taken over by the quick play.
    EXPECT_EQ(set.Player(1)->InitialVolume(), 80);
    EXPECT_EQ(set.GetPlayerIndexByHDReference(QStringLiteral("1002"), 77), 2);
    // Both players hold 1002 now. With log reference 77 the search finds player 2; without one it
    // finds player 1, where no log reference was set.
    EXPECT_EQ(set.GetPlayerByHDReference(QStringLiteral("1002")), set.Player(1));
    EXPECT_EQ(set.QuickCueHDItem(std::make_shared<cHardDiskItem>()), 0);
}

TEST_F(PlayersTest, PlayAllStartsEveryCuedPlayer) {
    load(4);
    ASSERT_TRUE(set.Player(2)->CueItem(MakeCart(QStringLiteral("1001"), 5)));
    ASSERT_TRUE(set.Player(4)->CueItem(MakeCart(QStringLiteral("1002"), 5)));
    EXPECT_EQ(set.PlayAll(), 2);
    EXPECT_EQ(set.Player(2)->Status(), psPlaying);
    EXPECT_EQ(set.Player(4)->Status(), psPlaying);
    EXPECT_EQ(set.GetFirstUsedListPlayer(), 0);
    // Adding an item is enough to make player 3 count as a used list player; nothing is played.
    set.Player(3)->ListAddItem(MakeCart(QStringLiteral("1003"), 5), hlitFull);
    EXPECT_EQ(set.GetFirstUsedListPlayer(), 3);
}

TEST_F(PlayersTest, FunctionKeys) {
    // The Windows virtual key codes, which run on without gaps: F1 is 112, so F10 is 121.
    constexpr int16_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F10 = 121, F17 = 128;
    // One bit each, so they combine: Ctrl and Alt together are 6.
    constexpr int16_t Shift = 1, Ctrl = 2, Alt = 4;
    load(4);
    const Cart a = MakeCart(QStringLiteral("1001"), 30);
    const Cart b = MakeCart(QStringLiteral("1002"), 30);
    // Set by one case's setup and put back by its check, so the later cases run without the veto.
    bool veto = false;
    std::vector<std::pair<int16_t, int32_t>> asked;
    QObject guard;
    QObject::connect(&set, &cPlayers::CheckPlayerCommand, &guard, [&](int16_t p, enPlayerStatus c, bool& allow) {
        asked.push_back({p, c});
        if (veto) allow = false;
    });
    auto player = [&](int16_t i) { return set.Player(i); };
    struct Case {
        const char* name;
        std::function<void()> setup;
        int16_t key, shift;
        bool reserved;
        // 0 when the key is one of the set's own, even if the player could do nothing with it;
        // otherwise the key code comes back unchanged for the host.
        int16_t result;
        std::function<void()> check;
    };
    // Passed to CheckKeyPress by reference and used both ways: Alt+F1 plays the cart in it, and F2
    // puts the player's cart into it.
    Cart given;
    // F1 to F4 work player 1, and reserving them moves its commands up, so F5 does what F1 did.
    // Ctrl seeks and stays inside the 30 s cart: back from 3 s ends at 0, on from 28 s ends at 30.
    // Ctrl seeks do not ask the host.
    const Case cases[] = {
        {"F1 on a closed player does nothing", [] {}, F1, 0, false, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psClosed); EXPECT_TRUE(asked.empty()); }},
        {"Alt+F1 plays the given cart", [&] { given = a; }, F1, Alt, false, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psPlaying); EXPECT_EQ(player(1)->hdItem(), a); }},
        {"F2 pauses and the caller gets the player's cart", [&] { given = b; player(1)->PlayItem(a); }, F2, 0, false, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psPaused); EXPECT_EQ(given, a); }},
        {"a vetoed F3", [&] { player(1)->PlayItem(a); veto = true; }, F3, 0, false, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psPlaying); veto = false; }},
        {"F5 with F1 to F4 reserved is player 1", [&] { player(1)->CueItem(a); }, F5, 0, true, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psPlaying); }},
        {"F1 with F1 to F4 reserved is the host's", [] {}, F1, 0, true, F1, [&] { EXPECT_TRUE(asked.empty()); }},
        {"Ctrl+F1 seeks back", [&] { player(1)->CueItem(a); player(1)->SeekItem(3); }, F1, Ctrl, false, 0,
         [&] { EXPECT_FLOAT_EQ(player(1)->SecondsPlayed(), 0); EXPECT_TRUE(asked.empty()); }},
        {"Ctrl+F4 seeks on, not past the end", [&] { player(1)->CueItem(a); player(1)->SeekItem(28); }, F4, Ctrl,
         false, 0, [&] { EXPECT_FLOAT_EQ(player(1)->SecondsPlayed(), 30); }},
        {"Ctrl+Alt+F4 on a closed player does nothing", [&] { given = a; }, F4, Ctrl | Alt, false, 0,
         [&] { EXPECT_EQ(player(1)->Status(), psClosed); }},
        {"Shift+F1 is player 4", [&] { player(4)->CueItem(a); }, F1, Shift, false, 0,
         [&] { EXPECT_EQ(player(4)->Status(), psPlaying); EXPECT_EQ(asked.front().first, 4); }},
        {"a key outside the map", [] {}, F17, 0, false, F17, [&] { EXPECT_TRUE(asked.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with closed players, no cart given and nothing recorded.
        for (int16_t i = 1; i <= 4; ++i) player(i)->CloseItem();
        asked.clear();
        given.reset();
        c.setup();
        // Cleared again after the setup, so that only what the key press itself asks is counted.
        asked.clear();
        EXPECT_EQ(set.CheckKeyPress(c.key, c.shift, given, c.reserved), c.result);
        c.check();
    }

    // Shift+F10 pauses the recorder while there are fewer than 6 players,
    // player 6 once there are.
    Cart recording = std::make_shared<cHardDiskItem>();
    recording->Reference = QStringLiteral("2001");
    recording->AudioFileName = QDir(testing::MachineRoot()).filePath(QStringLiteral("rec.wav"));
    auto format = std::make_shared<components::AudioFormatObject>();
    format->SampleRate = 44100;
    format->Channels = 2;
    format->FormatTag = 1;
    ASSERT_TRUE(set.Recorder()->RecordItem(recording, format));
    // The recorder needs some time on the virtual clock before it is seen recording.
    pump.advance(0.1);
    ASSERT_EQ(set.Recorder()->Status(), rsRecording);
    EXPECT_EQ(set.CheckKeyPress(F10, Shift, given), 0);
    EXPECT_EQ(set.Recorder()->Status(), rsPaused);
    set.SetNumberPlayers(6);
    ASSERT_TRUE(player(6)->PlayItem(a));
    // Resumed so that the next check can tell the two apart: the key must now pause player 6 and
    // leave the recorder running.
    set.Recorder()->ResumeItem();
    EXPECT_EQ(set.CheckKeyPress(F10, Shift, given), 0);
    EXPECT_EQ(player(6)->Status(), psPaused);
    EXPECT_EQ(set.Recorder()->Status(), rsRecording);
    // The recording is still running here, so it is ended before the fixture goes.
    set.Recorder()->CloseItem(rcpDiscard);
}

} // namespace
} // namespace orvale

// What is heard of the timing the engine knows ahead, read back sample by
// sample from the file backend on the virtual clock: a list's next item
// starts on the frame of the segue point, a fade follows its ramp at every
// sample, a hook falls silent on its hook end frame and a loop jumps on its
// loop end frame, wherever these fall in the engine's 10 ms blocks.
#include "components/audioengine/VelvoPlayer.h"
#include "components/audioengine/VolumeLaw.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include <QDir>
#include <cmath>

namespace orvale {
namespace {

using testing::FixtureShape;
using testing::MakeCart;
using testing::PositionCode;
using testing::PositionFromCode;
using testing::Report;
using Cart = std::shared_ptr<cHardDiskItem>;

constexpr int32_t kRate = 48000;
constexpr int32_t kBlock = kRate / 100;

class SampleTiming : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetParentPlayers(&parent);
        list.Initialise(0, parent.settings);   // the default device
    }
    // The rendered sample of `channel` at `frame`.
    float at(int64_t frame, int channel) { return pump.sampleAt(frame, channel); }
    // The first frame from `from` on where `channel` sounds; -1 for none.
    int64_t firstSound(int64_t from, int channel) {
        for (int64_t f = std::max<int64_t>(0, from); f < pump.renderedFrames(); ++f)
            if (at(f, channel) != 0.0f) return f;
        return -1;
    }
    // The first frame from `from` on where `channel` plays file frame `frame`
    // of a position-code cart (whose frames hold their own position).
    int64_t whereFramePlays(int64_t from, int channel, int64_t frame) {
        for (int64_t f = std::max<int64_t>(0, from); f < pump.renderedFrames(); ++f)
            if (at(f, channel) != 0.0f && PositionFromCode(at(f, channel)) == frame % 32768) return f;
        return -1;
    }
    // A position-code cart sounding on one channel only.
    Cart cart(const QString& reference, double seconds, int channel) {
        FixtureShape shape;
        shape.soundingChannel = channel;
        return MakeCart(reference, seconds, shape);
    }
    // Plays the list to its end.
    void playList() {
        ASSERT_TRUE(list.PlayItems());
        for (int i = 0; i < 600 && list.Status() != psClosed; ++i) pump.advance(0.1);
        ASSERT_EQ(list.Status(), psClosed);
        pump.advance(0.05);
    }
    testing::AudioTestPump pump{QStringLiteral("file:") + QDir(testing::MachineRoot()).filePath("out"), kRate};
    testing::RecordingParent parent;
    cListPlayer list{pump.engine};
};

// Segues wherever they fall in a block: 50 carts whose extros fall at 50
// places spread over a block, each next cart's first frame the frame where
// the cart before plays its extro; then 24 carts whose extro is their audio
// end (the common case of a list played back to back), each next cart's
// first frame the frame after the last one of the cart before, on a block
// boundary too.  The carts take turns on the left and the right channel, so
// each is heard alone on its own.  The host hears of each segue as it
// always did: after the block that played up to it.
TEST_F(SampleTiming, ANextCartStartsOnTheFrameOfTheExtroOrAfterTheEnd) {
    for (const bool endAtExtro : {false, true}) {
        SCOPED_TRACE(endAtExtro ? "extros at the audio end" : "extros inside the carts");
        const int segues = endAtExtro ? 24 : 50;
        constexpr int64_t kCartFrames = 16800;   // 0.35 s, inside the position code's period
        // Where each segue falls in the mix when every one is exact: the
        // k-th at 12000 frames or a little more into its cart, k / segues of
        // the way through its block.
        const int64_t origin = pump.renderedFrames(), originBlock = std::llround(pump.engine->now() * 100.0);
        std::vector<int64_t> dues;
        int64_t start = 0;   // the first cart starts with the first block
        for (int k = 0; k <= segues; ++k) {
            const int64_t wanted = std::lround(k * double(kBlock) / segues);
            const int64_t due = 12000 + ((wanted - (start + 12000)) % kBlock + kBlock) % kBlock;
            dues.push_back(due);
            Cart c = cart(QString::number(1000 + k), double(endAtExtro ? due : kCartFrames) / kRate, k % 2);
            c->SetExtro(endAtExtro ? c->AudioEnd : float(double(due) / kRate));
            ASSERT_TRUE(list.AddItem(c, hlitFull));
            start += due;
        }
        std::vector<int64_t> toldAfterBlock;
        QObject guard;
        QObject::connect(&list, &cListPlayer::ListCurrentItemChanged, &guard,
                         [&] { toldAfterBlock.push_back(std::llround(pump.engine->now() * 100.0) - originBlock); });
        playList();
        int64_t cartStart = firstSound(origin, 0);
        ASSERT_EQ(cartStart, origin);
        ASSERT_EQ(toldAfterBlock.size(), std::size_t(segues));
        std::vector<int64_t> places;
        for (int k = 0; k < segues; ++k) {
            const int channel = k % 2;
            // The frame after the one where the cart plays the frame before
            // its segue point (its last one, when it ends there).
            const int64_t dueFrame = int64_t(std::lround(double(float(double(dues[std::size_t(k)]) / kRate)) * kRate));
            const int64_t before = whereFramePlays(cartStart, channel, dueFrame - 1);
            // The next cart's channel last held the cart before this one, whose
            // tail has ended by 6000 frames into this one.
            const int64_t next = firstSound(cartStart + 6000, 1 - channel);
            ASSERT_GE(before, 0) << k;
            ASSERT_GE(next, 0) << "segue " << k << ": the next cart was not heard";
            const int64_t segue = before + 1;
            if (endAtExtro)
                EXPECT_EQ(next, segue) << "segue " << k << ": the cart ends at frame " << before - origin
                                       << ", the next starts at " << next - origin;
            else
                EXPECT_LE(std::abs(next - segue), 1) << "segue " << k << ": the extro plays at frame " << segue - origin
                                                     << ", the next cart starts at " << next - origin;
            EXPECT_EQ(toldAfterBlock[std::size_t(k)], (segue - origin - 1) / kBlock + 1) << "segue " << k;
            places.push_back((segue - origin) % kBlock);
            cartStart = next;
        }
        // The segues did fall all over the block.
        std::sort(places.begin(), places.end());
        EXPECT_LE(places.front(), 12);
        EXPECT_GE(places.back(), kBlock - 24);
        list.ClearItems();
    }
}

// A leader whose play ends before the frame its follower waits for hands
// over on the frame after its last one: paused, cued again, or closed by a
// host that starts the follower in the same turn.
TEST_F(SampleTiming, ALeaderThatStopsBeforeTheSeguePointHandsOverOnTheNextFrame) {
    using components::VelvoPlayer;
    enum class End { Pause, Cue, Close };
    for (const End end : {End::Pause, End::Cue, End::Close}) {
        SCOPED_TRACE(int(end));
        VelvoPlayer leader(pump.engine), follower(pump.engine);
        ASSERT_EQ(leader.OpenAudio(cart(QStringLiteral("7101"), 1.0, 0)->AudioFileName), components::aeeNone);
        ASSERT_EQ(follower.OpenAudio(cart(QStringLiteral("7102"), 0.3, 1)->AudioFileName), components::aeeNone);
        leader.CueAudio();
        follower.CueAudio();
        pump.advance(0.05);
        ASSERT_TRUE(follower.StartAudioWith(leader, 0.8f));
        const int64_t origin = pump.renderedFrames();
        leader.StartAudio();
        pump.advance(0.2);
        switch (end) {
        case End::Pause: leader.PauseAudio(); break;
        case End::Cue: leader.CueAudio(); break;
        case End::Close:
            leader.CloseAudio();
            follower.StartAudio();
            break;
        }
        pump.advance(0.2);
        const int64_t stops = origin + 20 * kBlock;
        EXPECT_EQ(firstSound(stops, 0), -1) << "the leader sounds on";
        EXPECT_NE(at(stops - 1, 0), 0.0f);
        EXPECT_EQ(firstSound(origin, 1), stops);
        follower.CloseAudio();
        leader.CloseAudio();
        pump.advance(0.05);
    }
}

// A list paused just before the extro holds its next cart back (nothing of
// it sounds during the pause) and, played again, starts it on the frame of
// the extro.
TEST_F(SampleTiming, APauseBeforeTheExtroHoldsTheNextCartBack) {
    Cart a = cart(QStringLiteral("5001"), 0.5, 0), b = cart(QStringLiteral("5002"), 0.3, 1);
    a->SetExtro(0.3017f);
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    ASSERT_TRUE(list.AddItem(b, hlitFull));
    ASSERT_TRUE(list.PlayItems());
    while (list.InnerPlayer(1)->SecondsPlayed() < 0.29f) pump.advance(0.01);
    ASSERT_TRUE(list.PauseItems());
    const int64_t paused = pump.renderedFrames();
    pump.advance(0.3);
    EXPECT_EQ(firstSound(0, 1), -1) << "the next cart sounded before the list went on";
    ASSERT_TRUE(list.PlayItems());
    pump.advance(0.5);
    const int64_t extro = whereFramePlays(paused, 0, std::llround(double(0.3017f) * kRate));
    ASSERT_GE(extro, 0);
    EXPECT_LE(std::abs(firstSound(0, 1) - extro), 1);
}

// A sweeper link starts its partner on the frame where the player that plays
// first passes its sweep start, wherever that falls in a block, the main item
// first (its intro end after the sweeper's extro) or the sweeper first.  The
// host hears of the partner's start as it always did: its Playing with the
// sweep start's report, after the block that passed the sweep
// start, and no report of its play before it.
TEST_F(SampleTiming, ASweeperPartnerStartsOnTheFrameOfTheSweepStart) {
    const struct {
        double intro, extro;   // the main item's intro end, the sweeper's extro
    } links[] = {{0.5, 0.1999}, {0.5, 0.2011}, {0.4917, 0.1}, {0.3, 0.3}, {0.1, 0.3059}, {0.1, 0.4}};
    for (const auto& l : links) {
        SCOPED_TRACE(::testing::Message() << "intro end " << l.intro << " s, extro " << l.extro << " s");
        cBasePlayer main(pump.engine), sweeper(pump.engine);
        for (cBasePlayer* p : {&main, &sweeper}) {
            p->SetParentPlayers(&parent);
            p->Initialise(0, parent.settings);
        }
        main.SetReference(1);
        sweeper.SetReference(2);
        const Cart item = cart(QStringLiteral("6001"), 1.0, 0), sweep = cart(QStringLiteral("6002"), 1.0, 1);
        item->SetIntroEnd(float(l.intro));
        sweep->SetExtro(float(l.extro));
        ASSERT_TRUE(main.CueItem(item));
        ASSERT_TRUE(sweeper.CueItem(sweep));
        ASSERT_TRUE(main.SetSweeperPlayerLink(&sweeper));
        const bool mainFirst = l.intro > l.extro;
        cBasePlayer& first = mainFirst ? main : sweeper;
        cBasePlayer& partner = mainFirst ? sweeper : main;
        const int firstChannel = mainFirst ? 0 : 1;
        const int64_t sweepFrame = std::llround(double(first.SweeperStart()) * kRate);
        int64_t toldAfterBlock = -1;
        QObject guard;
        QObject::connect(&partner, &cBasePlayer::Playing, &guard,
                         [&] { toldAfterBlock = std::llround(pump.engine->now() * 100.0); });
        parent.clear();
        const int64_t origin = pump.renderedFrames(), originBlock = std::llround(pump.engine->now() * 100.0);
        ASSERT_TRUE(main.PlayItem());   // the link starts the one that plays first
        pump.advance(0.8);
        ASSERT_EQ(partner.Status(), psPlaying);
        ASSERT_EQ(firstSound(origin, firstChannel), origin);
        EXPECT_EQ(firstSound(origin, 1 - firstChannel), origin + sweepFrame)
            << "the partner starts " << firstSound(origin, 1 - firstChannel) - origin - sweepFrame << " frames off";
        EXPECT_EQ(toldAfterBlock, originBlock + (std::max<int64_t>(sweepFrame, 1) - 1) / kBlock + 1);
        // The partner's Playing is told while the sweep start's report is
        // handled (before the report itself reaches the parent), and nothing
        // of its play (position, level) before that.
        const int16_t partnerReference = mainFirst ? 2 : 1;
        std::size_t sweepReport = 0, partnerPlaying = 0, partnerPlay = 0;
        for (std::size_t i = 0; i < parent.reports.size(); ++i) {
            const Report& r = parent.reports[i];
            if (r.code == peSweeperStartReached && !sweepReport) sweepReport = i + 1;
            if (r.player != partnerReference) continue;
            if (r.code == pePlaying && !partnerPlaying) partnerPlaying = i + 1;
            if ((r.code == pePositionChanged || r.code == peAudioLevelChanged) && !partnerPlay) partnerPlay = i + 1;
        }
        ASSERT_GT(sweepReport, 0u);
        EXPECT_GT(partnerPlaying, 0u);
        EXPECT_LT(partnerPlaying, sweepReport);
        EXPECT_GT(partnerPlay, partnerPlaying);
        main.Terminate();
        sweeper.Terminate();
        pump.advance(0.05);
    }
}

// The main item paused before its sweep start holds the sweeper back and,
// played again, starts it on the frame where it passes the sweep start.
TEST_F(SampleTiming, APauseBeforeTheSweepStartHoldsThePartnerBack) {
    parent.settings->UsePlayerDucking = 0;   // the main item at full volume: its frames tell its position
    cBasePlayer main(pump.engine), sweeper(pump.engine);
    for (cBasePlayer* p : {&main, &sweeper}) {
        p->SetParentPlayers(&parent);
        p->Initialise(0, parent.settings);
    }
    const Cart item = cart(QStringLiteral("6101"), 0.6, 0), sweep = cart(QStringLiteral("6102"), 0.5, 1);
    item->SetIntroEnd(0.5f);
    sweep->SetExtro(0.2037f);
    ASSERT_TRUE(main.CueItem(item));
    ASSERT_TRUE(sweeper.CueItem(sweep));
    ASSERT_TRUE(main.SetSweeperPlayerLink(&sweeper));
    ASSERT_TRUE(main.PlayItem());
    pump.advance(0.15);
    ASSERT_TRUE(main.PauseItem());
    const int64_t paused = pump.renderedFrames();
    pump.advance(0.2);
    EXPECT_EQ(firstSound(0, 1), -1) << "the sweeper sounded before the main item went on";
    ASSERT_TRUE(main.PlayItem());
    pump.advance(0.4);
    EXPECT_EQ(sweeper.Status(), psPlaying);
    const int64_t at = whereFramePlays(paused, 0, std::llround(double(main.SweeperStart()) * kRate));
    ASSERT_GE(at, 0);
    EXPECT_EQ(firstSound(0, 1), at);
}

// A chain of linked starts, each follower waiting for a leader that itself
// waits: every one starts on its own frame, in the block where its leader
// starts, whatever order the engine keeps the three in.
TEST_F(SampleTiming, AChainOfLinkedStartsIsExact) {
    using components::VelvoPlayer;
    VelvoPlayer third(pump.engine), second(pump.engine), first(pump.engine);
    // Opened last to first, so that a follower comes before its leader.
    ASSERT_EQ(third.OpenAudio(cart(QStringLiteral("7003"), 0.3, 0)->AudioFileName), components::aeeNone);
    ASSERT_EQ(second.OpenAudio(cart(QStringLiteral("7002"), 0.3, 1)->AudioFileName), components::aeeNone);
    ASSERT_EQ(first.OpenAudio(cart(QStringLiteral("7001"), 0.2040, 0)->AudioFileName), components::aeeNone);
    for (VelvoPlayer* p : {&first, &second, &third}) p->CueAudio();
    pump.advance(0.05);
    ASSERT_TRUE(second.StartAudioWith(first, 0.2037f));
    ASSERT_TRUE(third.StartAudioWith(second, 0.0021f));
    const int64_t origin = pump.renderedFrames();
    first.StartAudio();
    pump.advance(0.4);
    const int64_t secondAt = origin + std::llround(double(0.2037f) * kRate);
    const int64_t thirdAt = secondAt + std::llround(double(0.0021f) * kRate);
    ASSERT_EQ(secondAt / kBlock, thirdAt / kBlock);   // the case: both start in one block
    EXPECT_EQ(firstSound(origin, 1), secondAt);
    // The first cart ends before the third starts on the same channel.
    EXPECT_EQ(firstSound(origin + std::llround(0.2040 * kRate), 0), thirdAt);
}

// A fade of 0.05 s or longer, starting anywhere in a block, is within 0.5 dB
// of its ramp (the volume falling in a straight line, heard through the
// volume law) at every sample, and silent from its end on.
TEST_F(SampleTiming, AFadeFollowsItsRampAtEverySample) {
    const struct {
        double start, seconds;
    } fades[] = {{0.5034, 0.05}, {0.2091, 0.1}, {0.3177, 1.0}};
    for (const auto& fade : fades) {
        SCOPED_TRACE(::testing::Message() << "fade of " << fade.seconds << " s at " << fade.start << " s");
        cBasePlayer player(pump.engine);
        player.SetParentPlayers(&parent);
        player.Initialise(0, parent.settings);
        const Cart c = MakeCart(QStringLiteral("2001"), 2.0);
        ASSERT_TRUE(player.PlayItem(c, 100));
        const int64_t first = pump.renderedFrames();
        ASSERT_TRUE(player.Fade(float(fade.start), float(fade.seconds), pvcFadeOut));
        pump.advance(fade.start + fade.seconds + 0.1);
        const int64_t begins = std::llround(double(float(fade.start)) * kRate);
        const int64_t frames = std::llround(double(float(fade.seconds)) * kRate);
        int64_t worst = -1;
        double worstDb = 0;
        for (int64_t n = 0; n < begins + frames + 2400; ++n) {
            const double code = PositionCode(n), heard = at(first + n, 0);
            const double volume = n < begins ? 100.0 : std::max(0.0, 100.0 * (1.0 - double(n - begins) / double(frames)));
            const double gain = components::audioengine::GainForVolume(volume);
            if (gain == 0.0) {
                ASSERT_EQ(heard, 0.0) << "frame " << n - begins << " of the fade";
                continue;
            }
            if (std::fabs(code) < 1e-3) continue;   // the code passes through 0
            const double db = std::fabs(20.0 * std::log10(heard / (code * gain)));
            if (!(db <= worstDb)) {
                worstDb = db;
                worst = n;
            }
        }
        EXPECT_LE(worstDb, 0.5) << "at frame " << worst - begins << " of the fade";
        player.Terminate();
    }
}

// A hook closes at its hook end: its sound ends on the hook end frame (after
// a short taper, without a hard cut), and in a hook list the next hook starts
// 0.1 s before it, on the frame.
TEST_F(SampleTiming, AHookEndsOnItsHookEndFrame) {
    const struct {
        double hookStart, hookEnd;
    } hooks[] = {{0.1013, 0.4121}, {0.2057, 0.5509}, {0.0503, 0.3001}};
    for (int k = 0; k < 3; ++k) {
        Cart c = cart(QString::number(3000 + k), 0.7, k % 2);
        c->HookStart = float(hooks[k].hookStart);
        c->HookEnd = float(hooks[k].hookEnd);
        ASSERT_TRUE(list.AddItem(c, hlitHook));
    }
    playList();
    int64_t hookFrom = firstSound(0, 0);
    ASSERT_EQ(hookFrom, 0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "hook " << k);
        const int channel = k % 2;
        const int64_t startFrame = std::llround(double(float(hooks[k].hookStart)) * kRate);
        const int64_t endFrame = std::llround(double(float(hooks[k].hookEnd)) * kRate);
        // Its first frame is its hook start; it sounds in full up to 5 ms
        // before its hook end, falls to silence over those 5 ms without a
        // step, and is silent from the hook end frame on.
        EXPECT_FLOAT_EQ(at(hookFrom, channel), PositionCode(startFrame));
        const int64_t hookEnd = hookFrom + endFrame - startFrame;
        EXPECT_FLOAT_EQ(at(hookEnd - 241, channel), PositionCode(endFrame - 241));
        for (int64_t f = hookEnd - 240; f < hookEnd; ++f)
            ASSERT_LE(std::fabs(at(f, channel) - at(f - 1, channel)), 0.01f) << "a step " << hookEnd - f << " frames before the hook end";
        EXPECT_NE(at(hookEnd - 1, channel), 0.0f);
        const int64_t after = firstSound(hookEnd, channel);
        EXPECT_TRUE(after < 0 || after >= hookEnd + 2400) << "the hook sounds on after its end, at " << after;
        if (k == 2) break;
        // The next hook starts 0.1 s before this one's end; its channel held
        // the hook before this one up to 0.1 s into this one.
        const int64_t next = firstSound(hookFrom + 4800, 1 - channel);
        const int64_t due = hookFrom + std::llround(double(float(hooks[k].hookEnd) - 0.1f) * kRate) - startFrame;
        EXPECT_LE(std::abs(next - due), 1) << "the next hook starts at " << next << ", due at " << due;
        hookFrom = next;
    }
}

// A loop whose end falls inside a block jumps back on the loop end frame.
TEST_F(SampleTiming, ALoopJumpsOnItsLoopEndFrame) {
    components::VelvoPlayer player(pump.engine);
    ASSERT_EQ(player.OpenAudio(MakeCart(QStringLiteral("4001"), 2.0)->AudioFileName), components::aeeNone);
    player.SetLoopStartPoint(0.2013f);
    player.SetLoopEndPoint(0.5377f);
    player.SetLoopCount(2);
    player.SetLoopEnabled(true);
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.5);
    const int64_t loopStart = std::llround(double(0.2013f) * kRate), loopEnd = std::llround(double(0.5377f) * kRate);
    for (int64_t f = 0; f < loopEnd + (loopEnd - loopStart) + 100; ++f) {
        const int64_t frame = f < loopEnd ? f : loopStart + (f - loopEnd);
        ASSERT_EQ(PositionFromCode(at(f, 0)), frame % 32768) << "frame " << f;
    }
}

} // namespace
} // namespace orvale

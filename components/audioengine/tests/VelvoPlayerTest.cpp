/*
 * Plays small generated audio files through a VelvoPlayer on an engine whose clock the test moves
 * by hand, then checks the frames that came out and the events that were told. The usual path is
 * open, set the points, cue, start, then pump.advance, which renders audio and delivers the events
 * belonging to it. Points are set after OpenAudio, since they belong to the open file.
 * Position-coded files show which file frame was heard, and steady tones show at what gain. The
 * last tests cover the file backend's own output and files made by outside tools.
 */
#include "PlayerTestSupport.h"
#include "components/audio/AudioFileObject.h"
#include "components/audio/tests/AudioFixtures.h"
#include "components/audioengine/VolumeLaw.h"
#include <QRegularExpression>
#include <cmath>

namespace orvale::components {
namespace {

using testing::FixtureShape;
using testing::PositionCode;
using testing::PositionFromCode;

// The clock is not moved in this test, so the events can only have come from inside the calls
// themselves. The handlers read CurrentSection during the event, which shows that the state is
// updated before the event is told.
TEST_F(PlayerTest, TransportEventsFireInsideTheCallsWithTheSectionAlreadyValid) {
    EventLog log(player);
    QList<int> sections;
    auto noteSection = [&] { sections << player.CurrentSection(); };
    QObject::connect(&player, &VelvoPlayer::AudioOpened, noteSection);
    QObject::connect(&player, &VelvoPlayer::AudioCued, noteSection);
    QObject::connect(&player, &VelvoPlayer::AudioClosed, noteSection);
    ASSERT_EQ(player.OpenAudio(fixture("a.wav")), aeeNone);
    // Set after Opened was told, so that handler still saw epsMain. The cue then stands at 0 s,
    // before the 1.0 s intro start, which makes the second entry epsPreIntro.
    player.SetIntroStartPoint(1.0f);
    EXPECT_EQ(player.CueAudio(), aeeNone);
    EXPECT_EQ(player.StartAudio(), aeeNone);
    EXPECT_EQ(player.PauseAudio(), aeeNone);
    EXPECT_EQ(player.CloseAudio(), aeeNone);
    EXPECT_EQ(log.events, QStringList({"Opened", "Cued", "Playing", "Paused", "Closed"}));
    EXPECT_EQ(sections, QList<int>({epsMain, epsPreIntro, epsEmpty}));
}

// Cue, start and pause answer aeeNotOpen, while seek and ramp answer false. Closing is the
// exception: on a closed control it succeeds, so callers may close without asking first.
TEST_F(PlayerTest, OperationsOnAClosedControlAreRefused) {
    float at = 3.0f;
    EXPECT_EQ(player.CueAudio(), aeeNotOpen);
    EXPECT_EQ(player.StartAudio(), aeeNotOpen);
    EXPECT_EQ(player.PauseAudio(), aeeNotOpen);
    EXPECT_FALSE(player.SeekAudio(at));
    EXPECT_FALSE(player.AddVolumeRamp(1, 0, 1, 100, 0, -1, true, false));
    EXPECT_EQ(player.CloseAudio(), aeeNone);
    EXPECT_EQ(player.CurrentSection(), epsEmpty);
}

// The cued file starts with the next block: its first frame is the first
// frame of that block, and every frame follows in order.
TEST_F(PlayerTest, CuedFileStartsAtTheNextBlockAndPlaysEveryFrame) {
    ASSERT_EQ(player.OpenAudio(fixture("a.wav")), aeeNone);
    player.SetAudioStartPoint(0.5f);
    player.CueAudio();
    pump.advance(0.05);
    // Read before StartAudio, this count is the index of the first frame of the next block, where
    // the cued file has to begin.
    const int64_t startFrame = pump.renderedFrames();
    player.StartAudio();
    pump.advance(1.0);
    const int64_t first = 24000;   // the start point
    // The stride of 997 frames moves the probe by 37 frames within the 480-frame block at each
    // step, so block edges and middles are both tested without comparing all 48000 frames.
    for (int64_t f = 0; f < 48000; f += 997)
        ASSERT_FLOAT_EQ(pump.sampleAt(startFrame + f), PositionCode(first + f)) << f;
    // The fixture's second channel carries the negated code, so swapped or doubled channels would
    // show here.
    EXPECT_FLOAT_EQ(pump.sampleAt(startFrame + 100, 1), -PositionCode(first + 100));
    // Start point 0.5 s plus 1.0 s of play. The tolerance is just over one 10 ms block.
    EXPECT_NEAR(player.PlayedSeconds(), 1.5f, 0.011f);
    EXPECT_EQ(player.Underruns(), 0);
}

// The handlers note PlayedSeconds at the moment each point is told, so both the order and the
// position of the events are tested. Events come with a block, hence the tolerance of one 10 ms
// block plus rounding.
TEST_F(PlayerTest, PointsArePassedInOrderAtTheirPositionAfterThePositionReport) {
    EventLog log(player);
    QList<float> at;
    for (auto signal : {&VelvoPlayer::IntroStartPassed, &VelvoPlayer::IntroEndPassed, &VelvoPlayer::HookStartPassed,
                        &VelvoPlayer::HookEndPassed, &VelvoPlayer::ExtroPassed})
        QObject::connect(&player, signal, [&] { at << player.PlayedSeconds(); });
    player.OpenAudio(fixture("a.wav"));
    player.SetIntroStartPoint(0.5f);
    player.SetIntroEndPoint(1.0f);
    player.SetHookStartPoint(1.2f);
    player.SetHookEndPoint(1.4f);
    player.SetExtroPoint(1.5f);
    player.CueAudio();
    player.StartAudio();
    pump.advance(2.0);
    EXPECT_EQ(log.marks(), QStringList({"Opened", "Cued", "Playing", "IntroStart", "IntroEnd", "HookStart", "HookEnd", "Extro"}));
    const QList<float> points{0.5f, 1.0f, 1.2f, 1.4f, 1.5f};
    ASSERT_EQ(at.size(), points.size());
    for (int i = 0; i < points.size(); ++i) EXPECT_NEAR(at[i], points[i], 0.0101f) << i;
    // A section change is flagged on the position report just before its point.
    for (const char* point : {"IntroStart", "IntroEnd", "Extro"}) {
        // A missing event gives -1 here, so the assertion also guards the i - 1 below.
        const int i = int(log.events.indexOf(point));
        ASSERT_GT(i, 0);
        EXPECT_EQ(log.events[i - 1], "Position+") << point;
    }
    // A hook point does not change the section, so the report before it carries no change flag.
    EXPECT_EQ(log.events[log.events.indexOf("HookStart") - 1], "Position");
}

TEST_F(PlayerTest, PositionReportsComeEvery25MillisecondsOfAudio) {
    QList<float> at;
    QObject::connect(&player, &VelvoPlayer::PositionReport, [&] { at << player.PlayedSeconds(); });
    player.OpenAudio(fixture("a.wav"));
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.0);
    // 1.0 s divided by 25 ms is 40 reports, give or take one at the edges.
    EXPECT_NEAR(at.size(), 40, 1);
    // 25 ms is not a whole number of 10 ms blocks, so a single gap may stretch to three blocks, 30
    // ms.
    for (int i = 1; i < at.size(); ++i) EXPECT_LE(at[i] - at[i - 1], 0.0301f);
}

TEST_F(PlayerTest, PlayStopsAtTheEndPointAndTheFileStaysOpen) {
    EventLog log(player);
    player.OpenAudio(fixture("a.wav"));
    player.SetAudioEndPoint(1.0f);
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.5);
    EXPECT_EQ(log.count("End"), 1);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_FLOAT_EQ(player.PlayedSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(player.RemainingSeconds(), 0.0f);
    // Silence is asked for from 48480, one block after the end point at frame 48000.
    EXPECT_EQ(pump.peak(48000 + 480, pump.renderedFrames()), 0.0f);
    // Moving the end point on lets it play on from where it stopped.
    player.SetAudioEndPoint(2.0f);
    float at = 1.0f;
    // The seek comes before StartAudio because a control that has told its end can refuse a plain
    // start with aeeWrongState, as PauseAtTheLastBlockThenPlayReportsTheEnd shows.
    player.SeekAudio(at);
    player.StartAudio();
    pump.advance(1.5);
    // The second play runs from 1.0 s to the new end at 2.0 s and tells an end of its own, so the
    // count goes from one to two.
    EXPECT_EQ(log.count("End"), 2);
    EXPECT_FLOAT_EQ(player.PlayedSeconds(), 2.0f);
}

// With no end point set, the 0.3 s length of the file ends the play. The position stops exactly
// there although the clock runs on to 0.5 s.
TEST_F(PlayerTest, TheFileEndIsTheEndWithoutAnEndPoint) {
    EventLog log(player);
    player.OpenAudio(fixture("short.wav", FixtureShape{48000, 2, 0.3}));
    player.CueAudio();
    player.StartAudio();
    pump.advance(0.5);
    EXPECT_EQ(log.marks(), QStringList({"Opened", "Cued", "Playing", "End"}));
    EXPECT_FLOAT_EQ(player.PlayedSeconds(), 0.3f);
}

// Every rendered frame is the file frame the loop timeline says: the jump
// back is sample-exact and nothing is left out or repeated around it.
TEST_F(PlayerTest, LoopOfNPassesPlaysWithoutAGap) {
    EventLog log(player);
    player.OpenAudio(fixture("a.wav"));
    player.SetLoopStartPoint(0.5f);
    player.SetLoopEndPoint(0.75f);
    player.SetLoopCount(3);
    player.SetLoopEnabled(true);
    player.CueAudio();
    player.StartAudio();
    pump.advance(2.0);
    std::vector<int64_t> timeline;
    for (int64_t f = 0; f < 36000; ++f) timeline.push_back(f);
    // LoopCount 3: the region is heard three times, the first on the way in.
    for (int pass = 1; pass < 3; ++pass)
        for (int64_t f = 24000; f < 36000; ++f) timeline.push_back(f);
    // The way in gives 36000 frames and the two repeats 12000 each, 60000 in all. The remaining
    // 36000 run on from file frame 36000, filling the 96000 frames of 2 s.
    for (int64_t f = 36000; timeline.size() < 96000; ++f) timeline.push_back(f);
    // The position code repeats after 32768 frames, hence the modulo. The loop's jump of 12000
    // frames is no multiple of that, so a missed or misplaced jump cannot hide.
    for (std::size_t i = 0; i < timeline.size(); ++i)
        ASSERT_EQ(PositionFromCode(pump.sampleAt(int64_t(i))), timeline[i] % 32768) << "frame " << i;
    // Three passes mean two jumps back, so LoopRestarted comes twice. LoopFinished belongs to the
    // last pass running through the loop end.
    EXPECT_EQ(log.marks(), QStringList({"Opened", "Cued", "Playing", "LoopRestarted", "LoopRestarted", "LoopFinished"}));
}

TEST_F(PlayerTest, LeaveLoopPlaysOnThroughTheLoopEnd) {
    EventLog log(player);
    // The log was connected first and Qt calls handlers in the order of connection, so the count
    // already includes the restart being handled.
    QObject::connect(&player, &VelvoPlayer::LoopRestarted, [&] {
        if (log.count("LoopRestarted") == 2) player.LeaveLoop();
    });
    player.OpenAudio(fixture("a.wav"));
    player.SetLoopStartPoint(0.5f);
    player.SetLoopEndPoint(0.75f);
    // Far more passes than 2 s can hold, so only LeaveLoop can end the loop within the test.
    player.SetLoopCount(1000);
    player.SetLoopEnabled(true);
    player.CueAudio();
    player.StartAudio();
    pump.advance(2.0);
    EXPECT_EQ(log.count("LoopRestarted"), 2);
    EXPECT_EQ(log.count("LoopFinished"), 1);
    EXPECT_FALSE(player.PositionInLoop());
    // 2 s of play with 0.5 s replayed: the position is 1.5 s.
    EXPECT_NEAR(player.PlayedSeconds(), 1.5f, 0.011f);
}

TEST(VolumeLaw, GainOfTheControlsScale) {
    // The scale is linear in decibels at 0.6 dB a step: volume 50 is 50 steps below full, -30 dB,
    // and volume 1 is 99 steps below, -59.4 dB.
    const struct { double volume; double db; } cases[] = {{100, 0}, {90, -6}, {50, -30}, {1, -59.4}};
    for (const auto& c : cases)
        EXPECT_NEAR(20.0 * std::log10(audioengine::GainForVolume(c.volume)), c.db, 1e-4) << c.volume;
    // Zero leaves the line, which would give -60 dB there, and is true silence. Values outside 0
    // to 100 are held to the nearest end.
    EXPECT_EQ(audioengine::GainForVolume(0), 0.0f);
    EXPECT_EQ(audioengine::GainForVolume(-5), 0.0f);
    EXPECT_EQ(audioengine::GainForVolume(150), 1.0f);
}

// Starts each ramp test with a tone already playing at full volume, so ramp positions count from
// the start of the test. The 20 s tone outlasts all of them.
class RampTest : public PlayerTest {
protected:
    void SetUp() override {
        player.OpenAudio(fixture("tone.wav", FixtureShape{48000, 2, 20.0, 1000.0, 0.5}));
        player.CueAudio();
        player.StartAudio();
    }
    // The gain heard over the last 10 ms block.
    float gainNow() { return pump.peak(pump.renderedFrames() - 480, pump.renderedFrames()) / 0.5f; }
};

TEST_F(RampTest, OutputVolumeFollowsTheVolumeLawAndIsReported) {
    QList<float> volumes, lefts;
    QObject::connect(&player, &VelvoPlayer::VolumeReport, [&](float v) { volumes << v; });
    QObject::connect(&player, &VelvoPlayer::LevelReport, [&](float left, float) { lefts << left; });
    player.SetOutputVolume(90);
    pump.advance(0.1);
    EXPECT_NEAR(gainNow(), audioengine::GainForVolume(90), 0.002);
    // One change of volume gives one report, although ten blocks were rendered since.
    EXPECT_EQ(volumes, QList<float>({90.0f}));
    ASSERT_FALSE(lefts.isEmpty());
    // Volume 90 is -6 dB, a gain of about 0.501, so the 0.5 amplitude reads as about 25 percent.
    EXPECT_NEAR(lefts.last(), 50.0f * audioengine::GainForVolume(90), 0.5f);   // linear peak percent
    player.SetOutputVolume(0);
    pump.advance(0.1);
    EXPECT_EQ(gainNow(), 0.0f);
}

TEST_F(RampTest, RampStartedInThePastRunsFromNowAndNotifiesOnTheWay) {
    EventLog log(player);
    pump.advance(1.0);
    // The ramp's start of 0.2 s has passed, as play stands at 1.0 s, so its full second runs from
    // there. Had it run from 0.2 s it would be over at 1.2 s, and the check at 1.5 s would find
    // full gain instead of volume 75.
    ASSERT_TRUE(player.AddVolumeRamp(3, 0.2f, 1.0f, 100, 50, 75, true, false));
    pump.advance(0.5);
    // Halfway from 100 to 50 is 75: the ramp moves evenly on the volume scale, not in gain. The
    // same 75 is the notify volume.
    EXPECT_NEAR(gainNow(), audioengine::GainForVolume(75), 0.01);
    pump.advance(0.7);
    EXPECT_NEAR(gainNow(), 1.0f, 0.002);   // removed when complete: back to the output volume
    EXPECT_EQ(log.marks(), QStringList({"Started3", "Notify3", "Ended3"}));
    EXPECT_FLOAT_EQ(player.OutputVolume(), 100.0f);
    // The ramp took itself away when it completed, so nothing is left under this reference.
    EXPECT_FALSE(player.RemoveVolumeRamp(3));
}

// A length of zero makes the ramp a step, which still tells both its start and its end. The last
// argument makes the end volume the new output volume, and a notify volume of -1 gives no Notify
// event.
TEST_F(RampTest, StepSetPermanentlyLeavesTheOutputVolume) {
    EventLog log(player);
    ASSERT_TRUE(player.AddVolumeRamp(1, 0.0f, 0.0f, 100, 90, -1, true, true));
    pump.advance(0.05);
    EXPECT_NEAR(gainNow(), audioengine::GainForVolume(90), 0.002);
    EXPECT_FLOAT_EQ(player.OutputVolume(), 90.0f);
    EXPECT_EQ(log.marks(), QStringList({"Started1", "Ended1"}));
}

// With both closing flags false the ramp stays in force after its 0.1 s. It shapes what is heard
// while OutputVolume still says 100, so removing it brings full gain back.
TEST_F(RampTest, KeptRampHoldsItsEndVolumeUntilRemoved) {
    ASSERT_TRUE(player.AddVolumeRamp(5, 0.0f, 0.1f, 100, 50, -1, false, false));
    pump.advance(0.3);
    EXPECT_NEAR(gainNow(), audioengine::GainForVolume(50), 0.001);
    EXPECT_FLOAT_EQ(player.OutputVolume(), 100.0f);
    EXPECT_TRUE(player.RemoveVolumeRamp(5));
    pump.advance(0.05);
    EXPECT_NEAR(gainNow(), 1.0f, 0.002);
}

TEST_F(RampTest, RampWithTheSameReferenceReplacesTheFirst) {
    EventLog log(player);
    ASSERT_TRUE(player.AddVolumeRamp(4, 0.0f, 5.0f, 100, 0, -1, true, false));
    pump.advance(0.5);
    ASSERT_TRUE(player.AddVolumeRamp(4, 0.0f, 0.0f, 50, 50, -1, false, false));
    pump.advance(1.0);
    EXPECT_NEAR(gainNow(), audioengine::GainForVolume(50), 0.001);
    // The replaced ramp gets no Ended event. The single Ended4 belongs to the second one, so a
    // listener must not expect Started and Ended to come in pairs.
    EXPECT_EQ(log.marks(), QStringList({"Started4", "Started4", "Ended4"}));
}

// Until its start position is reached the ramp has no effect: its first volume of 0 is not heard
// at 0.4 s, and the step has silenced the tone by 0.6 s.
TEST_F(RampTest, RampWaitsForItsStartPosition) {
    ASSERT_TRUE(player.AddVolumeRamp(2, 0.5f, 0.0f, 0, 0, -1, false, false));
    pump.advance(0.4);
    EXPECT_NEAR(gainNow(), 1.0f, 0.002);
    pump.advance(0.2);
    EXPECT_EQ(gainNow(), 0.0f);
}

TEST_F(PlayerTest, SweepStartFiresOnceForEveryWrite) {
    EventLog log(player);
    player.OpenAudio(fixture("a.wav"));
    player.SetAudioStartPoint(0.2f);
    // This point lies before the 0.2 s start of play, yet it is told once.
    player.SetSweepStartPoint(0.0f);
    player.CueAudio();
    player.StartAudio();
    pump.advance(0.5);
    EXPECT_EQ(log.count("SweepStart"), 1);
    // Play stands at 0.7 s here. The new point is still ahead at 0.75 s, has been passed at 0.95
    // s, and is not told again by 1.45 s.
    player.SetSweepStartPoint(0.9f);
    pump.advance(0.05);
    EXPECT_EQ(log.count("SweepStart"), 1);
    pump.advance(0.2);
    EXPECT_EQ(log.count("SweepStart"), 2);
    pump.advance(0.5);
    EXPECT_EQ(log.count("SweepStart"), 2);
}

TEST_F(PlayerTest, HandlerThatClosesInsideAPositionReportDropsTheRestOfTheFile) {
    EventLog log(player);
    player.OpenAudio(fixture("a.wav"));
    player.SetIntroStartPoint(0.5f);
    QObject::connect(&player, &VelvoPlayer::PositionReport, [&](bool changed) {
        // The 0.4 s bound leaves out section changes early in the play, so the close happens in
        // the report just before the intro start, whose event must then not be told.
        if (changed && player.PlayedSeconds() > 0.4f) player.CloseAudio();
    });
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.0);
    EXPECT_EQ(log.marks(), QStringList({"Opened", "Cued", "Playing", "Closed"}));
    EXPECT_FALSE(player.IsOpen());
    const int64_t frames = pump.renderedFrames();
    pump.advance(0.1);
    EXPECT_EQ(pump.renderedFrames(), frames);   // the stream closed with its last user
}

TEST_F(PlayerTest, EventsOfAFileThatWasReopenedAreDropped) {
    EventLog log(player);
    const QString path = fixture("a.wav");
    player.OpenAudio(path);
    player.SetIntroStartPoint(0.5f);
    QObject::connect(&player, &VelvoPlayer::PositionReport, [&](bool changed) {
        // The same path is opened again, so a file is open when the old intro event comes due; the
        // event has to be dropped because it belongs to the earlier opening. The count keeps the
        // handler from reopening twice.
        if (changed && player.PlayedSeconds() > 0.4f && log.count("Opened") == 1) player.OpenAudio(path);
    });
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.0);
    EXPECT_EQ(log.marks(), QStringList({"Opened", "Cued", "Playing", "Opened"}));
}

// A handler that moves the play from the position report of the file's last
// block (the end event of the old play is queued behind that report, as the
// file ends inside the block): the old play's end is dropped, and the play
// the handler asked for is heard; a re-cued control starts again later.
TEST_F(PlayerTest, RecueOrSeekFromTheLastBlocksPositionReportPlaysAgain) {
    for (const bool seek : {false, true}) {
        VelvoPlayer control(pump.engine);
        EventLog log(control);
        // 1.005 s is 48240 frames, or 100.5 blocks, which puts the file's end in the middle of a
        // block.
        ASSERT_EQ(control.OpenAudio(fixture("tone.wav", FixtureShape{48000, 2, 1.005, 1000.0, 0.5})), aeeNone);
        bool moved = false;
        QObject::connect(&control, &VelvoPlayer::PositionReport, [&](bool) {
            if (moved || control.RemainingSeconds() > 0.0f) return;
            // Set before the control is moved, so a report from the second play's end does not
            // move it again.
            moved = true;
            log.events << "Moved";
            if (seek) {
                float at = 0.5f;
                // A seek keeps the control playing from 0.5 s, whereas the cue below stops it
                // until StartAudio is called.
                control.SeekAudio(at);
            } else {
                control.CueAudio();
            }
        });
        control.CueAudio();
        control.StartAudio();
        const int64_t from = pump.renderedFrames();
        pump.advance(1.2);
        ASSERT_TRUE(moved) << seek;
        if (!seek) EXPECT_EQ(control.StartAudio(), aeeNone);
        const int64_t second = pump.renderedFrames();
        pump.advance(1.2);
        // An end left over from the first play would show as a second End, so the exact list
        // proves that it was dropped.
        EXPECT_EQ(log.marks().filter(QRegularExpression("^(Moved|End)$")), QStringList({"Moved", "End"})) << seek;
        // Heard: the tone of the second play.
        EXPECT_NEAR(pump.peak(second + 2400, second + 21600), 0.5f, 0.01f) << seek;
        EXPECT_NEAR(control.PlayedSeconds(), 1.005f, 0.011f) << seek;
        control.CloseAudio();
    }
}

// Paused with the end already reached but not yet told: Play tells it.
TEST_F(PlayerTest, PauseAtTheLastBlockThenPlayReportsTheEnd) {
    EventLog log(player);
    ASSERT_EQ(player.OpenAudio(fixture("short.wav", FixtureShape{48000, 2, 0.205})), aeeNone);
    QObject::connect(&player, &VelvoPlayer::PositionReport, [&](bool) {
        // The check on Paused lets the later StartAudio through: a further report at the end would
        // otherwise pause the control again.
        if (player.RemainingSeconds() <= 0.0f && log.count("Paused") == 0) player.PauseAudio();
    });
    player.CueAudio();
    player.StartAudio();
    pump.advance(0.5);
    EXPECT_EQ(log.count("End"), 0);
    EXPECT_EQ(player.StartAudio(), aeeNone);
    pump.advance(0.05);
    EXPECT_EQ(log.count("End"), 1);
    // Once the end has been told there is nothing left to play, and a further start is refused.
    EXPECT_EQ(player.StartAudio(), aeeWrongState);
}

TEST_F(PlayerTest, HandlerMayDeleteTheControl) {
    auto* doomed = new VelvoPlayer(pump.engine);
    doomed->OpenAudio(fixture("a.wav"));
    doomed->SetIntroStartPoint(0.2f);
    int after = 0;
    // The control is deleted while it is still emitting its own signal, at a report well before
    // the 0.2 s intro start. The handler owns that deletion, so the test has no delete of its own.
    QObject::connect(doomed, &VelvoPlayer::PositionReport, [&] { delete doomed; });
    QObject::connect(doomed, &VelvoPlayer::IntroStartPassed, [&] { ++after; });
    doomed->CueAudio();
    doomed->StartAudio();
    pump.advance(0.5);
    EXPECT_EQ(after, 0);
}

TEST_F(PlayerTest, FileAtAnotherRateIsResampledToItsLength) {
    EventLog log(player);
    player.OpenAudio(fixture("cd.wav", FixtureShape{44100, 2, 1.0, 441.0, 0.5}));
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.5);
    EXPECT_EQ(log.count("End"), 1);
    EXPECT_NEAR(player.PlayedSeconds(), 1.0f, 0.001f);
    int64_t last = 0;
    for (int64_t f = 0; f < pump.renderedFrames(); ++f)
        if (std::fabs(pump.sampleAt(f)) > 0.01f) last = f;
    // One second at 44100 Hz must fill 48000 output frames. Played without resampling, the tone
    // would stop near frame 44100. The 0.01 threshold above ignores a faint tail of the resampler.
    EXPECT_NEAR(double(last), 48000.0, 100.0);
    EXPECT_NEAR(pump.peak(10000, 20000), 0.5f, 0.01f);
}

struct SourceCase {
    const char* name;
    testing::FixtureFormat format;
};

class SourceTest : public PlayerTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceTest, PlaysTheToneOfTheFile) {
    const QString path = fixture(GetParam().name, FixtureShape{44100, 2, 1.0, 441.0, 0.5, GetParam().format});
    ASSERT_EQ(player.OpenAudio(path), aeeNone);
    player.CueAudio();
    player.StartAudio();
    pump.advance(0.5);
    // The first 4800 frames are skipped to let the decoder settle, and the tolerance is wider than
    // for plain PCM because these formats do not keep samples exactly.
    EXPECT_NEAR(pump.peak(4800, 24000), 0.5f, 0.03f);
}

// Test names may not contain a dot, so only the first three letters of the file name are used: mp3
// and ima.
INSTANTIATE_TEST_SUITE_P(Formats, SourceTest,
                         ::testing::Values(SourceCase{"mp3.mp3", testing::FixtureFormat::Mp3},
                                           SourceCase{"ima.wav", testing::FixtureFormat::ImaAdpcm}),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 3); });

TEST_F(PlayerTest, MissingOrDamagedFileGivesAudioError) {
    EventLog log(player);
    EXPECT_EQ(player.OpenAudio(QDir(testing::MachineRoot()).filePath("none.wav")), aeeFileMissing);
    // The explicit length keeps the zero bytes inside the header, where a plain C string would
    // end.
    ASSERT_TRUE(testing::WriteFile(QDir(testing::MachineRoot()).filePath("bad.wav"),
                                   QByteArray("RIFF\x10\0\0\0WAVEfmt garbage garbage", 32)));
    pump.advance(0.02);
    EXPECT_EQ(player.OpenAudio(QDir(testing::MachineRoot()).filePath("bad.wav")), aeeCannotDecode);
    EXPECT_EQ(player.StartAudio(), aeeNotOpen);
    pump.advance(0.02);
    // The refused StartAudio adds no event; only the two failed opens are told.
    EXPECT_EQ(log.events, QStringList({"Error2", "Error3"}));
}

TEST_F(PlayerTest, ControlsOnOneDeviceAreMixedIntoOneStream) {
    VelvoPlayer second(pump.engine);
    const QString tone = fixture("tone.wav", FixtureShape{48000, 2, 2.0, 1000.0, 0.25});
    for (VelvoPlayer* p : {&player, &second}) {
        p->OpenAudio(tone);
        p->CueAudio();
    }
    // Both start before the clock moves, so the equal tones add crest on crest: 0.25 + 0.25 = 0.5.
    player.StartAudio();
    second.StartAudio();
    pump.advance(0.5);
    EXPECT_NEAR(pump.peak(4800, 24000), 0.5f, 0.002f);
}

// The device file holds exactly what was mixed: one voice at unity gain
// comes out as its file's samples, bit for bit.
TEST(FileBackend, OneVoiceAtUnityGainIsWrittenBitForBit) {
    const QString folder = QDir(testing::MachineRoot()).filePath("out");
    const QString path = QDir(testing::MachineRoot()).filePath("a.wav");
    testing::AudioTestPump pump(QStringLiteral("file:") + folder);
    {
        VelvoPlayer player(pump.engine);
        ASSERT_TRUE(testing::WriteFixtureAudio(path, FixtureShape{48000, 2, 1.0, 997.0, 0.9}));
        // The device number chooses the output file, here device2.wav.
        player.SetOutputDevice(2);
        player.OpenAudio(path);
        player.CueAudio();
        pump.advance(0.1);
        player.StartAudio();
        pump.advance(1.2);
    }
    // The player is already gone at the end of the inner block, so this releases the engine before
    // its file is read back.
    pump.engine.reset();
    AudioFileObject written, source;
    ASSERT_TRUE(written.OpenForReading(QDir(folder).filePath("device2.wav")));
    ASSERT_TRUE(source.OpenForReading(path));
    // The stream already runs while the file is only cued: 0.1 s of silence and 1.2 s after the
    // start make 1.3 s, or 62400 frames.
    EXPECT_EQ(written.LengthFrames(), 62400);
    std::vector<int16_t> played, original;
    // Skips the 4800 silent frames before the start, so both reads begin at the source's first
    // frame.
    written.Seek(4800);
    written.ReadSamples(48000, played);
    source.ReadSamples(48000, original);
    ASSERT_EQ(played.size(), original.size());
    int64_t differ = 0;
    for (std::size_t i = 0; i < played.size(); ++i) differ += played[i] != original[i];
    EXPECT_EQ(differ, 0);
}

// A device file that cannot take the audio (a full disk) is the engine's
// fault, named with the system's reason, and every control with a file open
// on the engine hears of it as an AudioError; the clock goes on.
TEST(FileBackend, ADeviceFileThatCannotBeWrittenIsReportedToTheControls) {
    const QString folder = QDir(testing::MachineRoot()).filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Linux's /dev/full can be opened but fails each write with "No space left on device", which
    // gives a full disk without filling one. The link stands where the backend expects the file of
    // device 0, the one used when no device is set.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(folder).filePath("device0.wav")));
    testing::AudioTestPump pump(QStringLiteral("file:") + folder);
    VelvoPlayer player(pump.engine), idle(pump.engine);
    EventLog log(player), idleLog(idle);
    const QString path = QDir(testing::MachineRoot()).filePath("a.wav");
    ASSERT_TRUE(testing::WriteFixtureAudio(path, FixtureShape{48000, 2, 1.0}));
    ASSERT_EQ(player.OpenAudio(path), aeeNone);
    player.CueAudio();
    player.StartAudio();
    pump.advance(0.1);
    EXPECT_EQ(pump.engine->backendFault(),
              QDir(folder).filePath("device0.wav") + ": the device file cannot be written: No space left on device");
    // Many blocks fail during the 0.1 s, but the control is told once.
    EXPECT_EQ(log.count(QStringLiteral("Error%1").arg(aeeDeviceLost)), 1);
    EXPECT_TRUE(idleLog.events.isEmpty());   // no file open: nothing to tell
    pump.advance(0.2);
    EXPECT_NEAR(player.PlayedSeconds(), 0.3f, 0.011f);
}

// A float WAV (32 or 64 bit, made by sox) plays at its own level.
TEST_F(PlayerTest, FloatWaveFilesPlayAtTheirLevel) {
    for (const char* bits : {"32", "64"}) {
        const QString path = QDir(testing::MachineRoot()).filePath(QStringLiteral("float%1.wav").arg(bits));
        const QString made = orvale::testing::audio::runTool(
            "sox", {"-r", "48000", "-c", "2", "-n", "-e", "floating-point", "-b", bits, path, "synth", "1", "sine",
                    "1000", "gain", "-6"});
        // runTool gives an empty string on success and the reason otherwise, so a machine without
        // the tool skips the test.
        if (!made.isEmpty()) GTEST_SKIP() << made.toStdString();
        ASSERT_EQ(player.OpenAudio(path), aeeNone);
        player.CueAudio();
        player.StartAudio();
        // Both passes share one pump, so the frames to measure are counted from where this play
        // began.
        const int64_t from = pump.renderedFrames();
        pump.advance(0.5);
        EXPECT_NEAR(pump.peak(from + 2400, from + 19200), 0.5f, 0.01f) << bits;
        player.CloseAudio();
    }
}

// A Windows Media file (ffmpeg's encoder) plays at its level, from its start
// and from a cue point inside it.
TEST_F(PlayerTest, WindowsMediaFilesPlayAtTheirLevel) {
    const QString wav = QDir(testing::MachineRoot()).filePath("tone.wav");
    const QString wma = QDir(testing::MachineRoot()).filePath("tone.wma");
    QString made = orvale::testing::audio::runTool(
        "sox", {"-r", "48000", "-c", "2", "-n", "-b", "16", wav, "synth", "2", "sine", "1000", "gain", "-6"});
    // ffmpeg runs only when sox has made its input, so the text shown on a skip is that of the
    // first step that failed.
    if (made.isEmpty())
        made = orvale::testing::audio::runTool("ffmpeg", {"-v", "error", "-y", "-i", wav, "-c:a", "wmav2", wma});
    if (!made.isEmpty()) GTEST_SKIP() << made.toStdString();
    for (const float cue : {0.0f, 1.0f}) {
        SCOPED_TRACE(cue);
        ASSERT_EQ(player.OpenAudio(wma), aeeNone);
        player.SetAudioStartPoint(cue);
        player.CueAudio();
        // The length left counts from the cue point: 2 s from the start, 1 s from the middle. The
        // tolerance allows for the codec's own framing.
        EXPECT_NEAR(player.RemainingSeconds(), 2.0f - cue, 0.05f);
        player.StartAudio();
        const int64_t from = pump.renderedFrames();
        pump.advance(0.5);
        // A gain of -6 dB is an amplitude of about 0.501. Cued at 1.0 s, the same level shows that
        // decoding also works from inside the file.
        EXPECT_NEAR(pump.peak(from + 2400, from + 19200), 0.5f, 0.02f);
        player.CloseAudio();
    }
}

} // namespace
} // namespace orvale::components

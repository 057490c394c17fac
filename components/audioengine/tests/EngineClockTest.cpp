#include "components/audio/AudioFileObject.h"
#include "components/audioengine/OutputMixer.h"
#include "components/audioengine/PlayerVoice.h"
#include "PlayerTestSupport.h"

namespace orvale::components {
namespace {

// A timer due at a block fires after that block's events were delivered.
TEST_F(PlayerTest, TimersFireAfterTheEventsOfTheirBlock) {
    QStringList order;
    QObject::connect(&player, &VelvoPlayer::IntroStartPassed, [&] { order << "IntroStart"; });
    pump.engine->callAt(0.5, [&] { order << "Timer"; });
    pump.engine->callAt(0.2, [&] { order << QStringLiteral("Early %1").arg(pump.engine->now()); });
    player.OpenAudio(fixture("a.wav"));
    player.SetIntroStartPoint(0.5f);
    player.CueAudio();
    player.StartAudio();
    pump.advance(1.0);
    EXPECT_EQ(order, QStringList({"Early 0.2", "IntroStart", "Timer"}));
}

// Audio the decoder did not read in time is counted once per gap and the
// callback plays silence meanwhile.
TEST(PlayerVoice, StarvedReadAheadCountsAnUnderrun) {
    const QString path = QDir(testing::MachineRoot()).filePath("a.wav");
    ASSERT_TRUE(testing::WriteFixtureAudio(path, testing::FixtureShape{48000, 2, 10.0}));
    auto file = std::make_unique<AudioFileObject>();
    ASSERT_TRUE(file->OpenForReading(path));
    audioengine::PlayerVoice voice(std::move(file), path, 48000, 2, 1.0, audioengine::OutputMixer::kMaxBlockFrames);
    voice.command({audioengine::VoiceCommand::Position, 1, 0});
    voice.requestRead(1, 0);
    while (voice.decode()) {}
    voice.command({audioengine::VoiceCommand::Play});
    std::vector<float> out(960);
    for (int block = 0; block < 200; ++block) {   // 2 s, more than the read-ahead holds
        std::fill(out.begin(), out.end(), 0.0f);
        voice.begin();
        voice.mix(out.data(), 480, uint64_t(block));
    }
    EXPECT_EQ(voice.underruns.load(), 1);
    EXPECT_EQ(out[0], 0.0f);
    while (voice.decode()) {}
    voice.begin();
    voice.mix(out.data(), 480, 200);
    EXPECT_NE(out[100], 0.0f);
}

} // namespace
} // namespace orvale::components

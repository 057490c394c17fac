// The real sound device, when the machine has one: a short tone plays to its
// end through PortAudio.  Skipped without an output device.
#include "components/audioengine/VelvoPlayer.h"
#include "components/devices/PortAudioLibrary.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

// PortAudio is opened at run time: the library the setup installs must be
// found by the name the loader asks for, with every entry point it uses.
TEST(PortAudioSmoke, TheLibraryIsFoundAtRunTime) { EXPECT_NE(PortAudio(), nullptr); }

TEST(PortAudioSmoke, ToneReachesItsEndOnTheDefaultDevice) {
    audioengine::AudioEngine::Options options;
    options.backend = QStringLiteral("portaudio");
    options.virtualClock = false;
    auto engine = std::make_shared<audioengine::AudioEngine>(options);
    if (engine->backendName() != QLatin1String("portaudio")) GTEST_SKIP() << "no sound output device";
    const QString path = QDir(testing::MachineRoot()).filePath("tone.wav");
    ASSERT_TRUE(testing::WriteFixtureAudio(path, testing::FixtureSpec{48000, 2, 0.3, 440.0, 0.1}));
    VelvoPlayer player(engine);
    bool ended = false;
    QObject::connect(&player, &VelvoPlayer::AudioEndPassed, [&] { ended = true; });
    ASSERT_EQ(player.OpenAudio(path), aeeNone);
    ASSERT_EQ(player.CueAudio(), aeeNone);
    ASSERT_EQ(player.StartAudio(), aeeNone);
    QElapsedTimer waited;
    waited.start();
    while (!ended && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(player.PlayedSeconds(), 0.3f, 0.01f);
}

} // namespace
} // namespace orvale::components

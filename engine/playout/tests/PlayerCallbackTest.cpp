/*
 * Checks both sides of iPlayerCallback: a class that overrides nothing gets harmless defaults,
 * while one that overrides some members is reached through a base reference and works on the
 * caller's own variables.
 */
#include "cartbank/cAudioSettings.h"
#include "engine/playout/iPlayerCallback.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

class Bare : public iPlayerCallback {};

TEST(PlayerCallback, InterfaceMembersDoNothingAndReturnNone) {
    Bare callback;
    // PlayerEvent takes its arguments by non-const reference, so they must be named variables;
    // literals would not bind.
    int16_t player = 3;
    enPlayerEvent code = pePositionChanged;
    float a = 1.5f, b = 2.5f;
    callback.PlayerEvent(player, code, a, b);
    enRecorderEvent recorderCode = reClosed;
    callback.RecorderEvent(recorderCode, a, b);
    EXPECT_EQ(player, 3);
    EXPECT_EQ(code, pePositionChanged);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(callback.AudioSettings(), nullptr);
    EXPECT_EQ(callback.NumberPlayers(), 0);
    EXPECT_EQ(callback.Player(1), nullptr);
}

// An implementer gets the reporter's own variables and may replace them.
class Owner : public iPlayerCallback {
public:
    void PlayerEvent(int16_t& player, enPlayerEvent& code, float& a, float&) override {
        seen = code;
        from = player;
        // Written through the reference: the caller's left goes from 40 to 0.
        a = 0.0f;
    }
    std::shared_ptr<cAudioSettings> AudioSettings() override { return settings; }
    int16_t NumberPlayers() override { return 4; }
    std::shared_ptr<cAudioSettings> settings = std::make_shared<cAudioSettings>();
    // Starts at a value other than the event sent, so the check on seen cannot pass unless the
    // override ran.
    enPlayerEvent seen = peError;
    int16_t from = 0;
};

TEST(PlayerCallback, ImplementerReceivesTheReportByReference) {
    Owner owner;
    iPlayerCallback& parent = owner;
    int16_t player = 2;
    enPlayerEvent code = peAudioLevelChanged;
    float left = 40.0f, right = 50.0f;
    parent.PlayerEvent(player, code, left, right);
    EXPECT_EQ(owner.seen, peAudioLevelChanged);
    EXPECT_EQ(owner.from, 2);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(parent.AudioSettings(), owner.settings);
    EXPECT_EQ(parent.NumberPlayers(), 4);
}

} // namespace
} // namespace orvale

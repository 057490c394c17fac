#include "engine/playout/iPlayerCallback.h"

namespace orvale {

// The interface's own members do nothing: an implementer overrides what it serves.
iPlayerCallback::~iPlayerCallback() = default;
void iPlayerCallback::PlayerEvent(int16_t&, enPlayerEvent&, float&, float&) {}
void iPlayerCallback::RecorderEvent(enRecorderEvent&, float&, float&) {}
std::shared_ptr<cAudioSettings> iPlayerCallback::AudioSettings() { return nullptr; }
int16_t iPlayerCallback::NumberPlayers() { return 0; }
std::shared_ptr<cPlayer> iPlayerCallback::Player(int16_t) { return nullptr; }

} // namespace orvale

// The players' check of the environment's backend choice, in an object of
// its own: every tool program makes it at start, and a tool that plays
// nothing must not link the players, the recorder and the engine for it.
#include "components/audioengine/AudioEngine.h"
#include "engine/playout/cPlayers.h"

namespace orvale {

QString cPlayers::AudioBackendEnvironmentFault() {
    const QString choice = qEnvironmentVariable("ORVALE_AUDIO_BACKEND");
    if (choice.trimmed().isEmpty()) return {};
    const QString fault = components::audioengine::AudioEngine::BackendChoiceFault(choice);
    return fault.isEmpty() ? QString() : QStringLiteral("ORVALE_AUDIO_BACKEND: ") + fault;
}

} // namespace orvale

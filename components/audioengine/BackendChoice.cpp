// The check of a backend choice, in an object of its own: a program checks
// its ORVALE_AUDIO_BACKEND before anything starts, and that check must not
// bring the engine, its voices and the decoders into a program that plays
// nothing.
#include "components/audioengine/AudioEngine.h"

namespace orvale::components::audioengine {

QString AudioEngine::BackendChoiceFault(const QString& choice) {
    const QString s = choice.trimmed();
    for (const char* name : {"portaudio", "null"})
        if (s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return {};
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && !s.mid(5).trimmed().isEmpty()) return {};
    return QStringLiteral("\"%1\" names no audio backend: it is \"portaudio\", \"null\" or \"file:<folder>\"").arg(s);
}

} // namespace orvale::components::audioengine

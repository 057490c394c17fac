// Any bytes as a ".wav" file brought to the cart import: identified (the
// chunk walk through the file), then rewritten with its chunks in order.
// Nothing may crash; a rewrite that succeeds is a RIFF WAVE file whose audio
// comes after its format and lies within the file.
#include "components/audio/AudioIdentify.h"
#include "tools/bankloader/WaveChunkOrder.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvale::components;
    static QTemporaryDir dir;
    static const QString source = dir.path() + QStringLiteral("/input.wav");
    static const QString target = dir.path() + QStringLiteral("/ordered.wav");
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const AudioIdentity id = IdentifyAudioFile(source);
    if (id.container != AudioContainer::Wave) return 0;
    QString error;
    if (!orvale::WriteWaveFormatFirst(source, target, error)) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    const AudioIdentity ordered = IdentifyAudioFile(target);
    if (ordered.container != AudioContainer::Wave || ordered.dataBeforeFormat()) __builtin_trap();
    if (ordered.dataOffset >= 0 && ordered.dataOffset + ordered.dataSize > ordered.fileSize) __builtin_trap();
    return 0;
}

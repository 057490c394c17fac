// Any bytes as a cart's audio file through the store's own cart-chunk
// reader; a chunk that was read is written back in place and must read
// back as it was (the writer never grows or moves a chunk it found).
#include "adapter/StoreCartChunk.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/OVL00001.WAV");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CartChunkRecord record;
    QString tag;
    if (!ReadStoreCartChunk(path, record, tag)) return 0;
    if (tag.contains(QChar(0))) __builtin_trap();
    if (!WriteStoreCartChunk(path, record, tag)) return 0;
    CartChunkRecord again;
    QString againTag;
    if (!ReadStoreCartChunk(path, again, againTag)) __builtin_trap();
    if (std::memcmp(&again, &record, sizeof record) != 0 || againTag != tag) __builtin_trap();
    return 0;
}

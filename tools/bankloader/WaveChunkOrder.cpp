/*
 * Rewrites a RIFF/WAVE file with its "data" chunks moved to the end. A first pass over the source
 * notes where each chunk lies, the list is then reordered, and a second pass copies the chunks in
 * the new order through a FileReplacer. The RIFF size is worked out from the list before any body
 * is copied, so both passes must count chunk lengths and padding alike.
 */
#include "tools/bankloader/WaveChunkOrder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvale {
namespace {

struct Chunk {
    int64_t at = 0;       // of its header
    int64_t length = 0;   // of its body, as far as the file holds it
    bool audio = false;
};

// Lowest byte first, as RIFF stores its sizes: 0x1234 becomes 34 12 00 00.
QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

uint32_t readLe32(const char* p) {
    // Read as unsigned bytes, since a plain char of 0x80 or more could be sign-extended and spoil
    // the sum.
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

} // namespace

bool WriteWaveFormatFirst(const QString& source, const QString& destination, QString& error) {
    QFile in(platform::paths::ToNative(source));
    if (!in.open(QIODevice::ReadOnly)) {
        error = platform::paths::ToNative(source) + QStringLiteral(": ") + in.errorString();
        return false;
    }
    const int64_t size = in.size();
    std::vector<Chunk> chunks;
    char header[8];
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE", which are not checked here.
    // The cap on the number of chunks bounds the list for a damaged file.
    for (int64_t at = 12; at + 8 <= size && chunks.size() < 10000;) {
        if (!in.seek(at) || in.read(header, 8) != 8) break;
        const int64_t claimed = readLe32(header + 4);
        // A chunk claiming more than the file holds is cut to what is there.
        chunks.push_back({at, std::min<int64_t>(claimed, size - at - 8), std::memcmp(header, "data", 4) == 0});
        // Chunks start at even offsets: a body of 5 bytes takes 8 + 5 + 1 = 14 bytes.
        at += 8 + claimed + (claimed & 1);
    }
    // The stable form keeps the other chunks, and several audio chunks, in their order.
    std::stable_partition(chunks.begin(), chunks.end(), [](const Chunk& c) { return !c.audio; });

    platform::fs::FileReplacer out;
    const auto failed = [&] {
        error = platform::paths::ToNative(destination) + QStringLiteral(": ") +
                (out.ErrorText().isEmpty() ? in.errorString() : out.ErrorText());
        return false;
    };
    if (!out.Open(destination)) return failed();
    // Starts with the 4 bytes of "WAVE". A 16-byte format and 5 bytes of audio give 4 + 24 + 14 =
    // 42.
    int64_t body = 4;
    for (const Chunk& c : chunks) body += 8 + c.length + (c.length & 1);
    if (!out.Write(QByteArray("RIFF") + le32(uint32_t(body)) + QByteArray("WAVE"))) return failed();
    QByteArray block;
    for (const Chunk& c : chunks) {
        if (!in.seek(c.at) || in.read(header, 8) != 8) return failed();
        if (!out.Write(QByteArray(header, 4) + le32(uint32_t(c.length)))) return failed();
        for (int64_t done = 0; done < c.length;) {
            block = in.read(std::min<int64_t>(c.length - done, 1 << 16));
            if (block.isEmpty() || !out.Write(block)) return failed();
            done += block.size();
        }
        if ((c.length & 1) && !out.Write(QByteArray(1, '\0'))) return failed();
    }
    return out.Commit() || failed();
}

} // namespace orvale

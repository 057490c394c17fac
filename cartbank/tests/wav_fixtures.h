// Hand-built WAV files for the WAV module's tests: chunks byte by byte.
#pragma once
#include "testsupport/TestRoot.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace wavfix {

inline QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
inline QByteArray le16(uint16_t v) {
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char(v >> 8);
    return b;
}
inline uint32_t readLe32(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b.at(at + i));
    return v;
}

// A chunk with its header and the pad byte after an odd size.  A stated size
// other than the data's length makes a lying header.
inline QByteArray chunk(const char* id, const QByteArray& data, int64_t statedSize = -1) {
    QByteArray c = QByteArray(id, 4) + le32(uint32_t(statedSize < 0 ? data.size() : statedSize)) + data;
    if (data.size() & 1) c += '\0';
    return c;
}

inline QByteArray fmtRecord(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int size = 16) {
    const uint16_t align = uint16_t(channels * bits / 8);
    QByteArray f = le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    if (size > 16) f += le16(uint16_t(size - 18));
    while (f.size() < size) f += char(0x5A);
    return f;
}

// RIFF "WAVE" around the given chunks; the size covers them unless stated.
inline QByteArray riff(std::initializer_list<QByteArray> chunks, int64_t statedSize = -1) {
    QByteArray body = "WAVE";
    for (const QByteArray& c : chunks) body += c;
    return QByteArray("RIFF") + le32(uint32_t(statedSize < 0 ? body.size() : statedSize)) + body;
}

// 16-bit PCM with `dataBytes` of silence.
inline QByteArray pcmWave(uint32_t rate = 44100, uint16_t channels = 2, int dataBytes = 400) {
    return riff({chunk("fmt ", fmtRecord(1, channels, rate, 16)), chunk("data", QByteArray(dataBytes, '\0'))});
}

// Writes the bytes to "c:\audio\<name>" and gives that Windows path.
inline QString writeWave(const QString& name, const QByteArray& bytes) {
    const QString path = QStringLiteral("c:\\audio\\") + name;
    orvale::testing::WriteFile(path, bytes);
    return path;
}
inline QByteArray readBack(const QString& path) { return orvale::testing::ReadFile(path); }
inline QString native(const QString& path) { return orvale::testing::NativePath(path); }

} // namespace wavfix

/*
 * Tells audio files apart by their first bytes and reads the format fields found there.
 * IdentifyAudioFile hands the head of the file to IdentifyAudioData, which tests container
 * signatures first and MPEG frames last; a WAV result then goes to walkWaveChunks for what lies
 * deeper in the file. An unknown result with mpegOffset set asks for a second read after a long
 * ID3v2 tag. SearchMpegInFile is the looser test, which also accepts frames after junk.
 */
#include "components/audio/AudioIdentify.h"
#include "platform/Paths.h"
#include <QFile>
#include <cstring>
#include <vector>

namespace orvale::components {
namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
bool startsWith(const uint8_t* data, std::size_t size, std::size_t at, const char* magic,
                std::size_t n) {
    // `at <= size` is tested first because size - at would wrap round for a larger `at`.
    return at <= size && size - at >= n && std::memcmp(data + at, magic, n) == 0;
}

// ---- WAV -------------------------------------------------------------------

// Walks the chunks after "WAVE" for the "fmt " chunk.  Chunks past the given
// bytes are not followed; a damaged size simply ends the walk.
void readWaveFormat(const uint8_t* data, std::size_t size, AudioIdentity& id) {
    // Byte 12 is just after "RIFF", the size and "WAVE". The 64-bit position does not wrap when a
    // 32-bit chunk length is added.
    uint64_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const uint64_t length = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields up to the block align take 14 bytes and must be present; later ones are
            // read only as far as both the chunk and the buffer reach.
            if (length < 14 || at + 8 + 14 > size) return;
            const uint8_t* f = chunk + 8;
            const uint64_t available = std::min<uint64_t>(length, size - at - 8);
            id.formatTag = int32_t(le16(f));
            id.subFormatTag = id.formatTag;
            id.channels = int32_t(le16(f + 2));
            id.sampleRate = int32_t(std::min<uint32_t>(le32(f + 4), 0x7fffffffu));
            // Bytes per second become bits per second, 176400 giving 1411200; the 64-bit product
            // is capped to fit the field.
            id.bitRate = int32_t(std::min<uint64_t>(uint64_t(le32(f + 8)) * 8, 0x7fffffffu));
            id.blockAlign = int32_t(le16(f + 12));
            if (available >= 16) id.bitsPerSample = int32_t(le16(f + 14));
            // In the extensible form the first two bytes of the sub-format GUID, at offset 24, are
            // the real tag.
            if (id.formatTag == 0xFFFE && available >= 26) id.subFormatTag = int32_t(le16(f + 24));
            return;
        }
        // Chunks are padded to even length: one of 5 bytes moves the walk on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
}

// ---- MPEG frames -------------------------------------------------------------

struct MpegHeader {
    int version = 0;   // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    int layer = 0;     // 1..3
    int sampleRate = 0;
    int bitRateKbps = 0;
    int channels = 0;
    int frameLength = 0;
};

// `p` must have four readable bytes. `h` is written only once the header fields have passed their
// tests.
bool parseMpegHeader(const uint8_t* p, MpegHeader& h) {
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000},
                                     {44100, 48000, 32000}};
    static const int kBitRates[2][3][15] = {
        // MPEG-1: layer 1, 2, 3
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG-2 and 2.5: layer 1, 2, 3
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitRateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Bit rate index 0 is a free-format stream, whose frame length cannot be worked out from the
    // header; index 15 would lie past the table's 15 columns. The other refused values are
    // reserved.
    if (version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    h.version = version;
    // The layer is stored backwards: bits 3 mean layer 1 and bits 1 mean layer 3.
    h.layer = 4 - layerBits;
    h.sampleRate = kRates[version][rateIndex];
    h.bitRateKbps = kBitRates[version == 3 ? 0 : 1][h.layer - 1][bitRateIndex];
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    const int bps = h.bitRateKbps * 1000;
    // Layer 1 counts in slots of four bytes. MPEG-2 and 2.5 layer 3 frames hold half as many
    // samples as MPEG-1 ones, hence 72 for 144. MPEG-1 layer 3 at 128 kbit/s and 44100 Hz gives
    // 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    if (h.layer == 1)
        h.frameLength = (12 * bps / h.sampleRate + padding) * 4;
    else if (h.layer == 3 && version != 3)
        h.frameLength = 72 * bps / h.sampleRate + padding;
    else
        h.frameLength = 144 * bps / h.sampleRate + padding;
    return h.frameLength >= 4;
}

// A frame at `at` counts when the next frame of the same stream follows it, or
// when it ends exactly at the end of a whole file.
bool mpegStreamAt(const uint8_t* data, std::size_t size, std::size_t at, bool wholeFile,
                  MpegHeader& h) {
    if (at + 4 > size || !parseMpegHeader(data + at, h)) return false;
    const std::size_t next = at + std::size_t(h.frameLength);
    if (wholeFile && next == size) return true;
    MpegHeader n;
    if (next + 4 > size || !parseMpegHeader(data + next, n)) return false;
    // The bit rate is not compared, as it may change from frame to frame in a variable-rate
    // stream.
    return n.version == h.version && n.layer == h.layer && n.sampleRate == h.sampleRate;
}

AudioIdentity mpegIdentity(const MpegHeader& h, int64_t offset, bool atStart) {
    AudioIdentity id;
    id.container = AudioContainer::Mpeg;
    id.sampleRate = h.sampleRate;
    id.channels = h.channels;
    id.bitRate = h.bitRateKbps * 1000;
    id.mpegLayer = h.layer;
    id.mpegAtStart = atStart;
    id.mpegOffset = offset;
    return id;
}

// ---- Ogg ---------------------------------------------------------------------

void readOggStream(const uint8_t* data, std::size_t size, AudioIdentity& id) {
    id.container = AudioContainer::OggOther;
    if (size < 27) return;
    // The page header is 27 bytes, the last of which counts the segment lengths that follow; with
    // one segment the packet starts at byte 28.
    const std::size_t segments = data[26];
    const std::size_t packet = 27 + segments;
    if (startsWith(data, size, packet, "\x01vorbis", 7)) {
        id.container = AudioContainer::OggVorbis;
        // After the 7-byte signature come four bytes of version, then the channel count at 11 and
        // the rate at 12 to 15.
        if (packet + 16 <= size) {
            id.channels = data[packet + 11];
            id.sampleRate = int32_t(std::min<uint32_t>(le32(data + packet + 12), 0x7fffffffu));
        }
    }
}

const uint8_t kAsfHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

std::vector<uint8_t> readAt(const QString& path, int64_t offset, std::size_t count, int64_t* fileSize);

// The chunks of a WAV file walked by their headers through the file itself:
// the "fmt " chunk when the first bytes did not hold it (it may follow a
// long "data" chunk), and the "data" chunk's place and claimed size.  The
// walk ends at the first header that does not fit in the file.
void walkWaveChunks(const QString& path, AudioIdentity& id) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return;
    id.fileSize = file.size();
    // Even a format known from the head needs the walk, since the offsets of both chunks are set
    // here.
    const bool formatKnown = id.sampleRate > 0 || id.channels > 0;
    uint8_t header[8];
    // A file of countless empty chunks is no WAV file worth the walk.
    int chunks = 0;
    for (int64_t at = 12; at + 8 <= id.fileSize && ++chunks <= 10000;) {
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(header), 8) != 8) return;
        const int64_t length = le32(header + 4);
        // The first chunk of a kind counts. The size is kept as claimed and may reach past the end
        // of the file.
        if (std::memcmp(header, "data", 4) == 0 && id.dataOffset < 0) {
            id.dataOffset = at + 8;
            id.dataSize = length;
        } else if (std::memcmp(header, "fmt ", 4) == 0 && id.formatOffset < 0) {
            id.formatOffset = at + 8;
        }
        if (std::memcmp(header, "fmt ", 4) == 0 && !formatKnown && id.formatOffset == at + 8) {
            const QByteArray body = file.read(std::min<int64_t>(length, 40));
            // Rebuilds the layout readWaveFormat expects: 12 bytes it skips, the chunk header at
            // 12 and the body at 20. The 40 bytes read at most cover the 26 it looks at.
            std::vector<uint8_t> chunk(12 + 8 + std::size_t(body.size()));
            std::memcpy(chunk.data() + 12, header, 8);
            std::memcpy(chunk.data() + 20, body.constData(), std::size_t(body.size()));
            readWaveFormat(chunk.data(), chunk.size(), id);
        }
        if (id.dataOffset >= 0 && id.formatOffset >= 0) return;
        at += 8 + length + (length & 1);
    }
}

// Gives fewer bytes than asked near the end of the file and none on failure. `fileSize` stays
// untouched if the file cannot be opened, so callers set it first.
std::vector<uint8_t> readAt(const QString& path, int64_t offset, std::size_t count, int64_t* fileSize) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    *fileSize = file.size();
    if (offset > file.size() || !file.seek(offset)) return {};
    std::vector<uint8_t> bytes(count);
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()), qint64(count));
    bytes.resize(got > 0 ? std::size_t(got) : 0);
    return bytes;
}

} // namespace

int64_t Id3v2TagSize(const uint8_t* data, std::size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    if (data[3] == 0xFF || data[4] == 0xFF) return 0;
    for (int i = 6; i < 10; ++i)
        if (data[i] & 0x80) return 0;   // not a syncsafe size: not a tag
    // Each byte carries seven bits: 0, 0, 2, 1 is 2 * 128 + 1 = 257, and the tag then takes 267
    // bytes with its header.
    const int64_t body = int64_t(data[6]) << 21 | int64_t(data[7]) << 14 | int64_t(data[8]) << 7 | data[9];
    const bool footer = (data[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

AudioIdentity FindMpegFrames(const uint8_t* data, std::size_t size, bool wholeFile, int64_t fileOffset) {
    MpegHeader h;
    for (std::size_t at = 0; at + 4 <= size; ++at) {
        if (data[at] == 0xFF && mpegStreamAt(data, size, at, wholeFile, h))
            return mpegIdentity(h, fileOffset + int64_t(at), at == 0);
    }
    return {};
}

AudioIdentity IdentifyAudioData(const uint8_t* data, std::size_t size, bool wholeFile, int64_t fileOffset) {
    AudioIdentity id;
    if (data == nullptr || size < 4) return id;
    if ((startsWith(data, size, 0, "RIFF", 4) || startsWith(data, size, 0, "RF64", 4) ||
         startsWith(data, size, 0, "BW64", 4)) &&
        startsWith(data, size, 8, "WAVE", 4)) {
        id.container = AudioContainer::Wave;
        readWaveFormat(data, size, id);
        return id;
    }
    if (startsWith(data, size, 0, "FORM", 4) &&
        (startsWith(data, size, 8, "AIFF", 4) || startsWith(data, size, 8, "AIFC", 4))) {
        id.container = AudioContainer::Aiff;
        return id;
    }
    if (startsWith(data, size, 0, "fLaC", 4)) {
        id.container = AudioContainer::Flac;
        return id;
    }
    if (startsWith(data, size, 0, "OggS", 4)) {
        readOggStream(data, size, id);
        return id;
    }
    if (size >= 16 && std::memcmp(data, kAsfHeaderGuid, 16) == 0) {
        id.container = AudioContainer::Asf;
        return id;
    }
    // MPEG audio has no signature, just sync bits that other data may hold by chance, so it is
    // tried after the containers. The frames must begin right at the end of the tag.
    const int64_t tag = Id3v2TagSize(data, size);
    if (tag > 0 && uint64_t(tag) >= size) {
        // The frames lie beyond these bytes; the caller reads again after the tag.
        id.mpegOffset = fileOffset + tag;
        return id;
    }
    MpegHeader h;
    if (mpegStreamAt(data, size, std::size_t(tag), wholeFile, h))
        return mpegIdentity(h, fileOffset + tag, true);
    return id;
}

AudioIdentity IdentifyAudioFile(const QString& path) {
    int64_t fileSize = 0;
    std::vector<uint8_t> head = readAt(path, 0, kIdentifyHeadBytes, &fileSize);
    AudioIdentity id = IdentifyAudioData(head.data(), head.size(), int64_t(head.size()) == fileSize);
    if (id.container == AudioContainer::Unknown && id.mpegOffset > 0) {
        // A long ID3v2 tag (pictures): look at the bytes after it.
        const int64_t offset = id.mpegOffset;
        std::vector<uint8_t> after = readAt(path, offset, kIdentifyHeadBytes, &fileSize);
        MpegHeader h;
        const bool whole = offset + int64_t(after.size()) == fileSize;
        // Frames right after a tag count as being at the start, although the offset is not 0.
        if (mpegStreamAt(after.data(), after.size(), 0, whole, h)) return mpegIdentity(h, offset, true);
        return {};
    }
    if (id.container == AudioContainer::Wave) walkWaveChunks(path, id);
    return id;
}

AudioIdentity SearchMpegInFile(const QString& path) {
    int64_t fileSize = 0;
    std::vector<uint8_t> head = readAt(path, 0, kIdentifyHeadBytes, &fileSize);
    int64_t offset = Id3v2TagSize(head.data(), head.size());
    // A tag that fills the head needs a new read at its end. Otherwise the tag is cut off and the
    // search covers what remains of the head.
    if (offset >= int64_t(head.size())) {
        head = readAt(path, offset, kIdentifyHeadBytes, &fileSize);
    } else if (offset > 0) {
        head.erase(head.begin(), head.begin() + offset);
    }
    // Both branches leave `head` beginning at `offset`, so this sum is where its bytes end in the
    // file.
    const bool whole = offset + int64_t(head.size()) == fileSize;
    return FindMpegFrames(head.data(), head.size(), whole, offset);
}

} // namespace orvale::components

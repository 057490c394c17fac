// Format, length and cue-point readers of the WAV module.
#include "cartbank/tests/wav_fixtures.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/Riff.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace orvale;
using namespace orvale::MultimediaAPI;
using namespace wavfix;

namespace {
// Holds values that the fixtures do not write, so a member that a reader leaves alone can be told
// from one it has filled. The readers' tests pass it in and look for 0x7777 or compare the whole
// record.
tyWaveFormat marked() {
    tyWaveFormat f;
    f.cbSize = 0x7777;
    f.wBitsPerSample = 99;
    return f;
}
// Builds one point of six 4-byte values, 24 bytes in all, with the position, the second value,
// fixed at 0. A cue chunk is a 4-byte count followed by such points.
QByteArray cuePoint(int32_t id, const char* chunkId, int32_t chunkStart, int32_t blockStart, int32_t offset) {
    return le32(uint32_t(id)) + le32(0) + QByteArray(chunkId, 4) + le32(uint32_t(chunkStart)) +
           le32(uint32_t(blockStart)) + le32(uint32_t(offset));
}
} // namespace

TEST(WavReaders, FormatChunkOfSixteenBytesKeepsTheExtraSize) {
    const QString file = writeWave("a.wav", pcmWave(44100, 2, 400));
    tyWaveFormat f = marked();
    int32_t size = -5;
    EXPECT_EQ(ReadWaveFormat(file, f, size), 0);
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    // cbSize would be the 17th and 18th byte, which a 16-byte chunk does not have, so the caller's
    // value stays. Callers should set it before the call if they mean to use it.
    EXPECT_EQ(f.cbSize, 0x7777);
    EXPECT_EQ(size, 400);
}

TEST(WavReaders, LongFormatChunkGivesEighteenBytesAndDataMayComeFirst) {
    // The format chunk has 40 bytes, and 40 - 18 = 22 is its cbSize. The reader takes the first 18
    // bytes and must not stop looking when "data" comes before "fmt ".
    const QString file = writeWave(
        "b.wav", riff({chunk("data", QByteArray(100, '\1')), chunk("fmt ", fmtRecord(0x55, 1, 22050, 0, 40))}));
    tyWaveFormat f = marked();
    int32_t size = 0;
    EXPECT_EQ(ReadWaveFormat(file, f, size), 0);
    EXPECT_EQ(f.wFormatTag, 0x55);
    EXPECT_EQ(f.cbSize, 22);     // the 17th and 18th byte of the chunk
    EXPECT_EQ(size, 100);
}

TEST(WavReaders, MissingAndBrokenFiles) {
    const QString empty = writeWave("empty.wav", QByteArray());
    const QString text = writeWave("text.wav", "This is not a WAV file at all, only text.\r\n");
    const QString noData = writeWave("nodata.wav", riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16))}));
    const QString zeroFmt = writeWave("zerofmt.wav", riff({chunk("fmt ", {}), chunk("data", QByteArray(8, 0))}));
    const QString noFmt = writeWave("nofmt.wav", riff({chunk("data", QByteArray(8, 0))}));
    // -1 goes with a file that is missing or has no bytes, 265 with one where the RIFF form or the
    // format chunk is not found. The cue reader gives the latter as a negative number, because its
    // positive results are counts.
    const struct { QString file; int32_t format; int32_t cue; } cases[] = {
        {QStringLiteral("c:\\audio\\missing.wav"), -1, -1},
        {empty, -1, -1},
        {text, 265, -265},
        {noData, 0, -265},
        {zeroFmt, 0, -265},
        {noFmt, 265, -265},
    };
    for (const auto& c : cases) {
        tyWaveFormat f = marked();
        int32_t size = 77;
        EXPECT_EQ(ReadWaveFormat(c.file, f, size), c.format) << qPrintable(c.file);
        // The length is 0 for every one of these, so it does not tell a failure from a wave
        // without sound.
        EXPECT_EQ(GetWaveFileLength(c.file), 0.0f) << qPrintable(c.file);
        std::vector<tyCuePoint> cues(2);
        EXPECT_EQ(ReadCueChunk(c.file, cues), c.cue) << qPrintable(c.file);
        // A failed read leaves the caller's vector at its two entries instead of clearing it.
        EXPECT_EQ(cues.size(), 2u);
    }
    tyWaveFormat f = marked();
    int32_t size = 77;
    EXPECT_EQ(ReadWaveFormat(zeroFmt, f, size), 0);
    EXPECT_EQ(f, marked());   // nothing read over the record
    // The size is 0 although the data chunk holds 8 bytes: with an empty format chunk the call
    // succeeds but reports no data.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ReadWaveFormat(QStringLiteral("c:\\audio\\missing.wav"), f, size), -1);
    EXPECT_EQ(size, 0);
}

TEST(WavReaders, LengthInSeconds) {
    // 44100 frames of 4 bytes are 176400 bytes a second, and 1764000 / 176400 = 10.
    const QString file = writeWave("ten.wav", pcmWave(44100, 2, 1764000));
    EXPECT_FLOAT_EQ(GetWaveFileLength(file), 10.0f);
}

TEST(WavReaders, LyingSizesStayWithinTheFile) {
    // A "data" size far beyond the end (a cut-off recording) counts the bytes present.
    const QString cut = writeWave(
        "cut.wav", riff({chunk("fmt ", fmtRecord(1, 1, 8000, 16)), chunk("data", QByteArray(1600, 0), 0x7FFFFFF0)},
                        0xFFFFFFF0));
    tyWaveFormat f;
    int32_t size = 0;
    EXPECT_EQ(ReadWaveFormat(cut, f, size), 0);
    EXPECT_EQ(size, 1600);
    // 1600 bytes at 8000 * 2 = 16000 a second. The stated size would give a length of many hours.
    EXPECT_FLOAT_EQ(GetWaveFileLength(cut), 0.1f);

    // A chunk whose size jumps past the end hides everything after it.
    const QString jump = writeWave(
        "jump.wav", riff({chunk("junk", QByteArray(4, 0), 0xFFFFFFF0), chunk("fmt ", fmtRecord(1, 1, 8000, 16))}));
    // The format chunk is there, but the size before it leads past the end. In 32-bit arithmetic
    // 12 + 8 + 0xFFFFFFF0 would wrap round to 4 and send the search back into the header, so
    // offsets need a wider type.
    EXPECT_EQ(ReadWaveFormat(jump, f, size), 265);

    // A RIFF header without room for the form type.
    const QString shortRiff = writeWave("short.wav", QByteArray("RIFF") + le32(2) + "WA");
    EXPECT_EQ(ReadWaveFormat(shortRiff, f, size), 265);
}

TEST(WavReaders, CuePoints) {
    const QByteArray three = le32(3) + cuePoint(1, "data", 0, 0, 10) + cuePoint(2, "data", 0, 0, 20) +
                             cuePoint(3, "data", 0, 0, 30);
    const QString file = writeWave("cue.wav", riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16)),
                                                    chunk("data", QByteArray(40, 0)), chunk("cue ", three)}));
    std::vector<tyCuePoint> cues;
    ASSERT_EQ(ReadCueChunk(file, cues), 3);
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].Identifier, 1);
    EXPECT_EQ(cues[2].SampleOffset, 30);
    EXPECT_EQ(cues[1].ChunkId, platform::riff::FourCC("data"));

    const QString none = writeWave("cue0.wav", riff({chunk("cue ", le32(0))}));
    std::vector<tyCuePoint> kept(1);
    kept[0].Identifier = 42;
    // A count of 0 is a success, but the vector is not emptied. Callers have to go by the returned
    // number, not by the size of the vector.
    EXPECT_EQ(ReadCueChunk(none, kept), 0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Identifier, 42);

    // A count larger than the chunk holds reads only the points that are there.
    const QString lying = writeWave("cuebig.wav", riff({chunk("cue ", le32(1000000) + cuePoint(7, "data", 0, 0, 1)),
                                                        chunk("LIST", QByteArray(100, 'x'))}));
    EXPECT_EQ(ReadCueChunk(lying, cues), 1);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].Identifier, 7);

    const QString emptyCue = writeWave("cueempty.wav", riff({chunk("cue ", {})}));
    // A cue chunk too short for its count gives -1, which differs from -265 for no cue chunk and
    // from 0 for a count of zero.
    EXPECT_EQ(ReadCueChunk(emptyCue, cues), -1);
}

// The one-open reader of the cart record's loader gives what the readers give
// one by one, on files whose chunks come in any order, are missing, short, or
// lie beyond a block of the file (the readers' cache holds two blocks).
TEST(WavReaders, MetadataInOneOpenMatchesTheSingleReaders) {
    // 4 + 64 + 1980 = 2048 bytes make the fixed part, and the 16 characters behind it are the tag.
    const QByteArray cart = QByteArray("0101") + QByteArray("Title").leftJustified(64, '\0') + QByteArray(1980, ' ') +
                            QByteArray("<NOTES>n</NOTES>");
    // 602 + 7 = 609 is odd, so in these files a reader must step over a pad byte to find the chunk
    // after "bext".
    const QByteArray bext = QByteArray("Described").leftJustified(602, '\0') + QByteArray("A=PCM\r\n");
    const QByteArray cue = le32(1) + cuePoint(1, "data", 0, 0, 5);
    const QByteArray fmt = chunk("fmt ", fmtRecord(1, 2, 44100, 16));
    const QByteArray bigData = chunk("data", QByteArray(9000, '\0'));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"all-after-data.wav", riff({fmt, bigData, chunk("cart", cart), chunk("bext", bext), chunk("cue ", cue)})},
        {"all-before-data.wav", riff({chunk("bext", bext), chunk("cue ", cue), fmt, chunk("cart", cart), bigData})},
        {"split.wav", riff({chunk("bext", bext), fmt, bigData, chunk("cart", cart)})},
        {"short-cart.wav", riff({fmt, chunk("cart", cart.left(100)), chunk("data", QByteArray(8, '\0'))})},
        {"format-only.wav", riff({fmt})},
        {"no-riff.wav", QByteArray("RIFX") + QByteArray(40, '\0')},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = writeWave(QString::fromLatin1(f.name), f.bytes);
        const tyWaveMetadata m = ReadWaveMetadata(path, true, true, true);
        QByteArray formatBytes;
        int32_t dataSize = -5;
        EXPECT_EQ(m.FormatResult, ReadWaveFormatBytes(path, formatBytes, dataSize));
        EXPECT_EQ(m.FormatBytes, formatBytes);
        // The data size is compared only where a format was read; for the other files the two ways
        // are not held to the same value.
        if (m.FormatResult == 0) EXPECT_EQ(m.DataSize, dataSize);
        tyCartChunk c;
        QString tag;
        EXPECT_EQ(m.CartRead, ReadCartChunk(path, c, tag));
        // Compares the raw bytes, also when no cart chunk was read, so both ways must leave the
        // same content in a record they could not fill. Padding and zero bytes count as well.
        EXPECT_EQ(std::memcmp(&m.Cart, &c, sizeof c), 0);
        EXPECT_EQ(m.TagText, tag);
        tyBextChunk b;
        QString history;
        EXPECT_EQ(m.BextRead, ReadBextChunk(path, b, history));
        EXPECT_EQ(std::memcmp(&m.Bext, &b, sizeof b), 0);
        EXPECT_EQ(m.CodingHistory, history);
        std::vector<tyCuePoint> points;
        EXPECT_EQ(m.CueResult, ReadCueChunk(path, points));
        // Only the number of points is compared here; their content is checked in the CuePoints
        // test.
        EXPECT_EQ(m.CuePoints.size(), points.size());
    }
    // What is not asked for is left cleared.
    const QString path = writeWave("all.wav", files[0].bytes);
    const tyWaveMetadata none = ReadWaveMetadata(path, false, false, false);
    EXPECT_EQ(none.FormatResult, 0);
    EXPECT_FALSE(none.CartRead);
    EXPECT_FALSE(none.BextRead);
    EXPECT_TRUE(none.TagText.isEmpty());
    EXPECT_TRUE(none.CuePoints.empty());
}

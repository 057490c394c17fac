// RIFF chunk I/O: the walk within its parent, sizes checked against the
// file, chunk creation with sizes and pad bytes written on ascending.
#include "platform/Riff.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

using namespace orvale::platform::riff;

namespace {
// RIFF sizes are stored low byte first: 100 becomes 64 00 00 00.
QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
// A stated size replaces the true one in the header only; the pad byte follows the real length.
// "abc" takes 8 + 3 + 1 = 12 bytes. Four bytes of id are read, so a shorter one brings in its
// closing zero.
QByteArray chunk(const char* id, const QByteArray& data, int64_t stated = -1) {
    QByteArray c = QByteArray(id, 4) + le32(uint32_t(stated < 0 ? data.size() : stated)) + data;
    if (data.size() & 1) c += '\0';
    return c;
}
// The size counts the four bytes of WAVE as well as the body, but not the eight bytes of the
// header.
QByteArray riff(const QByteArray& body, int64_t stated = -1) {
    return QByteArray("RIFF") + le32(uint32_t(stated < 0 ? body.size() + 4 : stated)) + "WAVE" + body;
}
QString write(const QByteArray& bytes) {
    const QString path = QStringLiteral("c:\\r\\f.wav");
    orvale::testing::WriteFile(path, bytes);
    return path;
}
// The array type admits only literals of four characters. Clearing out first keeps results of an
// earlier search from leaking into this one.
int32_t find(RiffFile& f, ChunkInfo& riffCk, const char (&id)[5], ChunkInfo& out) {
    out = ChunkInfo();
    out.ckid = FourCC(id);
    return f.Descend(out, &riffCk, Find::Chunk);
}
} // namespace

TEST(Riff, WalkFindsChunksAfterOddSizesAndReportsWhatIsPresent) {
    const QString path = write(riff(chunk("odd ", "abc") + chunk("data", QByteArray(10, 'd'), 100)));
    RiffFile f;
    ASSERT_TRUE(f.Open(path, OpenMode::Read));
    ChunkInfo r;
    r.fccType = FourCC("WAVE");
    ASSERT_EQ(f.Descend(r, nullptr, Find::Riff), NoError);
    // The data of a RIFF chunk starts at its form type, at 8, while the position is already behind
    // it, at the first subchunk.
    EXPECT_EQ(r.dwDataOffset, 8);
    EXPECT_EQ(f.Position(), 12);
    ChunkInfo d;
    ASSERT_EQ(find(f, r, "data", d), NoError);
    // The first chunk covers 12 to 23 with its pad byte, the data header starts at 24, and so its
    // data is at 32.
    EXPECT_EQ(d.dwDataOffset, 32);
    EXPECT_EQ(d.cksize, 100u);
    EXPECT_EQ(d.available, 10);   // the parent and the file end sooner
    char buf[200];
    // The read stops at the end of the file, not at the 100 bytes the header claims.
    EXPECT_EQ(f.Read(buf, 200), 10);
    // A chunk before the current position is not found.
    ChunkInfo o;
    EXPECT_EQ(find(f, r, "odd ", o), ChunkNotFound);
    f.Seek(12);
    ASSERT_EQ(find(f, r, "odd ", o), NoError);
    EXPECT_EQ(f.Ascend(o), NoError);
    EXPECT_EQ(f.Position(), 24);   // past the pad byte
}

TEST(Riff, HostileHeadersEndTheSearch) {
    // The size 0xFFFFFFF0 is the sharp case: added to the data offset 20 it wraps to 4 in 32 bits
    // and would send the search backwards. The data chunk behind it lies within the claimed size
    // and must not be found either.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("RIFF"),
        QByteArray("RIFF") + le32(0) + "WAVE",
        QByteArray("RIFF") + le32(0xFFFFFFFF) + "WAVE" + chunk("junk", "x", 0xFFFFFFF0) + chunk("data", "y"),
        QByteArray("RIFX") + le32(4) + "WAVE",
        riff(chunk("dat", "")),
    };
    for (const QByteArray& bytes : cases) {
        const QString path = write(bytes);
        RiffFile f;
        // A refusal at this step or at the descent is also an acceptable end; only files that get
        // past both are searched.
        if (!f.Open(path, OpenMode::Read)) continue;
        ChunkInfo r;
        r.fccType = FourCC("WAVE");
        if (f.Descend(r, nullptr, Find::Riff) != NoError) continue;
        ChunkInfo d;
        EXPECT_EQ(find(f, r, "data", d), ChunkNotFound) << bytes.toHex().constData();
    }
}

TEST(Riff, CreatedChunksGetTheirSizesAndPadBytes) {
    const QString path = QStringLiteral("c:\\new.wav");
    RiffFile f;
    ASSERT_TRUE(f.Open(path, OpenMode::Create));
    ChunkInfo r;
    r.fccType = FourCC("WAVE");
    ASSERT_EQ(f.CreateChunk(r, Find::Riff), NoError);
    ChunkInfo c;
    c.ckid = FourCC("odd ");
    ASSERT_EQ(f.CreateChunk(c), NoError);
    ASSERT_EQ(f.Write("abc", 3), 3);
    // The inner chunk is closed first, so its pad byte is written before the RIFF size is worked
    // out: 4 + 12 = 16.
    ASSERT_EQ(f.Ascend(c), NoError);
    ASSERT_EQ(f.Ascend(r), NoError);
    f.Close();
    EXPECT_EQ(orvale::testing::ReadFile(path), riff(chunk("odd ", "abc")));

    // Truncate takes back an append.
    ASSERT_TRUE(f.Open(path, OpenMode::ReadWrite));
    f.SeekToEnd();
    ASSERT_EQ(f.Write("zzzz", 4), 4);
    // 24 is the length of the finished file, 12 bytes of RIFF header and 12 of chunk, so exactly
    // the four added bytes go.
    ASSERT_TRUE(f.Truncate(24));
    f.Close();
    EXPECT_EQ(orvale::testing::ReadFile(path), riff(chunk("odd ", "abc")));
    EXPECT_FALSE(f.Open(QStringLiteral("c:\\r\\missing.wav"), OpenMode::Read));
}

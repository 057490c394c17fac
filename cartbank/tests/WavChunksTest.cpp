// Cart and broadcast-extension chunks: byte layout, in-place rewrites,
// appends, limits, refusals, and libsndfile as an independent reader.
#include "cartbank/tests/wav_fixtures.h"
#include "cartbank/wav/MultimediaAPI.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale;
using namespace orvale::MultimediaAPI;
using namespace wavfix;

namespace {

// Sets up the cart record that the writing tests share. SetFieldText pads text with blanks to the
// field's width, while fields left alone keep the zero bytes of ZeroCartChunk, so one record shows
// both kinds of fill. Tests pass it to WriteCartChunk on a fixture wave, take the raw file with
// readBack, find the chunks with walk, and decode the fields again with ReadCartChunk. A change to
// a value here has to be followed in the expectations below, such as "Morning Show", 10362 and
// 66150.
tyCartChunk sampleCart() {
    tyCartChunk c = ZeroCartChunk();
    SetFieldText(c.Version, QStringLiteral("0101"));
    SetFieldText(c.Title, QStringLiteral("Morning Show"));
    SetFieldText(c.Artist, QStringLiteral("The Band"));
    SetFieldText(c.CutID, QStringLiteral("CUT42"));
    SetFieldText(c.StartDate, QStringLiteral("2026-12-18"));
    SetFieldText(c.URL, QStringLiteral("http://example.invalid/x"));
    c.LevelReference = 10362;
    SetFieldText(c.PostTimer[0].Usage, QStringLiteral("INT1"));
    c.PostTimer[0].Value = 66150;
    return c;
}

// Where the chunks of a file start, by walking its headers.
struct Chunk { QByteArray id; uint32_t size; qsizetype at; };
// Starts at 12, behind "RIFF", the RIFF size and "WAVE", and goes by the chunk sizes alone; the
// RIFF size is not consulted. An odd size takes one more byte for the pad: a size of 2059 moves on
// by 8 + 2059 + 1 = 2068. The sum is done in qsizetype, and fewer than 8 bytes left end the walk,
// since no chunk header fits there.
std::vector<Chunk> walk(const QByteArray& file) {
    std::vector<Chunk> out;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const uint32_t size = readLe32(file, at + 4);
        out.push_back({file.mid(at, 4), size, at});
        at += 8 + qsizetype(size) + (size & 1);
    }
    return out;
}

// Owns the libsndfile handle and closes it when the scope ends, also when an ASSERT leaves the
// test early. f stays null if the open fails, so tests check it before they use info.
struct SndFile {
    SNDFILE* f = nullptr;
    SF_INFO info{};
    // libsndfile expects a zeroed format in SF_INFO when it opens for reading, which the braces on
    // info provide. It takes a host path, hence native().
    explicit SndFile(const QString& path) { f = sf_open(QFile::encodeName(native(path)).constData(), SFM_READ, &info); }
    ~SndFile() { if (f) sf_close(f); }
};

} // namespace

TEST(WavChunks, CartChunkIsAppendedAfterTheData) {
    const QByteArray before = pcmWave(44100, 2, 400);
    const QString file = writeWave("a.wav", before);
    const tyCartChunk cart = sampleCart();
    ASSERT_TRUE(WriteCartChunk(file, cart, QStringLiteral("<NOTES>x</N")));   // 11 characters: odd size
    const QByteArray after = readBack(file);
    // mid(8) leaves out "RIFF" and the RIFF size, because the size has to change when a chunk is
    // added.
    EXPECT_EQ(after.left(before.size()).mid(8), before.mid(8));              // nothing before it changed
    const auto chunks = walk(after);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[2].id, QByteArray("cart"));
    EXPECT_EQ(chunks[2].size, 2048u + 11u);
    // The RIFF size does not count its own 8-byte header, but it does count the pad byte of the
    // last chunk.
    EXPECT_EQ(readLe32(after, 4), uint32_t(after.size() - 8));
    // 8 bytes of chunk header, 2048 + 11 = 2059 of content and 1 pad byte: the file grows by 2068,
    // although the chunk's own size field says 2059.
    EXPECT_EQ(after.size(), before.size() + 8 + 2059 + 1);                    // with the pad byte
    // The fixed part is the record's bytes exactly.
    EXPECT_EQ(after.mid(chunks[2].at + 8, 2048), QByteArray(reinterpret_cast<const char*>(&cart), 2048));

    tyCartChunk back;
    QString tag;
    ASSERT_TRUE(ReadCartChunk(file, back, tag));
    EXPECT_EQ(tag, QStringLiteral("<NOTES>x</N"));
    // FieldText returns the full width of the field, so the 12 characters of the title come back
    // with 52 blanks behind them.
    EXPECT_EQ(FieldText(back.Title), QStringLiteral("Morning Show").leftJustified(64, u' '));
    EXPECT_EQ(FieldText(back.Classification), QString(64, u' '));   // zero bytes cut at the first NUL
    EXPECT_EQ(FieldText(back.Version), QStringLiteral("0101"));
    EXPECT_EQ(back.LevelReference, 10362);
    EXPECT_EQ(back.PostTimer[0].Value, 66150);
    EXPECT_EQ(back.PostTimer[1].Value, 0);
}

TEST(WavChunks, RiffGrowsByTheChunkAndTagOfTenCharacters) {
    const QByteArray before = pcmWave();
    const QString file = writeWave("t.wav", before);
    ASSERT_TRUE(WriteCartChunk(file, sampleCart(), QStringLiteral("0123456789")));
    const QByteArray after = readBack(file);
    // 8 + 2048 + 10 = 2066. The chunk size is even, so no pad byte is added, unlike with the tag
    // of 11 characters above.
    EXPECT_EQ(readLe32(after, 4), readLe32(before, 4) + 2066u);
    EXPECT_EQ(walk(after).back().size, 2058u);
}

TEST(WavChunks, LongTagGetsPadByteAndRewriteStaysInPlace) {
    const QString file = writeWave("p.wav", riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16)),
                                                  chunk("data", QByteArray(400, '\0'))}));
    // 2048 + 2049 = 4097, an odd size, so the chunk is followed by a pad byte that the rewrite
    // must also leave in place.
    ASSERT_TRUE(WriteCartChunk(file, sampleCart(), QString(2049, u'x')));
    // A chunk after the cart chunk must survive the rewrite untouched.
    QByteArray bytes = readBack(file);
    bytes += chunk("LIST", QByteArray("INFOtail"));
    // The RIFF size has to cover the LIST chunk added by hand, otherwise that chunk would lie
    // outside the form and the test would not show an ordinary file.
    bytes.replace(4, 4, le32(uint32_t(bytes.size() - 8)));
    orvale::testing::WriteFile(file, bytes);
    auto chunks = walk(bytes);
    ASSERT_EQ(chunks[2].size, 4097u);
    EXPECT_EQ(bytes.at(chunks[2].at + 8 + 4097), '\0');

    tyCartChunk other = sampleCart();
    SetFieldText(other.Title, QStringLiteral("Second"));
    // The new tag has 20 characters and the chunk has room for 2049. The chunk keeps its size, so
    // nothing behind it has to move.
    ASSERT_TRUE(WriteCartChunk(file, other, QStringLiteral("<NOTES>short</NOTES>")));
    const QByteArray after = readBack(file);
    ASSERT_EQ(after.size(), bytes.size());
    // at + 4 takes in the chunk's id but stops before its size, which is checked on its own below.
    EXPECT_EQ(after.left(chunks[2].at + 4), bytes.left(chunks[2].at + 4));   // chunks before it
    EXPECT_EQ(after.mid(chunks[3].at), bytes.mid(chunks[3].at));             // and after it
    EXPECT_EQ(walk(after)[2].size, 4097u);                                   // the size it had
    tyCartChunk back;
    QString tag;
    ASSERT_TRUE(ReadCartChunk(file, back, tag));
    EXPECT_EQ(FieldText(back.Title).trimmed(), QStringLiteral("Second"));
    EXPECT_TRUE(tag.startsWith(QStringLiteral("<NOTES>short</NOTES>")));
    EXPECT_EQ(tag.size(), 2049);
    // 2049 - 20 = 2029 characters are left. They must be zero, or the x's of the first tag would
    // show up behind the new one.
    EXPECT_EQ(tag.mid(20), QString(2029, QChar(0)));   // no stale tag text
}

TEST(WavChunks, ExistingChunkSizesLimitTheRewrite) {
    // A chunk of exactly 2048 bytes keeps the fixed part only.
    const QString exact = writeWave("exact.wav", riff({chunk("fmt ", fmtRecord(1, 2, 44100, 16)),
                                                       chunk("cart", QByteArray(2048, '\0')),
                                                       chunk("data", QByteArray(40, '\0'))}));
    const QByteArray before = readBack(exact);
    // With no byte left after the fixed part the tag is dropped, and the call still reports
    // success. A caller cannot tell from the result that the tag was not stored.
    ASSERT_TRUE(WriteCartChunk(exact, sampleCart(), QStringLiteral("<NOTES>dropped</NOTES>")));
    const QByteArray after = readBack(exact);
    EXPECT_EQ(after.size(), before.size());
    tyCartChunk back;
    QString tag;
    ASSERT_TRUE(ReadCartChunk(exact, back, tag));
    EXPECT_EQ(tag, QString());

    // A chunk of 2000 bytes: the last 48 bytes of the URL read as blanks.
    QByteArray shortCart = QByteArray(reinterpret_cast<const char*>(&back), 2048);
    // The URL fills the second half of the record, bytes 1024 to 2047. Cutting the chunk at 2000
    // leaves 2000 - 1024 = 976 of them.
    std::memset(shortCart.data() + 1024, 'u', 1024);
    const QString cut = writeWave("cut.wav", riff({chunk("cart", shortCart.left(2000))}));
    ASSERT_TRUE(ReadCartChunk(cut, back, tag));
    EXPECT_EQ(FieldText(back.URL), QString(976, u'u') + QString(48, u' '));
    EXPECT_EQ(tag, QString());
}

TEST(WavChunks, BextCodingHistoryAndTagLimits) {
    QByteArray bext(602, '\0');
    std::memcpy(bext.data(), "Desc", 4);
    // Version is a little-endian 16-bit field at offset 346, so setting its low byte is enough.
    bext[346] = 1;   // version 1
    // 15 characters of text and 83 zero bytes make 98, the size expected below.
    const QByteArray history = QByteArray("A=PCM,F=44100\r\n") + QByteArray(83, '\0');
    const QString file = writeWave("bext.wav", riff({chunk("bext", bext + history), chunk("data", QByteArray(4, 0))}));
    tyBextChunk b;
    QString coding;
    ASSERT_TRUE(ReadBextChunk(file, b, coding));
    EXPECT_EQ(coding.size(), 98);
    EXPECT_TRUE(coding.startsWith(QStringLiteral("A=PCM,F=44100\r\n")));
    // Unlike a fixed field, the coding history is not cut at the first NUL. Its length is that of
    // the chunk beyond the 602 fixed bytes, zeros included.
    EXPECT_EQ(coding.at(97), QChar(0));
    EXPECT_EQ(FieldText(b.Description), QStringLiteral("Desc").leftJustified(256, u' '));
    EXPECT_EQ(b.Version, 1);

    // Rewriting the fixed part keeps the coding history another program wrote.
    tyBextChunk mine = ZeroBextChunk();
    SetFieldText(mine.Description, QStringLiteral("New"));
    // WriteBextChunk has no parameter for the coding history, so it must leave the bytes behind
    // the fixed part alone instead of clearing them, as the cart writer does with an old tag.
    ASSERT_TRUE(WriteBextChunk(file, mine));
    ASSERT_TRUE(ReadBextChunk(file, b, coding));
    EXPECT_TRUE(coding.startsWith(QStringLiteral("A=PCM,F=44100\r\n")));
    EXPECT_EQ(FieldText(b.Description).trimmed(), QStringLiteral("New"));

    // The chunk holds 40000 characters of tag text, but the reader returns no more than 32000.
    const QString big = writeWave("big.wav", riff({chunk("cart", QByteArray(2048, ' ') + QByteArray(40000, 'T'))}));
    tyCartChunk c;
    QString tag;
    ASSERT_TRUE(ReadCartChunk(big, c, tag));
    EXPECT_EQ(tag.size(), 32000);
}

TEST(WavChunks, FieldTextIsCutAndPadded) {
    tyCartChunk c = ZeroCartChunk();
    // 70 characters go into a field of 64. The last 6 are dropped, and the field is full without a
    // terminating NUL, so it must be read by length.
    SetFieldText(c.Title, QString(70, u'a'));
    EXPECT_EQ(QByteArray(c.Title, 64), QByteArray(64, 'a'));
    EXPECT_EQ(c.Artist[0], '\0');   // never set: zero bytes
    // In UTF-8 the accented letter would take two bytes and shift the rest. Here the 10 characters
    // fill 10 bytes, and 54 blanks make up the 64.
    SetFieldText(c.Title, QStringLiteral("Caf\u00e9 01234"));
    EXPECT_EQ(QByteArray(c.Title, 10), QByteArray("Caf\xe9 01234"));   // the code page, one byte each
    EXPECT_EQ(QByteArray(c.Title + 10, 54), QByteArray(54, ' '));
    EXPECT_EQ(FieldText(c.Title), QStringLiteral("Caf\u00e9 01234") + QString(54, u' '));
}

TEST(WavChunks, WritersRefuseQuietlyOrWithTheirMessage) {
    const QByteArray wave = pcmWave();
    const QString readOnly = writeWave("ro.wav", wave);
    ::chmod(QFile::encodeName(native(readOnly)).constData(), 0444);
    // Root can normally open a file of mode 0444 for writing, so the refusal cannot rest on a
    // failed open; it has to come from the mode itself.
    EXPECT_FALSE(WriteCartChunk(readOnly, sampleCart(), QString()));
    EXPECT_FALSE(WriteBextChunk(readOnly, ZeroBextChunk()));
    EXPECT_EQ(readBack(readOnly), wave);

    const QString notWave = writeWave("text.wav", "plain text, no RIFF");
    EXPECT_FALSE(WriteCartChunk(notWave, sampleCart(), QString()));
    EXPECT_FALSE(WriteBextChunk(QStringLiteral("c:\\audio\\missing.wav"), ZeroBextChunk()));
    EXPECT_EQ(readBack(notWave), QByteArray("plain text, no RIFF"));
    // The refusals so far show no message. This also makes sure that the prompts counted further
    // down come from the running program alone.
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());

    // A running program cannot be opened for writing, whatever its permissions.
    const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_FALSE(WriteCartChunk(running, sampleCart(), QString()));
    EXPECT_FALSE(WriteBextChunk(running, ZeroBextChunk()));
    const QStringList prompts = orvale::testing::Ui().Prompts();
    // The message belongs to a file that looks writable but cannot be opened. If this user has no
    // write permission on the test program, the file counts as read-only and the writers refuse
    // quietly, so there is nothing to compare.
    if (::geteuid() == 0 || ::access(QFile::encodeName(running).constData(), W_OK) == 0) {
        ASSERT_EQ(prompts.size(), 2);
        EXPECT_EQ(prompts[0], QStringLiteral("The WAV audio file is not read only, but Windows would not let the "
                                             "CartChunk information be updated"));
        EXPECT_EQ(prompts[1], QStringLiteral("The WAV audio file is not read only, but Windows would not let the "
                                             "Broadcast WAVE (BEXT) information be updated"));
        EXPECT_EQ(orvale::testing::Ui().Shown()[0].style, 48);
    }
}

TEST(WavChunks, FailedAppendLeavesTheFileAsItWas) {
    const QByteArray wave = pcmWave(44100, 2, 1000);
    const QString file = writeWave("full.wav", wave);
    // The file may grow by 100 bytes only: the 2056-byte append fails half-way.
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails with
    // an error that the writer can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    limit.rlim_cur = rlim_t(wave.size() + 100);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The result is kept and checked later, because the limit and the signal handler apply to the
    // whole process and must be restored before anything else writes a file.
    const bool written = WriteCartChunk(file, sampleCart(), QStringLiteral("<NOTES>n</NOTES>"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    // Equality of the whole file means that the bytes already appended are gone again and that the
    // RIFF size still has its old value.
    EXPECT_EQ(readBack(file), wave);
}

TEST(WavChunks, OddLengthFileGetsItsPadByteBeforeTheNewChunk) {
    // The last chunk has an odd size and its pad byte is missing.
    QByteArray wave = riff({chunk("fmt ", fmtRecord(1, 1, 8000, 8)), chunk("data", QByteArray(101, '\x80'))});
    // Takes off the pad byte that the fixture added, and the next line lowers the RIFF size to
    // match, so the file ends at the odd length of 12 + 24 + 8 + 101 = 145.
    wave.chop(1);
    wave.replace(4, 4, le32(uint32_t(wave.size() - 8)));
    const QString file = writeWave("odd.wav", wave);
    ASSERT_TRUE(WriteCartChunk(file, sampleCart(), QString()));
    const QByteArray after = readBack(file);
    const auto chunks = walk(after);
    ASSERT_EQ(chunks.size(), 3u);
    // walk steps over the pad and looks at offset 146. Had the cart chunk been put at 145, the id
    // read there would begin with "art".
    EXPECT_EQ(chunks[2].id, QByteArray("cart"));
    tyCartChunk back;
    QString tag;
    EXPECT_TRUE(ReadCartChunk(file, back, tag));
    SndFile snd(file);
    ASSERT_NE(snd.f, nullptr);
    // 8-bit mono has one byte a frame, so 101 frames show that the added pad byte is not taken for
    // sound.
    EXPECT_EQ(snd.info.frames, 101);
}

TEST(WavChunks, LibsndfileReadsWhatWeWriteAndTheReverse) {
    const QString ours = writeWave("ours.wav", pcmWave(44100, 2, 4000));
    tyCartChunk cart = sampleCart();
    ASSERT_TRUE(WriteCartChunk(ours, cart, QStringLiteral("<NOTES>n</NOTES>")));
    tyBextChunk bext = ZeroBextChunk();
    SetFieldText(bext.Description, QStringLiteral("A description"));
    SetFieldText(bext.Originator, QStringLiteral("user on HOST"));
    SetFieldText(bext.OriginationDate, QStringLiteral("2026-12-18"));
    SetFieldText(bext.OriginationTime, QStringLiteral("10:11:12"));
    bext.Version = 3;
    // The second append has to work on a file that already ends in a cart chunk, and the checks
    // below need both chunks to be found.
    ASSERT_TRUE(WriteBextChunk(ours, bext));
    {
        SndFile snd(ours);
        ASSERT_NE(snd.f, nullptr);
        EXPECT_EQ(snd.info.frames, 1000);
        // The number is the room for the tag text behind the fixed fields; sizeof info tells
        // libsndfile how much it may fill.
        SF_CART_INFO_VAR(4096) info{};
        ASSERT_EQ(sf_command(snd.f, SFC_GET_CART_INFO, &info, sizeof info), SF_TRUE);
        // The fields are padded with blanks and need not end in a NUL, so only the known first
        // bytes are compared.
        EXPECT_EQ(QByteArray(info.title, 12), QByteArray("Morning Show"));
        EXPECT_EQ(QByteArray(info.cut_id, 5), QByteArray("CUT42"));
        EXPECT_EQ(info.level_reference, 10362);
        EXPECT_EQ(QByteArray(info.post_timers[0].usage, 4), QByteArray("INT1"));
        EXPECT_EQ(info.post_timers[0].value, 66150);
        EXPECT_EQ(QByteArray(info.tag_text, 16), QByteArray("<NOTES>n</NOTES>"));
        SF_BROADCAST_INFO_VAR(4096) b{};
        ASSERT_EQ(sf_command(snd.f, SFC_GET_BROADCAST_INFO, &b, sizeof b), SF_TRUE);
        EXPECT_EQ(QByteArray(b.description, 13), QByteArray("A description"));
        EXPECT_EQ(QByteArray(b.origination_time, 8), QByteArray("10:11:12"));
        EXPECT_EQ(b.version, 3);
    }

    // libsndfile writes, we read.
    const QString theirs = native(QStringLiteral("c:\\audio\\theirs.wav"));
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(QFile::encodeName(theirs).constData(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    SF_CART_INFO_VAR(256) c{};
    // The version field is exactly 4 bytes wide, so strcpy would write its NUL beyond it.
    std::memcpy(c.version, "0101", 4);
    std::strcpy(c.title, "Their title");
    std::strcpy(c.artist, "Their artist");
    std::strcpy(c.producer_app_id, "Other program");
    c.post_timers[0] = {{'S', 'E', 'G', '1'}, 4800};
    std::strcpy(c.tag_text, "<NOTES>theirs</NOTES>");
    c.tag_text_size = 21;
    // libsndfile wants both chunks set before the first samples are written, so the order of these
    // calls matters.
    EXPECT_EQ(sf_command(out, SFC_SET_CART_INFO, &c, sizeof c), SF_TRUE);
    SF_BROADCAST_INFO_VAR(256) b{};
    std::strcpy(b.description, "Their description");
    std::strcpy(b.originator, "Them");
    std::strcpy(b.origination_date, "2020-01-02");
    std::strcpy(b.coding_history, "A=PCM\r\n");
    b.coding_history_size = 7;
    EXPECT_EQ(sf_command(out, SFC_SET_BROADCAST_INFO, &b, sizeof b), SF_TRUE);
    short samples[480] = {};
    sf_write_short(out, samples, 480);
    // Closing completes the header and the data on disk; the readers below open the file anew.
    sf_close(out);

    tyCartChunk ct;
    QString tag;
    ASSERT_TRUE(ReadCartChunk(theirs, ct, tag));
    EXPECT_EQ(FieldText(ct.Title).trimmed(), QStringLiteral("Their title"));
    EXPECT_EQ(FieldText(ct.Artist).trimmed(), QStringLiteral("Their artist"));
    EXPECT_EQ(QByteArray(ct.PostTimer[0].Usage, 4), QByteArray("SEG1"));
    EXPECT_EQ(ct.PostTimer[0].Value, 4800);
    // Only the start is compared, because the reader returns the chunk to its end, with whatever
    // padding the writer put there.
    EXPECT_TRUE(tag.startsWith(QStringLiteral("<NOTES>theirs</NOTES>")));
    tyBextChunk bt;
    QString coding;
    ASSERT_TRUE(ReadBextChunk(theirs, bt, coding));
    EXPECT_EQ(FieldText(bt.Description).trimmed(), QStringLiteral("Their description"));
    EXPECT_EQ(FieldText(bt.OriginationDate), QStringLiteral("2020-01-02"));
    EXPECT_TRUE(coding.startsWith(QStringLiteral("A=PCM\r\n")));
    // 480 frames at 48000 a second are 0.01 seconds.
    EXPECT_FLOAT_EQ(GetWaveFileLength(theirs), 0.01f);
}

TEST(WavChunks, WritesThatCouldNotBeFoundAgainAreRefused) {
    const QByteArray cases[] = {
        // a chunk size that runs past the end would hide an appended chunk
        riff({chunk("fmt ", fmtRecord(1, 1, 8000, 16)), chunk("data", QByteArray(8, 0), 0x10000)}),
        // stray bytes after the last chunk
        riff({chunk("fmt ", fmtRecord(1, 1, 8000, 16))}) + "xyz",
    };
    // Both writers must leave the bytes as they were. In the second case a chunk appended behind
    // "xyz" would start 3 bytes after the place where a reader looks for the next header, so its
    // id would not be recognised.
    for (const QByteArray& wave : cases) {
        const QString file = writeWave("hidden.wav", wave);
        EXPECT_FALSE(WriteCartChunk(file, sampleCart(), QString()));
        EXPECT_FALSE(WriteBextChunk(file, ZeroBextChunk()));
        EXPECT_EQ(readBack(file), wave);
    }
    // A RIFF size that stops short of a cart chunk already in the file: that
    // chunk is rewritten in place, not hidden behind a second one.
    {
        const QByteArray head = riff({chunk("fmt ", fmtRecord(1, 1, 8000, 16)), chunk("data", QByteArray(8, 0))});
        tyCartChunk old = sampleCart();
        SetFieldText(old.Title, QStringLiteral("Old title"));
        // The RIFF size was worked out for head alone, so the cart chunk lies behind the end that
        // the header states.
        const QByteArray wave = head + chunk("cart", QByteArray(reinterpret_cast<const char*>(&old), 2048));
        const QString file = writeWave("short.wav", wave);
        ASSERT_TRUE(WriteCartChunk(file, sampleCart(), QString()));
        const QByteArray after = readBack(file);
        EXPECT_EQ(after.size(), wave.size());
        // The rewrite also brings the RIFF size up to the real end of the file, so the chunk is
        // inside the form from now on.
        EXPECT_EQ(readLe32(after, 4), uint32_t(after.size() - 8));
        tyCartChunk back;
        QString tag;
        ASSERT_TRUE(ReadCartChunk(file, back, tag));
        EXPECT_EQ(FieldText(back.Title).trimmed(), QStringLiteral("Morning Show"));
    }
    // An existing chunk of 0 bytes has no room for the record.
    const QByteArray empty = riff({chunk("bext", {}), chunk("data", QByteArray(4, 0))});
    const QString file = writeWave("emptybext.wav", empty);
    EXPECT_FALSE(WriteBextChunk(file, ZeroBextChunk()));
    EXPECT_EQ(readBack(file), empty);
}

// Empty WAV files and the compressed-audio test.
#include "cartbank/tests/wav_fixtures.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/DebugLog.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace orvale;
using namespace orvale::MultimediaAPI;
using namespace wavfix;

namespace {
// Returns the whole log of the current day, so a test has to make its calls first and read the
// text afterwards. A count of lines covers everything logged that day, not just the last call.
QString debugLogText() {
    return QString::fromLatin1(orvale::testing::ReadFile(DebugLog::FileNameFor(QDate::currentDate())));
}
// Raises the debug level of the process for one scope, so that CreateAudioFile writes its lines.
// The destructor sets 0, not the level found before, and runs even when an assertion ends the test
// early.
struct LogAtNormal {
    LogAtNormal() { helpers::General().SetProcessDebugLevel(5); }
    ~LogAtNormal() { helpers::General().SetProcessDebugLevel(0); }
};
} // namespace

TEST(WavEmptyFile, PcmFileIsFortyFourBytes) {
    const QString file = QStringLiteral("c:\\rec\\new.wav");
    // The longer old content makes sure that the file is cut to its new length and not just
    // overwritten at the start.
    orvale::testing::WriteFile(file, QByteArray(5000, 'x'));   // replaced
    ASSERT_TRUE(CreateAudioFile(file, 44100, 2, 1));
    // 12 + 8 + 16 + 8 = 44 bytes, and the RIFF size leaves out the first 8, which gives 36.
    const QByteArray expected = QByteArray("RIFF") + le32(36) + "WAVE" + "fmt " + le32(16) +
                                fmtRecord(1, 2, 44100, 16) + "data" + le32(0);
    EXPECT_EQ(readBack(file), expected);
    // PCM is reported as 0, not as its format tag 1, since the function tells about compression.
    EXPECT_EQ(GetCompressionFormatTag(file), 0);
    EXPECT_EQ(GetWaveFileLength(file), 0.0f);
}

TEST(WavEmptyFile, CodecFormatCarriesItsExtraBytes) {
    const QString file = QStringLiteral("c:\\ima.wav");
    ASSERT_TRUE(CreateAudioFile(file, 44100, 2, 0x11));
    const QByteArray bytes = readBack(file);
    // The format chunk is 18 bytes plus the 2 extra bytes counted by cbSize, so the file has 12 +
    // 8 + 20 + 8 = 48.
    ASSERT_EQ(bytes.size(), 48);
    EXPECT_EQ(readLe32(bytes, 16), 20u);        // format size
    EXPECT_EQ(readLe32(bytes, 4), uint32_t(bytes.size() - 8));
    tyWaveFormat f;
    // Starts at -1 so that the 0 expected below must have been set by the reader.
    int32_t size = -1;
    ASSERT_EQ(ReadWaveFormat(file, f, size), 0);
    EXPECT_EQ(f.wFormatTag, 0x11);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.wBitsPerSample, 4);
    EXPECT_EQ(f.cbSize, 2);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(GetCompressionFormatTag(file), 0x11);
}

TEST(WavEmptyFile, RefusalsAndFailuresWithTheirDebugLines) {
    LogAtNormal log;
    EXPECT_FALSE(CreateAudioFile(QString(), 44100, 2, 1));
    EXPECT_FALSE(CreateAudioFile(QStringLiteral("c:\\rec\\zero.wav"), 0, 2, 1));
    EXPECT_FALSE(CreateAudioFile(QStringLiteral("c:\\rec\\zero.wav"), 44100, 0, 1));
    // Bad arguments are refused before the file gets any content. ReadFile gives no bytes here, so
    // the check does not tell a missing file from an empty one.
    EXPECT_FALSE(orvale::testing::ReadFile(QStringLiteral("c:\\rec\\zero.wav")).size() > 0);
    // No codec answers to this tag, so the call gets past the argument checks and ends at the
    // format lookup.
    EXPECT_FALSE(CreateAudioFile(QStringLiteral("c:\\rec\\odd.wav"), 44100, 2, 0x7777));
    EXPECT_FALSE(CreateAudioFile(QStringLiteral("c:\\no such folder\\x.wav"), 44100, 2, 1));
    const QString text = debugLogText();
    EXPECT_TRUE(text.contains(QStringLiteral("Exit CreateAudioFile (Filename = \"\")")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exit CreateAudioFile (SampleRate = 0)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exit CreateAudioFile (Channels = 0)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exit CreateAudioFile (acmFormatTagDetails failed. rc = 512")));
    // The four refusals above end with an Exit line. Only the call for the missing folder runs
    // through to Finish, and it still returns false.
    EXPECT_EQ(text.count(QStringLiteral("Finish CreateAudioFile")), 1);   // the missing folder
}

TEST(WavEmptyFile, CompressionFormatTag) {
    // 0 stands for a missing, empty or foreign file as well as for PCM, so callers cannot use it
    // to recognise a valid wave.
    EXPECT_EQ(GetCompressionFormatTag(QStringLiteral("c:\\audio\\missing.wav")), 0);
    EXPECT_EQ(GetCompressionFormatTag(writeWave("empty.wav", {})), 0);
    EXPECT_EQ(GetCompressionFormatTag(writeWave("text.wav", "no wave")), 0);
    EXPECT_EQ(GetCompressionFormatTag(writeWave("pcm.wav", pcmWave())), 0);
    const QString mp3 = writeWave("mp3.wav", riff({chunk("fmt ", fmtRecord(85, 2, 44100, 0, 30)),
                                                   chunk("data", QByteArray(10, 0))}));
    EXPECT_EQ(GetCompressionFormatTag(mp3), 85);
}

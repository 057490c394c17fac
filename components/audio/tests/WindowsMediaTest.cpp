// Windows Media audio read through the reader, from files made by ffmpeg's
// own encoders.
#include "components/audio/AudioFileObject.h"
#include "components/audio/tests/AudioFixtures.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

using namespace orvale::testing::audio;

struct WindowsMedia : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // A 2-second 1 kHz tone at half of full scale, encoded by ffmpeg; empty
    // when a tool is missing (the reason in `skip`).
    QString makeWma(const QString& name, const char* codec, int rate, int channels, QString& skip) const {
        const QString wav = path(name + ".wav"), wma = path(name + ".wma");
        skip = runTool("sox", {"-r", QString::number(rate), "-c", QString::number(channels), "-n", "-b", "16", wav,
                               "synth", "2", "sine", "1000", "gain", "-6"});
        if (skip.isEmpty())
            skip = runTool("ffmpeg", {"-v", "error", "-y", "-i", wav, "-c:a", codec, "-b:a", "128k", wma});
        return skip.isEmpty() ? wma : QString();
    }
};

Signal readAll(AudioFileObject& file) {
    Signal s;
    s.rate = file.SampleRate();
    s.channels = file.Channels();
    file.ReadSamples(file.LengthFrames() + 10000, s.samples);
    return s;
}

// Both codecs, mono and stereo: the rate and channels, the length (within
// one codec block of the source's 2 s) is exactly what a read from the start
// gives, every sample is what ffmpeg's own decoder gives, and the tone keeps
// its level and pitch.
TEST_F(WindowsMedia, DecodesAsFfmpegDoesWithItsLengthLevelAndPitch) {
    const struct {
        const char* codec;
        int rate, channels;
    } cases[] = {{"wmav2", 44100, 2}, {"wmav1", 22050, 1}, {"wmav2", 48000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(c.rate) + "/" + std::to_string(c.channels));
        const QString name = QStringLiteral("%1-%2-%3").arg(c.codec).arg(c.rate).arg(c.channels);
        QString skip;
        const QString wma = makeWma(name, c.codec, c.rate, c.channels, skip);
        if (wma.isEmpty()) GTEST_SKIP() << skip.toStdString();
        const QString reference = path(name + "-ffmpeg.wav");
        ASSERT_EQ(runTool("ffmpeg", {"-v", "error", "-y", "-i", wma, "-c:a", "pcm_f32le", reference}), QString());
        AudioFileObject file;
        ASSERT_TRUE(file.OpenForReading(wma)) << file.LastError().toStdString();
        EXPECT_EQ(file.SampleRate(), c.rate);
        EXPECT_EQ(file.Channels(), c.channels);
        EXPECT_NEAR(double(file.LengthFrames()), 2.0 * c.rate, 2048);
        std::vector<float> samples;
        file.ReadSamples(file.LengthFrames() + 10000, samples);
        const FloatSignal expected = readFloatSignal(reference);
        ASSERT_EQ(int64_t(samples.size()), file.LengthFrames() * c.channels);
        ASSERT_EQ(samples.size(), expected.samples.size());
        int64_t differ = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) differ += double(samples[i]) != expected.samples[i];
        EXPECT_EQ(differ, 0);
        // Level and pitch away from the codec's edges.
        Signal middle;
        middle.rate = c.rate;
        middle.channels = c.channels;
        for (std::size_t i = std::size_t(c.rate / 4 * c.channels); i < std::size_t(c.rate * 3 / 2 * c.channels); ++i)
            middle.samples.push_back(int16_t(std::lrint(samples[i] * 32768.0f)));
        EXPECT_NEAR(peak(middle), 16384, 1200);
        EXPECT_NEAR(frequency(middle), 1000.0, 1.0);
    }
}

// A seek lands on the exact frame, forwards and backwards, and a seek to the
// end reads nothing.
TEST_F(WindowsMedia, SeeksAreExact) {
    QString skip;
    const QString wma = makeWma("seek", "wmav2", 44100, 2, skip);
    if (wma.isEmpty()) GTEST_SKIP() << skip.toStdString();
    AudioFileObject whole, file;
    ASSERT_TRUE(whole.OpenForReading(wma));
    ASSERT_TRUE(file.OpenForReading(wma));
    const Signal all = readAll(whole);
    std::vector<int16_t> part;
    for (const int64_t at : {int64_t(50000), int64_t(12345), int64_t(0), int64_t(80000)}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(file.Seek(at));
        file.ReadSamples(3000, part);
        const auto from = all.samples.begin() + std::ptrdiff_t(at * 2);
        const std::vector<int16_t> expected(from, std::min(from + 6000, all.samples.end()));
        EXPECT_TRUE(part == expected);
    }
    ASSERT_TRUE(file.Seek(file.LengthFrames()));
    EXPECT_EQ(file.ReadSamples(100, part), 0);
    EXPECT_FALSE(file.Seek(file.LengthFrames() + 1));
}

// A damaged file is refused with a reason: its header cut short, or its
// audio replaced by noise after an intact header.
TEST_F(WindowsMedia, ADamagedFileIsRefusedWithAReason) {
    QString skip;
    const QString wma = makeWma("good", "wmav2", 44100, 2, skip);
    if (wma.isEmpty()) GTEST_SKIP() << skip.toStdString();
    QFile good(wma);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"header.wma", bytes.left(200)},
        {"noise.wma", bytes.left(16) + QByteArray(20000, char(0x5a))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(path(c.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        AudioFileObject file;
        EXPECT_FALSE(file.OpenForReading(path(c.name)));
        EXPECT_FALSE(file.LastError().isEmpty());
    }
}

} // namespace
} // namespace orvale::components

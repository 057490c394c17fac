/*
 * Checks the audio toolkit against byte strings and sample lists built in memory, so no audio file
 * has to be present. One group of helpers assembles just enough of a WAV, MPEG or ID3 stream for
 * format detection, and a table of cases compares what is recognised with what was put in. The
 * remaining tests work on samples: f and i16 convert between 16-bit numbers, in which most
 * expectations are written, and the float values the processing calls take. The resampling test
 * feeds a generated tone block by block and then flushes, as a stream would.
 */
#include "components/audio/AudioIdentify.h"
#include "components/audio/AudioProcessingObject.h"
#include "components/audio/AudioScan.h"
#include "components/audio/SampleConverterObject.h"
#include "components/audio/tests/AudioFixtures.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace orvale::components {
namespace {

// Lowest byte first, as RIFF stores its numbers: le32(44100) gives the bytes 44 AC 00 00.
std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// A WAV file with an empty data chunk, enough for its format to be read. `before` goes between the
// WAVE mark and the fmt chunk and must hold complete chunks, header and padding included, or the
// fmt chunk is no longer where a chunk walk looks for it.
std::string wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& before = {}) {
    std::string fmt = le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                      le16(uint16_t(channels * bits / 8)) + le16(bits);
    // Each size is taken from the finished string, so it stays right when `before` is filled; the
    // RIFF size leaves out its own eight bytes of mark and length.
    std::string body = "WAVE" + before + "fmt " + le32(uint32_t(fmt.size())) + fmt + "data" + le32(0);
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// MPEG-1 layer 3, 128 kbit/s, 44.1 kHz, stereo: 417-byte frames.
std::string mp3Frames(int count) {
    // 144 * 128000 / 44100 is 417.96, cut to 417 for a frame without padding. The length has to
    // agree with the header bytes below, because the next frame is looked for where this one ends.
    std::string frame(417, '\0');
    frame[0] = char(0xFF), frame[1] = char(0xFB), frame[2] = char(0x90), frame[3] = char(0x00);
    std::string out;
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}
// MPEG-1 layer 2, 192 kbit/s, 48 kHz, mono: 576-byte frames.
std::string mp2Frames(int count) {
    // 144 * 192000 / 48000 is exactly 576, so these frames need no padding.
    std::string frame(576, '\0');
    frame[0] = char(0xFF), frame[1] = char(0xFD), frame[2] = char(0xA4), frame[3] = char(0xC0);
    std::string out;
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}
// An ID3v2 tag: ten bytes of header, then `bodySize` zero bytes. The size is written with seven
// bits to a byte, so that no size byte has its top bit set: 200000 becomes 0, 12, 26, 64 (12 *
// 16384 + 26 * 128 + 64).
std::string id3(uint32_t bodySize) {
    std::string tag = "ID3" + std::string{4, 0, 0};
    tag += std::string{char((bodySize >> 21) & 0x7f), char((bodySize >> 14) & 0x7f), char((bodySize >> 7) & 0x7f),
                       char(bodySize & 0x7f)};
    return tag + std::string(bodySize, '\0');
}

// `whole` tells the detector whether the bytes are the entire file or only its beginning.
AudioIdentity identify(const std::string& bytes, bool whole = true) {
    return IdentifyAudioData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), whole);
}

TEST(AudioIdentify, ByContent) {
    struct Case { const char* what; std::string bytes; AudioContainer kind; int rate, channels, tag, layer; };
    // The LIST chunk holds three bytes, so a padding byte follows that its size does not count; a
    // walk that forgets it misses the fmt chunk. Cutting a WAV to 30 bytes leaves 10 of the 16 fmt
    // bytes, after 12 of RIFF header and 8 of chunk header. In both damaged cases the container is
    // still named, with rate and channels left at 0.
    const Case cases[] = {
        {"pcm wav", wave(1, 2, 44100, 16), AudioContainer::Wave, 44100, 2, 1, 0},
        {"ima wav after a list chunk", wave(17, 1, 22050, 4, "LIST" + le32(3) + "abc" + std::string(1, '\0')),
         AudioContainer::Wave, 22050, 1, 17, 0},
        {"wav without fmt", "RIFF" + le32(4) + "WAVE", AudioContainer::Wave, 0, 0, 0, 0},
        {"wav with a huge chunk", "RIFF" + le32(100) + "WAVEjunk" + le32(0xFFFFFFF0u) + "fmt ", AudioContainer::Wave, 0, 0, 0, 0},
        {"truncated fmt", wave(1, 2, 44100, 16).substr(0, 30), AudioContainer::Wave, 0, 0, 0, 0},
        {"mp3", mp3Frames(3), AudioContainer::Mpeg, 44100, 2, 0, 3},
        {"one mp3 frame, whole file", mp3Frames(1), AudioContainer::Mpeg, 44100, 2, 0, 3},
        {"mp2", mp2Frames(2), AudioContainer::Mpeg, 48000, 1, 0, 2},
        {"id3 then mp3", id3(100) + mp3Frames(2), AudioContainer::Mpeg, 44100, 2, 0, 3},
        {"lone frame sync", std::string("\xFF\xFB\x90\x00", 4) + std::string(100, 'x'), AudioContainer::Unknown, 0, 0, 0, 0},
        {"ogg vorbis", std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string(1, '\x01') + std::string(1, 30) +
                           "\x01vorbis" + std::string(4, '\0') + std::string(1, '\x02') + le32(48000) + std::string(20, '\0'),
         AudioContainer::OggVorbis, 48000, 2, 0, 0},
        {"ogg opus", std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string(1, '\x01') + std::string(1, 19) +
                         "OpusHead" + std::string(11, '\0'), AudioContainer::OggOther, 0, 0, 0, 0},
        {"asf", std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) + std::string(30, '\0'),
         AudioContainer::Asf, 0, 0, 0, 0},
        {"flac", "fLaC" + std::string(40, '\0'), AudioContainer::Flac, 0, 0, 0, 0},
        {"aiff", "FORM" + le32(4) + "AIFF", AudioContainer::Aiff, 0, 0, 0, 0},
        {"text", "just some words in a file", AudioContainer::Unknown, 0, 0, 0, 0},
        {"empty", "", AudioContainer::Unknown, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const AudioIdentity id = identify(c.bytes);
        EXPECT_EQ(id.container, c.kind) << c.what;
        EXPECT_EQ(id.sampleRate, c.rate) << c.what;
        EXPECT_EQ(id.channels, c.channels) << c.what;
        EXPECT_EQ(id.formatTag, c.tag) << c.what;
        EXPECT_EQ(id.mpegLayer, c.layer) << c.what;
    }
    // A frame cut off at the end of a whole file is no MPEG stream; junk before
    // the frames is found only by the searching test.
    EXPECT_EQ(identify(mp3Frames(1).substr(0, 300)).container, AudioContainer::Unknown);
    const std::string junk = std::string(700, 'j') + mp3Frames(2);
    EXPECT_EQ(identify(junk).container, AudioContainer::Unknown);
    const AudioIdentity found = FindMpegFrames(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), true);
    EXPECT_EQ(found.container, AudioContainer::Mpeg);
    EXPECT_EQ(found.mpegOffset, 700);
    EXPECT_FALSE(found.mpegAtStart);
    // An ID3 tag longer than the bytes asks for a second look after it.
    const AudioIdentity longTag = identify(id3(200000).substr(0, 1000), false);
    // Nothing is recognised yet, but the offset says where to look: 10 header bytes plus the
    // 200000 the tag declares, far beyond the 1000 bytes given.
    EXPECT_EQ(longTag.container, AudioContainer::Unknown);
    EXPECT_EQ(longTag.mpegOffset, 200010);
}

// Float samples of the given 16-bit values, and back.
std::vector<float> f(std::initializer_list<int> values) {
    std::vector<float> out;
    for (int v : values) out.push_back(float(v) / 32768.0f);
    return out;
}
// Only the upper end is capped, as 1.0 would become 32768, one more than a 16-bit sample holds;
// -1.0 gives -32768, which fits.
std::vector<int> i16(const std::vector<float>& values) {
    std::vector<int> out;
    for (float v : values) out.push_back(int(std::lrint(std::min(v * 32768.0f, 32767.0f))));
    return out;
}

TEST(AudioProcessing, TrimGainMix) {
    AudioProcessingObject p;
    // Trimming works in frames of this many samples, so the lists below are left and right pairs.
    p.Channels = 2;
    EXPECT_FLOAT_EQ(p.ThresholdLevel(50) * 32768.0f, 16383.5f);
    EXPECT_FLOAT_EQ(p.ThresholdLevel(150) * 32768.0f, 32767.0f);
    // Whole frames go: the frame (3, -400) is kept because one side is loud.
    std::vector<float> s = f({0, 0, 10, -10, 3, -400, 0, 0});
    p.TrimLeadingSilence(s, 100 / 32768.0f);
    EXPECT_EQ(i16(s), (std::vector<int>{3, -400, 0, 0}));
    std::vector<float> quiet = f({1, 2, 3, 4});
    p.TrimLeadingSilence(quiet, 100 / 32768.0f);
    EXPECT_TRUE(quiet.empty());
    // Level 0 removes digital silence and nothing else: the smallest sample stays.
    std::vector<float> lead = f({0, 0, 0, 0, 0, -1, 0, 0});
    // The first -1 is in the right channel of the third frame, so that frame stays whole and its
    // left 0 comes with it.
    p.TrimLeadingSilence(lead, 0);
    EXPECT_EQ(i16(lead), (std::vector<int>{0, -1, 0, 0}));
    std::vector<float> silence = f({0, 0, 0, 0});
    p.TrimLeadingSilence(silence, p.ThresholdLevel(0));
    EXPECT_TRUE(silence.empty());
    // The copy engine's smallest threshold is below a 16-bit step: a float
    // source's quietest sound is not silence.
    EXPECT_EQ(p.ThresholdLevel(0.00001f), 0.0f);
    std::vector<float> faint{0, 0, 1e-8f, 0};
    p.TrimLeadingSilence(faint, p.ThresholdLevel(0.00001f));
    EXPECT_EQ(faint, (std::vector<float>{1e-8f, 0}));
    std::vector<float> g = f({1000, -1000, 30000, -30000});
    // 200 percent doubles: 30000 would reach 60000. As i16 caps only the upper end, the -32768
    // expected here has to come from ApplyGain itself.
    p.ApplyGain(g, 200);
    EXPECT_EQ(i16(g), (std::vector<int>{2000, -2000, 32767, -32768}));   // clipped, not wrapped
    // Each input has its own percentage and the shorter one counts as silence after its end: 1000
    // * 0.5 + 4000 = 4500, then 1000 and 1500 from the first input alone.
    EXPECT_EQ(i16(p.Mix(f({1000, 2000, 3000}), 50, f({4000}), 100)), (std::vector<int>{4500, 1000, 1500}));
    EXPECT_EQ(i16(p.Mix(f({30000}), 100, f({30000}), 100)), (std::vector<int>{32767}));
}

TEST(AudioScan, PeakInPercentOfFullScale) {
    // Left holds 100 and 16384, right -32767 and 0. Full scale is 32767, so left peaks at 50.0015
    // percent, hence the tolerance, and right at exactly 100; the return value is the larger of
    // the two.
    const int16_t stereo[] = {100, -32767, 16384, 0};
    float left = 0, right = 0;
    EXPECT_FLOAT_EQ(AudioScanBufferForMaxLevel(stereo, sizeof stereo, 2, left, right, 24), 100.0f);
    EXPECT_NEAR(left, 50.0f, 0.01);
    EXPECT_FLOAT_EQ(right, 100.0f);
    // -32768 lies one step beyond 32767 and still has to read as 100 percent.
    const int16_t mono[] = {-32768, 5};
    left = right = 0;
    EXPECT_FLOAT_EQ(AudioScanBufferForMaxLevel(mono, 3, 1, left, right, 24), 100.0f);   // one whole sample
    // The size is in bytes, so a single byte holds no sample, and the result is 0 as it is for a
    // null buffer.
    EXPECT_EQ(AudioScanBufferForMaxLevel(mono, 1, 1, left, right, 24), 0.0f);
    EXPECT_EQ(AudioScanBufferForMaxLevel(nullptr, 8, 1, left, right, 24), 0.0f);
}

TEST(SampleConverter, StreamLengthIncludesTheFlush) {
    struct Case { int inRate, inCh, outRate, outCh; };
    // The cases go up, down and across channel counts; the last keeps the rate and only reduces
    // six channels to two.
    for (const Case c : {Case{44100, 2, 48000, 2}, Case{48000, 1, 8000, 2}, Case{8000, 2, 96000, 1}, Case{44100, 6, 44100, 2}}) {
        SampleConverterObject conv;
        conv.SetInputFormat(c.inRate, c.inCh);
        conv.SetOutputFormat(c.outRate, c.outCh, 16);
        ASSERT_TRUE(conv.Prepare(1));
        const auto tone = orvale::testing::audio::tone(c.inRate, c.inCh, 1.0, 440, 0.5);
        std::vector<float> in(tone.samples.begin(), tone.samples.end()), out, part;
        // Blocks of a third of a second, as a stream.
        const std::size_t step = std::size_t(c.inRate / 3) * std::size_t(c.inCh);
        // The last block may be short: 8000 / 3 gives 2666 frames, so that case ends with a block
        // of 2. Appending `part` each time relies on Convert leaving only the new samples in it.
        for (std::size_t at = 0; at < in.size(); at += step) {
            std::vector<float> block(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(std::min(at + step, in.size())));
            ASSERT_TRUE(conv.Convert(block, part));
            out.insert(out.end(), part.begin(), part.end());
        }
        // A resampler holds back the tail of its input until it knows that no more follows, so
        // without the flush the total would come out short.
        ASSERT_TRUE(conv.Flush(part));
        out.insert(out.end(), part.begin(), part.end());
        ASSERT_EQ(out.size() % std::size_t(c.outCh), 0u);
        // One second went in, so one second at the output rate must come out, give or take two
        // frames of rounding.
        EXPECT_NEAR(double(out.size() / std::size_t(c.outCh)), double(c.outRate), 2) << c.inRate << "->" << c.outRate;
    }
    SampleConverterObject bad;
    // A rate of 0 allows no conversion ratio, and Prepare is where that has to be refused.
    bad.SetInputFormat(0, 2);
    bad.SetOutputFormat(44100, 2);
    EXPECT_FALSE(bad.Prepare(1));
}

} // namespace
} // namespace orvale::components

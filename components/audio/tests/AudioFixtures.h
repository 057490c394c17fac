// Generated audio for the tests: tones, constant levels and silence written
// with libsndfile, and the measurements the tests make on what comes back.
#pragma once
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <sndfile.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace orvale::testing::audio {

struct Signal {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;   // interleaved
    int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// `value(frame, channel)` gives each sample.
inline Signal makeSignal(int rate, int channels, double seconds, const std::function<int16_t(int64_t, int)>& value) {
    Signal s{rate, channels, {}};
    const auto frames = int64_t(std::llround(seconds * rate));
    s.samples.resize(std::size_t(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) s.samples[std::size_t(f * channels + c)] = value(f, c);
    return s;
}

// A sine of `hz` at `level` (0..1 of full scale), after `leadSilence` seconds of silence.
inline Signal tone(int rate, int channels, double seconds, double hz, double level, double leadSilence = 0) {
    const auto lead = int64_t(std::llround(leadSilence * rate));
    return makeSignal(rate, channels, seconds + leadSilence, [=](int64_t f, int) -> int16_t {
        if (f < lead) return 0;
        return int16_t(std::lrint(level * 32767.0 * std::sin(2.0 * M_PI * hz * double(f - lead) / rate)));
    });
}

inline Signal constant(int rate, int channels, double seconds, int16_t value) {
    return makeSignal(rate, channels, seconds, [=](int64_t, int) { return value; });
}

inline bool writeSignal(const QString& nativePath, const Signal& s, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = s.rate;
    info.channels = s.channels;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(nativePath).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const bool ok = sf_writef_short(f, s.samples.data(), s.frames()) == s.frames();
    return sf_close(f) == 0 && ok;
}

// Reads any file libsndfile knows (MP3 included) as 16-bit samples.
inline Signal readSignal(const QString& nativePath, int* format = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(nativePath).constData(), SFM_READ, &info);
    Signal s{0, 0, {}};
    if (!f) return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    if (format) *format = info.format;
    std::vector<int16_t> block(4096 * std::size_t(info.channels));
    sf_count_t got;
    while ((got = sf_readf_short(f, block.data(), 4096)) > 0)
        s.samples.insert(s.samples.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(f);
    return s;
}

// Runs an outside audio tool (sox, ffmpeg) that makes or converts a fixture;
// the empty string when it ran well, else what went wrong.
inline QString runTool(const QString& tool, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) return tool + QStringLiteral(" is not installed");
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

// Any file libsndfile knows, as float samples (exact for PCM of any width).
struct FloatSignal {
    int rate = 0;
    int channels = 0;
    std::vector<double> samples;   // interleaved
    int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};
inline FloatSignal readFloatSignal(const QString& nativePath) {
    SF_INFO info{};
    FloatSignal s;
    SNDFILE* f = sf_open(QFile::encodeName(nativePath).constData(), SFM_READ, &info);
    if (!f) return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
    s.samples.resize(std::size_t(sf_readf_double(f, s.samples.data(), info.frames)) * std::size_t(info.channels));
    sf_close(f);
    return s;
}

// Root mean square of a - b over [from, to) frames, in dB of full scale.
inline double differenceDb(const FloatSignal& a, const FloatSignal& b, int64_t from, int64_t to) {
    double sum = 0;
    int64_t n = 0;
    for (int64_t i = from * a.channels; i < to * a.channels && i < int64_t(std::min(a.samples.size(), b.samples.size())); ++i, ++n) {
        const double d = a.samples[std::size_t(i)] - b.samples[std::size_t(i)];
        sum += d * d;
    }
    return n ? 10.0 * std::log10(std::max(sum / double(n), 1e-30)) : 0.0;
}

inline int peak(const Signal& s, int64_t fromFrame = 0, int64_t toFrame = -1) {
    if (toFrame < 0) toFrame = s.frames();
    int p = 0;
    for (int64_t i = fromFrame * s.channels; i < toFrame * s.channels; ++i)
        p = std::max(p, std::abs(int(s.samples[std::size_t(i)])));
    return p;
}

// Frequency of channel 0 from its rising crossings through a band around
// zero (the band keeps coding noise from counting as extra crossings).
inline double frequency(const Signal& s, int band = 1000) {
    int64_t first = -1, last = -1, crossings = 0;
    bool low = false;
    for (int64_t f = 0; f < s.frames(); ++f) {
        const int v = s.samples[std::size_t(f * s.channels)];
        if (v < -band) low = true;
        if (low && v > band) {
            low = false;
            if (first < 0) first = f; else ++crossings;
            last = f;
        }
    }
    return crossings > 0 ? double(crossings) * s.rate / double(last - first) : 0;
}

} // namespace orvale::testing::audio

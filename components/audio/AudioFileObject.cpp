/*
 * Moves audio between the callers' samples and a decoder or an encoder behind one object.
 * OpenForReading gets a source from OpenAudioSource, and the seek, length and read calls go to it.
 * For writing, the Set... calls store values, CreateFile turns them into a sink, WriteSamples
 * feeds it and Close finishes it. Both opening calls begin with Close, so a source and a sink are
 * not open together. The 16-bit calls go through the float ones by way of the scratch buffer
 * widened_.
 */
#include "components/audio/AudioFileObject.h"
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioIdentify.h"
#include "components/audio/SampleQuantiser.h"
#include "platform/Paths.h"
#include <sndfile.h>
#include <algorithm>

namespace orvale::components {
namespace {

// libsndfile sub-format for a wave format tag.
int32_t subFormatForTag(int32_t tag, int32_t bits) {
    switch (tag) {
    case 1:
    // The extensible tag itself arrives here when a caller passes it, or when a template's real
    // tag could not be read; it is treated as PCM.
    case 0xFFFE:
        switch (bits) {
        case 8: return SF_FORMAT_PCM_U8;
        case 24: return SF_FORMAT_PCM_24;
        case 32: return SF_FORMAT_PCM_32;
        default: return SF_FORMAT_PCM_16;
        }
    case 2: return SF_FORMAT_MS_ADPCM;
    case 3: return bits == 64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT;
    case 6: return SF_FORMAT_ALAW;
    case 7: return SF_FORMAT_ULAW;
    case 17: return SF_FORMAT_IMA_ADPCM;
    case 49: return SF_FORMAT_GSM610;
    default: return 0;
    }
}

// Vorbis quality (0..1 in libsndfile's terms) that lands near a bit rate.
double vorbisQualityFor(int32_t bitRateKbps) {
    // No rate given means 0.4. Otherwise 64 kbit/s maps to 0 and 320 to 1, and 128 gives (128 -
    // 64) / 256 = 0.25.
    if (bitRateKbps <= 0) return 0.4;
    return std::clamp((double(bitRateKbps) - 64.0) / 256.0, 0.0, 1.0);
}

} // namespace

AudioFileObject::AudioFileObject() = default;
// The header only forward-declares the source and sink types, so the destructor is defined where
// they are complete. It does not call Close().
AudioFileObject::~AudioFileObject() = default;

bool AudioFileObject::fail(const QString& text) {
    error_ = text;
    return false;
}

bool AudioFileObject::OpenForReading(const QString& path, int32_t, int32_t) {
    Close();
    QString error;
    source_ = OpenAudioSource(platform::paths::ToNative(path), error);
    if (!source_) return fail(error);
    error_.clear();
    return true;
}

// 66150 frames at 44100 Hz give 1500.0. The product is formed in double, so a large frame count
// cannot overflow.
double AudioFileObject::LengthMilliseconds() const {
    if (!source_ || source_->sampleRate <= 0) return 0;
    return double(source_->frames) * 1000.0 / double(source_->sampleRate);
}

int64_t AudioFileObject::LengthFrames() const { return source_ ? source_->frames : 0; }
int32_t AudioFileObject::SampleRate() const { return source_ ? source_->sampleRate : 0; }
int32_t AudioFileObject::Channels() const { return source_ ? source_->channels : 0; }

bool AudioFileObject::Seek(int64_t frame, int32_t) {
    if (!source_) return fail(QStringLiteral("No file is open for reading"));
    // The position just after the last frame is allowed.
    if (frame < 0 || frame > source_->frames || !source_->seek(frame))
        return fail(QStringLiteral("The position lies outside the file"));
    return true;
}

// A long read goes in steps, so that memory is taken for the audio the file
// really gives and not for what a damaged header claims it holds.
int64_t AudioFileObject::ReadSamples(int64_t frames, std::vector<float>& samples) {
    // 1048576 frames, which is 8 MiB of float samples for stereo.
    constexpr int64_t kStepFrames = int64_t(1) << 20;
    samples.clear();
    if (!source_ || frames <= 0) return 0;
    const std::size_t channels = std::size_t(source_->channels);
    int64_t total = 0;
    while (total < frames) {
        const int64_t want = std::min(frames - total, kStepFrames);
        samples.resize(std::size_t(total + want) * channels);
        const int64_t got = source_->read(samples.data() + std::size_t(total) * channels, want);
        total += std::max<int64_t>(got, 0);
        if (got < want) break;
    }
    // Cuts off the unfilled tail. The result counts samples, not frames: 1000 stereo frames give
    // 2000.
    samples.resize(std::size_t(total) * channels);
    return int64_t(samples.size());
}

int64_t AudioFileObject::ReadSamples(int64_t frames, std::vector<int16_t>& samples) {
    const int64_t count = ReadSamples(frames, widened_);
    samples.resize(widened_.size());
    std::transform(widened_.begin(), widened_.end(), samples.begin(), SampleQuantiser::NearestPcm16);
    return count;
}

// Only the encoding is taken over; rate and channels still come from SetFormat. On failure the
// earlier setting stays.
bool AudioFileObject::SetTemplateFile(const QString& path) {
    const AudioIdentity id = IdentifyAudioFile(path);
    if (id.container != AudioContainer::Wave || id.formatTag == 0)
        return fail(QStringLiteral("The template is not a WAV file"));
    const int32_t sub = subFormatForTag(id.subFormatTag, id.bitsPerSample);
    if (sub == 0) return fail(QStringLiteral("The template's wave format cannot be written"));
    templateSubFormat_ = sub;
    return true;
}

// The tag is resolved with bitsPerSample_ as it stands now, so a sample size has to be set first.
// SetUncompressedFormat in turn drops the tag set here.
bool AudioFileObject::SetWaveFormatTag(int32_t tag) {
    const int32_t sub = subFormatForTag(tag, bitsPerSample_);
    if (sub == 0) return fail(QStringLiteral("The wave format cannot be written"));
    templateSubFormat_ = sub;
    return true;
}

void AudioFileObject::SetUncompressedFormat(int32_t, int32_t, int32_t bitsPerSample) {
    templateSubFormat_ = 0;
    bitsPerSample_ = bitsPerSample;
}

void AudioFileObject::SetMP3Settings(const EncoderSettingsObject& settings) { encoder_ = settings; }

// Ogg, MP2 and MP3 share encoder_, so the last of these calls wins. For Ogg, CreateFile uses just
// the bit rate.
void AudioFileObject::SetOggSettings(int32_t sampleRate, int32_t channels, int32_t bitRate, int32_t,
                                     int32_t, bool) {
    encoder_ = {sampleRate, channels, bitRate};
}

void AudioFileObject::SetWMAProfile(const QString&) {}

void AudioFileObject::SetMP2Settings(int32_t sampleRate, int32_t bitRate, int32_t channels) {
    encoder_ = {sampleRate, channels, bitRate};
}

void AudioFileObject::SetFormat(int32_t sampleRate, int32_t channels) {
    formatRate_ = sampleRate;
    formatChannels_ = channels;
}

bool AudioFileObject::CreateFile(const QString& path, int32_t encoder) {
    Close();
    if (formatRate_ <= 0 || formatChannels_ <= 0) return fail(QStringLiteral("No format was set"));
    const QString native = platform::paths::ToNative(path);
    QString error;
    switch (encoder) {
    case aeWave: {
        // A sub-format from a template or tag goes before plain PCM; with nothing set this is
        // 16-bit PCM.
        const int32_t sub = templateSubFormat_ ? templateSubFormat_ : subFormatForTag(1, bitsPerSample_);
        sink_ = CreateSndfileSink(native, formatRate_, formatChannels_, SF_FORMAT_WAV | sub, 0, dither_, error);
        break;
    }
    case aeMPEGLayer3:
        sink_ = CreateLameSink(native, formatRate_, formatChannels_, encoder_, error);
        break;
    case aeOggVorbis:
        sink_ = CreateSndfileSink(native, formatRate_, formatChannels_, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                  vorbisQualityFor(encoder_.BitRate), false, error);
        break;
    case aeMPEGLayer2:
        sink_ = CreateTwolameSink(native, formatRate_, formatChannels_, encoder_.SampleRate,
                                  encoder_.BitRate, error);
        break;
    case aeWindowsMedia:
        error = QStringLiteral("Windows Media audio cannot be written here");
        break;
    default:
        error = QStringLiteral("No encoder was chosen");
        break;
    }
    if (!sink_) return fail(error);
    error_.clear();
    return true;
}

bool AudioFileObject::WriteSamples(const int16_t* samples, std::size_t count) {
    widened_.resize(count);
    SampleQuantiser::FromPcm16(samples, widened_.data(), count);
    return WriteSamples(widened_.data(), count);
}

bool AudioFileObject::WriteSamples(const float* samples, std::size_t count) {
    if (!sink_) return fail(QStringLiteral("No file is open for writing"));
    if (count == 0) return true;
    // The frame count rests on formatChannels_, so SetFormat must not change the channel count
    // while a file is open. Five samples for a stereo file are refused whole.
    if (count % std::size_t(formatChannels_) != 0) return fail(QStringLiteral("Samples are not whole frames"));
    if (!sink_->write(samples, int64_t(count / std::size_t(formatChannels_))))
        return fail(QStringLiteral("The audio could not be written"));
    return true;
}

bool AudioFileObject::Close() {
    source_.reset();
    if (!sink_) return true;
    // finish() has to run before the sink is released, as its result tells whether the file is
    // complete. The sink goes even after a failure, so a second Close() returns true.
    const bool ok = sink_->finish();
    sink_.reset();
    return ok ? true : fail(QStringLiteral("The file could not be completed"));
}

} // namespace orvale::components

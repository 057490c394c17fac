// The decoders and encoders behind AudioFileObject (private to this folder).
// Those that stand on a codec library live in the codec module (AudioCodecs.h)
// and FFmpeg's reader in a module of its own; the calls below load them on
// first use and fail with the module named when it cannot be loaded.
#pragma once
#include "components/audio/EncoderSettingsObject.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale::components {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t frames = 0;
    virtual bool seek(int64_t frame) = 0;
    // Frames read into `out` (room for `frames` * channels samples, full
    // scale -1..1); 0 at the end.
    virtual int64_t read(float* out, int64_t frames) = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Float samples, full scale -1..1; the sink converts them to its format.
    virtual bool write(const float* samples, int64_t frames) = 0;
    virtual bool finish() = 0;   // completes the file; false when that failed
};

// The source for a file, chosen by content; null with `error` set when the
// file is no audio that can be decoded here.
std::unique_ptr<AudioSource> OpenAudioSource(const QString& nativePath, QString& error);
// Windows Media audio, through FFmpeg.
std::unique_ptr<AudioSource> OpenFfmpegSource(const QString& nativePath, QString& error);

// Encoders.  `sndfileFormat` is a full libsndfile format (major | sub-format).
// A 16-bit target is dithered when `dither` is set (see SampleQuantiser).
std::unique_ptr<AudioSink> CreateSndfileSink(const QString& nativePath, int32_t sampleRate,
                                             int32_t channels, int32_t sndfileFormat,
                                             double vorbisQuality, bool dither, QString& error);
std::unique_ptr<AudioSink> CreateLameSink(const QString& nativePath, int32_t inputRate,
                                          int32_t channels, const EncoderSettingsObject& settings,
                                          QString& error);
std::unique_ptr<AudioSink> CreateTwolameSink(const QString& nativePath, int32_t inputRate,
                                             int32_t channels, int32_t outputRate,
                                             int32_t bitRate, QString& error);

// Limits on what a source may claim before it is taken as damaged.
inline constexpr int32_t kMaxSourceChannels = 32;
inline constexpr int32_t kMinSourceRate = 1000;
inline constexpr int32_t kMaxSourceRate = 384000;

} // namespace orvale::components

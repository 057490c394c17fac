// The codec module (liborvale_codecs.so): everything of the audio toolkit
// that stands on a codec library (libsndfile and the FLAC, Vorbis and Opus
// libraries under it, libmpg123, libmp3lame, libtwolame, libsoxr, TagLib).
// It is loaded the first time audio is decoded, encoded, resampled or tagged
// (AudioModules.cpp), so that a program that never touches audio (the log
// import, the cart lister) does not load and relocate a dozen libraries at
// its start.  Private to this folder: the public objects (AudioFileObject,
// AudioTagObject, SampleConverterObject) reach it through AudioBackends.h.
#pragma once
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioIdentify.h"
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvale::components {

// Interleaved float frames from one sample rate to another (libsoxr,
// streaming).  `input` null with `frames` 0 flushes what it kept back.
class Resampler {
public:
    virtual ~Resampler() = default;
    // False on a resampler error.  `used` input frames were taken, `made`
    // output frames written (at most `room`).
    virtual bool process(const float* input, std::size_t frames, std::size_t& used, float* output,
                         std::size_t room, std::size_t& made) = 0;
};

// A file's title, artist and album tags.
struct tyAudioTags {
    QString title, artist, album;
};

// The module's one table of entry points.  Paths are native; containers are
// what IdentifyAudioFile found (the module does no identifying of its own).
struct tyAudioCodecs {
    std::unique_ptr<AudioSource> (*openSndfileSource)(const QString& nativePath, QString& error);
    std::unique_ptr<AudioSource> (*openMpegSource)(const QString& nativePath, QString& error);
    std::unique_ptr<AudioSink> (*createSndfileSink)(const QString& nativePath, int32_t sampleRate, int32_t channels,
                                                    int32_t sndfileFormat, double vorbisQuality, bool dither,
                                                    QString& error);
    std::unique_ptr<AudioSink> (*createLameSink)(const QString& nativePath, int32_t inputRate, int32_t channels,
                                                 const EncoderSettingsObject& settings, QString& error);
    std::unique_ptr<AudioSink> (*createTwolameSink)(const QString& nativePath, int32_t inputRate, int32_t channels,
                                                    int32_t outputRate, int32_t bitRate, QString& error);
    // Null when the rates or the channel count cannot be resampled.
    std::unique_ptr<Resampler> (*createResampler)(double inputRate, double outputRate, int32_t channels,
                                                  bool highQuality);
    // False when the file's container takes no tags or the file cannot be parsed.
    bool (*readTags)(const QString& nativePath, AudioContainer container, tyAudioTags& tags);
    // Copies every tag of one file into another; true when the source has
    // none.  False when either file cannot be parsed or the copy not saved.
    bool (*copyTags)(const QString& fromNative, AudioContainer fromContainer, const QString& toNative,
                     AudioContainer toContainer);
};

// The module's table, loaded on the first call; null with `problem` set (a
// sentence saying what is missing) when the module cannot be loaded.
const tyAudioCodecs* AudioCodecs(QString& problem);

// The module's parts, each defined in its own source of the module and
// gathered into the table by CodecModule.cpp.
namespace codecs {
std::unique_ptr<AudioSource> OpenSndfileSource(const QString& nativePath, QString& error);
std::unique_ptr<AudioSource> OpenMpegSource(const QString& nativePath, QString& error);
std::unique_ptr<AudioSink> CreateSndfileSink(const QString& nativePath, int32_t sampleRate, int32_t channels,
                                             int32_t sndfileFormat, double vorbisQuality, bool dither,
                                             QString& error);
std::unique_ptr<AudioSink> CreateLameSink(const QString& nativePath, int32_t inputRate, int32_t channels,
                                          const EncoderSettingsObject& settings, QString& error);
std::unique_ptr<AudioSink> CreateTwolameSink(const QString& nativePath, int32_t inputRate, int32_t channels,
                                             int32_t outputRate, int32_t bitRate, QString& error);
std::unique_ptr<Resampler> CreateResampler(double inputRate, double outputRate, int32_t channels, bool highQuality);
bool ReadTags(const QString& nativePath, AudioContainer container, tyAudioTags& tags);
bool CopyTags(const QString& fromNative, AudioContainer fromContainer, const QString& toNative,
              AudioContainer toContainer);
} // namespace codecs

} // namespace orvale::components

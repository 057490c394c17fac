// The audio file object: reads any common audio file as float samples (full
// scale -1..1), or writes float samples into a new file through one of the
// encoders, which converts them to the file's own format (see
// SampleQuantiser: a 16-bit target is the only one dithered).  The 16-bit
// forms of ReadSamples and WriteSamples are exact conversions for callers
// that hold 16-bit audio.  One
// object is either a reader (OpenForReading) or a writer (the Set... calls,
// SetFormat and CreateFile).  Nothing throws: every call reports failure in its
// result, and LastError() says what went wrong.
//
// Decoding: libsndfile (WAV, AIFF, FLAC, Ogg) and libmpg123 (MPEG layers 1 to
// 3, gapless), chosen by the file's content.  Encoding: libsndfile for WAV and
// Ogg Vorbis, libmp3lame for MPEG layer 3 at an exact constant bit rate,
// libtwolame for MPEG layer 2.  Windows Media cannot be written here.
#pragma once
#include "components/audio/EncoderSettingsObject.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale::components {

class AudioSource;
class AudioSink;

// Encoder numbers of CreateFile.
enum enAudioEncoder : int32_t {
    aeNone = 0,
    aeWave = 1,
    aeMPEGLayer3 = 2,
    aeOggVorbis = 6,
    aeWindowsMedia = 11,
    aeMPEGLayer2 = 12,
};

class AudioFileObject {
public:
    AudioFileObject();
    ~AudioFileObject();
    AudioFileObject(const AudioFileObject&) = delete;
    AudioFileObject& operator=(const AudioFileObject&) = delete;

    // Kept for the callers that set it; it changes nothing here.
    void SetOption(bool value) { option_ = value; }

    // ---- reading ----
    // `mode` and `flags` are accepted for the callers' sake and not used.
    bool OpenForReading(const QString& path, int32_t mode = 0, int32_t flags = 1);
    double LengthMilliseconds() const;
    int64_t LengthFrames() const;
    int32_t SampleRate() const;   // of the open reader
    int32_t Channels() const;
    // The next read starts at `frame`.  `mode` 3 (frames from the start) is the
    // only one the callers use.
    bool Seek(int64_t frame, int32_t mode = 3);
    // Reads up to `frames` frames into `samples` (replacing its content);
    // the number of samples read, 0 at the end or on a read error.
    int64_t ReadSamples(int64_t frames, std::vector<float>& samples);
    // The same, as the nearest 16-bit samples (exact for 16-bit sources).
    int64_t ReadSamples(int64_t frames, std::vector<int16_t>& samples);

    // ---- writing ----
    // Takes the wave format (its format tag) of an existing WAV file.
    bool SetTemplateFile(const QString& path);
    // Takes a wave format tag (1 PCM, 2 MS ADPCM, 3 float, 6 A-law, 7 mu-law,
    // 17 IMA ADPCM, 49 GSM); false for a tag that cannot be written.
    bool SetWaveFormatTag(int32_t tag);
    void SetUncompressedFormat(int32_t sampleRate, int32_t channels, int32_t bitsPerSample);
    void SetMP3Settings(const EncoderSettingsObject& settings);
    void SetOggSettings(int32_t sampleRate, int32_t channels, int32_t bitRate, int32_t, int32_t, bool);
    void SetWMAProfile(const QString& profile);
    void SetMP2Settings(int32_t sampleRate, int32_t bitRate, int32_t channels);
    // Whether a 16-bit file of the next CreateFile is dithered (the default);
    // a test device that must write exactly what was mixed turns it off.
    void SetDither(bool dither) { dither_ = dither; }
    // The format of the samples that WriteSamples will be given.
    void SetFormat(int32_t sampleRate, int32_t channels);
    bool CreateFile(const QString& path, int32_t encoder);
    // Appends whole frames of interleaved samples in the SetFormat format.
    bool WriteSamples(const float* samples, std::size_t count);
    bool WriteSamples(const std::vector<float>& samples) { return WriteSamples(samples.data(), samples.size()); }
    bool WriteSamples(const int16_t* samples, std::size_t count);
    bool WriteSamples(const std::vector<int16_t>& samples) {
        return WriteSamples(samples.data(), samples.size());
    }

    // Ends reading or writing; for a writer the file is complete afterwards.
    // False when the file could not be completed.
    bool Close();

    QString LastError() const { return error_; }

private:
    bool fail(const QString& text);

    bool option_ = false;
    std::unique_ptr<AudioSource> source_;
    std::unique_ptr<AudioSink> sink_;
    // Writer settings, gathered until CreateFile.
    int32_t templateSubFormat_ = 0;      // libsndfile sub-format from a template file
    int32_t bitsPerSample_ = 16;
    bool dither_ = true;
    std::vector<float> widened_;
    EncoderSettingsObject encoder_;
    int32_t formatRate_ = 0;
    int32_t formatChannels_ = 0;
    QString error_;
};

} // namespace orvale::components

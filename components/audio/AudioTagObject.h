// The audio tag object: identifies a file by its content, gives its format
// values, and copies its tags (title, artist, ...) into another file.
#pragma once
#include "components/audio/AudioIdentify.h"
#include <QString>
#include <cstdint>

namespace orvale::components {

// Values of AudioTagObject::FileKind.
enum enAudioFileKind : int32_t {
    afkOther = 0,
    afkWave = 1,
    afkMPEG = 2,
    afkOggVorbis = 3,
};

class AudioTagObject {
public:
    void SetOption(bool value) { option_ = value; }

    // Identifies the file and reads its format; false (LastError set) when the
    // file cannot be read.  A readable file of no known kind reads true with a
    // FileKind of afkOther.
    bool Read(const QString& path);
    int32_t FileKind() const { return kind_; }

    // Content tests of any file.
    static bool IsWave(const QString& path);
    static bool IsMP3(const QString& path);        // layer 3 frames from the start
    static bool IsMP3Second(const QString& path);  // layer 3 frames after some junk
    static bool IsMP2(const QString& path);
    static bool IsWMA(const QString& path);
    static bool IsOgg(const QString& path);

    int32_t SampleRate() const { return sampleRate_; }
    int32_t Channels() const { return channels_; }
    int32_t BitRate() const { return bitRate_; }    // bit/s
    int32_t FormatTag() const { return formatTag_; }
    int64_t Samples() const { return samples_; }    // frames
    QString Description() const { return description_; }
    // The file's title, artist and album tags (empty when it has none) and
    // its play length in milliseconds (0 when the audio cannot be decoded).
    QString Title() const { return title_; }
    QString Artist() const { return artist_; }
    QString Album() const { return album_; }
    int64_t PlayLengthMs() const;

    // Writes the tags of the file read into `path`; false when there was none
    // to read or the destination takes no tags.
    bool Write(const QString& path);
    void CloseFile();

    QString LastError() const { return error_; }

private:
    bool option_ = false;
    QString path_;
    AudioIdentity identity_;
    int32_t kind_ = afkOther;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    int32_t bitRate_ = 0;
    int32_t formatTag_ = 0;
    int64_t samples_ = 0;
    QString description_;
    QString title_, artist_, album_;
    QString error_;
};

} // namespace orvale::components

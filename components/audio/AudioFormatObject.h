// The audio-format object: what a file holds or what a destination is to be.
// A plain value bag; nothing is checked when a field is set.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::components {

// Values of AudioFormatObject::Type.
enum enAudioFormatType : int32_t {
    aftNone = 1,        // no type found
    aftWave = 2,
    aftMPEGLayer3 = 4,
    aftOggVorbis = 8,
    aftWindowsMedia = 16,
    aftMPEGLayer2 = 32,
};

struct AudioFormatObject {
    int32_t Type = 0;
    int32_t SampleRate = 0;     // samples per second per channel
    int32_t Channels = 0;
    int32_t BitRate = 0;        // kbit/s, for the compressed types
    int32_t FormatTag = 0;      // wave format tag for WAV (1 PCM, 17 IMA ADPCM)
    int32_t BitsPerSample = 0;  // sample size of an uncompressed WAV destination
    QString EncoderProfile;     // the one setting of the Windows Media encoder
    QString Description;
};

} // namespace orvale::components

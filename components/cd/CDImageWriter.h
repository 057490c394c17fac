// Writes an audio CD as a cue/bin disc image: 2352-byte raw sectors, audio
// tracks as 16-bit little-endian stereo tones (a different pitch per
// channel, optionally after some silence), data tracks as Mode 1 sectors.
// The first track starts at the disc's first sector (frame offset 150).
// The tests, the screenshots and a demo without a drive read it through
// CueImageDrive exactly as a disc.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale::components {

struct tyCDImageTrack {
    int32_t Sectors = 75;           // 75 sectors to the second
    bool Audio = true;
    double Frequency = 440.0;       // left channel; the right one is 1.5 times higher
    int32_t SilentFrames = 0;       // stereo sample frames of silence at the start
};

// Writes Folder\Name.bin and Folder\Name.cue; returns the cue file's path
// (in the form Folder was given), empty when a file could not be written.
// Pcm receives the bytes of each track as they stand in the image.
QString WriteCueImage(const QString& Folder, const QString& Name, const std::vector<tyCDImageTrack>& Tracks,
                      std::vector<QByteArray>* Pcm = nullptr);

} // namespace orvale::components

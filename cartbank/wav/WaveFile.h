// Steps every chunk function of the WAV module shares: the file test before
// anything is opened, the read-only test of the writers, and the search for
// the RIFF "WAVE" chunk.  Closing happens when the OpenWave goes out of scope,
// so every path leaves the file closed.
#pragma once
#include "platform/Riff.h"
#include <QString>

namespace orvale::MultimediaAPI::wavfile {

// The file exists and holds at least one byte (the file-length query above 0).
bool HasData(const QString& fileName);
// The file carries no write permission: the read-only attribute here.
bool IsReadOnly(const QString& fileName);

struct OpenWave {
    platform::riff::RiffFile file;
    platform::riff::ChunkInfo riff;
    // Finds the RIFF chunk of form "WAVE" from the start of the file; 0 or
    // the search's error number.
    int32_t findRiff();
};

} // namespace orvale::MultimediaAPI::wavfile

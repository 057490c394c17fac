// Reading the format and length of an audio file for the audio copy engine.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

// A new format object for the file, or null when the file is empty, cannot be
// read or holds no known type.  `Samples` receives the length in frames (0 when
// the file cannot be read or has no known type; unchanged for an empty file).
std::shared_ptr<components::AudioFormatObject> GetAudioFileFormatNCT(const QString& FileName,
                                                                     int32_t& Samples);

} // namespace orvale

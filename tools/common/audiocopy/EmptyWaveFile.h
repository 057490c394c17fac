// The empty WAV file of a given wave format, used as the encoder's template
// for compressed WAV destinations.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {

bool CreateEmptyWaveFile(const QString& path, int32_t sampleRate, int16_t channels, int16_t formatTag);

} // namespace orvale

// Our stand-in for the audio compression manager's format suggestion: the
// formats of the codecs this workstation can write into a WAV file (PCM,
// A-law, mu-law, IMA ADPCM), with the manager's result codes.
#pragma once
#include "components/common/hvcomct3.h"
#include <QByteArray>
#include <cstdint>

namespace orvale::MultimediaAPI::acm {

inline constexpr int32_t kNoError = 0;
inline constexpr int32_t kNotPossible = 512;   // ACMERR_NOTPOSSIBLE

// Suggestion flags: which fields of the destination are fixed.
inline constexpr uint32_t kSuggestTag = 0x00010000;
inline constexpr uint32_t kSuggestChannels = 0x00020000;
inline constexpr uint32_t kSuggestSamplesPerSec = 0x00040000;
inline constexpr uint32_t kSuggestBitsPerSample = 0x00080000;

// The format size (bytes of the format record) of a format tag.
struct FormatTagDetails {
    uint16_t formatTag = 0;
    uint32_t formatSize = 0;
};
int32_t FormatTagDetailsOf(uint16_t formatTag, FormatTagDetails& details);

// Suggests a destination format for `source`: `destination` holds the fixed
// fields on entry (tag, channels, rate as the flags say) and receives the
// whole suggested record, `destination.size()` bytes at most.
int32_t FormatSuggest(const tyWaveFormat& source, QByteArray& destination, uint32_t flags);

} // namespace orvale::MultimediaAPI::acm

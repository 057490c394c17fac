// Settings handed to the MPEG layer 3 encoder of an audio file object.
#pragma once
#include <cstdint>

namespace orvale::components {

struct EncoderSettingsObject {
    int32_t SampleRate = 0;
    int32_t Channels = 0;
    int32_t BitRate = 0;    // kbit/s, constant
};

} // namespace orvale::components

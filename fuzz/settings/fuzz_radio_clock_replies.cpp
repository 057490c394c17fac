// Feeds arbitrary bytes to the radio clock tester's reply reader, in bursts
// whose sizes the input's first byte chooses.
#include "engine/settings/RadioClockReplies.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t burst = size_t(data[0] % 16) + 1;
    orvale::RadioClockReplies replies;
    for (size_t at = 1; at < size; at += burst) {
        const size_t n = std::min(burst, size - at);
        replies.Append(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n)));
        while (const auto line = replies.TakeLine()) {
            if (line->size() > 3) __builtin_trap();
            if (const auto strength = orvale::RadioClockReplies::Strength(*line))
                if (*strength < 0 || *strength > 100 || *strength % 20 != 0) __builtin_trap();
        }
    }
    return 0;
}

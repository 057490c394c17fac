// Any 300 bytes of a list file unpack into a record whose lines are 50
// characters, and packing that record again gives 300 bytes.
#include "adapter/InfoRecord.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvale;
    InfoRecord stored = PackInfoRecord(MakeEmptyWorkRecord());
    std::memcpy(&stored, data, size < sizeof stored ? size : sizeof stored);
    const InfoWorkRecord w = UnpackInfoRecord(stored);
    if (w.Line1.size() != 50 || w.Line2.size() != 50 || w.Line3.size() != 50) std::abort();
    const InfoRecord again = PackInfoRecord(w);
    // The numbers survive byte for byte (the texts may not: the code page
    // need not map every byte back).
    if (std::memcmp(&again.BackColour, &stored.BackColour, 10) != 0) std::abort();
    if (std::memcmp(&again.ExtraContentFlags, &stored.ExtraContentFlags, 14) != 0) std::abort();
    if (std::memcmp(&again.IntroStartHW, &stored.IntroStartHW, 98) != 0) std::abort();
    return 0;
}

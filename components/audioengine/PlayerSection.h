// The section of a play position, as the player control reports it.
#pragma once
#include <cstdint>

namespace orvale {

enum enPlayerSection : int32_t {
    epsEmpty = 0,        // no file
    epsPreIntro = 5,     // before the intro start
    epsDuringIntro = 10, // intro start to intro end
    epsMain = 15,        // intro end to extro
    epsExtro = 20,       // after the extro
};

} // namespace orvale

// The controls' volume scale: 0 is silence, 1 to 100 a gain of
// 60 x (v/100 - 1) dB, so 100 is unity, 90 is -6 dB, 50 is -30 dB and 1 is
// almost -60 dB.  Values outside 0..100 are held at the nearer end.
#pragma once
#include <cmath>

namespace orvale::components::audioengine {

inline float GainForVolume(double volume) {
    if (!(volume > 0.0)) return 0.0f;
    if (volume > 100.0) volume = 100.0;
    const double db = 60.0 * (volume / 100.0 - 1.0);
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

} // namespace orvale::components::audioengine

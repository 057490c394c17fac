// The enumerations the players share: a player's status (ordered by
// availability), the references of volume changes and the cart values a
// loaded item can have changed live.  The play position's section is the
// control's own (components/audioengine/PlayerSection.h).
#pragma once
#include "components/audioengine/PlayerSection.h"
#include <cstdint>

namespace orvale {

// A larger value means more available: every test for a free player asks
// whether the status is at least the test status.
enum enPlayerStatus : int32_t {
    psLocked = 1,
    psPlaying = 5,
    psPaused = 9,
    psCued = 11,
    psOpen = 14,
    psClosed = 18,
};

enum enPlayerVolumeChange : int32_t {
    pvcSweepStart = 1,            // a linked item ducks under its sweeper
    pvcSweepEnd = 2,              // ... and comes back at its intro end
    pvcFadeOut = 3,               // its notification raises FadingOut
    pvcEarlyFade = 4,             // the host's own; passed through
    pvcROTALINEDuckStart = 10,
    pvcROTALINEDuckEnd = 11,
    pvcROTALINEEndDuckStart = 12,
    pvcROTALINEEndDuckEnd = 13,
};

enum enChangeHDItemParam : int32_t {
    hipAudioStart = 1,
    hipIntroStart = 2,
    hipIntroEnd = 3,
    hipHookStart = 4,
    hipHookEnd = 5,
    hipExtro = 6,
    hipAudioEnd = 7,
    hipLoopStart = 8,
    hipLoopEnd = 9,
    hipLoopNumberLoops = 10,
    hipLoopPlayToEnd = 11,
};

// The player control library's own debug level, passed through unchanged.
using VelvoDebugLevel = int32_t;

} // namespace orvale

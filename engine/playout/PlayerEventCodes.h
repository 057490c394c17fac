// The numbered reports of the players and the recorder: the code a base
// player, list player or player set passes with PlayerEvent, and the code the
// recorder passes with RecorderEvent.
#pragma once
#include <cstdint>

namespace orvale {

enum enPlayerEvent : int32_t {
    peLocked = 1,
    peUnLocked = 2,
    pePlaying = 5,
    pePaused = 9,
    peCued = 11,
    peOpened = 14,
    peOpening = 15,
    peClosed = 18,
    peClosing = 19,
    peSweeperStartReached = 21,
    peIntroStartReached = 31,
    peIntroEndReached = 32,
    peHookStartReached = 41,
    peHookEndReached = 42,
    peLoopRestart = 51,
    peLoopCompleted = 52,
    peExtroReached = 61,
    peAudioEndReached = 91,
    peAudioLevelChanged = 101,
    peAudioVolumeChanged = 102,
    peVolumeChangeStartNotify = 106,
    peVolumeChangeNotify = 107,
    peVolumeChangeEndNotify = 108,
    peFadingOut = 109,
    pePositionChanged = 111,
    peLinked = 121,
    peLinkCleared = 122,
    peReserved = 131,
    peReservationCleared = 132,
    peSetPlayHookMode = 141,
    peClearPlayHookMode = 142,
    peSetPreviewMode = 151,
    peClearPreviewMode = 152,
    pePlayerListCleared = 221,
    pePlayerListItemAdded = 222,
    pePlayerListItemRemoved = 223,
    pePlayerListCurrentItemChanged = 224,
    peError = 255,
};

enum enRecorderEvent : int32_t {
    reRecording = 5,
    rePaused = 9,
    reOpened = 11,
    reClosed = 18,
    reEndReached = 91,
    reAudioLevelChanged = 101,
    rePositionChanged = 111,
    reError = 255,
};

} // namespace orvale

// The error codes of the player and recorder controls: the Long results of
// their operations (0 = done) and the code carried by AudioError.
#pragma once
#include <cstdint>

namespace orvale::components {

enum enAudioEngineError : int32_t {
    aeeNone = 0,
    aeeNotOpen = 1,            // the operation needs an open file
    aeeFileMissing = 2,        // the file does not exist or is empty
    aeeCannotDecode = 3,       // the file holds no audio this engine can decode (damaged, unknown kind)
    aeeDeviceUnavailable = 4,  // the output or input device could not be opened
    aeeWrongState = 5,         // e.g. StartAudio before CueAudio on a control at its end
    aeeReadFailed = 6,         // decoding stopped part way through the file
    aeeCannotCreate = 7,       // the recording file could not be created
    aeeWriteFailed = 8,        // the recording could not be written (disk full, removed folder)
    aeeBadArgument = 9,        // a format or value the control does not take
    aeeOverrun = 10,           // recorded input was lost because the writer fell behind
    aeeDeviceLost = 11,        // the device stopped taking audio, or its file cannot be written (the engine's fault says which)
};

} // namespace orvale::components

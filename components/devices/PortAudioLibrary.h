// PortAudio, opened the first time a program asks for its sound devices.  A
// tool that plays nothing then never loads it, nor what it pulls in (the
// JACK and ALSA client libraries and theirs), which was a large part of such
// a tool's start-up time.  Only PortAudio's header is used at build time.
#pragma once
#include <portaudio.h>

namespace orvale::components {

struct PortAudioApi {
    decltype(&Pa_Initialize) Initialize = nullptr;
    decltype(&Pa_Terminate) Terminate = nullptr;
    decltype(&Pa_GetDefaultHostApi) GetDefaultHostApi = nullptr;
    decltype(&Pa_GetHostApiInfo) GetHostApiInfo = nullptr;
    decltype(&Pa_GetDeviceCount) GetDeviceCount = nullptr;
    decltype(&Pa_GetDeviceInfo) GetDeviceInfo = nullptr;
    decltype(&Pa_IsFormatSupported) IsFormatSupported = nullptr;
    decltype(&Pa_OpenStream) OpenStream = nullptr;
    decltype(&Pa_StartStream) StartStream = nullptr;
    decltype(&Pa_StopStream) StopStream = nullptr;
    decltype(&Pa_CloseStream) CloseStream = nullptr;
};

// The library's entry points, loaded once per process; nullptr when the
// library or one of its entry points cannot be found (the machine then has
// no sound devices, as one without a sound card).
const PortAudioApi* PortAudio();

} // namespace orvale::components

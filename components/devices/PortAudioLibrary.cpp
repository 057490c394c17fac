/*
 * Opens PortAudio at run time and hands out a table of its entry points. PortAudio() calls load()
 * on first use and keeps the result, so later callers get the same pointer.
 */
#include "components/devices/PortAudioLibrary.h"
#include "platform/SharedLibrary.h"

namespace orvale::components {
namespace {

using platform::ResolveSymbol;

const PortAudioApi* load() {
    // The library stays loaded for the process's life: its streams' threads
    // may outlive any one user of it.
    void* library = platform::OpenSharedLibrary("libportaudio.so.2");
    if (!library) return nullptr;
    // Static because callers keep the returned pointer after load() has ended.
    static PortAudioApi api;
    const bool complete = ResolveSymbol(library, "Pa_Initialize", api.Initialize) &&
                          ResolveSymbol(library, "Pa_Terminate", api.Terminate) &&
                          ResolveSymbol(library, "Pa_GetDefaultHostApi", api.GetDefaultHostApi) &&
                          ResolveSymbol(library, "Pa_GetHostApiInfo", api.GetHostApiInfo) &&
                          ResolveSymbol(library, "Pa_GetDeviceCount", api.GetDeviceCount) &&
                          ResolveSymbol(library, "Pa_GetDeviceInfo", api.GetDeviceInfo) &&
                          ResolveSymbol(library, "Pa_IsFormatSupported", api.IsFormatSupported) &&
                          ResolveSymbol(library, "Pa_OpenStream", api.OpenStream) &&
                          ResolveSymbol(library, "Pa_StartStream", api.StartStream) &&
                          ResolveSymbol(library, "Pa_StopStream", api.StopStream) &&
                          ResolveSymbol(library, "Pa_CloseStream", api.CloseStream);
    // A partly filled table is withheld, so callers test one pointer and not each entry.
    return complete ? &api : nullptr;
}

} // namespace

const PortAudioApi* PortAudio() {
    // Initialised once, even with several threads calling. A failed load is remembered as nullptr
    // and not tried again.
    static const PortAudioApi* const api = load();
    return api;
}

} // namespace orvale::components

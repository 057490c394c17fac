/*
 * Reads the default host API's devices into two lists in the constructor, with format bits found
 * by probing; later queries are answered from those lists alone. PortAudioDeviceIndex goes the
 * other way and turns a list index back into a PortAudio index. Both walk the devices in the same
 * order and filter them with listed(), and this is what keeps their numbering in step.
 */
#include "components/devices/PortAudioWaveDevices.h"
#include "components/devices/PortAudioLibrary.h"
#include "components/devices/QuietStderr.h"
#include <cstdlib>

namespace orvale::components {

namespace {

enum class Direction { Out, In };

bool supports(const PortAudioApi& pa, PaDeviceIndex device, const PaDeviceInfo& info, Direction direction,
              int channels, PaSampleFormat format, double rate) {
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = channels;
    params.sampleFormat = format;
    params.suggestedLatency = direction == Direction::Out ? info.defaultLowOutputLatency
                                                          : info.defaultLowInputLatency;
    params.hostApiSpecificStreamInfo = nullptr;
    // PortAudio takes the input parameters first and the output parameters second; a null leaves
    // that direction out of the question.
    PaError result = direction == Direction::Out ? pa.IsFormatSupported(nullptr, &params, rate)
                                                 : pa.IsFormatSupported(&params, nullptr, rate);
    return result == paFormatIsSupported;
}

// The dwFormats bits of one device: every classic rate, mono and (when the
// device has two channels) stereo, 8 and 16 bits.
uint32_t formatBits(const PortAudioApi& pa, PaDeviceIndex device, const PaDeviceInfo& info, Direction direction) {
    // A stereo device that takes just 16 bits at 44100 Hz gets 0x0400 for mono and 0x0800 for
    // stereo, 0x0C00 together. Channel counts beyond the device's maximum are not probed.
    const int maxChannels = direction == Direction::Out ? info.maxOutputChannels : info.maxInputChannels;
    uint32_t bits = 0;
    for (int32_t rate : {11025, 22050, 44100}) {
        for (int channels : {1, 2}) {
            if (channels > maxChannels)
                continue;
            if (supports(pa, device, info, direction, channels, paInt16, rate))
                bits |= waveformat::FormatBit(rate, channels, 16);
            if (supports(pa, device, info, direction, channels, paUInt8, rate))
                bits |= waveformat::FormatBit(rate, channels, 8);
        }
    }
    return bits;
}

WaveDeviceCaps capsOf(const PortAudioApi& pa, PaDeviceIndex device, const PaDeviceInfo& info, Direction direction) {
    WaveDeviceCaps caps;
    caps.Name = QString::fromUtf8(info.name ? info.name : "").left(kWaveDeviceNameLength);
    const int maxChannels = direction == Direction::Out ? info.maxOutputChannels : info.maxInputChannels;
    // Capped at two: a device with eight outputs reports 2. Zero cannot arrive here, since
    // listed() lets through only devices with a channel in this direction.
    caps.Channels = static_cast<uint16_t>(maxChannels >= 2 ? 2 : 1);
    caps.Formats = formatBits(pa, device, info, direction);
    return caps;
}

std::optional<WaveDeviceCaps> mapperOf(const std::vector<WaveDeviceCaps>& list) {
    // An empty list has no mapper, so index -1 then gives nullopt like an index out of range.
    if (list.empty())
        return std::nullopt;
    WaveDeviceCaps mapper;
    mapper.Name = QStringLiteral("Default sound device");
    mapper.Channels = 2;
    // The mapper can play whatever some device can.
    for (const WaveDeviceCaps& caps : list)
        mapper.Formats |= caps.Formats;
    return mapper;
}

std::optional<WaveDeviceCaps> lookUp(const std::vector<WaveDeviceCaps>& list,
                                     const std::optional<WaveDeviceCaps>& mapper, int index) {
    if (index == -1)
        return mapper;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return std::nullopt;
    return list[static_cast<size_t>(index)];
}

// The table lists the default host API's devices that can play (record), in
// PortAudio's order.
bool listed(const PaDeviceInfo* info, PaHostApiIndex hostApi, Direction direction) {
    // The null test comes first because the later tests read the record.
    if (!info || info->hostApi != hostApi) return false;
    return (direction == Direction::Out ? info->maxOutputChannels : info->maxInputChannels) > 0;
}

} // namespace

int PortAudioDeviceIndex(bool output, int index) {
    const PortAudioApi* api = PortAudio();
    if (!api) return -1;
    const PortAudioApi& pa = *api;
    const PaHostApiIndex hostApi = pa.GetDefaultHostApi();
    if (hostApi < 0) return -1;
    // Any negative index asks for the host API's default device, which needs no walk through the
    // list.
    if (index < 0) {
        const PaHostApiInfo* info = pa.GetHostApiInfo(hostApi);
        const PaDeviceIndex device = info ? (output ? info->defaultOutputDevice : info->defaultInputDevice) : paNoDevice;
        return device == paNoDevice ? -1 : device;
    }
    int seen = 0;
    // seen counts only listed devices, as && skips the increment for the others. If device 0 only
    // records and devices 1 and 2 play, output index 1 skips 0, passes 1 and returns 2.
    for (PaDeviceIndex device = 0; device < pa.GetDeviceCount(); ++device)
        if (listed(pa.GetDeviceInfo(device), hostApi, output ? Direction::Out : Direction::In) && seen++ == index)
            return device;
    return -1;
}

PortAudioWaveDeviceTable::PortAudioWaveDeviceTable() {
    // Reading the device list must never start a sound server.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    const PortAudioApi* api = PortAudio();
    if (!api) return;
    const PortAudioApi& pa = *api;
    // Lives to the end of the constructor, so it covers starting, probing and stopping PortAudio.
    QuietStderr quiet;
    // Leaving here keeps both lists empty and both mappers unset, as on a machine without sound.
    if (pa.Initialize() != paNoError)
        return;
    const PaHostApiIndex hostApi = pa.GetDefaultHostApi();
    // Without a default host API the count is 0 and the loop is skipped, but Terminate still runs
    // to match Initialize.
    const PaDeviceIndex count = hostApi >= 0 ? pa.GetDeviceCount() : 0;
    for (PaDeviceIndex device = 0; device < count; ++device) {
        // A device that both plays and records enters both lists, where its indexes may differ.
        const PaDeviceInfo* info = pa.GetDeviceInfo(device);
        if (listed(info, hostApi, Direction::Out))
            out_.push_back(capsOf(pa, device, *info, Direction::Out));
        if (listed(info, hostApi, Direction::In))
            in_.push_back(capsOf(pa, device, *info, Direction::In));
    }
    // The device records belong to PortAudio and end with it. capsOf has copied the names and
    // numbers by now, so the table needs nothing from the library afterwards.
    pa.Terminate();
    // The mappers join the format bits of the finished lists, so they are made last.
    outMapper_ = mapperOf(out_);
    inMapper_ = mapperOf(in_);
}

int PortAudioWaveDeviceTable::OutCount() { return static_cast<int>(out_.size()); }
int PortAudioWaveDeviceTable::InCount() { return static_cast<int>(in_.size()); }

std::optional<WaveDeviceCaps> PortAudioWaveDeviceTable::OutCaps(int index) {
    return lookUp(out_, outMapper_, index);
}

std::optional<WaveDeviceCaps> PortAudioWaveDeviceTable::InCaps(int index) {
    return lookUp(in_, inMapper_, index);
}

} // namespace orvale::components

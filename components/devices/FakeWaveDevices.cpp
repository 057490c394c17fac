/*
 * Answers device queries from two lists that the caller fills by hand. AddOut and AddIn append
 * through one helper; OutCaps and InCaps count the query first, so refused ones count too, and
 * then let lookUp decide.
 */
#include "components/devices/FakeWaveDevices.h"
#include <algorithm>

namespace orvale::components {

namespace {

int addDevice(std::vector<WaveDeviceCaps>& list, uint32_t formats, const QString& name,
              uint16_t manufacturer, const char* kind) {
    WaveDeviceCaps caps;
    caps.ManufacturerId = manufacturer;
    caps.Formats = formats;
    caps.Channels = 2;
    // The size is read before the device is added, so the first unnamed output is "Output 1" at
    // index 0. Given names are cut to 31 characters.
    caps.Name = name.isEmpty() ? QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(list.size() + 1)
                               : name.left(kWaveDeviceNameLength);
    list.push_back(caps);
    return static_cast<int>(list.size()) - 1;
}

std::optional<WaveDeviceCaps> lookUp(const std::vector<WaveDeviceCaps>& list,
                                     const std::vector<int>& unreadable,
                                     const WaveDeviceCaps& mapper, int index) {
    if (index < -1 || index >= static_cast<int>(list.size()))
        return std::nullopt;
    // Tested before the mapper case, so an entry of -1 makes the mapper unreadable as well.
    if (std::find(unreadable.begin(), unreadable.end(), index) != unreadable.end())
        return std::nullopt;
    // The mapper exists only while its list has a device.
    if (index == -1)
        return list.empty() ? std::nullopt : std::optional<WaveDeviceCaps>(mapper);
    return list[static_cast<size_t>(index)];
}

} // namespace

int FakeWaveDeviceTable::AddOut(uint32_t formats, const QString& name, uint16_t manufacturer) {
    return addDevice(Out, formats, name, manufacturer, "Output");
}

int FakeWaveDeviceTable::AddIn(uint32_t formats, const QString& name, uint16_t manufacturer) {
    return addDevice(In, formats, name, manufacturer, "Input");
}

int FakeWaveDeviceTable::OutCount() { return static_cast<int>(Out.size()); }
int FakeWaveDeviceTable::InCount() { return static_cast<int>(In.size()); }

std::optional<WaveDeviceCaps> FakeWaveDeviceTable::OutCaps(int index) {
    ++CapsQueries;
    return lookUp(Out, UnreadableOut, OutMapper, index);
}

std::optional<WaveDeviceCaps> FakeWaveDeviceTable::InCaps(int index) {
    ++CapsQueries;
    return lookUp(In, UnreadableIn, InMapper, index);
}

} // namespace orvale::components

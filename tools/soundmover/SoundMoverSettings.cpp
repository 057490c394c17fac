/*
 * Moves the tool's settings between the registry and one struct; the reader's result tells the
 * start-up whether it must ask for profiles first.
 */
#include "tools/soundmover/SoundMoverSettings.h"
#include "components/helpers/RegistryHelper.h"

namespace orvale {

using helpers::HKEY_LOCAL_MACHINE;

bool ReadSoundMoverSettings(tySoundMoverSettings& settings) {
    const auto& registry = helpers::Registry();
    settings.SourceProfile = registry.ReadRegistryString(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("SourceProfile"), QString());
    settings.DestProfile = registry.ReadRegistryString(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("DestProfile"), QString());
    settings.NumberHours = registry.ReadRegistryNumber(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("NumberHours"), 2);
    settings.CheckAutomatically =
        registry.ReadRegistryNumber(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("CheckAutomatically"), 0) != 0;
    // The struct is filled in either case, so a caller that needs only the hours or the automatic
    // check can ignore the result.
    return !settings.SourceProfile.isEmpty() && !settings.DestProfile.isEmpty();
}

void WriteSoundMoverSettings(const tySoundMoverSettings& settings) {
    const auto& registry = helpers::Registry();
    registry.WriteRegistryString(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("SourceProfile"), settings.SourceProfile);
    registry.WriteRegistryString(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("DestProfile"), settings.DestProfile);
    registry.WriteRegistryNumber(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("NumberHours"), settings.NumberHours);
    // True is stored as -1, while the reader takes any number but 0 as true, so a value of 1 also
    // switches the check on.
    registry.WriteRegistryNumber(HKEY_LOCAL_MACHINE, kSoundMoverKey, QStringLiteral("CheckAutomatically"),
                                 settings.CheckAutomatically ? -1 : 0);
}

} // namespace orvale

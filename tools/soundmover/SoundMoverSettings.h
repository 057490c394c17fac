// The look-ahead copy tool's four settings, kept in the local machine's
// registry under "Software\Halvern\Orvale v3\Tools\Rundown Sound Mover": the
// source and destination profiles, the hours a check walks and whether a
// check runs every 30 seconds.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {

inline const QString kSoundMoverKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Tools\\Rundown Sound Mover");

struct tySoundMoverSettings {
    QString SourceProfile;
    QString DestProfile;
    // Hours added to the start of the current hour to form the limit of the
    // walk: the settings dialog's value plus one.
    int32_t NumberHours = 2;
    bool CheckAutomatically = false;
};

// The stored values, missing ones at their defaults; true when both
// profiles are set.
bool ReadSoundMoverSettings(tySoundMoverSettings& settings);
void WriteSoundMoverSettings(const tySoundMoverSettings& settings);

} // namespace orvale

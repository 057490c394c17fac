// Initialise: loads the store configuration for the profile of the audio
// settings, upgrades the store-wide settings file, opens the list files and
// makes the two standard jump-button files from the older lists.
#include "adapter/cOrvalev2.h"

#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "Common/General/DebugLog.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

namespace orvale {

// The store-wide settings file of location 1 is marked version 2.6 once the
// list files have been backed up; a failed backup leaves the mark for the
// next initialisation to try again.
void cOrvalev2::upgradeStoreVersion(const QString& firstLocation) {
    const QString file = firstLocation + QStringLiteral("\\Cartbnk.ini");
    const QString section = QStringLiteral("Cartbank");
    const QString version =
        helpers::Registry().ReadIniString(section, QStringLiteral("Version"), QStringLiteral("0.0"), file);
    if (float(platform::vb::Val(version)) >= cCartbank::CurrentCartbankVersion) return;
    // An unattended run makes no settings file that is not there.
    if (cartbank_->Unattended && !helpers::Files().FileExists(file)) return;
    if (!CreateBackup(false)) return;
    platform::ini::WritePrivateProfileString(section, QStringLiteral("Version"), QStringLiteral("2.6"), file);
}

bool cOrvalev2::Initialise() {
    try {
        WriteDebugLog(QStringLiteral("Start cOrvalev2.iPlaySysAudio_Initialise"), 5, dmIndent);
        if (!audioSettings_) {
            WriteDebugLog(QStringLiteral("Exit cOrvalev2.iPlaySysAudio_Initialise (clsAudioSettings is Nothing)"),
                          5, dmOutdent);
            return false;
        }
        if (!cartbank_) {
            WriteDebugLog(QStringLiteral("Exit cOrvalev2.iPlaySysAudio_Initialise (clsCartbank is Nothing)"), 5,
                          dmOutdent);
            return false;
        }
        WriteDebugLog(QStringLiteral("Close Cartbank"), -1);
        store_->CloseLocations();
        WriteDebugLog(QStringLiteral("LoadProfile - ") + audioSettings_->ProfileName, -1);
        cartbank_->LoadProfile(audioSettings_->ProfileName);

        const QString firstLocation = cartbank_->AudioLocation(1);
        if (!firstLocation.isEmpty()) upgradeStoreVersion(firstLocation);

        if (store_->OpenLocations(0, false)) {
            WriteDebugLog(QStringLiteral("Exit cOrvalev2.iPlaySysAudio_Initialise (OpenCartbank returned false)"),
                          5, dmOutdent);
            return false;
        }

        if (!firstLocation.isEmpty() &&
            helpers::Files().FileLength(firstLocation + QStringLiteral("\\SharedJumps.jm3")) < 0)
            ConvertJumpsList(firstLocation + QStringLiteral("\\Jumps.lst"),
                             firstLocation + QStringLiteral("\\SharedJumps.jm3"));
        const QString installFolder = AdapterInstallFolder();
        const QString localJumps = platform::paths::Join(installFolder, QStringLiteral("LocalJumps.jm3"));
        if (!installFolder.isEmpty() && helpers::Files().FileLength(localJumps) < 0)
            ConvertIniJumps(QStringLiteral("orvale.ini"), localJumps);

        WriteDebugLog(QStringLiteral("End cOrvalev2.iPlaySysAudio_Initialise"), 5, dmOutdent);
        return true;
    } catch (...) {
        LogEscapedError("cOrvalev2.Initialise");
        WriteDebugLog(QStringLiteral("Exit cOrvalev2.iPlaySysAudio_Initialise (unexpected error)"), 5, dmOutdent);
        return false;
    }
}

} // namespace orvale

/*
 * Answers questions about the machine from the platform layer and from folders below the machine
 * root. Drive letters come from probing the drives folder and asking the system which file system
 * each folder lies on. Both start-up checks run the same way: UsableFolder tries to make the
 * folder and tests it, and TellUser reports a failure if the caller wants that. The helper has no
 * state, and the version record is filled with fixed values.
 */
#include "components/helpers/SystemInfoHelper.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/UiService.h"
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <cstring>
#include <sys/vfs.h>

namespace orvale::helpers {

QString SystemInfoHelper::ComputerName() const { return platform::sysinfo::ComputerName(); }

QString SystemInfoHelper::UserName() const { return platform::sysinfo::UserName(); }

namespace {

// A drive whose folder lies on a network file system (NFS, SMB/CIFS, AFS,
// Coda, 9P) is a network drive; every other drive is fixed.
bool OnNetworkFileSystem(const QString& folder) {
    struct statfs info {};
    // When the file system cannot be queried the drive counts as fixed, so it still appears in one
    // of the two lists.
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0) return false;
    // The field's type is signed on some platforms; the unsigned cast lets values with the top bit
    // set, such as 0xFF534D42, match there too.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:        // NFS
    case 0x517B:        // SMB
    case 0xFE534D42:    // SMB2
    case 0xFF534D42:    // CIFS
    case 0x5346414F:    // AFS
    case 0x73757245:    // Coda
    case 0x01021997:    // 9P
        return true;
    default:
        return false;
    }
}

} // namespace

QString SystemInfoHelper::DriveLetters(int32_t driveType) const {
    if (driveType != DRIVE_FIXED && driveType != DRIVE_REMOTE) return {};
    const QDir drives(platform::paths::MachineRoot() + QStringLiteral("/drives"));
    QString letters;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const QString name(QChar{letter});
        QString folder = drives.filePath(name);
        // The lower-case folder wins; the upper-case one is tried only without it, so a drive
        // having both is listed once.
        if (!QFileInfo(folder).isDir()) folder = drives.filePath(name.toUpper());
        if (!QFileInfo(folder).isDir()) continue;
        // Both sides are booleans: a network folder matches type 4, any other folder matches type
        // 3.
        if (OnNetworkFileSystem(folder) == (driveType == DRIVE_REMOTE)) letters += QChar(letter).toUpper();
    }
    return letters;
}

void SystemInfoHelper::WindowsVersionInfo(OsVersionInfo& info) const {
    // Resets the whole record first, which also puts the size field back to 148.
    info = OsVersionInfo{};
    info.MajorVersion = 5;
    info.MinorVersion = 1;
    info.BuildNumber = 2600;
    info.PlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info.CSDVersion, 0, sizeof info.CSDVersion);
}

namespace {

bool UsableFolder(const QString& nativeFolder) {
    QDir dir;
    // mkpath also succeeds for a folder that already exists, so only a real failure to make it
    // ends here.
    if (!dir.mkpath(nativeFolder)) return false;
    const QFileInfo info(nativeFolder);
    return info.isDir() && info.isWritable();
}

void TellUser(bool showMessage, const QString& text, const QString& message) {
    if (!showMessage) return;
    platform::Ui().MsgBox(text.isEmpty() ? message : text + QStringLiteral("\n\n") + message,
                          platform::mb::Critical, platform::ApplicationTitle());
}

} // namespace

bool SystemInfoHelper::FirstStartupCheck(bool showMessage, const QString& text) const {
    const QString root = platform::paths::MachineRoot();
    if (UsableFolder(root)) return true;
    TellUser(showMessage, text, QStringLiteral("The Orvale machine folder '") + root +
                                    QStringLiteral("' cannot be used: it cannot be made or written."));
    return false;
}

bool SystemInfoHelper::SecondStartupCheck(bool showMessage) const {
    const QString drive = platform::paths::ToNative(QStringLiteral("c:\\"));
    if (UsableFolder(drive)) return true;
    TellUser(showMessage, QString(), QStringLiteral("The drive folder '") + drive +
                                         QStringLiteral("' cannot be used: it cannot be made or written."));
    return false;
}

SystemInfoHelper& SystemInfo() {
    static SystemInfoHelper helper;
    return helper;
}

} // namespace orvale::helpers

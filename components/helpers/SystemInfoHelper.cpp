#include "components/helpers/SystemInfoHelper.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include <QDir>
#include <cstring>

namespace orvale::helpers {

QString SystemInfoHelper::ComputerName() const { return platform::sysinfo::ComputerName(); }

QString SystemInfoHelper::UserName() const { return platform::sysinfo::UserName(); }

QString SystemInfoHelper::DriveLetters(int32_t driveType) const {
    if (driveType != DRIVE_FIXED) return {};
    const QDir drives(platform::paths::MachineRoot() + QStringLiteral("/drives"));
    QString letters;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const QString name(QChar{letter});
        if (QFileInfo(drives.filePath(name)).isDir() ||
            QFileInfo(drives.filePath(name.toUpper())).isDir())
            letters += QChar(letter).toUpper();
    }
    return letters;
}

void SystemInfoHelper::WindowsVersionInfo(OsVersionInfo& info) const {
    info = OsVersionInfo{};
    info.MajorVersion = 5;
    info.MinorVersion = 1;
    info.BuildNumber = 2600;
    info.PlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info.CSDVersion, 0, sizeof info.CSDVersion);
}

SystemInfoHelper& SystemInfo() {
    static SystemInfoHelper helper;
    return helper;
}

} // namespace orvale::helpers

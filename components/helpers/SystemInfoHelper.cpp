#include "components/helpers/SystemInfoHelper.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/UiService.h"
#include <QFileInfo>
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

namespace {

bool UsableFolder(const QString& nativeFolder) {
    QDir dir;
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

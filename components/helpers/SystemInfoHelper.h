// The system-information helper: computer and user names, the drive letters
// of one drive type, the Windows version record and the tools' two start-up
// checks.  One instance per program or library, through SystemInfo().
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::helpers {

// The Windows version record: five 32-bit numbers and 128 bytes of
// service-pack text (ANSI, zero-terminated).
#pragma pack(push, 1)
struct OsVersionInfo {
    int32_t OSVersionInfoSize = 148;
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    int32_t BuildNumber = 0;
    int32_t PlatformId = 0;
    char CSDVersion[128] = {};
};
#pragma pack(pop)
static_assert(sizeof(OsVersionInfo) == 148);

inline constexpr int32_t VER_PLATFORM_WIN32_NT = 2;

// Windows drive types of the drive-letter list.
inline constexpr int32_t DRIVE_FIXED = 3;
inline constexpr int32_t DRIVE_REMOTE = 4;
inline constexpr int32_t DRIVE_CDROM = 5;

class SystemInfoHelper {
public:
    QString ComputerName() const;
    QString UserName() const;
    // One upper-case letter per drive of that type, in drive order.  The drives
    // are the folders of $ORVALE_ROOT/drives: network drives (type 4) those
    // whose folder lies on a network file system, fixed drives (type 3) the others.
    QString DriveLetters(int32_t driveType) const;
    // Fills the record as an NT-family system does (platform id 2).
    void WindowsVersionInfo(OsVersionInfo& info) const;
    // The two checks of the tool start-up.  The first: the machine root (which
    // holds the registry, the drives and the install folder) exists or can be
    // made, and can be written.  The second: drive c: of the machine root, where
    // the debug logs go, exists or can be made.  With showMessage a failure is
    // told to the user (`text` is put in front of the message when given).
    bool FirstStartupCheck(bool showMessage, const QString& text) const;
    bool SecondStartupCheck(bool showMessage) const;
};

SystemInfoHelper& SystemInfo();

} // namespace orvale::helpers

/*
 * Opens CD media through libcdio and reports drive status, for real drives and for cue sheet
 * images. The base class owns the one libcdio handle and its lifetime, while each kind of drive
 * supplies how a medium is opened and how its status is found. Image files are checked before
 * libcdio touches them. Status can be asked without an open handle.
 */
#include "components/cd/CDDrive.h"
#include "platform/Paths.h"
#include <QFileInfo>
#include <cdio/cdio.h>
#include <cdio/audio.h>
#include <cdio/device.h>
#include <cdio/mmc.h>
#include <cdio/logging.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <cctype>
#include <unistd.h>

namespace orvale::components {
namespace {

// libcdio reports problems on stderr by default; the ripper reports its own.
void quietLog(cdio_log_level_t, const char*) {}

// The static initialiser runs once per process, so callers may invoke this as often as they like
// before using libcdio.
void quietLibcdio() {
    static const bool once = [] {
        cdio_log_set_handler(quietLog);
        return true;
    }();
    (void)once;
}

} // namespace

CDDrive::~CDDrive() { Close(); }

// Closing first frees an earlier handle, so pointers obtained from it are dead after this call. If
// opening fails, Handle() is null too.
CdIo_t* CDDrive::Open() {
    quietLibcdio();
    Close();
    cdio_ = openMedium();
    return cdio_;
}

void CDDrive::Close() {
    if (cdio_) cdio_destroy(cdio_);
    cdio_ = nullptr;
}

int32_t CdioDeviceDrive::Status() {
    // O_NONBLOCK lets the open succeed with no disc in the drive, which is needed to ask for the
    // status at all.
    const int fd = ::open(device_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return cdsUnknown;
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    switch (status) {
    case CDS_NO_DISC:
    case CDS_TRAY_OPEN: return cdsNoDisc;
    case CDS_DISC_OK: break;
    // Also taken when the ioctl fails with -1 or the drive is not ready yet.
    default: return cdsUnknown;
    }
    // A disc is in: playing or paused when the drive plays audio itself.
    if (CdIo_t* cdio = Handle()) {
        // The play state needs the handle from Open(); without one, or when the subchannel read
        // fails, a present disc is simply reported as ready.
        cdio_subchannel_t sub{};
        if (cdio_audio_read_subchannel(cdio, &sub) == DRIVER_OP_SUCCESS) {
            if (sub.audio_status == CDIO_MMC_READ_SUB_ST_PLAY) return cdsPlaying;
            if (sub.audio_status == CDIO_MMC_READ_SUB_ST_PAUSED) return cdsPaused;
        }
    }
    return cdsDiscReady;
}

CdIo_t* CdioDeviceDrive::openMedium() { return cdio_open(device_.toLocal8Bit().constData(), DRIVER_DEVICE); }

// Looks only at whether the cue file exists, so a ready status does not promise that Open() will
// succeed.
int32_t CueImageDrive::Status() {
    return QFileInfo::exists(platform::paths::ToNative(cue_)) ? cdsDiscReady : cdsNoDisc;
}

std::vector<QByteArray> CueSheetFileNames(const QByteArray& sheet) {
    std::vector<QByteArray> names;
    for (const QByteArray& raw : sheet.split('\n')) {
        const QByteArray line = raw.trimmed();
        // The length test guards the look at the fifth character, which must be white space so
        // that a word such as FILES does not count.
        if (line.size() < 5 || qstrnicmp(line.constData(), "FILE", 4) != 0 || !std::isspace(uchar(line[4]))) continue;
        const QByteArray rest = line.mid(5).trimmed();
        if (rest.startsWith('"')) {
            // FILE "a b.bin" BINARY gives a b.bin; if the closing quote is missing, the rest of
            // the line is taken.
            const qsizetype end = rest.indexOf('"', 1);
            names.push_back(end < 0 ? rest.mid(1) : rest.mid(1, end - 1));
        } else {
            const qsizetype blank = rest.indexOf(' ');
            names.push_back(blank < 0 ? rest : rest.left(blank));
        }
    }
    return names;
}

namespace {

// Largest cue sheet read: a sheet of 99 tracks is a few kilobytes.
constexpr qint64 kLargestCueSheet = 256 * 1024;

// stat follows symbolic links, so a link to a regular file passes.
bool isPlainFile(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The cue sheet at `cue` and every file it names that exists are plain
// files (a name that does not exist is left to libcdio, which refuses it).
bool cueSheetIsSafe(const QByteArray& cue) {
    if (!isPlainFile(cue)) return false;
    const int fd = ::open(cue.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Reading stops once the limit is passed, so memory stays bounded by the limit plus about one
    // buffer, and the size check then refuses the sheet.
    QByteArray sheet;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && sheet.size() <= kLargestCueSheet) sheet.append(buffer, got);
    ::close(fd);
    if (got < 0 || sheet.size() > kLargestCueSheet) return false;
    // Relative names are resolved against the cue sheet's folder: /d/a.cue naming a.bin gives
    // /d/a.bin, and a cue without a slash uses the current folder.
    const qsizetype slash = cue.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : cue.left(slash);
    for (const QByteArray& name : CueSheetFileNames(sheet)) {
        const QByteArray path = name.startsWith('/') ? name : folder + '/' + name;
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) return false;
    }
    return true;
}

} // namespace

// A refused sheet gives null, which Open() passes on just as it does a failed libcdio open.
CdIo_t* CueImageDrive::openMedium() {
    const QByteArray cue = platform::paths::ToNative(cue_).toLocal8Bit();
    if (!cueSheetIsSafe(cue)) return nullptr;
    return cdio_open_cue(cue.constData());
}

std::vector<std::unique_ptr<CDDrive>> AvailableCDDrives() {
    quietLibcdio();
    std::vector<std::unique_ptr<CDDrive>> drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices) return drives;
    // The list ends with a null pointer. Each name is copied into a QString, so the list can be
    // freed afterwards; the drives are not opened here.
    for (char** d = devices; *d; ++d) drives.push_back(std::make_unique<CdioDeviceDrive>(QString::fromLocal8Bit(*d)));
    cdio_free_device_list(devices);
    return drives;
}

} // namespace orvale::components

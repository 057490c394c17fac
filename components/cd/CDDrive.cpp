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
#include <unistd.h>

namespace orvale::components {
namespace {

// libcdio reports problems on stderr by default; the ripper reports its own.
void quietLog(cdio_log_level_t, const char*) {}

void quietLibcdio() {
    static const bool once = [] {
        cdio_log_set_handler(quietLog);
        return true;
    }();
    (void)once;
}

} // namespace

CDDrive::~CDDrive() { Close(); }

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
    const int fd = ::open(device_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return cdsUnknown;
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    switch (status) {
    case CDS_NO_DISC:
    case CDS_TRAY_OPEN: return cdsNoDisc;
    case CDS_DISC_OK: break;
    default: return cdsUnknown;
    }
    // A disc is in: playing or paused when the drive plays audio itself.
    if (CdIo_t* cdio = Handle()) {
        cdio_subchannel_t sub{};
        if (cdio_audio_read_subchannel(cdio, &sub) == DRIVER_OP_SUCCESS) {
            if (sub.audio_status == CDIO_MMC_READ_SUB_ST_PLAY) return cdsPlaying;
            if (sub.audio_status == CDIO_MMC_READ_SUB_ST_PAUSED) return cdsPaused;
        }
    }
    return cdsDiscReady;
}

CdIo_t* CdioDeviceDrive::openMedium() { return cdio_open(device_.toLocal8Bit().constData(), DRIVER_DEVICE); }

int32_t CueImageDrive::Status() {
    return QFileInfo::exists(platform::paths::ToNative(cue_)) ? cdsDiscReady : cdsNoDisc;
}

CdIo_t* CueImageDrive::openMedium() {
    return cdio_open_cue(platform::paths::ToNative(cue_).toLocal8Bit().constData());
}

std::vector<std::unique_ptr<CDDrive>> AvailableCDDrives() {
    quietLibcdio();
    std::vector<std::unique_ptr<CDDrive>> drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices) return drives;
    for (char** d = devices; *d; ++d) drives.push_back(std::make_unique<CdioDeviceDrive>(QString::fromLocal8Bit(*d)));
    cdio_free_device_list(devices);
    return drives;
}

} // namespace orvale::components

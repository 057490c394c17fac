// A CD drive as the ripper sees it: a medium that libcdio can open, with a
// status the page polls.  Two kinds: a real drive that libcdio finds on the
// machine, and a cue/bin disc image opened through libcdio's image driver
// (the tests, the screenshots and a workstation without a drive).
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

using CdIo_t = struct _CdIo;

namespace orvale::components {

// The status codes of the ripper's DriveStatus.
enum enCDDriveStatus : int32_t {
    cdsPlaying = 0,
    cdsPaused = 1,
    cdsNoDisc = 2,
    cdsUnknown = 3,
    cdsDiscReady = 4,
};

class CDDrive {
public:
    virtual ~CDDrive();
    // The device or image file the drive reads.
    virtual QString Source() const = 0;
    virtual int32_t Status() = 0;
    // Opens the medium (again after Close); null when there is none.  The
    // handle belongs to the drive until Close or its destruction.
    CdIo_t* Open();
    CdIo_t* Handle() const { return cdio_; }
    void Close();

protected:
    virtual CdIo_t* openMedium() = 0;

private:
    CdIo_t* cdio_ = nullptr;
};

// A drive of the machine (e.g. "/dev/sr0").
class CdioDeviceDrive : public CDDrive {
public:
    explicit CdioDeviceDrive(QString device) : device_(std::move(device)) {}
    QString Source() const override { return device_; }
    int32_t Status() override;

protected:
    CdIo_t* openMedium() override;

private:
    QString device_;
};

// A disc image: a cue sheet naming its .bin file.  The disc is "in the drive"
// while the cue file exists.  The image opens only when the cue sheet and
// every file it names that exists are plain files: libcdio would otherwise
// wait for ever on a FIFO or read a device without end.
class CueImageDrive : public CDDrive {
public:
    explicit CueImageDrive(QString cueFile) : cue_(std::move(cueFile)) {}
    QString Source() const override { return cue_; }
    int32_t Status() override;

protected:
    CdIo_t* openMedium() override;

private:
    QString cue_;
};

// The names a cue sheet's FILE lines give, as they stand (quoted or not).
std::vector<QByteArray> CueSheetFileNames(const QByteArray& sheet);

// The CD drives libcdio finds on this machine, in its order.
std::vector<std::unique_ptr<CDDrive>> AvailableCDDrives();

} // namespace orvale::components

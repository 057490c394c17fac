// The CD ripper control of the import wizard's CD page: it reads the disc's
// track table from a drive and rips one track at a time, with cdio-paranoia's
// error correction, into a 44.1 kHz 16-bit stereo PCM WAV file.
//
// A rip runs on the window's thread in slices of about a second of audio
// (75 sectors) per event-loop turn, so the window stays live and a cancel
// acts between two slices.  Every started rip raises RipStarted first, then
// RipStatus events (code 7 is progress, the others are problems), and
// RipFinished once, after its file is closed.  Blocks are CD sectors.
#pragma once
#include "components/cd/CDDrive.h"
#include <QFile>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace orvale::components {

// RipStatus codes.
enum enRipStatus : int32_t {
    rsJitterNotCorrected = 2,   // position: the sector concerned
    rsSpeedAdjusted = 3,
    rsReadFailed = 4,
    rsRetryingRead = 5,
    rsRetryFailed = 6,
    rsProgress = 7,             // position: the sector reached
    rsFileAborted = 8,
    rsBufferNotInitialised = 9,
    rsErrorCreatingFile = 10,
    rsErrorWritingFile = 11,
    rsErrorClosingFile = 12,
    rsDriveNotInitialised = 13,
    rsCancelled = 14,
};

struct tyCDTrack {
    int32_t FirstSector = 0;    // logical sector number
    int32_t Sectors = 0;
    bool Audio = true;
};

class CDRipperX : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kSectorsPerSlice = 75;

    // Starts with the drives libcdio finds.
    explicit CDRipperX(QObject* parent = nullptr);
    ~CDRipperX() override;
    void SetDrives(std::vector<std::unique_ptr<CDDrive>> drives);

    int16_t DriveCount() const { return int16_t(drives_.size()); }
    // Opens drive n (from 0) for the track read and the rips.
    bool OpenDrive(int16_t Drive);
    // Lets the drive go (the page calls it after a failed open).
    void CloseDrive();
    // Reads the open drive's track table.
    bool ReadDisc();
    // enCDDriveStatus of the open drive, or of drive 0 when none is open.
    int32_t DriveStatus();
    int16_t TrackCount() const { return int16_t(tracks_.size()); }
    // In sectors; 0 for a track the disc does not have.
    int32_t TrackLength(int16_t Track) const;
    bool IsAudioTrack(int16_t Track) const;
    const std::vector<tyCDTrack>& Tracks() const { return tracks_; }
    // "mm:ss" of a sector count (75 to the second).
    static QString BlocksToTime(int32_t Blocks);
    // The disc's layout for a title lookup: the track count, each track's
    // frame offset (sector + 150) and the disc's length in seconds, joined by
    // blanks ("3 150 375 525 9"); empty when the drive's disc cannot be read.
    QString DiscTableOfContents(int16_t Drive);

    // Ask the drive for its full speed while ripping (otherwise it keeps
    // the speed it chooses itself).
    bool FullSpeed = false;
    // Forgets a prepared rip that was not started.
    void ResetRip();
    bool PrepareTrackRip(int32_t Tag, const QString& FileName, int16_t Track);
    bool StartRipping();
    void CancelRipping();
    bool Ripping() const { return ripping_; }
    // Whether the last finished rip wrote the whole track into its file.
    bool LastRipComplete() const { return complete_; }

signals:
    void RipStarted(const QString& Text, int32_t FirstBlock, int32_t LastBlock, int32_t Tag);
    void RipStatus(int32_t Code, int32_t Position);
    void RipFinished();

private:
    void ripSlice();
    void finishRip(bool complete, int32_t code);
    void releaseReader();
    bool writeHeader(uint32_t dataBytes);
    static void paranoiaCallback(long position, int function);

    std::vector<std::unique_ptr<CDDrive>> drives_;
    int drive_ = -1;
    std::vector<tyCDTrack> tracks_;
    int32_t leadOut_ = 0;

    struct Prepared {
        int32_t tag = 0;
        QString file;
        int16_t track = 0;
    };
    std::unique_ptr<Prepared> prepared_;
    cdrom_drive_s* reader_ = nullptr;
    cdrom_paranoia_s* paranoia_ = nullptr;
    QFile out_;
    int32_t first_ = 0, last_ = 0, position_ = 0;
    uint32_t written_ = 0;
    bool ripping_ = false;
    bool started_ = false;
    bool cancel_ = false;
    bool complete_ = false;
    std::vector<std::pair<int32_t, int32_t>> problems_;   // status events seen during a read
};

} // namespace orvale::components

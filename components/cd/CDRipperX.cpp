/*
 * Reads a disc's track table and copies one audio track at a time into a WAV file through
 * cdio-paranoia. The calls go in order: open a drive, read the disc, prepare a track, start.
 * Starting only sets up the reader; the work is done in slices that queue one another on the event
 * loop, and each end of a running rip goes through one finishing routine. Slots run in the middle
 * of this work and may end the rip, so the state is checked again after signals.
 */
#include "components/cd/CDRipperX.h"
#include "platform/Paths.h"
#include <QTimer>
#include <QtEndian>
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cdio/track.h>

namespace orvale::components {
namespace {

constexpr int32_t kSectorBytes = CDIO_CD_FRAMESIZE_RAW;   // 2352
constexpr int32_t kWordsPerSector = kSectorBytes / 2;
constexpr int kReadRetries = 20;

// The ripper whose read paranoia is calling back (one read at a time, on
// the window's thread; paranoia's callback carries no context).
CDRipperX* g_reading = nullptr;

} // namespace

CDRipperX::CDRipperX(QObject* parent) : QObject(parent), drives_(AvailableCDDrives()) {}

// Ends a running rip without signals. The reader goes first because it works on the handle of a
// drive, and the drives are destroyed after this body.
CDRipperX::~CDRipperX() {
    releaseReader();
    out_.close();
}

void CDRipperX::SetDrives(std::vector<std::unique_ptr<CDDrive>> drives) {
    // The rip must end before CloseDrive, which does nothing while ripping. The old drive is then
    // closed while its index still fits the old list.
    if (ripping_) finishRip(false, rsCancelled);
    CloseDrive();
    drives_ = std::move(drives);
}

bool CDRipperX::OpenDrive(int16_t Drive) {
    // During a rip nothing is reopened; the call succeeds only for the drive already in use.
    if (ripping_) return drive_ == Drive;
    CloseDrive();
    if (Drive < 0 || Drive >= DriveCount()) return false;
    if (!drives_[size_t(Drive)]->Open()) return false;
    drive_ = Drive;
    return true;
}

void CDRipperX::CloseDrive() {
    if (ripping_) return;
    if (drive_ >= 0) drives_[size_t(drive_)]->Close();
    // The track table goes with the drive, so it does not outlive the disc it describes.
    drive_ = -1;
    tracks_.clear();
    leadOut_ = 0;
}

bool CDRipperX::ReadDisc() {
    tracks_.clear();
    leadOut_ = 0;
    if (drive_ < 0) return false;
    CdIo_t* cdio = drives_[size_t(drive_)]->Handle();
    if (!cdio) return false;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
    // The table is built aside and stored only when complete, so a failure halfway leaves no
    // tracks instead of some.
    std::vector<tyCDTrack> tracks;
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t start = cdio_get_track_lsn(cdio, t);
        const lsn_t last = cdio_get_track_last_lsn(cdio, t);
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) return false;
        // Both ends are included: sectors 0 to 224 make 225.
        tracks.push_back({start, last - start + 1, cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO});
    }
    const lsn_t leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN) return false;
    tracks_ = std::move(tracks);
    leadOut_ = leadOut;
    return true;
}

int32_t CDRipperX::DriveStatus() {
    if (drives_.empty()) return cdsUnknown;
    return drives_[size_t(drive_ >= 0 ? drive_ : 0)]->Status();
}

// Track is the position in the table, from 1, not the number on the disc: if the disc's first
// track is number 3, it is still Track 1 here.
int32_t CDRipperX::TrackLength(int16_t Track) const {
    return Track >= 1 && Track <= TrackCount() ? tracks_[size_t(Track - 1)].Sectors : 0;
}

bool CDRipperX::IsAudioTrack(int16_t Track) const {
    return Track >= 1 && Track <= TrackCount() && tracks_[size_t(Track - 1)].Audio;
}

QString CDRipperX::BlocksToTime(int32_t Blocks) {
    // Part seconds are dropped: 4574 sectors are 60 whole seconds, shown as 01:00. Negative counts
    // show 00:00.
    const int32_t seconds = std::max(Blocks, 0) / CDIO_CD_FRAMES_PER_SEC;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CDRipperX::DiscTableOfContents(int16_t Drive) {
    // A table already read for this drive is reused. Otherwise the call opens the drive and reads
    // it, replacing the open drive and its tracks, which is refused during a rip.
    if (Drive != drive_ || tracks_.empty()) {
        if (ripping_ || !OpenDrive(Drive) || !ReadDisc()) return {};
    }
    QStringList parts{QString::number(tracks_.size())};
    for (const tyCDTrack& track : tracks_) parts << QString::number(track.FirstSector + CDIO_PREGAP_SECTORS);
    // Tracks at sectors 0, 225 and 375 with the lead-out at 525 give offsets 150, 375 and 525 and
    // a length of 675 / 75 = 9 seconds.
    parts << QString::number((leadOut_ + CDIO_PREGAP_SECTORS) / CDIO_CD_FRAMES_PER_SEC);
    return parts.join(QLatin1Char(' '));
}

void CDRipperX::ResetRip() {
    // A running rip still needs its file name and tag for RipStarted, so they are kept.
    if (!ripping_) prepared_.reset();
}

// Needs ReadDisc to have succeeded, because the track is looked up in the table. Preparing again
// replaces the earlier choice.
bool CDRipperX::PrepareTrackRip(int32_t Tag, const QString& FileName, int16_t Track) {
    if (ripping_ || drive_ < 0 || FileName.isEmpty() || !IsAudioTrack(Track)) return false;
    prepared_ = std::make_unique<Prepared>(Prepared{Tag, FileName, Track});
    return true;
}

bool CDRipperX::StartRipping() {
    if (ripping_ || !prepared_ || drive_ < 0) return false;
    CdIo_t* cdio = drives_[size_t(drive_)]->Handle();
    if (!cdio) return false;
    const tyCDTrack& track = tracks_[size_t(prepared_->track - 1)];
    // The reader borrows the drive's handle, which stays with the CDDrive.
    reader_ = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!reader_ || cdio_cddap_open(reader_) != 0) {
        releaseReader();
        return false;
    }
    if (FullSpeed) cdio_cddap_speed_set(reader_, -1);
    paranoia_ = cdio_paranoia_init(reader_);
    if (!paranoia_) {
        releaseReader();
        return false;
    }
    // The XOR takes the never-skip bit out of full correction, so a spot that cannot be repaired
    // is skipped and reported instead of being tried without end.
    cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    first_ = track.FirstSector;
    // The last sector is included: a track from 225 with 150 sectors runs to 374.
    last_ = track.FirstSector + track.Sectors - 1;
    cdio_paranoia_set_range(paranoia_, first_, last_);
    cdio_paranoia_seek(paranoia_, first_, SEEK_SET);
    position_ = first_;
    written_ = 0;
    out_.setFileName(platform::paths::ToNative(prepared_->file));
    ripping_ = true;
    started_ = false;
    cancel_ = false;
    complete_ = false;
    // The first slice waits for the event loop, so this call returns before RipStarted is raised.
    QTimer::singleShot(0, this, &CDRipperX::ripSlice);
    return true;
}

void CDRipperX::CancelRipping() {
    // Only sets a flag; the next slice sees it and ends the rip, so no read is broken off midway.
    if (ripping_) cancel_ = true;
}

void CDRipperX::paranoiaCallback(long position, int function) {
    if (!g_reading) return;
    // Paranoia counts positions in 16-bit words, 1176 to a sector: word 264600 lies in sector 225.
    const auto sector = int32_t(position / kWordsPerSector);
    int32_t code = 0;
    switch (function) {
    case PARANOIA_CB_SKIP: code = rsJitterNotCorrected; break;
    case PARANOIA_CB_DRIFT: code = rsSpeedAdjusted; break;
    case PARANOIA_CB_READERR: code = rsReadFailed; break;
    case PARANOIA_CB_CACHEERR: code = rsRetryFailed; break;
    default: return;
    }
    // Kept for later instead of emitted, so that no slot runs while paranoia is inside a read.
    g_reading->problems_.emplace_back(code, sector);
}

// One slice: the file is made on the first, then up to a second of audio is
// read and written; the next slice follows on the next event-loop turn.
void CDRipperX::ripSlice() {
    if (!ripping_) return;
    if (!started_) {
        started_ = true;
        emit RipStarted(prepared_ ? prepared_->file : QString(), first_, last_, prepared_ ? prepared_->tag : 0);
        // A slot may have ended the rip, for example through SetDrives, and the file must then not
        // be created.
        if (!ripping_) return;
        // The header goes out with zero sizes to hold its 44 bytes; the real sizes are written
        // over it at the end.
        if (!out_.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writeHeader(0)) {
            finishRip(false, rsErrorCreatingFile);
            return;
        }
    }
    if (cancel_) {
        finishRip(false, rsCancelled);
        return;
    }
    // The last slice may be shorter: 160 sectors are read as 75, 75 and 10.
    for (int i = 0; i < kSectorsPerSlice && position_ <= last_; ++i) {
        g_reading = this;
        void (*callback)(long, paranoia_cb_mode_t) = [](long p, paranoia_cb_mode_t f) { paranoiaCallback(p, f); };
        int16_t* samples = cdio_paranoia_read_limited(paranoia_, callback, kReadRetries);
        g_reading = nullptr;
        // Taken out before emitting, so the loop does not walk a member that slots could cause to
        // change. Problems are reported even when the read itself failed.
        auto problems = std::move(problems_);
        problems_.clear();
        for (const auto& [code, sector] : problems) {
            emit RipStatus(code, sector);
            // Once the rip has ended the reader is freed, and the samples with it, so nothing
            // below may run.
            if (!ripping_) return;
        }
        if (!samples) {
            finishRip(false, rsFileAborted);
            return;
        }
        uchar bytes[kSectorBytes];
        // Samples come in the machine's byte order, while WAV data is little-endian.
        for (int w = 0; w < kWordsPerSector; ++w) qToLittleEndian(samples[w], bytes + 2 * w);
        if (out_.write(reinterpret_cast<const char*>(bytes), kSectorBytes) != kSectorBytes) {
            finishRip(false, rsErrorWritingFile);
            return;
        }
        written_ += kSectorBytes;
        ++position_;
    }
    emit RipStatus(rsProgress, position_ - 1);   // the last sector read
    if (!ripping_) return;
    if (position_ > last_) {
        finishRip(true, 0);
        return;
    }
    QTimer::singleShot(0, this, &CDRipperX::ripSlice);
}

// Ends the running rip: the header gets its sizes, the file is closed, the
// problem (if any) is reported, then RipFinished.
void CDRipperX::finishRip(bool complete, int32_t code) {
    // Cleared before any signal, so a slot on RipFinished can already prepare and start the next
    // track.
    ripping_ = false;
    releaseReader();
    if (out_.isOpen()) {
        // Only a complete rip gets its sizes. A cancelled or failed one leaves the file in place
        // with zero sizes in its header.
        if (complete && (!out_.seek(0) || !writeHeader(written_))) {
            complete = false;
            code = rsErrorWritingFile;
        }
        out_.close();
        // Closing flushes buffered bytes, so a write error such as a full disk may first show
        // here.
        if (complete && out_.error() != QFileDevice::NoError) {
            complete = false;
            code = rsErrorClosingFile;
        }
    }
    complete_ = complete;
    // Reset before the signals, so that a rip prepared by a slot is not thrown away.
    prepared_.reset();
    // If no sector was read, position_ - 1 lies before the track, so the first sector is reported
    // instead.
    if (code != 0) emit RipStatus(code, std::max(position_ - 1, first_));
    emit RipFinished();
}

void CDRipperX::releaseReader() {
    // Paranoia reads through the reader and so is freed before it. The handle is left alone, which
    // keeps the drive open for the next track. Null checks allow a call after a half-finished
    // start.
    if (paranoia_) cdio_paranoia_free(paranoia_);
    paranoia_ = nullptr;
    if (reader_) cdio_cddap_close_no_free_cdio(reader_);
    reader_ = nullptr;
}

// The 44-byte header of a PCM WAV file: 44.1 kHz, 16 bits, stereo.
bool CDRipperX::writeHeader(uint32_t dataBytes) {
    uchar h[44];
    const auto put32 = [&](int at, uint32_t v) { qToLittleEndian(v, h + at); };
    const auto put16 = [&](int at, uint16_t v) { qToLittleEndian(v, h + at); };
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data, so one second of
    // 176400 bytes gives 176436.
    put32(4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, 44100);
    // Bytes per second: 44100 frames of 4 bytes, the frame size stored next.
    put32(28, 44100 * 4);
    put16(32, 4);
    put16(34, 16);
    memcpy(h + 36, "data", 4);
    put32(40, dataBytes);
    return out_.write(reinterpret_cast<const char*>(h), 44) == 44;
}

} // namespace orvale::components

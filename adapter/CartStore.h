// The file-based cart store on disk: how a cart number maps to a location,
// a folder and file names, the list files of the 11 locations, and the two
// operations through which every part of the adapter reads and writes a
// cart's information record (ReadInfoRecord, WriteInfoRecord).  Nothing else
// touches a list file record.
#pragma once
#include "adapter/CartFiles.h"
#include "adapter/CartListFile.h"
#include "adapter/InfoRecord.h"
#include "adapter/export.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace orvale {

class cCartbank;

enum LocationState : int16_t {
    lsPending = 0,
    lsOpen = 1,
    lsFailed = 2,
};

// One of the 11 cart locations.  Location i (1..10) holds carts
// (i-1)*1000+1 .. i*1000; location 11 every cart above 10000.
struct LocationEntry {
    QString Folder;         // resolved when the list files are opened
    QString ListFileName;   // "Carts<i>.lst"
    QString ListFilePath;   // Folder + "\" + ListFileName
    LocationState State = lsPending;
    CartListFile List;
    bool IsOpen() const { return List.IsOpen(); }
};

class HVORVALEV2_EXPORT CartStore {
public:
    static constexpr int16_t kLocations = 11;
    static constexpr int32_t kCartsPerLocation = 1000;
    // Cart files are named "OVL" and five digits, so no store holds more
    // carts than this; a larger configured number is damaged and is clamped.
    static constexpr int32_t kMaxNumberCarts = 99999;

    // The configuration is the adapter's own and lives as long as it does.
    explicit CartStore(std::shared_ptr<cCartbank> cartbank);
    ~CartStore();
    CartStore(const CartStore&) = delete;
    CartStore& operator=(const CartStore&) = delete;

    // --- numbers to locations ---
    // 11 for n < 0 or n > 10000, 0 for 0, else the location of n.
    static int16_t CartLocationIndex(int32_t n);
    // The record of cart n in its location's list file (1-based).
    static int32_t RecordInLocation(int32_t n);
    // The last location in use (that of NumberCarts) and each location's
    // share of records: 1000, the last one what remains.
    int16_t LastLocation() const;
    int32_t LocationShare(int16_t i) const;
    // The configured highest cart number, clamped to 0 .. kMaxNumberCarts.
    int32_t NumberCarts() const;

    // --- file names ---
    QString LocationFolder(int32_t n) const;
    // Folder + "\OVL" + n with at least five digits; empty outside 1..NumberCarts.
    QString CartFileBase(int32_t n) const;
    // The base with a suffix (".WAV"), made in one piece; empty like the base.
    QString CartFileName(int32_t n, QLatin1StringView suffix) const;
    QString CartPictureFileName(int32_t n, int16_t k) const;
    int16_t CartPictureCount(int32_t n) const;
    // The linked file when linking is on and a ".FLK" names one, else ".WAV".
    QString CartAudioFileName(int32_t n, bool IgnoreLinkedFiles) const;
    // The first line of the cart's ".FLK" when linking is on; else empty.
    QString CartLinkFileName(int32_t n) const;
    // Links cart n to `linkedFile` (its ".FLK", double quotes and line
    // breaks removed, written whole), or removes its link; true when done
    // (also when there was no link to remove).
    bool WriteLinkFile(int32_t n, const QString& linkedFile) const;
    bool RemoveLinkFile(int32_t n) const;
    QString CartNotesFileName(int32_t n, bool& Found) const;

    // --- list files ---
    // Index 0: every location in use.  False when opened, true on failure.
    bool OpenLocations(int16_t Index, bool Silent);
    void CloseLocations();
    const LocationEntry& Location(int16_t i) const { return locations_.at(size_t(i)); }

    // --- records ---
    // 0 when read; -1 or a file error number otherwise (W is then empty).
    int32_t ReadInfoRecord(InfoWorkRecord& W, int32_t n);
    // The same, with the title lines trimmed of blanks at both ends (the
    // empty text for a blank line): what a cart read shows, made without the
    // padded lines.  Not for writing back: the stored form is the padded one.
    int32_t ReadTrimmedInfoRecord(InfoWorkRecord& W, int32_t n);
    // Normalises W in place, then writes it.  0, -1 or a file error number.
    int32_t WriteInfoRecord(InfoWorkRecord& W, int32_t n, bool WriteCartChunk);
    // The stored bytes of cart n's record, from the cart's own ".LST" when
    // the store keeps those, else from the list file.  0, -1 or a file error
    // number (then `buffer` is the empty record).
    int32_t ReadRawRecord(int32_t n, InfoRecord& buffer);
    // While on, list-file records are read ahead in blocks for a walk in
    // order (see CartListFile::ReadRecordAhead); off drops every block, so
    // the next read sees what the files hold now.
    void SetSequentialReads(bool on);
    // Writes the stored bytes of cart n's record as they are (and the cart's
    // own copy).  0, -1 or a file error number.
    int32_t WriteRawRecord(const InfoRecord& buffer, int32_t n);
    // Empty when cart n's record may be written; else the list file and the
    // system's reason it is open for reading only ("/srv/carts/Carts1.lst:
    // Read-only file system") or could not be opened at all ("...: Permission
    // denied").  The location is opened first.
    QString WriteRefusal(int32_t n);
    // What WriteInfoRecord does to W before it packs it: the version step of
    // a record written with its cart chunk, the empty cart's version 0, the
    // normalised points.
    static void PrepareInfoRecord(InfoWorkRecord& W, bool WriteCartChunk);
    // Rewrites cart n's cart chunk from its record; false when it could not.
    bool WriteCartChunk(int32_t n);
    // 31 is followed by 33; the counter stops at its limit.
    static void IncrementRecordVersion(InfoWorkRecord& W);
    // Holds cart n's record against other workstations' read-modify-writes,
    // opening its list file first when needed.  A record another holder
    // keeps past the lock wait gives an unheld lock (LockError: in use).
    CartListFile::RecordLock LockInfoRecord(int32_t n);
    // How long a record lock waits for another holder (milliseconds).
    void SetLockWait(int milliseconds) { lockWait_ = milliseconds; }
    // Holds cart n's record for this store object's own change of several
    // steps: other holders wait as for any record lock, while this store's
    // own locks of the record (a save, an import, a transfer) are had at once
    // until the claim is destroyed.  Null when the record is not held (an
    // invalid number, a list file that cannot be opened, or another holder
    // past the wait: `error` is then LockError's in-use number, else -1).
    class HVORVALEV2_EXPORT RecordClaim {
    public:
        RecordClaim(CartStore& store, int32_t n, CartListFile::RecordLock lock);
        ~RecordClaim();
        RecordClaim(const RecordClaim&) = delete;
        RecordClaim& operator=(const RecordClaim&) = delete;

    private:
        CartStore& store_;
        int32_t n_;
        CartListFile::RecordLock lock_;
    };
    std::unique_ptr<RecordClaim> ClaimInfoRecord(int32_t n, int32_t& error);

    // The file operations of this store's multi-file changes; the real ones
    // unless replaced (null puts them back).
    CartFileOperations& FileOperations() const { return *fileOps_; }
    void SetFileOperations(std::shared_ptr<CartFileOperations> operations);

    const InfoWorkRecord& EmptyWorkRecord() const { return emptyWork_; }
    const InfoRecord& EmptyInfoRecord() const { return emptyInfo_; }

    // Writes the cart chunk of cart n's audio file after a record write
    // that asks for it; its result is not used.
    using CartChunkWriter = std::function<int32_t(int32_t n)>;
    void SetCartChunkWriter(CartChunkWriter writer) { cartChunkWriter_ = std::move(writer); }

private:
    LocationEntry& entry(int16_t i) { return locations_.at(size_t(i)); }
    int32_t readInfoRecord(InfoWorkRecord& W, int32_t n, bool trimmed);
    QString configuredFolder(int16_t i) const;
    void markFolder(const QString& folder, LocationState state);
    void openListFile(int16_t i);
    bool validNumber(int32_t n) const;
    QString linkFileOfBase(const QString& base) const;
    // Opens location i's list file when it is not open yet; false when it cannot be.
    bool ensureOpen(int16_t i);
    // Puts right what interrupted changes left in the folders just opened.
    void tidyFolders(int16_t from, int16_t to);
    int32_t writeOwnListFile(const InfoRecord& buffer, int32_t n);
    // List-file record n of location i through the location's read-ahead block.
    int32_t readAhead(int16_t i, int32_t n, InfoRecord& buffer);

    std::shared_ptr<cCartbank> cartbank_;
    std::array<LocationEntry, kLocations + 1> locations_;   // entry 0 unused
    bool sequentialReads_ = false;
    int16_t readAheadLocation_ = 0;   // the list file whose block a walk reads from
    const InfoWorkRecord emptyWork_;
    const InfoRecord emptyInfo_;
    CartChunkWriter cartChunkWriter_;
    std::shared_ptr<CartFileOperations> fileOps_;
    bool tidying_ = false;
    int lockWait_ = platform::RecordFile::kLockWaitMilliseconds;
    std::map<int32_t, int> claims_;   // carts this store holds, and how many claims each
};

// Normalises a record before it is written: lengths rounded to 3 decimals,
// the audio end and every point kept within the audio.
HVORVALEV2_EXPORT void NormaliseInfoRecord(InfoWorkRecord& W);

} // namespace orvale

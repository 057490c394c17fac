// Files that say "someone is at work here": a reserved name, the plan of a
// change of several files, a temporary file being written.  The owner holds
// an open-file-description lock on the file for as long as the work lasts.
// The kernel drops the lock when the owner's process ends, however it ends,
// so a file of this kind that nobody holds a lock on was left behind by a
// process that is gone, and whoever finds it may take it over and tidy up.
// That holds whichever account made it: whether a file is owned is read
// without opening it for writing (one the account may not even read is
// looked up among the system's locks by its device and inode), and a stale
// file the account may not open is removed through the folder.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace orvale::platform {

class ORVALE_PLATFORM_EXPORT OwnerFile {
public:
    OwnerFile() = default;
    ~OwnerFile();   // releases the lock; the file stays
    OwnerFile(OwnerFile&& other) noexcept;
    OwnerFile& operator=(OwnerFile&& other) noexcept;
    OwnerFile(const OwnerFile&) = delete;
    OwnerFile& operator=(const OwnerFile&) = delete;

    // Makes `path` (Windows or native form) as a new file with `mode` (less
    // the umask), locked before it has its name where the file system
    // allows, so that nobody ever sees it unowned.  False when the name is
    // taken (errno EEXIST) or the file cannot be made.
    bool Create(const QString& path, unsigned mode = 0666);
    // Takes over a file whose owner is gone: opens it and locks it without
    // waiting.  False when it is missing, still owned, or was replaced under
    // the same name meanwhile; errno EACCES (or EPERM) when the account may
    // not even read it, whether or not it is owned (IsOwned says).  A file
    // of another account that this one may read but not write is claimed
    // read-only, under a shared lock that keeps owners out: it can be read
    // and removed, not written, and others may claim it so at once.
    bool Claim(const QString& path);
    bool IsOpen() const { return fd_ >= 0; }
    bool ReadOnly() const { return readOnly_; }
    int Descriptor() const { return fd_; }

    // Appends and flushes the bytes to disk (the file's name too, the first
    // time).  False on any failure.
    bool Append(const QByteArray& bytes);
    std::optional<QByteArray> ReadAll() const;
    // Removes the file's name while the lock is still held, then lets go
    // (true too when the name is gone or stands for another file already).
    bool Remove();
    void Close();

private:
    int fd_ = -1;
    QByteArray native_;
    bool nameSynced_ = false;
    bool readOnly_ = false;
};

// Locks the open file `fd` (opened for writing) as its owner, without
// waiting; false when another owner holds it.
ORVALE_PLATFORM_EXPORT bool LockAsOwner(int fd);
// True when some live process holds the owner's lock on `path`.  Needs no
// access to the file itself.
ORVALE_PLATFORM_EXPORT bool IsOwned(const QString& path);
// Removes `path` when no live process owns it, whoever made it: the account
// needs the folder's leave to remove it, not the file's.  The look and the
// removal are one step against a Claim of the same file meanwhile.  True
// when it was removed or is missing; false with errno EBUSY when it is
// owned, else with the system's reason why it cannot be removed.
ORVALE_PLATFORM_EXPORT bool RemoveUnowned(const QString& path);

} // namespace orvale::platform

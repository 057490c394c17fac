// File operations on Windows-form or native paths (translated through
// paths::ToNative).  None of them throws; each reports failure in its result.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvale::platform::fs {

ORVALE_PLATFORM_EXPORT bool FileExists(const QString& path);
ORVALE_PLATFORM_EXPORT bool FolderExists(const QString& path);
// Makes the folder and any missing parents; true when it exists afterwards.
ORVALE_PLATFORM_EXPORT bool MakeFolder(const QString& path);
// Length in bytes, or -1 when the file is missing.
ORVALE_PLATFORM_EXPORT int64_t FileLength(const QString& path);
// Why the system cannot say whether the file is there ("Permission denied"
// for a folder the account may not enter), or empty when it is there or
// plainly missing: such a file is not missing, and is named with the reason.
ORVALE_PLATFORM_EXPORT QString UnreachableReason(const QString& path);
ORVALE_PLATFORM_EXPORT bool RemoveFile(const QString& path);
ORVALE_PLATFORM_EXPORT bool RemoveFolder(const QString& path);   // empty folder only
ORVALE_PLATFORM_EXPORT bool RenameFile(const QString& from, const QString& to); // replaces `to`
// Copies a file (a folder destination receives the file under its own name)
// through a temporary file renamed into place; false on any failure, and then
// an existing destination is left as it was.
ORVALE_PLATFORM_EXPORT bool CopyFile(const QString& from, const QString& to);
// The same, with the temporary file made in `stagingFolder` (a folder that
// the program's next start tidies of temporary files a killed run left)
// rather than beside the destination, when both lie on one file system.
ORVALE_PLATFORM_EXPORT bool CopyFile(const QString& from, const QString& to, const QString& stagingFolder);

// Whole-file read, and the safe whole-file rewrite: a temporary file in the
// same folder, flushed, renamed over the old one.  The temporary file is
// "." + the file's name + ".~TM" + six characters, owned (OwnerFile.h) while
// it is written.
ORVALE_PLATFORM_EXPORT std::optional<QByteArray> ReadAll(const QString& path);
// An existing target that is not a regular file (a folder, a device, a named
// pipe) is never replaced.
// `error` (when given) receives the system's reason for a failure.
ORVALE_PLATFORM_EXPORT bool WriteAllAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);

// Files that hold secrets (the directory's password hashes and rights, the
// registry store) are private: owner read/write only (0600), or owner and
// group (0660, in the folder's group) when the folder they lie in is
// group-writable, that is shared by a group of users; never any bit for
// others.  PreparePrivateFile makes the file so when it is missing; an
// existing one, and the SQLite side files beside it ("-wal", "-shm",
// "-journal"), loses every bit for others.  False when the file is missing
// and could not be made, or stays open to others; `notices` (when given)
// receives one line for each file tightened and for each that could not be.
// Only the file itself is touched: a path that is a folder or anything but a
// regular file, or (when `signature` is given) an existing non-empty file
// that does not begin with those bytes, is refused with a notice and keeps
// its mode.
ORVALE_PLATFORM_EXPORT bool PreparePrivateFile(const QString& path, QStringList* notices = nullptr,
                                               const QByteArray& signature = {});
// The first bytes of every SQLite database file.
inline const QByteArray kSqliteSignature = QByteArray("SQLite format 3", 16);

// The same safe rewrite for a file written piece by piece: the bytes are
// buffered and go to a temporary file beside the target (beside the file a
// symbolic link points to, so the link stays); Commit flushes it to disk and
// renames it over the target.  Until then, and when anything failed, the
// target is left as it was; the destructor removes an uncommitted temporary.
// The temporary file is private (0600) until Commit gives it the mode of the
// file it replaces (a new file gets the default mode).  Every whole-file
// writer goes through this class or WriteAllAtomic.
// ErrorText names the failure as the system gives it ("Permission denied").
class ORVALE_PLATFORM_EXPORT FileReplacer {
public:
    FileReplacer();
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // False when the target exists and is not a regular file, or the
    // temporary file cannot be made.
    bool Open(const QString& path);
    bool IsOpen() const;
    // False once any write has failed; later writes are not attempted.
    bool Write(const char* data, qsizetype size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Every byte written, flushed and in place: true.  Closes the writer.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Discard();
    // The native path of the file that is (or would be) replaced.
    QString NativePath() const;
    // The native path of the open temporary file (private, 0600, until
    // Commit gives it the mode of the file it replaces, or the default mode
    // for a new file), for a writer that makes the file by its path (an
    // audio encoder) instead of through Write.
    QString TemporaryPath() const;
    QString ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The permission bits a new file gets under the process's umask (0644 under
// 022, 0664 under 002).
ORVALE_PLATFORM_EXPORT unsigned NewFileMode();

// CopyFile through FileReplacer, for a caller that must say why a copy
// failed: `reason` then names the file and the system's reason
// ("<native path>: No space left on device").  The copy keeps the source's
// last-write time; a failed one leaves an existing destination as it was.
ORVALE_PLATFORM_EXPORT bool CopyFileSayingWhy(const QString& from, const QString& to, QString& reason);

// True for a name of the rewrite's temporary files.
ORVALE_PLATFORM_EXPORT bool IsTemporaryFileName(const QString& name);
// Removes the rewrite's temporary files in `folder` that their writer left
// behind (no live owner), whichever account wrote them; the number removed.
// Each one that cannot be removed goes into `notRemoved` (when given) as its
// path and the system's reason.
ORVALE_PLATFORM_EXPORT int RemoveStaleTemporaryFiles(const QString& folder, QStringList* notRemoved = nullptr);

// Last-write time as a VB date (0 when missing), and setting it.
ORVALE_PLATFORM_EXPORT double LastWriteTime(const QString& path);
ORVALE_PLATFORM_EXPORT bool SetLastWriteTime(const QString& path, double vbDate);

// Path pieces, on either separator: folder (without trailing separator),
// file name with extension, name without extension, extension without dot.
ORVALE_PLATFORM_EXPORT QString FolderPart(const QString& path);
ORVALE_PLATFORM_EXPORT QString FileNamePart(const QString& path);
ORVALE_PLATFORM_EXPORT QString FileBaseName(const QString& path);
ORVALE_PLATFORM_EXPORT QString FileExtension(const QString& path);
ORVALE_PLATFORM_EXPORT QString RemoveExtension(const QString& path);

// The user's temporary folder in Windows form with a trailing separator
// ($ORVALE_ROOT/drives/c/temp/ unless TMPDIR is set: then TMPDIR, native).
ORVALE_PLATFORM_EXPORT QString TempFolder();

// Creates a new empty file "<folder><prefix><n>.tmp" exclusively (O_EXCL),
// private to its owner (0600), and returns its path in the folder's form;
// empty on failure.
ORVALE_PLATFORM_EXPORT QString CreateUniqueFile(const QString& folder, const QString& prefix,
                                                const QString& extension = QStringLiteral("tmp"));

} // namespace orvale::platform::fs

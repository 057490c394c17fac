// File operations on Windows-form or native paths.  Whole-file writes and
// copies never leave a half-written destination: the bytes go to a temporary
// file in the destination's folder, are flushed to disk and renamed over it.
#include "platform/FileSystem.h"

#include "platform/OwnerFile.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::platform::fs {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(paths::ToNative(path)); }

bool statNative(const QByteArray& path, struct stat* st) { return ::stat(path.constData(), st) == 0; }

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

qsizetype lastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i])) return i;
    return -1;
}

// The folder of a native file path ("." for a bare name).
QByteArray nativeFolderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return file.left(slash);
}

bool writeFully(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);   // best effort: the rename itself has already happened
    ::close(fd);
}

constexpr char kTemporaryMark[] = ".~TM";

// A temporary file beside `target`, open for writing: "." + the target's name
// + ".~TM" + six characters, held under its owner's lock while it is written,
// so that one a crashed process left is known for what it is.  A symbolic
// link as the target is followed, so that the rewrite replaces the file it
// points to and the link stays.
struct TempFile {
    QByteArray target;
    QByteArray path;
    OwnerFile owner;
    int fd = -1;

    // staging: the folder the temporary file is made in when it is not the
    // target's own (on the same file system, so the rename stays one step).
    explicit TempFile(const QByteArray& destination, const QByteArray& staging = {}) {
        target = destination;
        char resolved[PATH_MAX];
        struct stat st;
        if (::lstat(destination.constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
            ::realpath(destination.constData(), resolved))
            target = QByteArray(resolved);
        QByteArray folder = nativeFolderOf(target);
        struct stat targetFolder, stagingFolder;
        if (!staging.isEmpty() && ::stat(folder.constData(), &targetFolder) == 0 &&
            ::stat(staging.constData(), &stagingFolder) == 0 && S_ISDIR(stagingFolder.st_mode) &&
            stagingFolder.st_dev == targetFolder.st_dev)
            folder = staging;
        const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            QByteArray candidate = folder + "/." + name + kTemporaryMark;
            for (int k = 0; k < 6; ++k) candidate += kLetters[QRandomGenerator::system()->bounded(62)];
            // Owned from before it has its name, so no tidying takes it.
            if (owner.Create(QFile::decodeName(candidate), 0600)) {
                path = candidate;
                fd = owner.Descriptor();
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    ~TempFile() {
        if (!path.isEmpty()) ::unlink(path.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Flushes, gives the file `mode` and renames it over the target while it
    // is still owned.
    bool commit(mode_t mode) {
        if (fd < 0) return false;
        ::fchmod(fd, mode);
        if (::fsync(fd) != 0) return false;
        if (::rename(path.constData(), target.constData()) != 0) return false;
        path.clear();
        owner.Close();
        fd = -1;
        syncFolder(nativeFolderOf(target));
        return true;
    }
};

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString octal(mode_t mode) { return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0')); }

// The mode and group a new private file gets in `folder`.
struct PrivateMode {
    mode_t mode = 0600;
    std::optional<gid_t> group;   // the folder's group, when it is shared
};

PrivateMode privateModeIn(const QByteArray& folder) {
    PrivateMode m;
    struct stat st;
    if (::stat(folder.constData(), &st) == 0 && (st.st_mode & S_IWGRP)) {
        m.mode = 0660;
        m.group = st.st_gid;
    }
    return m;
}

// Makes a missing private file (exclusively: a file made meanwhile by another
// process is left to the caller's tightening).
bool createPrivateFile(const QByteArray& file, QStringList* notices, bool* existed) {
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *existed = errno == EEXIST;
        if (!*existed && notices) *notices << QStringLiteral("%1 could not be created: %2").arg(QFile::decodeName(file), systemReason(errno));
        return false;
    }
    PrivateMode m = privateModeIn(nativeFolderOf(file));
    struct stat st;
    // A group the owner cannot give the file to leaves it owner-only.
    if (m.group && ::fstat(fd, &st) == 0 && st.st_gid != *m.group && ::fchown(fd, uid_t(-1), *m.group) != 0)
        m.mode = 0600;
    ::fchmod(fd, m.mode);   // exactly, whatever the umask
    ::close(fd);
    return true;
}

// Takes every bit for others away from an existing file; true when none is left.
bool tightenFile(const QByteArray& file, QStringList* notices) {
    struct stat st;
    if (::stat(file.constData(), &st) != 0 || !(st.st_mode & S_IRWXO)) return true;
    const mode_t tight = st.st_mode & 07770;
    const QString name = QFile::decodeName(file);
    if (::chmod(file.constData(), tight) != 0) {
        if (notices)
            *notices << QStringLiteral("%1 is open to every user (mode %2) and could not be made private: %3")
                            .arg(name, octal(st.st_mode), systemReason(errno));
        return false;
    }
    if (notices) *notices << QStringLiteral("%1 was open to every user: mode %2 changed to %3").arg(name, octal(st.st_mode), octal(tight));
    return true;
}

mode_t defaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st;
    return statNative(native(path), &st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st;
    return statNative(native(path), &st) && S_ISDIR(st.st_mode);
}

bool MakeFolder(const QString& path) {
    if (path.isEmpty()) return false;
    const QString target = paths::ToNative(path);
    QDir().mkpath(target);
    struct stat st;
    return statNative(QFile::encodeName(target), &st) && S_ISDIR(st.st_mode);
}

int64_t FileLength(const QString& path) {
    if (path.isEmpty()) return -1;
    struct stat st;
    if (!statNative(native(path), &st) || S_ISDIR(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

QString UnreachableReason(const QString& path) {
    if (path.isEmpty()) return {};
    struct stat st;
    if (statNative(native(path), &st) || errno == ENOENT || errno == ENOTDIR) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool RemoveFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QByteArray file = native(path);
    struct stat st;
    if (::lstat(file.constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(file.constData()) == 0;
}

bool RemoveFolder(const QString& path) {
    if (path.isEmpty()) return false;
    return ::rmdir(native(path).constData()) == 0;
}

bool RenameFile(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty()) return false;
    const QByteArray source = native(from);
    QByteArray target = native(to);
    // A rename that only changes the case of the name finds the file itself
    // as its target: give it the new spelling.
    if (target == source) target = nativeFolderOf(source) + '/' + QFile::encodeName(FileNamePart(to));
    if (::rename(source.constData(), target.constData()) == 0) return true;
    if (errno != EXDEV) return false;
    // Another file system (a drive that is a link elsewhere): copy, then
    // remove the original only once the copy is in place.
    if (!CopyFile(from, to)) return false;
    return ::unlink(source.constData()) == 0;
}

bool CopyFile(const QString& from, const QString& to) { return CopyFile(from, to, QString()); }

bool CopyFile(const QString& from, const QString& to, const QString& stagingFolder) {
    if (from.isEmpty() || to.isEmpty()) return false;
    const QByteArray source = native(from);
    QByteArray target = native(to);
    struct stat st;
    if (statNative(target, &st) && S_ISDIR(st.st_mode))
        target = QFile::encodeName(paths::ToNative(paths::Join(to, FileNamePart(from))));

    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat srcStat;
    if (::fstat(in, &srcStat) != 0 || !S_ISREG(srcStat.st_mode)) {
        ::close(in);
        return false;
    }
    TempFile temp(target, stagingFolder.isEmpty() ? QByteArray() : native(stagingFolder));
    bool ok = temp.fd >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = writeFully(temp.fd, buffer, n);
    }
    ::close(in);
    if (!ok) return false;
    // A copy keeps the source's last-write time, as on Windows.
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::futimens(temp.fd, times);
    return temp.commit(srcStat.st_mode & 07777);
}

std::optional<QByteArray> ReadAll(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    struct stat st;
    if (::fstat(file.handle(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data;
}

bool WriteAllAtomic(const QString& path, const QByteArray& data, QString* error) {
    FileReplacer file;
    const bool written = file.Open(path) && file.Write(data) && file.Commit();
    if (!written && error) *error = file.ErrorText();
    return written;
}

// --- FileReplacer ------------------------------------------------------------------

struct FileReplacer::Impl {
    static constexpr qsizetype kBufferSize = 1 << 16;
    std::unique_ptr<TempFile> temp;
    mode_t mode = 0;
    QByteArray buffer;
    QString nativePath;
    QString error;

    void fail(const QString& reason) {
        if (error.isEmpty()) error = reason;
    }
    void failWithErrno() { fail(QString::fromLocal8Bit(std::strerror(errno))); }
    // Bytes written to the temporary file so far.
    off_t written = 0;
    bool writeOut(const char* data, qsizetype size) {
        if (!writeFully(temp->fd, data, size)) {
            failWithErrno();
            return false;
        }
        // The block goes to the disk now, while the rest is made, so that
        // the flush at Commit waits only for the last of a large file (a
        // hint: Commit's fsync is what makes the file safe).
        ::sync_file_range(temp->fd, written, off_t(size), SYNC_FILE_RANGE_WRITE);
        written += off_t(size);
        return true;
    }
    bool flush() {
        if (!temp || !error.isEmpty()) return false;
        if (!buffer.isEmpty() && !writeOut(buffer.constData(), buffer.size())) return false;
        buffer.resize(0);   // keeps the reserved block: no reallocation per block written
        return true;
    }
};

FileReplacer::FileReplacer() : d(std::make_unique<Impl>()) {}
FileReplacer::~FileReplacer() = default;

bool FileReplacer::Open(const QString& path) {
    Discard();
    d->error.clear();
    d->nativePath = paths::ToNative(path);
    if (path.isEmpty()) {
        d->fail(QStringLiteral("No file name"));
        return false;
    }
    const QByteArray target = QFile::encodeName(d->nativePath);
    struct stat st;
    const bool exists = statNative(target, &st);
    if (exists && !S_ISREG(st.st_mode)) {
        d->fail(S_ISDIR(st.st_mode) ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                    : QStringLiteral("Not a regular file, so it is not replaced"));
        return false;
    }
    auto temp = std::make_unique<TempFile>(target);
    if (temp->fd < 0) {
        d->failWithErrno();
        return false;
    }
    d->temp = std::move(temp);
    d->mode = exists ? (st.st_mode & 07777) : defaultMode();
    d->buffer.reserve(Impl::kBufferSize);
    return true;
}

bool FileReplacer::IsOpen() const { return d->temp != nullptr; }

bool FileReplacer::Write(const char* data, qsizetype size) {
    if (!d->temp || !d->error.isEmpty()) return false;
    if (d->buffer.size() + size > Impl::kBufferSize && !d->flush()) return false;
    if (size >= Impl::kBufferSize) return d->writeOut(data, size);
    d->buffer.append(data, size);
    return true;
}

bool FileReplacer::Commit() {
    if (!d->temp) return false;
    bool ok = d->flush();
    if (ok && !d->temp->commit(d->mode)) {
        d->failWithErrno();
        ok = false;
    }
    d->temp.reset();
    d->buffer.clear();
    return ok;
}

void FileReplacer::Discard() {
    d->temp.reset();
    d->buffer.clear();
}

QString FileReplacer::NativePath() const { return d->nativePath; }
QString FileReplacer::TemporaryPath() const { return d->temp ? QFile::decodeName(d->temp->path) : QString(); }
QString FileReplacer::ErrorText() const { return d->error; }

bool CopyFileSayingWhy(const QString& from, const QString& to, QString& reason) {
    reason.clear();
    const QString source = paths::ToNative(from);
    const int in = from.isEmpty() ? -1 : ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        reason = source + QStringLiteral(": ") + systemReason(from.isEmpty() ? ENOENT : errno);
        return false;
    }
    struct stat srcStat;
    if (::fstat(in, &srcStat) != 0 || !S_ISREG(srcStat.st_mode)) {
        reason = source + QStringLiteral(": not a regular file");
        ::close(in);
        return false;
    }
    QString target = to;
    struct stat st;
    if (statNative(native(to), &st) && S_ISDIR(st.st_mode)) target = paths::Join(to, FileNamePart(from));
    FileReplacer out;
    bool ok = out.Open(target);
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = source + QStringLiteral(": ") + systemReason(errno);
            ok = false;
        }
        if (n <= 0) break;
        ok = out.Write(buffer, n);
    }
    ::close(in);
    if (ok) ok = out.Commit();
    if (!ok) {
        if (reason.isEmpty()) reason = out.NativePath() + QStringLiteral(": ") + out.ErrorText();
        return false;
    }
    // A copy keeps the source's last-write time, as CopyFile does.
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(out.NativePath()).constData(), times, 0);
    return true;
}

bool PreparePrivateFile(const QString& path, QStringList* notices, const QByteArray& signature) {
    if (path.isEmpty()) return false;
    const QByteArray file = native(path);
    // Only the program's own file is made private: a folder, a device or a
    // file of some other kind given in its place is refused and left as it was.
    struct stat present;
    if (::stat(file.constData(), &present) == 0) {
        const QString name = QFile::decodeName(file);
        if (!S_ISREG(present.st_mode)) {
            if (notices)
                *notices << QStringLiteral("%1 is not a file (%2): its mode is left as it was")
                                .arg(name, S_ISDIR(present.st_mode) ? QStringLiteral("a folder") : QStringLiteral("not a regular file"));
            return false;
        }
        if (!signature.isEmpty() && present.st_size > 0) {
            QFile existing(QFile::decodeName(file));
            if (!existing.open(QIODevice::ReadOnly)) {
                // one the account may not read is not judged by its content
                if (notices)
                    *notices << QStringLiteral("%1 cannot be read (%2): its mode is left as it was")
                                    .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            const QByteArray head = existing.read(signature.size());
            if (head != signature) {
                if (notices) *notices << QStringLiteral("%1 is not a file of this program: its mode is left as it was").arg(name);
                return false;
            }
        }
    }
    bool existed = false;
    if (!createPrivateFile(file, notices, &existed) && !existed) return false;
    bool ok = tightenFile(file, notices);
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const QByteArray sideFile = file + side;
        struct stat st;
        if (::lstat(sideFile.constData(), &st) == 0 && S_ISREG(st.st_mode)) ok = tightenFile(sideFile, notices) && ok;
    }
    return ok;
}

double LastWriteTime(const QString& path) {
    if (path.isEmpty()) return 0;
    struct stat st;
    if (!statNative(native(path), &st)) return 0;
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return vb::ToVbDate(QDateTime::fromMSecsSinceEpoch(ms));
}

bool SetLastWriteTime(const QString& path, double vbDate) {
    if (path.isEmpty() || !std::isfinite(vbDate)) return false;
    const QDateTime when = vb::FromVbDate(vbDate);
    if (!when.isValid()) return false;
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    times[1].tv_nsec = long((ms - qint64(times[1].tv_sec) * 1000) * 1000000);
    return ::utimensat(AT_FDCWD, native(path).constData(), times, 0) == 0;
}

QString FolderPart(const QString& path) {
    const qsizetype sep = lastSeparator(path);
    if (sep < 0) return {};
    if (sep == 0) return path.left(1);   // a file in a native root folder
    return path.left(sep);
}

QString FileNamePart(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString FileBaseName(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileExtension(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString RemoveExtension(const QString& path) {
    const QString extension = FileExtension(path);
    if (extension.isEmpty() && !FileNamePart(path).endsWith(u'.')) return path;
    return path.left(path.size() - extension.size() - 1);
}

QString TempFolder() {
    const QByteArray tmp = qgetenv("TMPDIR");
    if (!tmp.isEmpty()) {
        QString folder = QFile::decodeName(tmp);
        if (!folder.endsWith(u'/')) folder += u'/';
        return folder;
    }
    const QString folder = QStringLiteral("c:\\temp\\");
    MakeFolder(folder);
    return folder;
}

unsigned NewFileMode() { return defaultMode(); }

bool IsTemporaryFileName(const QString& name) {
    const qsizetype mark = name.size() - 6 - 4;
    return name.startsWith(u'.') && mark > 1 && name.mid(mark, 4) == QLatin1String(kTemporaryMark);
}

int RemoveStaleTemporaryFiles(const QString& folder, QStringList* notRemoved) {
    int removed = 0;
    for (const QString& name : paths::ListDirectory(folder, QStringLiteral(".*"))) {
        if (!IsTemporaryFileName(name)) continue;
        const QString path = paths::Join(folder, name);
        // Claimed and removed; or, when another account wrote it and this
        // one may not open it for writing, removed through the folder if
        // nobody owns it.
        OwnerFile left;
        bool gone;
        if (left.Claim(path)) gone = left.Remove();
        else if (errno == EACCES || errno == EPERM) gone = RemoveUnowned(path);
        else continue;   // owned, or gone meanwhile
        if (gone) ++removed;
        else if (errno != EBUSY && notRemoved)
            notRemoved->push_back(paths::ToNative(path) + QStringLiteral(": ") + systemReason(errno));
    }
    return removed;
}

QString CreateUniqueFile(const QString& folder, const QString& prefix, const QString& extension) {
    if (!FolderExists(folder)) return {};
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    for (int n = 1; n < 1000000; ++n) {
        const QString candidate = paths::Join(folder, prefix + QString::number(n) + suffix);
        // Private: a temporary file may hold a cart's audio or notes.
        const int fd = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace orvale::platform::fs

#include "platform/OwnerFile.h"

#include "platform/Paths.h"

#include <QFile>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvale::platform {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(paths::ToNative(path)); }

QByteArray folderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return file.left(slash);
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The same file behind the descriptor and the name.
bool sameFile(int fd, const QByteArray& path) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool lockWhole(int fd, short type) {
    struct flock whole;
    std::memset(&whole, 0, sizeof whole);
    whole.l_type = type;
    whole.l_whence = SEEK_SET;   // l_len 0: the whole file
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// The folder's own lock, held while a claim, a removal of an unowned file or
// a creation without an unnamed file looks and acts, so that none of them
// acts on a file another has just taken.  Each holds it for a few system
// calls only.  Where the folder cannot be locked (no read access to it, a
// network file system that locks only files opened for writing) the steps
// go on without it.
class FolderGuard {
public:
    explicit FolderGuard(const QByteArray& file) {
        fd_ = openRetrying(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        int rc;
        do rc = ::flock(fd_, LOCK_EX);
        while (rc < 0 && errno == EINTR);
    }
    ~FolderGuard() {
        const int error = errno;
        if (fd_ >= 0) ::close(fd_);
        errno = error;
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    int fd_ = -1;
};

// Whether the system's table of locks holds one on the file `st` describes:
// for a file this account may not open.  Lines are "n: KIND ADVISORY TYPE
// pid major:minor:inode start end" with the device in hex; "->" marks a
// waiter, which holds nothing.
bool lockedInTable(const struct stat& st) {
    FILE* table = std::fopen("/proc/locks", "re");
    if (!table) return false;
    bool locked = false;
    char line[256];
    while (!locked && std::fgets(line, sizeof line, table)) {
        if (std::strstr(line, "->")) continue;
        char* rest = nullptr;
        for (char* word = ::strtok_r(line, " \t\n", &rest); word; word = ::strtok_r(nullptr, " \t\n", &rest)) {
            unsigned major = 0, minor = 0;
            uintmax_t inode = 0;
            if (std::sscanf(word, "%x:%x:%" SCNuMAX, &major, &minor, &inode) == 3) {
                locked = major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == uintmax_t(st.st_ino);
                break;
            }
        }
    }
    std::fclose(table);
    return locked;
}

bool ownedFile(const QByteArray& file) {
    const int fd = openRetrying(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        struct stat st;
        return (errno == EACCES || errno == EPERM) && ::stat(file.constData(), &st) == 0 && lockedInTable(st);
    }
    struct flock whole;
    std::memset(&whole, 0, sizeof whole);
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool owned = ::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
    ::close(fd);
    return owned;
}

} // namespace

bool LockAsOwner(int fd) { return lockWhole(fd, F_WRLCK); }

bool IsOwned(const QString& path) { return ownedFile(native(path)); }

bool RemoveUnowned(const QString& path) {
    const QByteArray file = native(path);
    if (file.isEmpty()) return true;
    FolderGuard guard(file);
    struct stat st;
    if (::lstat(file.constData(), &st) != 0) return errno == ENOENT;
    if (ownedFile(file)) {
        errno = EBUSY;
        return false;
    }
    return ::unlink(file.constData()) == 0 || errno == ENOENT;
}

OwnerFile::~OwnerFile() { Close(); }

OwnerFile::OwnerFile(OwnerFile&& other) noexcept
    : fd_(other.fd_), native_(std::move(other.native_)), nameSynced_(other.nameSynced_), readOnly_(other.readOnly_) {
    other.fd_ = -1;
}

OwnerFile& OwnerFile::operator=(OwnerFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        native_ = std::move(other.native_);
        nameSynced_ = other.nameSynced_;
        readOnly_ = other.readOnly_;
        other.fd_ = -1;
    }
    return *this;
}

bool OwnerFile::Create(const QString& path, unsigned mode) {
    Close();
    const QByteArray file = native(path);
    if (file.isEmpty()) return false;
    // An unnamed file, locked, then given its name: the name never stands
    // for an unowned file.
    int fd = openRetrying(folderOf(file).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (fd >= 0) {
        char procPath[64];
        std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
        if (!LockAsOwner(fd) || ::linkat(AT_FDCWD, procPath, AT_FDCWD, file.constData(), AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
    } else {
        // File systems without unnamed files: the name first, the lock at once.
        FolderGuard guard(file);
        fd = openRetrying(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (fd < 0) return false;
        if (!LockAsOwner(fd)) {
            ::close(fd);
            ::unlink(file.constData());
            errno = EAGAIN;
            return false;
        }
    }
    fd_ = fd;
    native_ = file;
    nameSynced_ = false;
    readOnly_ = false;
    return true;
}

bool OwnerFile::Claim(const QString& path) {
    Close();
    const QByteArray file = native(path);
    FolderGuard guard(file);
    // A file of another account that this one may read but not write is
    // claimed to be read and removed: a shared lock, which keeps owners out
    // as the owner's lock does.
    bool readOnly = false;
    int fd = openRetrying(file.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        const int denied = errno;
        fd = openRetrying(file.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) errno = denied;
        readOnly = fd >= 0;
    }
    if (fd < 0) return false;
    if (!lockWhole(fd, readOnly ? F_RDLCK : F_WRLCK) || !sameFile(fd, file)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    native_ = file;
    nameSynced_ = true;
    readOnly_ = readOnly;
    return true;
}

bool OwnerFile::Append(const QByteArray& bytes) {
    if (fd_ < 0) return false;
    off_t at = ::lseek(fd_, 0, SEEK_END);
    if (at < 0) return false;
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, data, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= size_t(n);
        at += n;
    }
    if (::fsync(fd_) != 0) return false;
    if (!nameSynced_) {
        syncFolder(folderOf(native_));
        nameSynced_ = true;
    }
    return true;
}

std::optional<QByteArray> OwnerFile::ReadAll() const {
    if (fd_ < 0) return std::nullopt;
    QByteArray out;
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        out.append(buffer, n);
        at += n;
    }
    return out;
}

bool OwnerFile::Remove() {
    if (fd_ < 0) return false;
    bool removed;
    {
        // The name goes only while it is still this file's: a shared claim
        // is one of several, and another may have removed it and a new
        // owner made the name anew.
        FolderGuard guard(native_);
        removed = !sameFile(fd_, native_) || ::unlink(native_.constData()) == 0 || errno == ENOENT;
    }
    Close();
    return removed;
}

void OwnerFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace orvale::platform

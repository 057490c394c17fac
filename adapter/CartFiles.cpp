#include "adapter/CartFiles.h"

#include "adapter/FileErrors.h"
#include "components/helpers/FileHelper.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvale {
namespace {

constexpr int kBaseLength = 8;

QByteArray native(const QString& path) { return QFile::encodeName(platform::paths::ToNative(path)); }

std::shared_ptr<CartFileOperations>& installed() {
    static std::shared_ptr<CartFileOperations> ops;
    return ops;
}

} // namespace

bool CartFile::IsAudio() const {
    return platform::fs::FileExtension(Name).compare(QLatin1String("WAV"), Qt::CaseInsensitive) == 0;
}

std::vector<CartFile> ListCartFiles(const QString& folder, const QString& base) {
    std::vector<CartFile> files;
    if (folder.isEmpty() || base.size() != kBaseLength) return files;
    for (const QString& name : platform::paths::ListDirectory(folder, base + QLatin1Char('*'))) {
        if (name.size() < kBaseLength || name.left(kBaseLength).compare(base, Qt::CaseInsensitive) != 0) continue;
        if (name.size() > kBaseLength && name.at(kBaseLength) != QLatin1Char('.') &&
            name.at(kBaseLength) != QLatin1Char('-'))
            continue;
        files.push_back({name, name.mid(kBaseLength)});
    }
    return files;
}

QString SuffixWithoutExtension(const QString& suffix) {
    const qsizetype dot = suffix.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? suffix : suffix.left(dot);
}

CartFileOperations::~CartFileOperations() = default;

int32_t CartFileOperations::Copy(const QString& from, const QString& to, const QString& caption,
                                 bool useProgress) {
    if (platform::fs::FileExists(to)) return kErrPathFileAccess;
    if (useProgress) return helpers::Files().CopyFileWithProgress(from, to, caption, 0, false, true) == 0 ? 0 : kErrPathFileAccess;
    return platform::fs::CopyFile(from, to) ? 0 : kErrPathFileAccess;
}

int32_t CartFileOperations::Rename(const QString& from, const QString& to) {
    const QByteArray a = native(from), b = native(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return FileErrorFromErrno(errno);
    // A file system without the no-replace rename.
    if (::access(b.constData(), F_OK) == 0) return kErrPathFileAccess;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : FileErrorFromErrno(errno);
}

int32_t CartFileOperations::Remove(const QString& path) {
    return ::unlink(native(path).constData()) == 0 ? 0 : FileErrorFromErrno(errno);
}

CartFileOperations& CartFileOps() {
    static CartFileOperations real;
    return installed() ? *installed() : real;
}

void SetCartFileOperations(std::shared_ptr<CartFileOperations> operations) { installed() = std::move(operations); }

FileJournal::~FileJournal() { Rollback(); }

int32_t FileJournal::Copy(const QString& from, const QString& to, const QString& caption, bool useProgress) {
    const int32_t result = CartFileOps().Copy(from, to, caption, useProgress);
    if (result == 0) steps_.push_back({true, from, to});
    return result;
}

int32_t FileJournal::Rename(const QString& from, const QString& to) {
    const int32_t result = CartFileOps().Rename(from, to);
    if (result == 0) steps_.push_back({false, from, to});
    return result;
}

void FileJournal::Rollback() {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        const int32_t result = it->copied ? CartFileOps().Remove(it->to) : CartFileOps().Rename(it->to, it->from);
        if (result != 0)
            WriteDebugLog(QStringLiteral("Could not take back the change of ") + it->from + QStringLiteral(" to ") +
                              it->to,
                          5);
    }
    steps_.clear();
}

void FileJournal::Commit() { steps_.clear(); }

ReservedBase::ReservedBase(const QString& folder) : folder_(folder) {
    if (!platform::fs::FolderExists(folder)) return;
    const QStringList taken = platform::paths::ListDirectory(folder, QStringLiteral("~OV*"), platform::paths::ListKind::Both);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString candidate =
            QStringLiteral("~OV") + QString::number(QRandomGenerator::global()->bounded(100000)).rightJustified(5, QLatin1Char('0'));
        bool used = false;
        for (const QString& name : taken)
            if (name.left(kBaseLength).compare(candidate, Qt::CaseInsensitive) == 0) used = true;
        if (used) continue;
        const QString reservation = platform::paths::Join(folder, candidate + QStringLiteral(".~RS"));
        const int fd = ::open(native(reservation).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        ::close(fd);
        base_ = candidate;
        reservation_ = reservation;
        return;
    }
}

ReservedBase::~ReservedBase() {
    if (!reservation_.isEmpty()) platform::fs::RemoveFile(reservation_);
}

QString ReservedBase::Path(const QString& suffix) const { return platform::paths::Join(folder_, base_ + suffix); }

} // namespace orvale

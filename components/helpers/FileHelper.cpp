/*
 * Answers file and folder questions by passing paths to the platform's file-system layer, and adds
 * rules for empty paths, failure messages and progress. File times are the exception: they are
 * read and set through Qt itself, so the path is first translated to native form, and one pair of
 * functions converts between Qt's milliseconds and the 100 ns count. Both copy methods drive the
 * UI service's progress display in the same order: 0, then 100 on success, then -1. The helper
 * holds no state between calls.
 */
#include "components/helpers/FileHelper.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvale::helpers {
namespace {

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifferenceMs = 11644473600000LL;

// The factor 10000 turns milliseconds into 100 ns steps after the shift to the 1601 start, so
// 1970-01-01 00:00 UTC gives 116444736000000000. An invalid time gives 0, which FileTimes uses for
// unknown.
int64_t toFileTime(const QDateTime& when) {
    if (!when.isValid()) return 0;
    return (when.toMSecsSinceEpoch() + kEpochDifferenceMs) * 10000;
}

// The division drops everything below a millisecond, so the last four decimal digits of a file
// time do not survive.
QDateTime fromFileTime(int64_t fileTime) {
    return QDateTime::fromMSecsSinceEpoch(fileTime / 10000 - kEpochDifferenceMs, Qt::UTC);
}

} // namespace

bool FileHelper::FileExists(const QString& path) const {
    return !path.isEmpty() && platform::fs::FileExists(path);
}

bool FileHelper::FolderExists(const QString& path) const {
    return !path.isEmpty() && platform::fs::FolderExists(path);
}

bool FileHelper::MakeFolder(const QString& path, bool silent) const {
    if (FolderExists(path)) return true;
    // An empty path is not passed on to the platform; it counts as a failure and so brings up the
    // message unless silent.
    if (!path.isEmpty() && platform::fs::MakeFolder(path)) return true;
    if (!silent)
        platform::Ui().MsgBox(QStringLiteral("The folder ") + path + QStringLiteral(" could not be created."),
                              platform::mb::Exclamation, platform::ApplicationTitle());
    return false;
}

double FileHelper::FileLength(const QString& path) const {
    if (path.isEmpty()) return -1.0;
    return static_cast<double>(platform::fs::FileLength(path));
}

QString FileHelper::FileExtension(const QString& name) const { return platform::fs::FileExtension(name); }
QString FileHelper::FileNamePart(const QString& path) const { return platform::fs::FileNamePart(path); }
QString FileHelper::FolderPart(const QString& path, int32_t) const { return platform::fs::FolderPart(path); }
QString FileHelper::FileBaseName(const QString& path) const { return platform::fs::FileBaseName(path); }
QString FileHelper::RemoveExtension(const QString& path) const { return platform::fs::RemoveExtension(path); }

// The documents folder comes from Qt, with forward slashes; the others are fixed texts in Windows
// form.
QString FileHelper::SpecialFolder(int32_t shellFolder) const {
    switch (shellFolder) {
    case CSIDL_PROGRAM_FILES: return QStringLiteral("c:\\Program Files");
    case CSIDL_PROGRAM_FILES_COMMON: return QStringLiteral("c:\\Program Files\\Common Files");
    case 36: return QStringLiteral("c:\\Windows");             // the Windows folder
    case 37: return QStringLiteral("c:\\Windows\\System32");   // the system folder
    case CSIDL_PERSONAL: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    default: return {};
    }
}

bool FileHelper::GetFileTimes(const QString& path, FileTimes& times) const {
    times = FileTimes{};
    if (!FileExists(path)) return false;
    const QFileInfo info(platform::paths::ToNative(path));
    // Not every file system records a birth time; the time of the last metadata change then stands
    // in for it.
    times.CreationTime = toFileTime(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
    times.LastWriteTime = toFileTime(info.lastModified());
    times.LastAccessTime = toFileTime(info.lastRead());
    return true;
}

bool FileHelper::SetLastWriteTime(const QString& path, int64_t fileTime) const {
    // A time of 0 means unknown in FileTimes, so it is refused here instead of being written as a
    // date in 1601.
    if (!FileExists(path) || fileTime <= 0) return false;
    QFile file(platform::paths::ToNative(path));
    // Qt sets file times only on an open file; ReadOnly neither creates nor truncates it.
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.setFileTime(fromFileTime(fileTime), QFileDevice::FileModificationTime);
}

int32_t FileHelper::CopyFileWithProgress(const QString& source, const QString& target,
                                         const QString& caption, intptr_t, bool, bool) const {
    auto& ui = platform::Ui();
    ui.Progress(0, caption);
    const bool copied = FileExists(source) && platform::fs::CopyFile(source, target);
    if (copied) ui.Progress(100, caption);
    ui.Progress(-1, {});
    return copied ? 0 : 1;
}

int32_t FileHelper::CopyFileWithProgress(const QString& source, const QString& target, const QString& caption,
                                         QString& reason) const {
    auto& ui = platform::Ui();
    ui.Progress(0, caption);
    // No FileExists test comes first here, unlike in the other copy: it would end the call with
    // nothing written to `reason`.
    const bool copied = platform::fs::CopyFileSayingWhy(source, target, reason);
    if (copied) ui.Progress(100, caption);
    ui.Progress(-1, {});
    return copied ? 0 : 1;
}

FileHelper& Files() {
    static FileHelper helper;
    return helper;
}

} // namespace orvale::helpers

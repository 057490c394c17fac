/*
 * Turns the database path and its two write-ahead companions into device and inode numbers, then
 * looks for those numbers in the text of /proc/locks. File names play no part in the match, so a
 * lock taken through another path or link to the same file counts too. One matching line answers
 * true; with none of the files found, or a table that cannot be opened, the answer is false.
 */
#include "engine/core/DatabaseFileInUse.h"
#include "platform/Paths.h"
#include <QFile>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace orvale {
namespace {

struct FileId {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long long inode = 0;
};

bool idOf(const QString& nativePath, FileId& id) {
    struct stat info {};
    if (::stat(QFile::encodeName(nativePath).constData(), &info) != 0) return false;
    id.major = major(info.st_dev);
    id.minor = minor(info.st_dev);
    id.inode = static_cast<unsigned long long>(info.st_ino);
    return true;
}

// A lock-table line names its file as "<major>:<minor>:<inode>", the device
// numbers in hex.
bool lineNames(const QString& line, const FileId& id) {
    // The first field whose three parts all parse decides the line. "08:01:1234" gives major 8,
    // minor 1 and inode 1234, while a leading "1:" splits into two parts and is passed over.
    for (const QString& field : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = field.split(QLatin1Char(':'));
        if (parts.size() != 3) continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        const unsigned major = parts[0].toUInt(&ok1, 16), minor = parts[1].toUInt(&ok2, 16);
        const unsigned long long inode = parts[2].toULongLong(&ok3, 10);
        if (ok1 && ok2 && ok3) return major == id.major && minor == id.minor && inode == id.inode;
    }
    return false;
}

} // namespace

bool DatabaseFileInUse(const QString& path) {
    const QString native = platform::paths::ToNative(path);
    std::vector<FileId> files;
    for (const QString& name : {native, native + QStringLiteral("-shm"), native + QStringLiteral("-wal")}) {
        FileId id;
        if (idOf(name, id)) files.push_back(id);
    }
    if (files.empty()) return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    for (const QString& line : QString::fromLatin1(table.readAll()).split(QLatin1Char('\n')))
        for (const FileId& id : files)
            if (lineNames(line, id)) return true;
    return false;
}

} // namespace orvale

#include "Common/General/MissingStorage.h"
#include "platform/Paths.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace orvale {
namespace {

// The system's reason when `path` is not there as the kind `wanted`
// (S_IFDIR or S_IFREG); empty when it is.
QString Absence(const QString& path, mode_t wanted) {
    if (path.trimmed().isEmpty()) return QString::fromLocal8Bit(std::strerror(ENOENT));
    struct stat st;
    if (::stat(QFile::encodeName(platform::paths::ToNative(path)).constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if ((st.st_mode & S_IFMT) == wanted) return {};
    return QString::fromLocal8Bit(std::strerror(wanted == S_IFDIR ? ENOTDIR : EISDIR));
}

} // namespace

QString FolderAbsence(const QString& path) { return Absence(path, S_IFDIR); }
QString FileAbsence(const QString& path) { return Absence(path, S_IFREG); }

QString MissingStorageText(const QString& what, const QString& path, const QString& reason) {
    return what + QStringLiteral(" '") + path + QStringLiteral("' (") + platform::paths::ToNative(path) +
           QStringLiteral("): ") + reason;
}

} // namespace orvale

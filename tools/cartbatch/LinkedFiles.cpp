#include "tools/cartbatch/LinkedFiles.h"
#include "adapter/CartFiles.h"
#include "platform/FileSystem.h"

namespace orvale {

QString LinkedNameBase(const std::array<QString, 3>& parts, QChar separator, bool includeEmpty) {
    const QString joint = QStringLiteral(" ") + separator + QStringLiteral(" ");
    QString name;
    for (QString part : parts) {
        part.remove(separator);
        name += part;
        if (!part.isEmpty() || includeEmpty) name += joint;
    }
    if (name.endsWith(joint)) name.chop(joint.size());
    return name;
}

bool IsPortableFileName(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
    return !name.isEmpty();
}

bool MoveWithoutReplacing(const QString& from, const QString& to) {
    CartFileOperations files;
    return files.Rename(from, to) == 0;
}

QString MoveToFreeName(const QString& from, const QString& folder, const QString& base, const QString& extension,
                       const std::function<bool(const QString& candidate)>& beforeMove) {
    if (!platform::fs::FileExists(from)) return {};
    for (int32_t attempt = 1; attempt < 100000; ++attempt) {
        const QString name = base + (attempt > 1 ? QStringLiteral(" ") + QString::number(attempt) : QString()) +
                             QStringLiteral(".") + extension;
        if (!IsPortableFileName(name)) return {};
        const QString candidate = folder + QStringLiteral("\\") + name;
        if (platform::fs::FileExists(candidate) || platform::fs::FolderExists(candidate)) continue;
        if (beforeMove && !beforeMove(candidate)) return {};
        if (MoveWithoutReplacing(from, candidate)) return candidate;
        // Taken between the look and the move: the next name; any other
        // failure ends the attempts.
        if (!platform::fs::FileExists(candidate)) return {};
    }
    return {};
}

} // namespace orvale

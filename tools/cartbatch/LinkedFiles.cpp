/*
 * Builds readable file names for cart audio and moves files to them without replacing others.
 * MoveToFreeName passes each numbered candidate through the name rules, the caller's checks and a
 * look at the disk, then hands it to MoveWithoutReplacing. That look is only a first sieve: the
 * rename's own result decides, since the name may be taken in between.
 */
#include "tools/cartbatch/LinkedFiles.h"
#include "adapter/CartFiles.h"
#include "platform/FileSystem.h"
#include <QRegularExpression>

namespace orvale {

// With '-' the parts "A-B", "" and "C" give "AB - C", or "AB -  - C" when empty parts are
// included. The separator is removed before the test, so a part made only of separators counts as
// empty.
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

namespace {

QRegularExpressionMatch storeNameMatch(const QString& name) {
    static const QRegularExpression storeName(QStringLiteral("^OVL([0-9]{5,})(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    return storeName.match(name);
}

} // namespace

// "OVL01004.wav" gives 1004. Digits too large for an int make toInt fail, so such a name gives 0
// although IsStoreFileName accepts it.
int32_t StoreFileNumber(const QString& name) {
    const QRegularExpressionMatch match = storeNameMatch(name);
    bool ok = false;
    const int32_t number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok ? number : 0;
}

bool IsStoreFileName(const QString& name) { return storeNameMatch(name).hasMatch(); }

bool MoveWithoutReplacing(const QString& from, const QString& to) {
    CartFileOperations files;
    return files.Rename(from, to) == 0;
}

QString MoveToFreeName(const QString& from, const QString& folder, const QString& base, const QString& extension,
                       const std::function<bool(const QString& candidate)>& beforeMove,
                       const std::function<bool(const QString& candidate)>& taken) {
    if (!platform::fs::FileExists(from)) return {};
    // The first try is the plain base, then "base 2", "base 3" and so on up to 99999.
    for (int32_t attempt = 1; attempt < 100000; ++attempt) {
        const QString name = base + (attempt > 1 ? QStringLiteral(" ") + QString::number(attempt) : QString()) +
                             QStringLiteral(".") + extension;
        // Another number would not cure a forbidden character, so the search ends here instead of
        // going on.
        if (!IsPortableFileName(name)) return {};
        const QString candidate = folder + QStringLiteral("\\") + name;
        // A store file name belongs to its cart even while that cart is
        // empty: its next import would overwrite the linked audio.
        if (IsStoreFileName(name) || (taken && taken(candidate))) continue;
        if (platform::fs::FileExists(candidate) || platform::fs::FolderExists(candidate)) continue;
        // Told last, right before the rename, so on success the newest candidate told is the path
        // returned.
        if (beforeMove && !beforeMove(candidate)) return {};
        if (MoveWithoutReplacing(from, candidate)) return candidate;
        // Taken between the look and the move: the next name; any other
        // failure ends the attempts.
        if (!platform::fs::FileExists(candidate)) return {};
    }
    return {};
}

} // namespace orvale

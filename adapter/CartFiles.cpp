/*
 * Finds the files that belong to a cart's base name, carries out the file steps of a multi-file
 * change, and manages the reserved bases such a change works under. A ReservedBase picks an unused
 * base and holds its owner file until it is destroyed. The clean-up relies on that file: a
 * reservation it can claim has no living holder, so what lies under that base may go, apart from
 * plans and the names to keep. Files are removed first and their reservations last.
 */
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

// Both kinds of base have this length: three leading characters and five digits.
constexpr int kBaseLength = 8;
const QString kReservationSuffix = QStringLiteral(".~RS");
const QString kPlanSuffix = QStringLiteral(".~TX");

QByteArray native(const QString& path) { return QFile::encodeName(platform::paths::ToNative(path)); }

// A staging folder's files, then the folder.
void removeFolderAndFiles(const QString& folder) {
    for (const QString& name : platform::paths::ListDirectory(folder, QStringLiteral("*")))
        platform::fs::RemoveFile(platform::paths::Join(folder, name));
    platform::fs::RemoveFolder(folder);
}

} // namespace

bool CartFile::IsAudio() const {
    return platform::fs::FileExtension(Name).compare(QLatin1String("WAV"), Qt::CaseInsensitive) == 0;
}

std::vector<CartFile> ListCartFiles(const QString& folder, const QString& base) {
    std::vector<CartFile> files;
    // A base of another length cannot be matched by the fixed offsets below, so it gives an empty
    // list.
    if (folder.isEmpty() || base.size() != kBaseLength) return files;
    for (const QString& name : platform::paths::ListDirectory(folder, base + QLatin1Char('*'))) {
        if (name.size() < kBaseLength || name.left(kBaseLength).compare(base, Qt::CaseInsensitive) != 0) continue;
        // The pattern "OVL10000*" also finds "OVL100001.WAV"; its ninth character is "1", neither
        // "." nor "-", so it is passed over. A name that is just the base is accepted with an
        // empty suffix.
        if (name.size() > kBaseLength && name.at(kBaseLength) != QLatin1Char('.') &&
            name.at(kBaseLength) != QLatin1Char('-'))
            continue;
        files.push_back({name, name.mid(kBaseLength)});
    }
    return files;
}

QString SuffixWithoutExtension(const QString& suffix) {
    // Only the last dot counts: "-2.A.WAV" gives "-2.A". A suffix without a dot comes back whole.
    const qsizetype dot = suffix.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? suffix : suffix.left(dot);
}

CartFileOperations::~CartFileOperations() = default;

int32_t CartFileOperations::Copy(const QString& from, const QString& to, const QString& caption,
                                 bool useProgress) {
    // An existing target is refused before either way of copying starts. Every failure here gives
    // the same error number, without the system's reason.
    if (platform::fs::FileExists(to)) return kErrPathFileAccess;
    if (useProgress) return helpers::Files().CopyFileWithProgress(from, to, caption, 0, false, true) == 0 ? 0 : kErrPathFileAccess;
    return platform::fs::CopyFile(from, to) ? 0 : kErrPathFileAccess;
}

int32_t CartFileOperations::Rename(const QString& from, const QString& to) {
    const QByteArray a = native(from), b = native(to);
    // RENAME_NOREPLACE has the kernel check for the target and rename in one step; a plain
    // rename() would silently replace an existing file.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL (flag not supported by the file system) and ENOSYS (call not in the kernel) lead on
    // to the fallback. Any other error, such as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return FileErrorFromErrno(errno);
    // A file system without the no-replace rename.
    if (::access(b.constData(), F_OK) == 0) return kErrPathFileAccess;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : FileErrorFromErrno(errno);
}

int32_t CartFileOperations::Remove(const QString& path) {
    return ::unlink(native(path).constData()) == 0 ? 0 : FileErrorFromErrno(errno);
}

void CartFileOperations::StepDone() {}

bool IsReservedBaseName(const QString& name) {
    // Only the first eight characters are tested, so "~OV00042.WAV" passes as well as the bare
    // base. The length check also keeps at(k) within the text.
    if (name.size() < kBaseLength || !name.startsWith(QLatin1String("~OV"), Qt::CaseInsensitive)) return false;
    for (int k = 3; k < kBaseLength; ++k)
        if (!name.at(k).isDigit()) return false;
    return true;
}

// Every way out other than success leaves base_ empty, so the owner must ask IsValid() before
// using the base.
ReservedBase::ReservedBase(const QString& folder) : folder_(folder) {
    if (!platform::fs::FolderExists(folder)) return;
    // Folders are listed too, because a staging folder occupies a base just as a file does.
    const QStringList taken = platform::paths::ListDirectory(folder, QStringLiteral("~OV*"), platform::paths::ListKind::Both);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Padded to five digits: 42 gives "~OV00042".
        const QString candidate =
            QStringLiteral("~OV") + QString::number(QRandomGenerator::global()->bounded(100000)).rightJustified(5, QLatin1Char('0'));
        bool used = false;
        // Any entry under the candidate makes it used, even when no reservation file stands beside
        // it.
        for (const QString& name : taken)
            if (name.left(kBaseLength).compare(candidate, Qt::CaseInsensitive) == 0) used = true;
        if (used) continue;
        const QString reservation = platform::paths::Join(folder, candidate + kReservationSuffix);
        if (!reservation_.Create(reservation)) {
            // If the reservation exists now, somebody else took the base after the listing, and
            // another number is tried. Otherwise the file cannot be created in this folder and
            // more attempts would not help.
            if (platform::fs::FileExists(reservation)) continue;
            return;
        }
        base_ = candidate;
        return;
    }
}

ReservedBase::~ReservedBase() {
    // Only the reservation goes here. Files still lying under the base are left for
    // RemoveStaleReservations.
    if (reservation_.IsOpen()) reservation_.Remove();
}

// With an invalid base this would be the folder and the bare suffix.
QString ReservedBase::Path(const QString& suffix) const { return platform::paths::Join(folder_, base_ + suffix); }

bool ReservedBase::NotePlan(const QString& planPath) {
    // Percent encoding keeps a line break in the path from splitting the entry, so each plan stays
    // on one line for PlansNamedIn to decode.
    return reservation_.IsOpen() && reservation_.Append("PLAN " + planPath.toUtf8().toPercentEncoding() + '\n');
}

QStringList PlansNamedIn(const QByteArray& reservationBytes) {
    QStringList plans;
    for (const QByteArray& line : reservationBytes.split('\n'))
        if (line.startsWith("PLAN ")) plans << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5)));
    return plans;
}

void RemoveStaleReservations(const QString& folder, const std::set<QString>& keep) {
    if (!platform::fs::FolderExists(folder)) return;
    const QStringList names = platform::paths::ListDirectory(folder, QStringLiteral("~OV*"), platform::paths::ListKind::Both);
    // The bases still owned, and the stale reservations, claimed meanwhile.
    std::set<QString> owned;
    std::vector<std::pair<QString, platform::OwnerFile>> claimed;
    // First pass, over reservation files only: a successful claim shows that the holder is gone,
    // and the claim is kept while the files are removed. A failed claim marks the base as owned.
    for (const QString& name : names) {
        if (!IsReservedBaseName(name) || name.mid(kBaseLength).compare(kReservationSuffix, Qt::CaseInsensitive) != 0)
            continue;
        const QString base = name.left(kBaseLength).toUpper();
        platform::OwnerFile reservation;
        if (reservation.Claim(platform::paths::Join(folder, name))) claimed.emplace_back(base, std::move(reservation));
        else owned.insert(base);
    }
    int removed = 0;
    for (const QString& name : names) {
        if (!IsReservedBaseName(name)) continue;
        const QString base = name.left(kBaseLength).toUpper();
        const QString suffix = name.mid(kBaseLength);
        // Reservations wait for the last loop, and plans are left alone even when their base is
        // stale.
        if (owned.count(base) || suffix.compare(kReservationSuffix, Qt::CaseInsensitive) == 0 ||
            suffix.compare(kPlanSuffix, Qt::CaseInsensitive) == 0)
            continue;
        if (keep.count(name.toUpper())) continue;
        // A base reserved after the listing began is not stale.
        bool claimedBase = false;
        for (const auto& c : claimed) claimedBase = claimedBase || c.first == base;
        if (!claimedBase && platform::IsOwned(platform::paths::Join(folder, base + kReservationSuffix))) continue;
        const QString path = platform::paths::Join(folder, name);
        if (platform::fs::FolderExists(path)) removeFolderAndFiles(path);
        else platform::fs::RemoveFile(path);
        ++removed;
    }
    for (auto& [base, reservation] : claimed) {
        // A reservation whose files are kept for a plan not yet recovered stays.
        bool kept = false;
        // Both sides are upper case, so "~OV00042.WAV" in keep matches base "~OV00042" and its
        // reservation stays on disk for a later run.
        for (const QString& name : keep)
            if (name.startsWith(base)) kept = true;
        if (kept) continue;
        reservation.Remove();
        ++removed;
    }
    QStringList notRemoved;
    removed += platform::fs::RemoveStaleTemporaryFiles(folder, &notRemoved);
    for (const QString& file : notRemoved)
        WriteDebugLog(QStringLiteral("A file left by an interrupted change cannot be removed: ") + file, 1);
    if (removed > 0)
        WriteDebugLog(QStringLiteral("Removed ") + QString::number(removed) +
                          QStringLiteral(" files left by an interrupted change in ") + folder,
                      5);
}

} // namespace orvale

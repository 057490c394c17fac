// The files of a cart, the file operations of the store's multi-file
// changes, and the reserved names those changes work under.
//
// A cart's files lie in its location folder and are named by its 8-character
// base ("OVL00012") followed by "." or "-" (OVL00012.WAV, OVL00012-2.JPG):
// the exact base, so cart 10000's files are never those of 100000 to 100009.
// The part after the base is the file's suffix.
//
// A change of several files works under reserved bases "~OVnnnnn": the
// reservation "~OVnnnnn.~RS" is an owner file (platform/OwnerFile.h), held
// while the change lives; the change's files under that base ("~OVnnnnn.WAV",
// the plan "~OVnnnnn.~TX", a staging folder "~OVnnnnn.~TF") belong to it.
// A reservation nobody holds is a left-over of a process that is gone.
#pragma once
#include "adapter/export.h"
#include "platform/OwnerFile.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace orvale {

struct CartFile {
    QString Name;     // bare name in the folder
    QString Suffix;   // what follows the base (".WAV", "-2.JPG")
    bool IsAudio() const;   // extension "WAV", any case
};

// The cart files of `base` in `folder`, in the folder's listing order.
HVORVALEV2_EXPORT std::vector<CartFile> ListCartFiles(const QString& folder, const QString& base);
// The suffix without its extension: "-2.WAV" -> "-2", ".WAV" -> "".
HVORVALEV2_EXPORT QString SuffixWithoutExtension(const QString& suffix);

// The file operations of the store's multi-file changes.  Results: 0, or the
// run-time file error number.  A rename never replaces an existing file.
// Each store has its own (CartStore::SetFileOperations); a test gives its
// store one that fails or stops at a chosen step.
class HVORVALEV2_EXPORT CartFileOperations {
public:
    virtual ~CartFileOperations();
    // useProgress: through the file helper's copy with its progress display.
    virtual int32_t Copy(const QString& from, const QString& to, const QString& caption, bool useProgress);
    virtual int32_t Rename(const QString& from, const QString& to);
    virtual int32_t Remove(const QString& path);
    // Told after each step of a change has reached the disk (a file
    // operation, the plan, a record, the commit): nothing by default.
    virtual void StepDone();
};

// A base of exactly 8 characters that no other file of the folder uses,
// held for the life of the object by its reservation file.
class HVORVALEV2_EXPORT ReservedBase {
public:
    explicit ReservedBase(const QString& folder);
    ~ReservedBase();
    ReservedBase(const ReservedBase&) = delete;
    ReservedBase& operator=(const ReservedBase&) = delete;
    bool IsValid() const { return !base_.isEmpty(); }
    const QString& Base() const { return base_; }
    const QString& Folder() const { return folder_; }
    QString Path(const QString& suffix) const;   // folder + "\" + base + suffix
    // Names, in the reservation file, the plan of the change whose files
    // this base holds, when the plan lies in another folder: the next open
    // of this folder finds the plan through it and recovers the change
    // before anything here is tidied away.
    bool NotePlan(const QString& planPath);

private:
    QString folder_, base_;
    platform::OwnerFile reservation_;
};

// The plans named in a reservation file (ReservedBase::NotePlan).
HVORVALEV2_EXPORT QStringList PlansNamedIn(const QByteArray& reservationBytes);

// True for a reserved base's name ("~OV" and five digits, any case).
HVORVALEV2_EXPORT bool IsReservedBaseName(const QString& name);

// Removes what gone processes left under reserved bases in `folder`: every
// file and staging folder of a base whose reservation nobody holds (or that
// has none), except plans (".~TX", recovered by the transfer) and the bare
// names (upper case) in `keep`.  The rewrite's stale temporary files go too.
HVORVALEV2_EXPORT void RemoveStaleReservations(const QString& folder, const std::set<QString>& keep);

} // namespace orvale

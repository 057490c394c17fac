// The files of a cart and the safe way to change several of them at once.
//
// A cart's files lie in its location folder and are named by its 8-character
// base ("OVL00012") followed by "." or "-" (OVL00012.WAV, OVL00012-2.JPG):
// the exact base, so cart 10000's files are never those of 100000 to 100009.
// The part after the base is the file's suffix.
//
// Changes that touch several files go through a FileJournal: each copy and
// rename it makes is noted, and Rollback takes them back in reverse order,
// so an operation that fails half-way leaves every file as it found it.
#pragma once
#include "adapter/export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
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
class HVORVALEV2_EXPORT CartFileOperations {
public:
    virtual ~CartFileOperations();
    // useProgress: through the file helper's copy with its progress display.
    virtual int32_t Copy(const QString& from, const QString& to, const QString& caption, bool useProgress);
    virtual int32_t Rename(const QString& from, const QString& to);
    virtual int32_t Remove(const QString& path);
};
// The operations in use: the real ones unless replaced (SetCartFileOperations
// with null returns to them).
HVORVALEV2_EXPORT CartFileOperations& CartFileOps();
HVORVALEV2_EXPORT void SetCartFileOperations(std::shared_ptr<CartFileOperations> operations);

class HVORVALEV2_EXPORT FileJournal {
public:
    FileJournal() = default;
    ~FileJournal();   // rolls back unless committed
    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;

    int32_t Copy(const QString& from, const QString& to, const QString& caption, bool useProgress);
    int32_t Rename(const QString& from, const QString& to);
    void Rollback();
    void Commit();

private:
    struct Step {
        bool copied;
        QString from, to;
    };
    std::vector<Step> steps_;
};

// A base of exactly 8 characters that no other file of the folder uses,
// held for the life of the object by a reservation file of its own.
class HVORVALEV2_EXPORT ReservedBase {
public:
    explicit ReservedBase(const QString& folder);
    ~ReservedBase();
    ReservedBase(const ReservedBase&) = delete;
    ReservedBase& operator=(const ReservedBase&) = delete;
    bool IsValid() const { return !base_.isEmpty(); }
    const QString& Base() const { return base_; }
    QString Path(const QString& suffix) const;   // folder + "\" + base + suffix

private:
    QString folder_, base_, reservation_;
};

} // namespace orvale

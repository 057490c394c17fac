// The packing and unpacking controls of the cart transport files, on libzip.
// Each control is a set of options and an action number; after an action its
// ErrorCode tells how it went (0 success, else a code of the ZIP error table).
//
// Entries are stored and extracted under bare file names only.  Before the
// unpacking control extracts anything it checks every entry of the archive:
// an archive holding a name with a folder, a drive letter, "..", a backslash,
// a wildcard, a link, a folder entry, an encrypted entry, two entries whose
// names differ only in case, or an entry larger than the bounds below is
// refused as a whole and nothing is written.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace orvale::components {

// Error codes the controls set (the ZIP error table's codes).
namespace zipcode {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t Corrupt = 2;
inline constexpr int32_t OutOfMemory = 4;
inline constexpr int32_t TempFileError = 10;
inline constexpr int32_t CannotRead = 11;
inline constexpr int32_t NothingToZip = 12;
inline constexpr int32_t NoSuchZipFile = 13;
inline constexpr int32_t CannotWrite = 14;
inline constexpr int32_t LogicError = 16;
inline constexpr int32_t Cancelled = 32;   // a status handler set Cancel
} // namespace zipcode

// Bounds on what an archive may make us write.
inline constexpr int64_t kMaxZipEntrySize = int64_t(4) << 30;       // one entry, uncompressed
inline constexpr int64_t kMaxZipExtractTotal = int64_t(16) << 30;   // one extraction
inline constexpr int64_t kMaxZipEntries = 65535;

class ZipControl {
public:
    static constexpr int32_t ActionAdd = 4;

    QString ZIPFile;              // the archive (Windows or native form)
    QString ItemList;             // blank-separated paths, double quotes around a path with blanks
    bool QuietFlag = false;
    bool NoDirectoryNamesFlag = false;   // entries are always bare names; kept for the callers' settings
    bool OverwriteFlag = false;   // kept for the callers' settings: a listed name replaces an entry
    bool RecurseFlag = false;
    int32_t CompressionFactor = 5;   // 0 (store) to 9
    int32_t AddOption = 0;
    int32_t PathOption = 0;
    int32_t ErrorCode = 0;

    // Progress while ActionAdd writes the archive: the major status names the
    // entry being written as "File <i> of <n>", the minor status gives the
    // entry's name and how far it is (0 to 100); each is called on the
    // caller's thread from inside Run.  A handler that sets Cancel stops the
    // packing: the archive is left as it was and ErrorCode is Cancelled.
    // Reset keeps the handlers.
    using StatusHandler = std::function<void(const QString& ItemName, int32_t percent, bool& Cancel)>;
    StatusHandler ZipMajorStatus;
    StatusHandler ZipMinorStatus;

    // Every option to its neutral value; the compression factor to 5.
    void Reset();
    // Runs an action; ActionAdd packs the listed files into the archive (made
    // when missing; an entry of a listed file's name is replaced).  A name
    // listed twice is packed once, from its first item.  Missing files are
    // skipped; none left gives NothingToZip.  The archive is written to a
    // temporary file and renamed into place, so a failure leaves the old one.
    void Run(int32_t action);
};

class UnzipControl {
public:
    static constexpr int32_t ActionCount = 3;
    static constexpr int32_t ActionNext = 4;
    static constexpr int32_t ActionExtract = 8;

    QString ZIPFile;
    QString Filespec;             // blank-separated wildcard patterns, or one exact name in quotes
    QString Destination;          // the folder the extraction writes into
    bool QuietFlag = false;
    bool OverwriteFlag = false;   // an existing file of an entry's name is replaced
    bool NoDirectoryNamesFlag = false;
    bool RecurseFlag = false;
    bool TestFlag = false;
    int32_t ErrorCode = 0;
    int32_t ReturnCount = 0;      // the count of ActionCount, the files of ActionExtract
    QString ReturnString;         // the entry name of ActionNext; empty past the last

    void Reset();
    // ActionCount counts the entries matching Filespec and restarts the
    // stepping; ActionNext steps to the next matching entry (in archive
    // order); ActionExtract writes every matching entry into Destination.
    // An extraction that fails part-way (a damaged entry, a full disk) puts
    // back every file it replaced and removes the ones it made.
    void Run(int32_t action);

private:
    int32_t nextIndex_ = 0;
};

} // namespace orvale::components

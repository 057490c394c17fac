// The controls on libzip.  Reading opens the archive read-only, checks every
// entry (ZipEntryNames.h and the bounds) and only then touches the
// destination; writing lets libzip build the archive beside the old one and
// rename it into place.
#include "components/zip/ZipControl.h"

#include "components/zip/ZipEntryNames.h"
#include "components/zip/ZipLibrary.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvale::components {
namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(platform::paths::ToNative(path)); }

struct Archive {
    zip_t* za = nullptr;
    ~Archive() {
        if (za) Zip()->discard(za);
    }
};

struct Entry {
    QString name;
    zip_uint64_t index = 0;
    zip_uint64_t size = 0;
};

int32_t openError(int error) {
    switch (error) {
    case ZIP_ER_NOENT: return zipcode::NoSuchZipFile;
    case ZIP_ER_MEMORY: return zipcode::OutOfMemory;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return zipcode::CannotRead;
    default: return zipcode::Corrupt;
    }
}

// True when the entry is a plain file by the attributes its maker stored.
bool isPlainFile(zip_t* za, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (Zip()->file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys == ZIP_OPSYS_UNIX) {
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        return type == 0 || type == S_IFREG;
    }
    // MS-DOS attributes: 0x10 is a folder.
    if (opsys == ZIP_OPSYS_DOS) return (attributes & 0x10) == 0;
    return true;
}

// Every entry of the archive, checked; an unsafe one refuses the archive.
int32_t readEntries(zip_t* za, std::vector<Entry>& entries) {
    const zip_int64_t count = Zip()->get_num_entries(za, 0);
    if (count < 0) return zipcode::Corrupt;
    if (count > kMaxZipEntries) return zipcode::Corrupt;
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        Zip()->stat_init(&st);
        if (Zip()->stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0) return zipcode::Corrupt;
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) return zipcode::Corrupt;
        const QString name = QString::fromUtf8(st.name);
        if (!zipnames::IsSafeEntryName(name)) return zipcode::Corrupt;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return zipcode::Corrupt;
        if (st.size > zip_uint64_t(kMaxZipEntrySize)) return zipcode::Corrupt;
        if (!isPlainFile(za, zip_uint64_t(i))) return zipcode::Corrupt;
        const QString key = name.toCaseFolded();
        if (seen.contains(key)) return zipcode::Corrupt;
        seen.insert(key);
        entries.push_back({name, zip_uint64_t(i), st.size});
    }
    return zipcode::Ok;
}

int32_t openChecked(const QString& zipFile, Archive& archive, std::vector<Entry>& entries) {
    if (zipFile.isEmpty()) return zipcode::NoSuchZipFile;
    const QByteArray path = nativeName(zipFile);
    struct stat sb;
    if (::stat(path.constData(), &sb) != 0) return zipcode::NoSuchZipFile;
    if (!S_ISREG(sb.st_mode)) return zipcode::CannotRead;
    if (!Zip()) return zipcode::CannotRead;
    int error = 0;
    archive.za = Zip()->open(path.constData(), ZIP_RDONLY, &error);
    if (!archive.za) return openError(error);
    return readEntries(archive.za, entries);
}

// What an extraction has changed in its destination: each name it wrote,
// and the file (or link) that was there before, kept aside under a private
// name in the same folder until the whole extraction has succeeded.  A
// failure puts every old file back with its own bytes and mode and removes
// the files that are new; a success drops the old ones.
class Placements {
public:
    struct Placed {
        QString target;
        QString aside;   // empty when the name was free
    };

    // Moves what is at `target` aside; false when it cannot be.
    bool SetAside(const QString& target, const QString& folder, const QString& name) {
        const QString aside = platform::fs::CreateUniqueFile(folder, u'.' + name + u'.', QStringLiteral("old"));
        if (aside.isEmpty()) return false;
        if (!platform::fs::RenameFile(target, aside)) {
            platform::fs::RemoveFile(aside);
            return false;
        }
        placed_.push_back({target, aside});
        return true;
    }
    // Records a name that was free before this extraction wrote it.
    void Made(const QString& target) { placed_.push_back({target, QString()}); }

    void Undo() {
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
            if (it->aside.isEmpty()) platform::fs::RemoveFile(it->target);
            else platform::fs::RenameFile(it->aside, it->target);   // over the new file, if any
        }
        placed_.clear();
    }
    void Finish() {
        for (const Placed& p : placed_)
            if (!p.aside.isEmpty()) platform::fs::RemoveFile(p.aside);
        placed_.clear();
    }

private:
    std::vector<Placed> placed_;
};

// Writes one entry to `target` through the safe rewrite (a private temporary
// file beside it, renamed into place), keeping what was there in `placements`;
// 0 or an error code.  `budget` is what the extraction may still write.
int32_t extractEntry(zip_t* za, const Entry& entry, const QString& folder, bool overwrite, int64_t& budget,
                     Placements& placements) {
    const QString target = platform::paths::Join(folder, entry.name);
    if (!overwrite && platform::fs::FileExists(target)) return zipcode::CannotWrite;
    // An extraction never writes through a symbolic link: the link itself is
    // replaced (set aside first, so the temporary file is made here).
    struct stat ls;
    const bool link = ::lstat(nativeName(target).constData(), &ls) == 0 && S_ISLNK(ls.st_mode);
    if (link && !placements.SetAside(target, folder, entry.name)) return zipcode::CannotWrite;
    platform::fs::FileReplacer out;
    if (!out.Open(target)) return zipcode::TempFileError;
    zip_file_t* zf = Zip()->fopen_index(za, entry.index, 0);
    if (!zf) return zipcode::Corrupt;
    std::vector<char> buffer(1 << 16);
    int64_t written = 0;
    int32_t result = zipcode::Ok;
    for (;;) {
        const zip_int64_t n = Zip()->fread(zf, buffer.data(), buffer.size());
        if (n < 0) {
            result = zipcode::Corrupt;
            break;
        }
        if (n == 0) break;
        written += n;
        // More data than the entry states, or than the extraction may write.
        if (written > int64_t(entry.size) || written > budget) {
            result = zipcode::Corrupt;
            break;
        }
        if (!out.Write(buffer.data(), qsizetype(n))) {
            result = zipcode::CannotWrite;
            break;
        }
    }
    if (Zip()->fclose(zf) != 0 && result == zipcode::Ok) result = zipcode::Corrupt;
    if (result == zipcode::Ok && written != int64_t(entry.size)) result = zipcode::Corrupt;
    if (result != zipcode::Ok) return result;   // the temporary file goes with `out`
    // The entry was read whole: the old file goes aside (the replacer took
    // its mode when it opened) and the new one takes its name.
    if (!link) {
        if (!platform::fs::FileExists(target)) placements.Made(target);
        else if (!placements.SetAside(target, folder, entry.name)) return zipcode::CannotWrite;
    }
    if (!out.Commit()) return zipcode::CannotWrite;
    budget -= written;
    return zipcode::Ok;
}

// Turns libzip's progress of the whole write (0 to 1, shared out equally
// among the archive's entries, in archive order) into the control's major
// and minor status calls, and passes a Cancel set by either on to libzip.
struct PackProgress {
    const ZipControl* control = nullptr;
    std::vector<QString> names;
    int64_t current = -1;
    bool cancel = false;

    void report(double fraction) {
        const int64_t count = int64_t(names.size());
        if (count == 0) return;
        fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
        const int64_t index = std::min<int64_t>(count - 1, int64_t(fraction * double(count)));
        const double within = fraction * double(count) - double(index);
        const int32_t percent = int32_t(std::clamp(within * 100.0, 0.0, 100.0));
        try {
            if (index != current) {
                current = index;
                if (control->ZipMajorStatus)
                    control->ZipMajorStatus(QStringLiteral("File %1 of %2").arg(index + 1).arg(count),
                                            int32_t(fraction * 100.0), cancel);
            }
            if (control->ZipMinorStatus) control->ZipMinorStatus(names[size_t(index)], percent, cancel);
        } catch (...) {
            cancel = true;   // a failing handler stops the packing rather than crossing libzip
        }
    }

    static void onProgress(zip_t*, double fraction, void* state) { static_cast<PackProgress*>(state)->report(fraction); }
    static int onCancel(zip_t*, void* state) { return static_cast<PackProgress*>(state)->cancel ? 1 : 0; }
};

} // namespace

void ZipControl::Reset() {
    ZIPFile.clear();
    ItemList.clear();
    QuietFlag = false;
    NoDirectoryNamesFlag = false;
    OverwriteFlag = false;
    RecurseFlag = false;
    CompressionFactor = 5;
    AddOption = 0;
    PathOption = 0;
    ErrorCode = 0;
}

void ZipControl::Run(int32_t action) {
    if (action != ActionAdd) {
        ErrorCode = zipcode::LogicError;
        return;
    }
    if (ZIPFile.trimmed().isEmpty()) {
        ErrorCode = zipcode::CannotWrite;
        return;
    }
    // The files to pack, one per entry name (the first item of a name wins).
    struct Item {
        QByteArray path;
        QString name;
    };
    std::vector<Item> items;
    QSet<QString> names;
    for (const QString& listed : zipnames::SplitItemList(ItemList)) {
        const QByteArray path = nativeName(listed);
        struct stat sb;
        if (::stat(path.constData(), &sb) != 0 || !S_ISREG(sb.st_mode)) continue;
        const QString name = platform::fs::FileNamePart(listed);
        if (!zipnames::IsSafeEntryName(name)) continue;
        const QString key = name.toCaseFolded();
        if (names.contains(key)) continue;
        names.insert(key);
        items.push_back({path, name});
    }
    if (items.empty()) {
        ErrorCode = zipcode::NothingToZip;
        return;
    }

    if (!Zip()) {
        ErrorCode = zipcode::CannotWrite;
        return;
    }
    Archive archive;
    int error = 0;
    archive.za = Zip()->open(nativeName(ZIPFile).constData(), ZIP_CREATE, &error);
    if (!archive.za) {
        ErrorCode = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS ? zipcode::Corrupt : zipcode::CannotWrite;
        return;
    }
    const int32_t factor = CompressionFactor < 0 ? 0 : (CompressionFactor > 9 ? 9 : CompressionFactor);
    for (const Item& item : items) {
        zip_source_t* source = Zip()->source_file(archive.za, item.path.constData(), 0, -1);
        if (!source) {
            ErrorCode = zipcode::CannotRead;
            return;
        }
        // A listed name replaces an entry of the same name in any case.
        zip_int64_t index = Zip()->name_locate(archive.za, item.name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index >= 0) {
            if (Zip()->file_replace(archive.za, zip_uint64_t(index), source, 0) != 0) {
                Zip()->source_free(source);
                ErrorCode = zipcode::CannotWrite;
                return;
            }
        } else {
            index = Zip()->file_add(archive.za, item.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                Zip()->source_free(source);
                ErrorCode = zipcode::CannotWrite;
                return;
            }
        }
        if (factor == 0) Zip()->set_file_compression(archive.za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else Zip()->set_file_compression(archive.za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(factor));
    }
    PackProgress progress;
    progress.control = this;
    if ((ZipMajorStatus || ZipMinorStatus) && Zip()->register_progress_callback) {
        const zip_int64_t count = Zip()->get_num_entries(archive.za, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            Zip()->stat_init(&st);
            const bool named = Zip()->stat_index(archive.za, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_NAME);
            progress.names.push_back(named ? QString::fromUtf8(st.name) : QString());
        }
        Zip()->register_progress_callback(archive.za, 0.01, &PackProgress::onProgress, nullptr, &progress);
        Zip()->register_cancel_callback(archive.za, &PackProgress::onCancel, nullptr, &progress);
    }
    if (Zip()->close(archive.za) != 0) {
        ErrorCode = progress.cancel ? zipcode::Cancelled : zipcode::CannotWrite;
        return;   // the Archive discards it
    }
    archive.za = nullptr;
    ErrorCode = zipcode::Ok;
}

void UnzipControl::Reset() {
    ZIPFile.clear();
    Filespec.clear();
    Destination.clear();
    QuietFlag = false;
    OverwriteFlag = false;
    NoDirectoryNamesFlag = false;
    RecurseFlag = false;
    TestFlag = false;
    ErrorCode = 0;
    ReturnCount = 0;
    ReturnString.clear();
    nextIndex_ = 0;
}

void UnzipControl::Run(int32_t action) {
    Archive archive;
    std::vector<Entry> entries;
    ReturnString.clear();
    const int32_t opened = openChecked(ZIPFile, archive, entries);
    if (opened != zipcode::Ok) {
        ErrorCode = opened;
        ReturnCount = 0;
        return;
    }
    const zipnames::FilePatterns patterns = zipnames::ParseFilePatterns(Filespec);
    std::vector<const Entry*> matching;
    for (const Entry& e : entries)
        if (patterns.Matches(e.name)) matching.push_back(&e);

    switch (action) {
    case ActionCount:
        ReturnCount = int32_t(matching.size());
        nextIndex_ = 0;
        ErrorCode = zipcode::Ok;
        return;
    case ActionNext:
        if (nextIndex_ < int32_t(matching.size())) ReturnString = matching[size_t(nextIndex_++)]->name;
        ErrorCode = zipcode::Ok;
        return;
    case ActionExtract: break;
    default:
        ErrorCode = zipcode::LogicError;
        return;
    }

    ReturnCount = 0;
    if (!platform::fs::FolderExists(Destination)) {
        ErrorCode = zipcode::CannotWrite;
        return;
    }
    // Every name must be free before anything is written.
    if (!OverwriteFlag) {
        for (const Entry* e : matching)
            if (platform::fs::FileExists(platform::paths::Join(Destination, e->name))) {
                ErrorCode = zipcode::CannotWrite;
                return;
            }
    }
    int64_t budget = kMaxZipExtractTotal;
    Placements placements;
    for (const Entry* e : matching) {
        const int32_t result = extractEntry(archive.za, *e, Destination, OverwriteFlag, budget, placements);
        if (result != zipcode::Ok) {
            // A failed extraction leaves nothing of itself behind and puts
            // back every file it replaced.
            placements.Undo();
            ErrorCode = result;
            ReturnCount = 0;
            return;
        }
    }
    placements.Finish();
    ReturnCount = int32_t(matching.size());
    ErrorCode = zipcode::Ok;
}

} // namespace orvale::components

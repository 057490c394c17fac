// Reading, writing, appending and deleting the records of a jump-button file.
#include "engine/controls/JumpButtonFile.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/RecordFile.h"
#include "platform/VbText.h"
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvale {
namespace {

// The folder part of a file name with the separator the name itself uses, so
// that a temporary name made from it lies beside the file.
QString folderWithSeparator(const QString& fileName) {
    // The later of the two separators wins, and a bare name gives an empty folder: "sets/a.jmp"
    // yields "sets/".
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : fileName.left(cut + 1);
}

// Fills each unset step separately, so a caller may replace just one; afterwards all three can be
// called without a test.
JumpFileSteps withDefaults(const JumpFileSteps& steps) {
    JumpFileSteps s = steps;
    if (!s.TemporaryFile)
        s.TemporaryFile = [](const QString& folder) {
            return platform::fs::CreateUniqueFile(folder, QStringLiteral("JMP"), QStringLiteral("TMP"));
        };
    if (!s.Move) s.Move = [](const QString& from, const QString& to) { return platform::fs::RenameFile(from, to); };
    if (!s.Delete) s.Delete = [](const QString& path) { return platform::fs::RemoveFile(path); };
    return s;
}

// Reads record r; the missing bytes of a short last record are blanks.
bool readRecord(const platform::RecordFile& file, int64_t r, tyJumpButton& out) {
    std::memset(&out, ' ', sizeof out);
    return file.Read(r, &out) >= 0;
}

} // namespace

QString JumpField(const char* field, int width) {
    return TrimBlanks(platform::codepage::FromAnsi(field, width));
}

void SetJumpField(char* field, int width, const QString& text) {
    // Cut twice: here by characters, and in the copy below by bytes, since a code page may need
    // two bytes for one character. The copy therefore stays inside the field, and a shorter text
    // keeps the blanks behind it.
    const QByteArray bytes = platform::codepage::ToAnsi(text.left(width));
    std::memset(field, ' ', size_t(width));
    std::memcpy(field, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), width)));
}

tyJumpButton BlankJumpButton() {
    tyJumpButton b;
    std::memset(&b, ' ', sizeof b);
    return b;
}

tyJumpButton NewJumpButton(int32_t recordNumber) {
    tyJumpButton b = BlankJumpButton();
    SetJumpField(b.Caption, QStringLiteral("Jump Button ") + QString::number(recordNumber));
    SetJumpField(b.Destination, QStringLiteral("1"));
    SetJumpField(b.Icon, QStringLiteral("waveform"));
    return b;
}

// Compares all 512 bytes, Reserved included; the packed struct has no padding that could differ by
// chance.
bool SameJumpButton(const tyJumpButton& a, const tyJumpButton& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {
// Every record of a file of that many bytes, however many there are.
int64_t recordsInFile(int64_t fileLength) {
    if (fileLength <= 0) return 0;
    // A tail counts as a record only when it is more than half of one, or exactly half after an
    // odd count: 200 bytes give 0, 300 bytes give 1.
    return int64_t(platform::vb::RoundHalfEven(double(fileLength) / kJumpRecordSize));
}
} // namespace

int32_t JumpRecordCount(int64_t fileLength) {
    // The limit is applied in 64 bits, before the cast, so the length of a huge file cannot
    // overflow the result.
    return int32_t(std::min<int64_t>(recordsInFile(fileLength), kMaxJumpButtons));
}

bool ReadJumpFile(const QString& FileName, int16_t MaxButtons, int16_t& Count, std::vector<tyJumpButton>& Records) {
    if (FileName.isEmpty()) return false;
    int32_t count = JumpRecordCount(platform::fs::FileLength(FileName));
    // Zero or a negative MaxButtons leaves only the general limit of kMaxJumpButtons.
    if (MaxButtons > 0 && count > MaxButtons) count = MaxButtons;
    Records.clear();
    Count = 0;
    if (count == 0) return true;
    platform::RecordFile file(kJumpRecordSize);
    if (file.OpenReadOnly(FileName) != 0) return true;
    Records.reserve(size_t(count));
    for (int32_t r = 1; r <= count; ++r) {
        tyJumpButton record;
        // The first record that cannot be read ends the loop; those before it are kept, so Count
        // may be lower than the length promised.
        if (!readRecord(file, r, record)) break;
        Records.push_back(record);
    }
    Count = int16_t(Records.size());
    return true;
}

// "<the file's path>: <the system's reason>", for the caller's message.
static void setFailure(QString* failure, const QString& fileName, int error) {
    if (failure)
        *failure = platform::paths::ToNative(fileName) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

bool WriteJumpRecord(const QString& FileName, int32_t Index, const tyJumpButton& Record, QString* failure) {
    if (FileName.isEmpty() || Index < 1) return false;
    platform::RecordFile file(kJumpRecordSize);
    int error = file.Open(FileName, true);
    // Runs only after a successful open, so the error reported is that of the first step that
    // failed.
    if (!error) error = file.Write(Index, &Record);
    if (error) setFailure(failure, FileName, error);
    return error == 0;
}

int32_t AppendJumpRecord(const QString& FileName, const tyJumpButton& Record, QString* failure) {
    if (FileName.isEmpty()) return 0;
    platform::RecordFile file(kJumpRecordSize);
    if (const int error = file.Open(FileName, true)) return setFailure(failure, FileName, error), 0;
    // A full file is refused without a text in `failure`, as no system call failed.
    if (JumpRecordCount(file.Length()) >= kMaxJumpButtons) return 0;
    if (const int error = file.Append(&Record)) return setFailure(failure, FileName, error), 0;
    // The record number comes from the new length: 1,536 bytes grown to 2,048 give 4.
    return JumpRecordCount(file.Length());
}

bool DeleteJumpRecord(const QString& FileName, int32_t Index, const tyJumpButton* Shown, const JumpFileSteps& Steps,
                      QString* failure) {
    if (FileName.isEmpty() || Index < 1) return false;
    const JumpFileSteps steps = withDefaults(Steps);

    platform::RecordFile source(kJumpRecordSize);
    if (const int error = source.OpenReadOnly(FileName)) return setFailure(failure, FileName, error), false;
    // Every record is copied, those past the most a set shows as well.
    const int64_t count = recordsInFile(source.Length());
    // Like a record that no longer matches Shown, an Index past the end returns before a temporary
    // file exists, so there is nothing to clean up.
    if (Index > count) return false;
    if (Shown) {
        tyJumpButton current;
        if (!readRecord(source, Index, current) || !SameJumpButton(current, *Shown)) return false;
    }

    // Made in the file's own folder, so that the later move is a rename within one volume and not
    // a copy.
    const QString temporary = steps.TemporaryFile(folderWithSeparator(FileName));
    if (temporary.isEmpty()) return setFailure(failure, FileName, errno), false;
    // The reason of the step that failed, then the temporary file goes.
    auto dropTemporary = [&](int error) {
        setFailure(failure, FileName, error);
        platform::fs::RemoveFile(temporary);
        return false;
    };

    {
        // The block ends target's life before the moves below; Windows normally refuses to rename
        // a file that is still open.
        platform::RecordFile target(kJumpRecordSize);
        if (const int error = target.Open(temporary, true)) return dropTemporary(error);
        // Counts target records apart from r, which closes the gap: deleting 2 of 4 writes records
        // 1, 3 and 4 as 1, 2 and 3.
        int64_t next = 1;
        for (int64_t r = 1; r <= count; ++r) {
            if (r == Index) continue;
            tyJumpButton record;
            // A failed read may leave errno at 0, which would give a message without a reason; EIO
            // stands in then.
            if (!readRecord(source, r, record)) return dropTemporary(errno ? errno : EIO);
            if (const int error = target.Write(next++, &record)) return dropTemporary(error);
        }
        // The rebuilt records must have reached the disk before the only other copy is moved away
        // and deleted.
        if (const int error = target.Sync()) return dropTemporary(error);
    }
    // Closed before its file is renamed, for the same reason as target.
    source.Close();
    // The rebuilt file is shared as the old one was: it takes the old mode.
    const QString nativeFile = platform::paths::ToNative(FileName);
    // Must come before the moves, while FileName still names the old file whose mode is read.
    QFile::setPermissions(platform::paths::ToNative(temporary), QFile::permissions(nativeFile));

    const QString oldFile = platform::fs::RemoveExtension(FileName) + QStringLiteral(".old");
    // Until this move succeeds the jump-button file is untouched, so a failure has only the
    // temporary file to remove. "set.jmp" becomes "set.old".
    if (!steps.Move(FileName, oldFile)) return dropTemporary(errno);
    if (!steps.Move(temporary, FileName)) {
        // Saved first, because moving the old file back may overwrite errno.
        const int error = errno;
        steps.Move(oldFile, FileName);
        return dropTemporary(error);
    }
    steps.Delete(oldFile);
    return true;
}

} // namespace orvale

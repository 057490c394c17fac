// The file helper: file and folder tests, lengths, path pieces, the special
// folders, file times and the copy with a progress display.  Paths are in
// Windows or native form; they are translated only where a file is touched.
// One instance per program or library, through Files().
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::helpers {

// A file's three times as Windows file times (100 ns steps since 1601-01-01
// UTC), in the order creation, last write, last access; 0 when unknown.
struct FileTimes {
    int64_t CreationTime = 0;
    int64_t LastWriteTime = 0;
    int64_t LastAccessTime = 0;
};

// Shell folder numbers of the special-folder reader.
inline constexpr int32_t CSIDL_PERSONAL = 5;   // the user's documents
inline constexpr int32_t CSIDL_PROGRAM_FILES = 38;
inline constexpr int32_t CSIDL_PROGRAM_FILES_COMMON = 43;

class FileHelper {
public:
    bool FileExists(const QString& path) const;
    // An empty path counts as missing.
    bool FolderExists(const QString& path) const;
    // Makes the folder and its missing parents; true when it exists afterwards.
    // Unless silent, a failure is shown in a message box.
    bool MakeFolder(const QString& path, bool silent) const;
    // Length in bytes; -1 for a missing file.
    double FileLength(const QString& path) const;

    QString FileExtension(const QString& name) const;
    QString FileNamePart(const QString& path) const;
    // The folder that holds the file (mode 0, the only mode: without a
    // trailing separator).
    QString FolderPart(const QString& path, int32_t mode = 0) const;
    QString FileBaseName(const QString& path) const;
    QString RemoveExtension(const QString& path) const;

    // The special folder's path without a trailing backslash; empty for a
    // folder this platform does not have.
    QString SpecialFolder(int32_t shellFolder) const;

    // False when the file is missing (the record is then all 0).
    bool GetFileTimes(const QString& path, FileTimes& times) const;
    bool SetLastWriteTime(const QString& path, int64_t fileTime) const;

    // Copies the file while the progress display shows the caption; a folder
    // destination receives the file under its own name.  0 on success, 1 on
    // failure (an existing destination is then left as it was).
    int32_t CopyFileWithProgress(const QString& source, const QString& target, const QString& caption,
                                 intptr_t ownerWindow = 0, bool flag1 = false, bool flag2 = false) const;
    // The same, saying why a copy failed: `reason` then names the file and
    // the system's reason ("<file>: No space left on device").
    int32_t CopyFileWithProgress(const QString& source, const QString& target, const QString& caption,
                                 QString& reason) const;
    // The same, with the result handed back through Result.
    void CopyFileWithProgress(const QString& source, const QString& target, const QString& caption,
                              intptr_t ownerWindow, bool flag1, bool flag2, int32_t& Result) const {
        Result = CopyFileWithProgress(source, target, caption, ownerWindow, flag1, flag2);
    }
};

FileHelper& Files();

} // namespace orvale::helpers

// Jump-button files: the buttons of one jump-button set, one 512-byte record
// a button, with no header and no trailer.  Record n (from 1) lies at byte
// (n - 1) x 512; each record is four blank-padded code-page texts:
//   offset   0   64 bytes  Caption      the text on the button
//   offset  64  256 bytes  Destination  the jump target (a cart number)
//   offset 320   32 bytes  Icon         a key of the 32-pixel image list, blank for none
//   offset 352  160 bytes  Reserved     always blank
// The number of records is the length over 512 rounded to the nearest whole
// number, a half to the even one (768 bytes count 2, 1,280 bytes count 2);
// the missing bytes of a short last record read as blanks.  Nothing holds a
// file open between two operations.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvale {

#pragma pack(push, 1)
struct tyJumpButton {
    char Caption[64];
    char Destination[256];
    char Icon[32];
    char Reserved[160];
};
#pragma pack(pop)
static_assert(sizeof(tyJumpButton) == 512);

inline constexpr int32_t kJumpRecordSize = 512;
// The set control counts records in 16 bits; no file is read beyond this.
inline constexpr int32_t kMaxJumpButtons = 32767;

// A field as readers take it: the code-page text without leading and
// trailing blanks.
HVORVALE3_EXPORT QString JumpField(const char* field, int width);
template <std::size_t N>
QString JumpField(const char (&field)[N]) { return JumpField(field, int(N)); }
// Stores a text into a field: cut to the field's width, padded with blanks.
HVORVALE3_EXPORT void SetJumpField(char* field, int width, const QString& text);
template <std::size_t N>
void SetJumpField(char (&field)[N], const QString& text) { SetJumpField(field, int(N), text); }

// A record of four blank fields.
HVORVALE3_EXPORT tyJumpButton BlankJumpButton();
// The record made for a new button: "Jump Button <n>", destination "1",
// icon "waveform".
HVORVALE3_EXPORT tyJumpButton NewJumpButton(int32_t recordNumber);
HVORVALE3_EXPORT bool SameJumpButton(const tyJumpButton& a, const tyJumpButton& b);

// The number of records a file of that many bytes holds (0 for a missing
// file, at most kMaxJumpButtons).
HVORVALE3_EXPORT int32_t JumpRecordCount(int64_t fileLength);

// Reads records 1 to count, count limited to MaxButtons when that is above 0.
// False for an empty FileName: nothing is read and Count and Records are left
// as they were.  A missing or empty file gives 0 records without being opened;
// a file that cannot be opened gives 0 records too.
HVORVALE3_EXPORT bool ReadJumpFile(const QString& FileName, int16_t MaxButtons, int16_t& Count,
                                   std::vector<tyJumpButton>& Records);
// Writes the record at record number Index (1 or above), replacing the one
// there or extending the file.  False when it could not be written; then
// `failure` (when given) receives the file's path and the system's reason.
HVORVALE3_EXPORT bool WriteJumpRecord(const QString& FileName, int32_t Index, const tyJumpButton& Record,
                                      QString* failure = nullptr);
// Appends the record after the file's current last record (as the file holds
// it now, not as it was last read), under a lock of the file.  The record
// number written, 0 on failure (no part of the record stays; `failure`, when
// given, receives the path and the system's reason of a write that failed).
HVORVALE3_EXPORT int32_t AppendJumpRecord(const QString& FileName, const tyJumpButton& Record,
                                          QString* failure = nullptr);

// The file steps of a deletion; a default-made set uses the file system.
struct JumpFileSteps {
    // A new empty temporary file in the folder (given with its trailing
    // separator); an empty text when none can be made.
    std::function<QString(const QString& folder)> TemporaryFile;
    // True when the file now lies under the new name.
    std::function<bool(const QString& from, const QString& to)> Move;
    std::function<bool(const QString& path)> Delete;
};

// Rebuilds the file without record Index.  When Shown is given, record Index
// must still hold exactly that record (another workstation may have changed
// the file since it was read), else nothing changes and the result is False.
// The other records (all of them, those past the most a set reads too) go,
// in their order, into a temporary file beside the jump-button file; the
// jump-button file is moved to its name with the extension ".old", the
// temporary file into its place, and the old file deleted.  Any failed step
// leaves the jump-button file as it was (the old file is moved back) and
// removes the temporary file: False.  True when the rebuilt file is in
// place, whether or not the old file could be deleted.  A step that failed
// gives `failure` (when given) the file's path and the system's reason.
HVORVALE3_EXPORT bool DeleteJumpRecord(const QString& FileName, int32_t Index, const tyJumpButton* Shown = nullptr,
                                       const JumpFileSteps& Steps = {}, QString* failure = nullptr);

} // namespace orvale

// The computer list "Computer3.lst" in the profile's data location: one
// 128-byte record per workstation, record n for ComputerID n (0 is the on-air
// computer, which has no record).
//   0   32  Name           location of the computer ("Studio 1"), code page, blank-padded
//   32  16  NetworkIDName  the computer's network name, code page, blank-padded
//   48  72  reserved       zero in records made here, kept when a record is rewritten
//   120  8  LastUsed       64-bit float date of the last registration
// Registration asks its questions first, with nothing locked; then it locks
// the whole file (per open file, for a few seconds at most), reads it again,
// decides on what it holds now, writes the record when it changes and
// unlocks: two workstations starting at once cannot take the same number,
// and a question left open on one never holds up another's start.
#pragma once
#include "engine/export.h"
#include "engine/core/iEngineDialogs.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvale {

class cOrvale3Settings;

struct tyComputerInfo {
    QString Name;
    QString NetworkIDName;
    double LastUsed = 0.0;
};

// One record as it lies in the file.
struct HVORVALE3_EXPORT ComputerRecord {
    static constexpr int Size = 128;
    std::array<char, Size> bytes{};   // all zero: a new record

    QString Name() const;            // trimmed
    QString NetworkIDName() const;   // trimmed
    double LastUsed() const;
    // The name as lists show it: the name, else the network name with its
    // first letter in upper case ("Studio1"), else "(Not is use)".
    QString DisplayName() const;
    void SetName(const QString& name);
    void SetNetworkIDName(const QString& name);
    void SetLastUsed(double date);
};

// Finds or adds this computer in the list of the settings' data location,
// sets the settings' ComputerID (and the profile's "ComputerID" value) and
// stamps the record.  False when the data location is missing, the list
// cannot be opened or the record cannot be written; `failure` (when given)
// then holds the list's path and the system's reason of the step that
// failed ("Input/output error").
// Without `MayAdd` (an unattended run) nothing is asked and nothing is made:
// the list must exist and hold this computer already; it is not converted
// from the older list, and a computer it does not hold is not added.  Then
// `missing` (when given) names what was not there.
HVORVALE3_EXPORT bool RegisterComputer(cOrvale3Settings& settings, bool SilentMode, bool MayAdd = true,
                                       QString* missing = nullptr, QString* failure = nullptr);

// The list's length divided by 128, halves to the even number; 0 without a list.
HVORVALE3_EXPORT int32_t NumberOfComputers(const QString& dataLocation);

// The record of a computer; "<On-Air Computer>" for 0; an empty record for a
// number outside the list or a list that cannot be read.
HVORVALE3_EXPORT tyComputerInfo ComputerInfo(const QString& dataLocation, int16_t ComputerID);

// Builds "Computer3.lst" from the older "Terminal.Lst" while the new list is
// empty or missing; records whose name begins with a blank are dropped.
HVORVALE3_EXPORT void ConvertTerminalList(const QString& dataLocation);

// Editing the list as the workstation settings do.  Each call opens the list
// (creating it when missing), works on whole records and closes it again.
// Reads the records 1 to `count` (at most the list's NumberOfComputers) one
// by one and hands each to `change`; a record that `change` altered is
// written back at once, in place.  False when the list cannot be opened or a
// write fails (the records before it are written).
// Each write below that fails gives `failure` (when given) the list's path
// and the system's reason ("No space left on device").
HVORVALE3_EXPORT bool UpdateComputerRecords(const QString& dataLocation, int32_t count,
                                            const std::function<void(int32_t, ComputerRecord&)>& change,
                                            QString* failure = nullptr);
// Writes one whole record in place.
HVORVALE3_EXPORT bool WriteComputerRecord(const QString& dataLocation, int32_t number, const ComputerRecord& record,
                                          QString* failure = nullptr);
// Appends a record after the last one; its number, or 0 when it cannot be
// written (then the list is as it was: no part of the record stays).
HVORVALE3_EXPORT int32_t AppendComputerRecord(const QString& dataLocation, const ComputerRecord& record,
                                              QString* failure = nullptr);
// Rewrites the list without its last record: the records before it go to a
// temporary file in the list's own folder, which is then renamed over the
// list.  False, with the old list left as it was, when any step fails.
HVORVALE3_EXPORT bool RemoveLastComputerRecord(const QString& dataLocation, QString* failure = nullptr);

// The chooser's entries in number order: from 0 with the on-air entry, else from 1.
HVORVALE3_EXPORT std::vector<ComputerChoice> ComputerChoices(const QString& dataLocation,
                                                             bool IncludeOnAirComputer);

} // namespace orvale

// The pieces the log export program's export and import share: the walk over
// whole hours of a range with its progress fraction, the times made relative
// to their hour, the item-line file's lines and the date-and-time texts of
// the window and its progress lines.
#pragma once
#include "components/common/hvcomct3.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvale {

class cLogItem;
class cStationDatabase;

// One hour the walk visits: its day, its hour of the day and how far the
// walk has come (0 at the first hour, below 1 at the last).
struct tyWalkHour {
    int32_t Day = 0;
    int16_t Hour = 0;
    double Fraction = 0;
    tySerialDate Date() const { return tySerialDate{Day, float(Hour) * 3600.0f}; }
};

// Visits every whole hour from the hour of `first` to the hour of `last`, in
// order; the visitor returns false to stop.  Nothing when last is earlier
// than first.
void WalkHours(const tySerialDate& first, const tySerialDate& last, const std::function<bool(const tyWalkHour&)>& visit);

// Absolute-time, advert, split-advert and hour-start entries carry their
// time as seconds of the day; in a file it is the seconds into their hour.
bool HasTimeOfDay(int32_t ItemType);
void MakeTimeRelativeToHour(cLogItem& entry);

// One line of an item-line file: the entry's text form without its cart, in
// the code page, ended by CR LF.
QByteArray ItemLine(const cLogItem& entry);
// The lines of an item-line file: each ends at LF, CR characters are dropped.
// Empty lines are kept (the reader skips them).
QStringList ItemLines(const QByteArray& bytes);

// Every entry of a file to import, in file order (log XML when the
// extension is "xml", else item lines through the station database's
// CreateLogItem), with no limit on their number.  A log XML document that
// does not load or does not start with "log" gives none.  `readable` is false
// when the file could not be read at all, or is a log XML document that is
// not UTF-8; `refusal` then says why, naming the file (and the byte).
// `tenth` is called after every tenth entry with the count so far, `percent`
// after each item line with how far through the file the reading is.
std::vector<std::shared_ptr<cLogItem>> ReadImportEntries(const QString& FileName, cStationDatabase& database,
                                                         bool& readable, const std::function<void(qsizetype)>& tenth,
                                                         const std::function<void(int)>& percent,
                                                         QString* refusal = nullptr);

// The summary's long form ("Sat 19 Dec 2026 14:59:59") and the progress
// lines' shorter one ("19/12/2026 14:00"), both in whole seconds.
QString LongDateTimeText(const tySerialDate& date);
QString ShortDateTimeText(const tySerialDate& date);
// The command line's form of a date ("2027-01-01 00:00"), in which a range
// is shown as the date expressions became it.
QString CommandLineDateTimeText(const tySerialDate& date);

} // namespace orvale

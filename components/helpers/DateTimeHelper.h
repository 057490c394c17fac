// The date-time helper: the seconds formatter, waiting while events are
// processed, and the operations on the 8-byte date record.  One instance per
// program or library, through DateTime().
#pragma once
#include "components/common/hvcomct3.h"
#include <QString>
#include <cstdint>

namespace orvale::helpers {

// Styles of the seconds formatter.
inline constexpr int32_t fsDuration = 1;        // "h:mm:ss.t"  (1:02:05.4)
inline constexpr int32_t fsTimeOfDay = 2;       // "hh:mm:ss"   (the seconds after midnight)
inline constexpr int32_t fsShortTenths = 201;   // "m:ss.t"     (3:25.4)
inline constexpr int32_t fsShort = 202;         // "m:ss"       (3:25)
inline constexpr int32_t fsShortPadded = 222;   // "mm:ss"      (03:25)
// The player faces' time labels: elapsed and remaining time, the long forms
// for items of an hour or more.  Remaining time is shown with a leading "-"
// while some is left and as zero once none is.
inline constexpr int32_t fsElapsedLong = 12;     // "h:mm:ss"    (1:02:05)
inline constexpr int32_t fsElapsed = 13;         // "m:ss.t"     (3:25.4)
inline constexpr int32_t fsRemainingLong = 22;   // "-h:mm:ss"   (-1:02:05)
inline constexpr int32_t fsRemaining = 23;       // "-m:ss.t"    (-3:25.4)

class DateTimeHelper {
public:
    // One line of text for the seconds in the given style; other styles give
    // the duration form.  Durations keep a leading "-" for negative seconds;
    // the time of day wraps round midnight.  GeneralHelper::TimeTextToSeconds
    // reads every style back.
    QString FormatSeconds(double seconds, int32_t style) const;

    // Returns after that many seconds, processing the application's events
    // meanwhile.
    void WaitSeconds(double seconds) const;

    // The date value (days since 30 December 1899, time as fraction) of a record.
    double DateOfSerialDate(const tySerialDate& date) const { return SerialDateValue(date); }
    // The current local date and time as a record.
    tySerialDate CurrentSerialDate() const;
    // The record moved on by the seconds (back for negative seconds), into
    // other days where needed.
    tySerialDate AddSeconds(const tySerialDate& date, float seconds) const;
    bool SameSerialDate(const tySerialDate& a, const tySerialDate& b) const { return a == b; }
    bool IsLater(const tySerialDate& a, const tySerialDate& b) const;    // a after b
    bool IsEarlier(const tySerialDate& a, const tySerialDate& b) const;  // a before b
    // "yyyy-mm-dd hh:mm:ss" (the text form the log store asks for as form 14).
    QString SerialDateText(const tySerialDate& date) const;
    // The hour's place in its week, 0 to 167: the day of the week (Sunday 0)
    // times 24 plus the hour of the day (0 to 23, held inside the day).
    int32_t HourOfWeekPosition(int32_t dayNumber, int32_t hour) const;
};

DateTimeHelper& DateTime();

} // namespace orvale::helpers

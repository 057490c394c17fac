// Log references: a Double whose whole part counts the days since
// 31 December 1999 and whose fraction is the part of the day.  The hour start
// is always computed one way, (day - 36525) + hour / 24, so that the row of an
// hour start is found by the very value it was written with.
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/VbText.h"
#include "Common/General/DebugLog.h"
#include <cmath>
#include <optional>

namespace orvale {

namespace {

constexpr int32_t kReferenceDayOffset = 36525;   // the day number of 31 December 1999
constexpr double kSecondsPerDay = 86400.0;
constexpr double kLastSecondOfHour = 3599.99;

// The hour of the day a time falls in, as a 16-bit count; a time of a day or
// more rolls into the next day, a negative one into the day before.  None
// when the count does not fit 16 bits.
std::optional<int16_t> hourOf(float itemTime) {
    const double hour = std::floor(double(itemTime) / 3600.0);
    if (!(hour >= INT16_MIN && hour <= INT16_MAX))
        return std::nullopt;
    return static_cast<int16_t>(hour);
}

} // namespace

// An hour count beyond 16 bits, or a day so far off that the day count
// overflows, gives no reference (0), which every caller treats as a failure.
double cStationDatabase::GetFirstReference(int32_t ItemDate, float ItemTime) {
    const std::optional<int16_t> hour = hourOf(ItemTime);
    int32_t day = 0;
    if (!hour || __builtin_sub_overflow(ItemDate, kReferenceDayOffset, &day)) {
        WriteDebugLog(QStringLiteral("GetFirstReference - no reference for day %1 at %2 s").arg(ItemDate).arg(ItemTime),
                      5, dmNone);
        return 0.0;
    }
    return double(day) + double(*hour) / 24.0;
}

double cStationDatabase::GetFirstReferenceSD(const tySerialDate& sdEvent) {
    return GetFirstReference(sdEvent.SerialDate, sdEvent.SerialTime);
}

double cStationDatabase::GetLastReference(int32_t ItemDate, float ItemTime) {
    const double hourStart = std::floor(double(ItemTime) / 3600.0) * 3600.0;
    return double(ItemDate - kReferenceDayOffset) + (hourStart + kLastSecondOfHour) / kSecondsPerDay;
}

double cStationDatabase::GetLastReferenceSD(const tySerialDate& sdEvent) {
    return GetLastReference(sdEvent.SerialDate, sdEvent.SerialTime);
}

// The seconds are taken to the whole micro-second (halves to even), so a
// reference a few units in the last place below an hour start still counts
// in that hour, while one a full micro-second below it does not.
tySerialDate cStationDatabase::GetHourStartSD(double Reference) {
    const double day = std::floor(Reference);
    const double seconds = (Reference - day) * kSecondsPerDay;
    double whole = std::floor(seconds);
    const double micro = platform::vb::RoundHalfEven((seconds - whole) * 1e6);
    whole += std::floor(micro / 1e6);
    tySerialDate result;
    result.SerialDate = static_cast<int32_t>(day) + kReferenceDayOffset;
    result.SerialTime = static_cast<float>(std::floor(whole / 3600.0) * 3600.0);
    // just below midnight the rounding reaches the next day: say so in the day
    if (result.SerialTime >= 86400.0f) {
        result.SerialTime = 0.0f;
        ++result.SerialDate;
    }
    return result;
}

double cStationDatabase::GetHourStartReference(double Reference) {
    return GetFirstReferenceSD(GetHourStartSD(Reference));
}

int32_t cStationDatabase::GetDateFromReference(double Reference) {
    return static_cast<int32_t>(std::floor(Reference)) + kReferenceDayOffset;
}

tySerialDate cStationDatabase::ReferenceToSD(double Reference) {
    const double day = std::floor(Reference);
    tySerialDate result;
    result.SerialDate = static_cast<int32_t>(day) + kReferenceDayOffset;
    result.SerialTime = static_cast<float>((Reference - day) * kSecondsPerDay);
    return result;
}

// The first reference of the hour after the one that holds the reference,
// and of the hour before: always from a day number and an hour of 0 to 23,
// the route every hour start is written by (hour 23 + 1 is the next day's 0).
double cStationDatabase::NextHourReference(double Reference) {
    tySerialDate start = GetHourStartSD(Reference);
    start.SerialTime += 3600.0f;
    if (start.SerialTime >= 86400.0f) {
        start.SerialTime = 0.0f;
        ++start.SerialDate;
    }
    return GetFirstReferenceSD(start);
}

double cStationDatabase::HourEndReference(double Reference) {
    return NextHourReference(Reference) - kReferenceTolerance;
}

double cStationDatabase::PreviousHourReference(double Reference) {
    tySerialDate start = GetHourStartSD(Reference);
    if (start.SerialTime < 3600.0f) {
        start.SerialTime = 82800.0f;
        --start.SerialDate;
    } else {
        start.SerialTime -= 3600.0f;
    }
    return GetFirstReferenceSD(start);
}

} // namespace orvale

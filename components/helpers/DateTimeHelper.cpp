#include "components/helpers/DateTimeHelper.h"
#include "platform/VbText.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace orvale::helpers {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Beyond this a length is nonsense; it is held here so the arithmetic stays defined.
constexpr double kLargestSeconds = 1e12;

double sane(double seconds) {
    if (!std::isfinite(seconds)) return 0.0;
    return std::fmax(-kLargestSeconds, std::fmin(kLargestSeconds, seconds));
}

QString twoDigits(int64_t n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString timeOfDay(double seconds) {
    int64_t whole = std::llround(sane(seconds)) % kSecondsPerDay;
    if (whole < 0) whole += kSecondsPerDay;
    return twoDigits(whole / 3600) + QLatin1Char(':') + twoDigits(whole / 60 % 60) + QLatin1Char(':') +
           twoDigits(whole % 60);
}

// "h:mm:ss.t" with tenths, or the short forms with total minutes.
QString duration(double seconds, int32_t style) {
    seconds = sane(seconds);
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const bool tenths = style == fsDuration || style == fsShortTenths;
    const int64_t units = std::llround(std::fabs(seconds) * (tenths ? 10.0 : 1.0));
    const int64_t whole = tenths ? units / 10 : units;
    const QString fraction = tenths ? QLatin1Char('.') + QString::number(units % 10) : QString();
    if (style == fsDuration)
        return sign + QString::number(whole / 3600) + QLatin1Char(':') + twoDigits(whole / 60 % 60) +
               QLatin1Char(':') + twoDigits(whole % 60) + fraction;
    const QString minutes =
        style == fsShortPadded ? twoDigits(whole / 60) : QString::number(whole / 60);
    return sign + minutes + QLatin1Char(':') + twoDigits(whole % 60) + fraction;
}

// "h:mm:ss" in whole seconds.
QString hoursMinutesSeconds(double seconds) {
    const int64_t whole = std::llround(std::fabs(sane(seconds)));
    return QString::number(whole / 3600) + QLatin1Char(':') + twoDigits(whole / 60 % 60) + QLatin1Char(':') +
           twoDigits(whole % 60);
}

QString remaining(double seconds, bool longForm) {
    seconds = sane(seconds);
    if (!(seconds > 0)) return longForm ? hoursMinutesSeconds(0) : duration(0, fsShortTenths);
    return QLatin1Char('-') + (longForm ? hoursMinutesSeconds(seconds) : duration(seconds, fsShortTenths));
}

} // namespace

QString DateTimeHelper::FormatSeconds(double seconds, int32_t style) const {
    switch (style) {
    case fsTimeOfDay: return timeOfDay(seconds);
    case fsElapsedLong: return (seconds < 0 ? QStringLiteral("-") : QString()) + hoursMinutesSeconds(seconds);
    case fsElapsed: return duration(seconds, fsShortTenths);
    case fsRemainingLong: return remaining(seconds, true);
    case fsRemaining: return remaining(seconds, false);
    case fsShort:
    case fsShortTenths:
    case fsShortPadded: return duration(seconds, style);
    default: return duration(seconds, fsDuration);
    }
}

// The thread sleeps in its event dispatcher until an event comes, so a wait
// costs the processor nothing beyond the events it lets run.  The end of the
// wait is rung from a thread of its own through the dispatcher's wake-up,
// not by a timer: a wait made inside a timer's own slot holds the program's
// timers back, and a timer set to end it would not fire.  The bell rings at
// the time and then every 10 ms until the wait has ended, so that no clock's
// rounding can leave the dispatcher asleep.  A thread without an event
// dispatcher only sleeps.
void DateTimeHelper::WaitSeconds(double seconds) const {
    if (!(seconds > 0)) return;
    const qint64 total = static_cast<qint64>(std::ceil(std::fmin(seconds, 86400.0) * 1000.0));
    QElapsedTimer timer;
    timer.start();
    QAbstractEventDispatcher* const dispatcher =
        QCoreApplication::instance() ? QThread::currentThread()->eventDispatcher() : nullptr;
    if (!dispatcher) {
        for (qint64 left = total; left > 0; left = total - timer.elapsed())
            QThread::msleep(static_cast<unsigned long>(left));
        return;
    }
    std::mutex lock;
    std::condition_variable ended;
    bool waitEnded = false;
    std::thread bell([&] {
        std::unique_lock<std::mutex> held(lock);
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(total - timer.elapsed());
        while (!ended.wait_until(held, next, [&] { return waitEnded; })) {
            dispatcher->wakeUp();
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        }
    });
    while (timer.elapsed() < total)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    {
        std::lock_guard<std::mutex> held(lock);
        waitEnded = true;
    }
    ended.notify_one();
    bell.join();
}

tySerialDate DateTimeHelper::CurrentSerialDate() const {
    tySerialDate now;
    now.SerialDate = static_cast<int32_t>(platform::vb::Date());
    now.SerialTime = static_cast<float>(platform::vb::Timer());
    return now;
}

tySerialDate DateTimeHelper::AddSeconds(const tySerialDate& date, float seconds) const {
    double total = static_cast<double>(date.SerialTime) + static_cast<double>(seconds);
    int64_t days = date.SerialDate;
    const double dayShift = std::floor(total / double(kSecondsPerDay));
    days += static_cast<int64_t>(dayShift);
    total -= dayShift * double(kSecondsPerDay);
    tySerialDate moved;
    moved.SerialDate = static_cast<int32_t>(days);
    moved.SerialTime = static_cast<float>(total);
    if (moved.SerialTime >= float(kSecondsPerDay)) {   // float rounding at the day's end
        moved.SerialTime = 0.0f;
        ++moved.SerialDate;
    }
    return moved;
}

bool DateTimeHelper::IsLater(const tySerialDate& a, const tySerialDate& b) const {
    return a.SerialDate != b.SerialDate ? a.SerialDate > b.SerialDate : a.SerialTime > b.SerialTime;
}

bool DateTimeHelper::IsEarlier(const tySerialDate& a, const tySerialDate& b) const {
    return IsLater(b, a);
}

// The log's text of a moment, made for every hour a run walks or shows: the
// day of years 1900 to 9999 is written here, as the general date formatter
// writes it, and only other days go through that formatter.
QString DateTimeHelper::SerialDateText(const tySerialDate& date) const {
    const QDate day = QDate(1899, 12, 30).addDays(date.SerialDate);
    if (day.year() < 1900 || day.year() > 9999)
        return platform::vb::FormatDate(static_cast<double>(date.SerialDate), QStringLiteral("yyyy-mm-dd")) +
               QLatin1Char(' ') + timeOfDay(std::floor(date.SerialTime));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d ", day.year(), day.month(), day.day());
    return QLatin1String(text) + timeOfDay(std::floor(date.SerialTime));
}

int32_t DateTimeHelper::HourOfWeekPosition(int32_t dayNumber, int32_t hour) const {
    // day 1, 31 December 1899, was a Sunday
    const int64_t weekday = ((int64_t(dayNumber) - 1) % 7 + 7) % 7;
    const int32_t hourOfDay = std::clamp(hour, 0, 23);
    return static_cast<int32_t>(weekday * 24 + hourOfDay);
}

DateTimeHelper& DateTime() {
    static DateTimeHelper helper;
    return helper;
}

} // namespace orvale::helpers

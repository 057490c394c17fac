// What the bulk removals of the log share: the hourglass and the progress
// window they show unless silent, the walk of a range day by day and hour by
// hour, and the texts that name a range, a day and an hour.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/stationdb/frmPlayoutProgress.h"
#include <QPointer>
#include <QString>
#include <cstdint>

namespace orvale {

// The hourglass from construction to destruction, and the progress window
// (unless silent) from Show to the destruction, which unloads it.  The
// window is shown through the Qt widgets UI service; under any other UI
// service the task and the bar go to that service's progress display
// instead, so a host without widgets never has a window made.  Events run
// while the window's task text changes may unload it: every call checks that
// it is still there.
class RemovalProgress {
public:
    explicit RemovalProgress(bool silent);
    ~RemovalProgress();
    RemovalProgress(const RemovalProgress&) = delete;
    RemovalProgress& operator=(const RemovalProgress&) = delete;

    // Loads the window, sets its task and bar 0, and shows it.
    void Show(const QString& task);
    void SetTask(const QString& task);
    void SetBar(float percent);
    // Around a report on screen: the window goes and comes back.
    void Hide();
    void ShowAgain();
    // The pointer only, while a message is on screen.
    void SetHourglass(bool busy);
    // The window unloaded and the default pointer back, before the
    // destruction.
    void End();

private:
    bool silent_;
    bool ended_ = false;
    QPointer<frmPlayoutProgress> form_;
    // The UI service's progress display, in place of the window.
    bool serviceShown_ = false;
    int percent_ = 0;
    QString task_;
};

// The start, " to ", the end, in the date helper's text form.
QString RemovalRangeText(const tySerialDate& start, const tySerialDate& end);
// A day number in the system's long and short date forms.
QString LongDateText(int32_t day);
QString ShortDateText(int32_t day);
// "07"
QString TwoDigitHour(int32_t hour);

// The hours of `day` that a range from `start` to `end` covers: from the
// start's hour on its first day (else 0) to the end's hour on its last day
// (else 23).
struct RangeHours {
    int32_t first;
    int32_t last;
};
RangeHours HoursOfRangeDay(int32_t day, const tySerialDate& start, const tySerialDate& end);

} // namespace orvale

// The state of the station log's audio engine as the program running it keeps
// it current; the station database's log editing and timing read it.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include <QString>
#include <cstdint>

namespace orvale {

enum enRAERunMode : int32_t { rmStandby = 0, rmLiveAssist = 1, rmAutomation = 2, rmQueryLog = 255 };

class HVORVALE3_EXPORT cRAudioEngine {
public:
    QString CurrentHourShowReference;
    QString CurrentHourShowTitle;
    double CurrentItemReference = 0.0;
    float CurrentItemTimeRemain = 0.0f;
    float BaseTimeRemain = 0.0f;
    double NextTimeItemReference = 0.0;
    double CueAfterReference = 0.0;
    double NextCueableItemReference = 0.0;

    enRAERunMode Mode() const { return mode_; }
    bool AutoFade() const { return autoFade_; }
    // Automatic fading only ever holds in automation.  The result is always
    // false: callers do not read success from it.
    bool SetMode(enRAERunMode NewMode, bool NewAutoFade) {
        mode_ = NewMode;
        autoFade_ = mode_ == rmAutomation ? NewAutoFade : false;
        return false;
    }

    tySerialDate GetCurrentHour() const { return currentHour_; }
    void SetCurrentHour(const tySerialDate& NewHour) { currentHour_ = NewHour; }
    tySerialDate GetCurrentItemEnd() const { return currentItemEnd_; }
    void SetCurrentItemEnd(const tySerialDate& NewTime) { currentItemEnd_ = NewTime; }
    tySerialDate GetNextTimeItemTime() const { return nextTimeItemTime_; }
    void SetNextTimeItemTime(const tySerialDate& NewTime) { nextTimeItemTime_ = NewTime; }

private:
    enRAERunMode mode_ = rmStandby;
    bool autoFade_ = false;
    tySerialDate currentHour_;
    tySerialDate currentItemEnd_;
    tySerialDate nextTimeItemTime_;
};

// Notification of a hardware (switch) line, for a host that handles them.
class HVORVALE3_EXPORT iHardware3Callback {
public:
    virtual ~iHardware3Callback();
    virtual void ProcessHardware(int16_t CardNumber, int16_t LineNumber) {}
};

} // namespace orvale

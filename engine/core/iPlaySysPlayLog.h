// Storing and reading play-log records.  Bodies are the engine's defaults.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

class cPlayLog;

class HVORVALE3_EXPORT iPlaySysPlayLog {
public:
    static constexpr const char* InterfaceId = "{602BD77E-9FCB-426A-BFC3-E79111407D1E}";
    static constexpr const char* ClassId = "{6B9936BE-C96A-447D-A4BB-39808BD57163}";

    virtual ~iPlaySysPlayLog();

    virtual DebugLevel DebugMode() const { return 0; }
    virtual void SetDebugMode(DebugLevel) {}
    virtual bool AddPlayLog(std::shared_ptr<cPlayLog> PlayLog) { return false; }
    // Fills PlayLogs with the plays whose start lies from sdStart to sdEnd;
    // returns their number.
    virtual int32_t GetPlayLogs(const tySerialDate& sdStart, const tySerialDate& sdEnd,
                                std::vector<std::shared_ptr<cPlayLog>>& PlayLogs) {
        return 0;
    }
};

} // namespace orvale

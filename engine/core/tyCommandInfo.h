// A command of the workstation profile: one ".cm3" file in the profile's
// commands folder.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {

enum enCommandType : int32_t {
    ectNone = 0,
    ectOrvaleCommand = 1,
    ectSerial = 2,
    ectTCPIP = 3,
    ectExternal = 4,
};

struct tyCommandInfo {
    enCommandType CommandType = ectNone;
    QString CommandName;
    bool LeaveActive = false;
    bool UseExisting = false;
    QString AdditionalSettings;
    QString Information;   // the command itself
};

} // namespace orvale

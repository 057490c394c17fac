// Commands of the workstation profile and the engine root object, as the
// store offers them.  Bodies are the engine's defaults.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/core/tyCommandInfo.h"
#include "engine/export.h"
#include <QStringList>
#include <memory>
#include <optional>

namespace orvale {

class cOrvale3;

class HVORVALE3_EXPORT iPlaySysGeneral {
public:
    static constexpr const char* InterfaceId = "{C560A8CE-5FC1-437C-97B9-8FF4DD8B2B69}";
    static constexpr const char* ClassId = "{ED495913-4D72-425E-AC65-34F6C57ACCFF}";

    virtual ~iPlaySysGeneral();

    virtual DebugLevel DebugMode() const { return 0; }
    virtual void SetDebugMode(DebugLevel) {}
    // nullopt: an array never sized.
    virtual std::optional<QStringList> GetCommandReferences() { return std::nullopt; }
    virtual tyCommandInfo GetCommand(const QString& CommandReference) { return {}; }
    virtual std::shared_ptr<cOrvale3> Orvale3() const { return nullptr; }
    virtual void SetOrvale3(std::shared_ptr<cOrvale3>) {}
};

} // namespace orvale

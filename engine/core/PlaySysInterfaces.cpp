// Out-of-line destructors: the interfaces' type information lives in the
// engine library.
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"

namespace orvale {

HDItemClaim::~HDItemClaim() = default;
iPlaySysAudio::~iPlaySysAudio() = default;
iPlaySysGeneral::~iPlaySysGeneral() = default;
iPlaySysPlayLog::~iPlaySysPlayLog() = default;
iImportHandler::~iImportHandler() = default;

} // namespace orvale

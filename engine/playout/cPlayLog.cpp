#include "engine/playout/cPlayLog.h"

#include "cartbank/cHardDiskItem.h"

namespace orvale {

// Out of line, so that the record's cart type is complete where it is destroyed.
cPlayLog::cPlayLog() = default;
cPlayLog::~cPlayLog() = default;

} // namespace orvale

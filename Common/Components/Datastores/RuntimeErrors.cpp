/*
 * Each function throws an AutomationError that joins a fixed run-time number and text to the
 * source its caller names, so control never returns to that caller.
 */
#include "Common/Components/Datastores/RuntimeErrors.h"

#include "Common/Components/Datastores/AutomationError.h"

namespace orvale::datastores {

void RaiseOverflow(const std::string& source)
{
    throw AutomationError(kErrOverflow, source, "Overflow");
}

void RaiseOutOfMemory(const std::string& source)
{
    throw AutomationError(kErrOutOfMemory, source, "Out of memory");
}

void RaiseObjectNotSet(const std::string& source)
{
    throw AutomationError(kErrObjectNotSet, source, "Object variable or With block variable not set");
}

} // namespace orvale::datastores

/*
 * Gives AutomationObject's virtual destructor its single definition, inside the library.
 */
#include "Common/Components/Datastores/Variant.h"

namespace orvale {

AutomationObject::~AutomationObject() = default;

} // namespace orvale

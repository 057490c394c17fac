/*
 * Defines the callback interface's virtual destructor out of line, in one place.
 */
#include "engine/stationdb/cRAudioEngine.h"

namespace orvale {

iHardware3Callback::~iHardware3Callback() = default;

} // namespace orvale

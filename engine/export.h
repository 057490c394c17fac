// Export macro of this shared library: marks its public classes and functions.
#pragma once
#include "platform/export.h"

#define HVORVALE3_EXPORT ORVALE_VISIBLE

// The adapter library's own name in its debug log file ("c:\hvOrvalev2.<date>.log").
#include "components/helpers/ModuleName.h"

ORVALE_MODULE_NAME("hvOrvalev2")

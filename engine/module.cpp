// The engine library's own name in its debug log file ("c:\hvOrvale3.<date>.log").
#include "components/helpers/ModuleName.h"

ORVALE_MODULE_NAME("hvOrvale3")

// The cart-store library's own name in its debug log file.
#include "components/helpers/ModuleName.h"

ORVALE_MODULE_NAME("HVCartbank2")

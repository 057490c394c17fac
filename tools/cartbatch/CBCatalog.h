// BankCatalog3: writes the carts of a range of cart numbers to a headed CSV
// file, driven entirely by its command line:
//   /START=<cart> /END=<cart> /FILE=<file> [/SEPARATOR=<text>] [/SILENT]
#pragma once
#include "tools/common/ApplicationInfo.h"

namespace orvale {

// The program's description: title, product name and version.
tyApplicationInfo BankCatalogApplication();

// The whole run, after the program's command line has been recorded.
// Returns the exit status: 0 when the list was written.
int CBCatalogMain();

} // namespace orvale

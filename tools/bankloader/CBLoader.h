// BankLoader3: the cart import wizard program.
#pragma once
#include "tools/common/ApplicationInfo.h"

namespace orvale {

tyApplicationInfo BankLoaderApplication();

// The program's start: the tool frame with the directory logged in and the
// splash, the check that the user may edit carts, the wizard, the shut-down.
int CBLoaderMain();

} // namespace orvale

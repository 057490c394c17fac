// The dialogs every new cCartbank starts with.  The library's forms install
// theirs when the library loads; the cart store's settings reach them only
// through this, so reading and checking a Cartbank links no window code.
#pragma once
#include <memory>

namespace orvale {

class iCartbankDialogs;

// Empty until the forms are installed: a cCartbank then has no dialogs and
// treats a request to show one as cancelled.
std::shared_ptr<iCartbankDialogs>& DefaultCartbankDialogs();

} // namespace orvale

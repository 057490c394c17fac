// WAV metadata of the cart record: being written.  Until then the WAV methods
// refuse every file.
#include "cartbank/cHardDiskItem.h"

namespace orvale {

bool cHardDiskItem::LoadFromWAVFile(const QString&, enLFFlags) { return false; }
bool cHardDiskItem::SaveToWAVFile(const QString&, enLFFlags) { return false; }

} // namespace orvale

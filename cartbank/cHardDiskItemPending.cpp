// Text form and WAV metadata of the cart record: being written.  Until then
// the text form is empty and the WAV methods refuse every file.
#include "cartbank/cHardDiskItem.h"

namespace orvale {

QString cHardDiskItem::Serialisation() const { return QString(); }
void cHardDiskItem::SetSerialisation(const QString&) {}
bool cHardDiskItem::LoadFromWAVFile(const QString&, enLFFlags) { return false; }
bool cHardDiskItem::SaveToWAVFile(const QString&, enLFFlags) { return false; }

} // namespace orvale

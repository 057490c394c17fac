// The three title lines the caption tools work on: the title, the first
// artist line and the first description line of a cart record.
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <QString>
#include <array>

namespace orvale {

class cHardDiskItem;
class iPlaySysAudio;

// Each line trimmed.
std::array<QString, 3> ReadTitleLines(const cHardDiskItem& cart);
void WriteTitleLines(cHardDiskItem& cart, const std::array<QString, 3>& lines);
// Saves the record with its history and its cart chunk; true when saved.
// `failure` receives what was not done, with the reason: the save's
// refusal, or (the record saved) why the cart chunk was not written; it is
// left empty when all was done.
bool SaveTitleLines(const QString& reference, cHardDiskItem& cart, QString& failure);
// The line that names a cart whose cart chunk, asked for, was not written;
// empty when the store's last save or import wrote it.
QString CartChunkFailure(const iPlaySysAudio& store, const QString& reference);

// The description of a batch tool program, its title and product name given.
tyApplicationInfo BatchToolApplication(const QString& title, const QString& productName, const QString& exeName,
                                       const QString& purpose);

} // namespace orvale

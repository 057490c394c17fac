// WAV files whose audio ("data" chunk) comes before their format ("fmt "
// chunk): a legal order that many readers, the station's players among
// them, do not take.  The import puts such a file into a cart with its
// chunks in the usual order, the audio last, byte for byte otherwise.
#pragma once
#include <QString>

namespace orvale {

// Writes `source` to `destination` (replaced whole, or left as it was) with
// every chunk but the audio first, in their order, then the audio.  False
// with `error` naming the file and the system's reason.
bool WriteWaveFormatFirst(const QString& source, const QString& destination, QString& error);

} // namespace orvale

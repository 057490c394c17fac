// The cart chunk ("cart", AES46) of the store's audio files: the store's own
// reader and writer and the record the store builds from a cart's
// information record.  The reader cuts the tag text at its first NUL; the
// writer updates an existing chunk in place and never writes beyond the
// chunk's own size, so the chunks after it stay where they are.
#pragma once
#include "adapter/ExtraInfoFile.h"
#include "adapter/InfoRecord.h"
#include "adapter/export.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "orvale_version.h"
#include <QString>
#include <optional>

namespace orvale {

using CartChunkRecord = MultimediaAPI::tyCartChunk;

// The adapter library's title and version, as the chunk names its producer.
inline constexpr const char* kAdapterTitle = "Halvern Cartbank v2/v3 Interface";
inline constexpr int kAdapterMajor = kVersionMajor;
inline constexpr int kAdapterMinor = kVersionMinor;
inline constexpr int kAdapterRevision = kVersionRevision;

// True when a chunk was read.  The record is cleared first (texts blank,
// timers unused); fields past a short chunk keep the cleared values.
HVORVALEV2_EXPORT bool ReadStoreCartChunk(const QString& path, CartChunkRecord& record, QString& tagText);
// True when written.  A missing, empty or read-only file gives false
// silently; a writable file that cannot be opened shows the refusal.
// `reason` (when given) receives why it was not written: the system's
// reason ("Permission denied", "No space left on device") or what is wrong
// with the file.
HVORVALEV2_EXPORT bool WriteStoreCartChunk(const QString& path, const CartChunkRecord& record,
                                           const QString& tagText, QString* reason = nullptr);

// The chunk for cart n from its record, with the copyright texts when the
// store keeps them in the chunk; nullopt when a timer position does not fit
// in 32 bits.
HVORVALEV2_EXPORT std::optional<CartChunkRecord> BuildStoreCartChunk(const InfoWorkRecord& record, int32_t n,
                                                                     int32_t sampleRate,
                                                                     const CopyrightInfo* copyright);

} // namespace orvale

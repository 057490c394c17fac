// A cart's small text files from any bytes: the notes (the input up to its
// first 0x01 byte; RTF or plain, as ".RTF" or, when the input starts with
// 0x02, as ".TXT") and the link file ".FLK" (the rest), read through the
// store's notes reader, its first-line reader and the cart record at the
// full level.
#include "fuzz/adapter/FuzzStore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::PrepareStore(10)) __builtin_trap();
    static const std::shared_ptr<cOrvalev2> store = fuzzing::OpenStore();
    if (!store) __builtin_trap();
    const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0x01, size));
    const size_t notesSize = split ? size_t(split - data) : size;
    const bool plain = notesSize > 0 && data[0] == 0x02;
    QFile::remove(fuzzing::StoreFile(QStringLiteral("OVL00001.RTF")));
    QFile::remove(fuzzing::StoreFile(QStringLiteral("OVL00001.TXT")));
    if (!fuzzing::WriteStoreFile(plain ? QStringLiteral("OVL00001.TXT") : QStringLiteral("OVL00001.RTF"), data,
                                 notesSize))
        return 0;
    const uint8_t* link = split ? split + 1 : data + size;
    if (!fuzzing::WriteStoreFile(QStringLiteral("OVL00001.FLK"), link, size_t(data + size - link))) return 0;

    const QString ref = QStringLiteral("1");
    const QString notes = store->GetHDItemNotes(ref);
    if (notes.size() > qsizetype(notesSize) + 2) __builtin_trap();   // no text from nowhere
    const QString linked = store->GetHDLinkFileName(ref);
    if (linked.contains(QLatin1Char('\n')) || linked.contains(QLatin1Char('\r'))) __builtin_trap();
    (void)store->GetHDAudioFileName(ref);
    enHDInfoLevel level = hiilFull;
    (void)store->GetHDItem(ref, level);
    return 0;
}

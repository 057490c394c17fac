// Any bytes as the old shared jump list "Jumps.lst" (33-byte records),
// converted into a jump-button file: one 512-byte button per record (a
// record cut short counts when at least half of it is there), never more
// than the file can hold.
#include "adapter/JumpConversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString oldList = dir.path() + QStringLiteral("/Jumps.lst");
    static const QString jumpFile = dir.path() + QStringLiteral("/Jumps.jm3");
    {
        QFile file(oldList);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(jumpFile);
    if (!ConvertJumpsList(oldList, jumpFile)) __builtin_trap();
    const qint64 written = QFile(jumpFile).size();
    const qint64 records = qint64(std::nearbyint(double(size) / 33.0));   // halves to even
    const qint64 expected = size == 0 ? 0 : std::min<qint64>(records, kMaxJumpButtons) * 512;
    if (written != expected) __builtin_trap();
    return 0;
}

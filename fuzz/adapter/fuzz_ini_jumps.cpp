// Any bytes as the older system's "orvale.ini", whose section CartBank names
// the jump buttons, converted into a jump-button file of whole 512-byte
// buttons, never more than the file can hold.
#include "adapter/JumpConversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString ini = dir.path() + QStringLiteral("/orvale.ini");
    static const QString jumpFile = dir.path() + QStringLiteral("/Jumps.jm3");
    {
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(jumpFile);
    (void)ConvertIniJumps(ini, jumpFile);
    const qint64 written = QFile(jumpFile).size();
    if (written % 512 != 0 || written > qint64(kMaxJumpButtons) * 512) __builtin_trap();
    return 0;
}

// Any bytes as a jump-button file: the reader counts the records as the
// length rounds (halves to even), reads them all, and deleting one of them
// leaves exactly one record fewer, in whole records; an append then adds
// exactly one.
#include "engine/controls/JumpButtonFile.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString file = dir.path() + QStringLiteral("/Jumps.jm3");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    int16_t count = -1;
    std::vector<tyJumpButton> records;
    if (!ReadJumpFile(file, 0, count, records)) __builtin_trap();
    if (count != JumpRecordCount(qint64(size)) || records.size() != size_t(count)) __builtin_trap();
    for (const tyJumpButton& r : records) (void)JumpField(r.Caption), (void)JumpField(r.Destination);
    if (count == 0) return 0;
    const int32_t index = 1 + int32_t(data[0]) % count;
    if (!DeleteJumpRecord(file, index, &records[size_t(index - 1)])) __builtin_trap();
    if (platform::fs::FileLength(file) != int64_t(count - 1) * 512) __builtin_trap();
    if (AppendJumpRecord(file, NewJumpButton(count)) != count) __builtin_trap();
    if (platform::fs::FileLength(file) != int64_t(count) * 512) __builtin_trap();
    return 0;
}

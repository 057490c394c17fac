// Reads arbitrary bytes as an old "Terminal.Lst" and as a "Computer3.lst".
#include "engine/core/ComputerList.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

bool writeFile(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    static const bool ready = [] {
        orvale::platform::paths::SetMachineRoot(root.path());
        return QDir().mkpath(root.path() + QStringLiteral("/drives/d/Station"));
    }();
    if (!ready) return 0;
    const QString folder = root.path() + QStringLiteral("/drives/d/Station/");
    const QString station = QStringLiteral("d:\\Station");

    // Removes the list left by the previous input; otherwise its count could be taken for this
    // conversion's result.
    QFile::remove(folder + QStringLiteral("Computer3.lst"));
    if (!writeFile(folder + QStringLiteral("Terminal.Lst"), data, size)) return 0;
    orvale::ConvertTerminalList(station);
    const int32_t converted = orvale::NumberOfComputers(station);
    // At most one computer per whole 128 bytes: 300 bytes allow 2, and 127 allow none.
    if (converted > int32_t(size / 128)) __builtin_trap();

    // Overwrites any converted list, so the reader now meets the raw bytes directly.
    if (!writeFile(folder + QStringLiteral("Computer3.lst"), data, size)) return 0;
    const int32_t count = orvale::NumberOfComputers(station);
    // Ids from -1 to count + 1 step past both ends of the list; the cap of 300 bounds the work and
    // keeps the int16_t cast in range.
    for (int32_t id = -1; id <= count + 1 && id <= 300; ++id) orvale::ComputerInfo(station, int16_t(id));
    return 0;
}

// Reads arbitrary bytes as a command file.
#include "engine/core/controlsfn/CommandFiles.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    static const bool ready = [] {
        orvale::platform::paths::SetMachineRoot(root.path());
        return QDir().mkpath(root.path() + QStringLiteral("/drives/d/Commands"));
    }();
    if (!ready) return 0;
    QFile file(root.path() + QStringLiteral("/drives/d/Commands/Fuzz.cm3"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes QFile's buffer, so the reader sees the whole input.
    file.close();
    const orvale::tyCommandInfo info = orvale::ReadCommandFile(QStringLiteral("d:\\Commands\\Fuzz.cm3"));
    // Only an external command is held to one line; other types are not checked.
    if (info.CommandType == orvale::ectExternal && info.Information.contains(QLatin1Char('\n'))) __builtin_trap();
    return 0;
}

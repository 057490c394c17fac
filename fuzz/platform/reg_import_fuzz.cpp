// Any text as a .reg file, imported into a store in memory: a clean error or
// a complete import, never a crash; a failed import leaves the store empty.
#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using orvale::platform::RegRoot;
using orvale::platform::RegistryStore;

namespace {

void importOnce(const QString& text) {
    RegistryStore store(QStringLiteral(":memory:"));
    QString error;
    const bool ok = store.ImportRegText(text, QStringLiteral("fuzz.reg"), &error);
    if (!ok && error.isEmpty()) std::abort();
    if (!ok && !store.SubKeys(RegRoot::LocalMachine, QString()).isEmpty()) std::abort();
    if (ok) (void)store.ExportRegText(RegRoot::LocalMachine, QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    importOnce(QString::fromUtf8(chars, qsizetype(size)));
    // The version header in front gives the parser's deeper paths a chance.
    importOnce(QStringLiteral("Windows Registry Editor Version 5.00\n") + QString::fromLatin1(chars, qsizetype(size)));
    return 0;
}

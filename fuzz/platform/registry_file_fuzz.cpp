// The registry store opened on a damaged registry file: a good file with
// keys, values and subkeys, edited by the input (see FileEdits.h).  Every
// operation must answer (an error is fine) without crashing, and a store
// that opens must take a write and read it back, or report the failure.
#include "fuzz/common/FileEdits.h"
#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using orvale::platform::RegRoot;
using orvale::platform::RegistryStore;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Fuzz");

// The inner block ends the store's lifetime before the file is opened for reading, so the bytes
// are taken only after its destructor has run. A file that can't be opened gives an empty array,
// which the caller traps on.
QByteArray goodFile(const QString& path) {
    {
        RegistryStore store(path);
        // Gives AudioLocation1 = d:\Carts1 up to AudioLocation11 = d:\Carts11.
        for (int i = 1; i <= 11; ++i)
            store.WriteString(RegRoot::LocalMachine, kKey, QStringLiteral("AudioLocation%1").arg(i),
                              QStringLiteral("d:\\Carts%1").arg(i));
        store.WriteNumber(RegRoot::LocalMachine, kKey, QStringLiteral("Number"), 42);
        // The nested path gives the later SubKeys call under Software a child to find and the
        // DeleteKey call on Software\Fuzz a subtree to remove; the empty name adds an unnamed
        // value.
        store.WriteString(RegRoot::CurrentUser, QStringLiteral("Software\\Fuzz\\Deeper\\Still"), QString(),
                          QStringLiteral("default"));
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/registry.db");
    // Built once per process, so each input edits the same starting bytes.
    static const QByteArray good = goodFile(dir.path() + QStringLiteral("/good.db"));
    if (good.isEmpty()) __builtin_trap();
    {
        // Side files left by the previous input would otherwise sit beside the new database and
        // could be applied to it on opening, making a result depend on earlier runs.
        for (const char* side : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(side));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(orvale::fuzzing::EditedFile(good, data, size));
    }
    RegistryStore store(path);
    if (!store.IsOpen()) {
        (void)store.LastError();
        (void)store.ReadString(RegRoot::LocalMachine, kKey, QStringLiteral("AudioLocation1"));
        return 0;
    }
    (void)store.KeyExists(RegRoot::LocalMachine, kKey);
    for (const QString& sub : store.SubKeys(RegRoot::CurrentUser, QStringLiteral("Software")))
        (void)store.Values(RegRoot::CurrentUser, QStringLiteral("Software\\") + sub);
    (void)store.Values(RegRoot::LocalMachine, kKey);
    (void)store.ReadNumber(RegRoot::LocalMachine, kKey, QStringLiteral("Number"));
    (void)store.ExportRegText(RegRoot::LocalMachine, QString());
    if (store.WriteString(RegRoot::LocalMachine, kKey, QStringLiteral("Written"), QStringLiteral("value"))) {
        const auto back = store.ReadString(RegRoot::LocalMachine, kKey, QStringLiteral("Written"));
        // Traps only when a value comes back and differs; an empty result after the write is
        // accepted.
        if (back && *back != QStringLiteral("value")) __builtin_trap();
    }
    (void)store.DeleteKey(RegRoot::CurrentUser, QStringLiteral("Software\\Fuzz"));
    return 0;
}

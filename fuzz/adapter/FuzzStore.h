// A small Cartbank under a private machine root for the targets that read a
// store's own files: profile "Fuzz" in the registry, every location in
// d:\Carts, the store-wide settings file with linked audio files allowed,
// and an adapter initialised on it.
#pragma once
#include "adapter/cOrvalev2.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace orvale::fuzzing {

inline const QString kStoreFolder = QStringLiteral("d:\\Carts");

// The native path of a file of the store's folder.
inline QString StoreFile(const QString& name) {
    return platform::paths::ToNative(kStoreFolder + QLatin1Char('\\') + name);
}

inline bool WriteStoreFile(const QString& name, const uint8_t* data, size_t size) {
    QFile file(StoreFile(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// Makes the machine root and the profile once (numberCarts carts).
inline bool PrepareStore(int numberCarts) {
    static QTemporaryDir root;
    static bool ready = false;
    if (ready) return true;
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    QDir().mkpath(root.path() + QStringLiteral("/drives/d/Carts"));
    QDir().mkpath(root.path() + QStringLiteral("/drives/c"));
    auto& registry = platform::RegistryStore::Machine();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Fuzz");
    for (int i = 1; i <= 11; ++i)
        registry.WriteString(platform::RegRoot::LocalMachine, key, QStringLiteral("AudioLocation%1").arg(i),
                             kStoreFolder);
    const QByteArray ini = QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\nVersion=2.6\r\nAllowAudioFileLinking=1\r\n")
                               .arg(numberCarts)
                               .toLatin1();
    ready = WriteStoreFile(QStringLiteral("Cartbnk.ini"), reinterpret_cast<const uint8_t*>(ini.constData()),
                           size_t(ini.size()));
    return ready;
}

inline std::shared_ptr<cOrvalev2> OpenStore() {
    auto adapter = std::make_shared<cOrvalev2>();
    auto settings = std::make_shared<cAudioSettings>();
    settings->ProfileName = QStringLiteral("Fuzz");
    adapter->SetAudioSettings(settings);
    if (!adapter->Initialise()) return nullptr;
    return adapter;
}

} // namespace orvale::fuzzing

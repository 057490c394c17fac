#include "platform/InstallPaths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>

namespace orvale::platform::install {

QString ProgramFile() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QString CodeFolder(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || !module)
        return {};
    // The loader names the program itself by its argv[0] (a link, a bare
    // name found on PATH, a path relative to where it was started): the
    // kernel's record of the running file holds its real path.
    const QString file = module->l_name && module->l_name[0] ? QFile::decodeName(module->l_name) : ProgramFile();
    const QFileInfo real(QFileInfo(file).canonicalFilePath());
    return real.fileName().isEmpty() ? QString() : real.absolutePath();
}

QString PrefixOf(const QString& folder) {
    const bool libexec = QDir::cleanPath(folder).endsWith(QLatin1String("/libexec/orvale"));
    return QDir::cleanPath(folder + (libexec ? QStringLiteral("/../..") : QStringLiteral("/..")));
}

QString DataFile(const QString& name) {
    return PrefixOf(QFileInfo(ProgramFile()).absolutePath()) + QStringLiteral("/share/orvale/") + name;
}

} // namespace orvale::platform::install

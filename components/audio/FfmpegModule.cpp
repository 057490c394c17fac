// Windows Media audio is read by the FFmpeg reader module (FfmpegSource.cpp,
// built as liborvale_ffmpeg.so), loaded here the first time such a file is
// opened, so that no program pays for loading FFmpeg at its start.  The
// module lies in the library folder beside the code that loads it: beside a
// shared library of ours, or in ../lib (the install's library folder) from
// a program in bin.
#include "components/audio/AudioBackends.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>
#include <mutex>

namespace orvale::components {
namespace {

using tyOpenSource = AudioSource* (*)(const QString&, QString&);

constexpr const char* kModuleFile = "liborvale_ffmpeg.so";

struct tyModule {
    tyOpenSource open = nullptr;
    QString problem;   // why it could not be loaded
};

const tyModule& Module() {
    static tyModule module;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        Dl_info self {};
        QStringList folders;
        if (::dladdr(reinterpret_cast<void*>(&OpenFfmpegSource), &self) != 0 && self.dli_fname) {
            const QString here = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath();
            // The install's library folder, and the build tree's (always lib).
            folders << here << QDir(here).filePath(QStringLiteral("../" ORVALE_LIBDIR))
                    << QDir(here).filePath(QStringLiteral("../lib"));
        }
        QStringList reasons;
        for (const QString& folder : folders) {
            const QString path = QDir::cleanPath(QDir(folder).filePath(QString::fromLatin1(kModuleFile)));
            if (!QFileInfo::exists(path)) continue;
            void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                reasons << QString::fromLocal8Bit(::dlerror());
                continue;
            }
            if (auto open = reinterpret_cast<tyOpenSource>(::dlsym(handle, "OrvaleOpenFfmpegSource"))) {
                module.open = open;
                return;
            }
            reasons << path + QStringLiteral(": no reader in it");
            ::dlclose(handle);
        }
        module.problem = reasons.isEmpty()
                             ? QStringLiteral("its reader (%1) is not installed beside the programs' libraries")
                                   .arg(QString::fromLatin1(kModuleFile))
                             : reasons.join(QStringLiteral("; "));
    });
    return module;
}

} // namespace

std::unique_ptr<AudioSource> OpenFfmpegSource(const QString& nativePath, QString& error) {
    const tyModule& module = Module();
    if (!module.open) {
        error = QStringLiteral("Windows Media audio cannot be read: ") + module.problem;
        return nullptr;
    }
    return std::unique_ptr<AudioSource>(module.open(nativePath, error));
}

} // namespace orvale::components

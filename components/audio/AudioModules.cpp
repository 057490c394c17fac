// The audio toolkit's modules, each loaded the first time it is needed, so
// that no program pays for loading codec libraries at its start: the codec
// module (liborvale_codecs.so, AudioCodecs.h) when audio is first decoded,
// encoded, resampled or tagged, the FFmpeg reader (liborvale_ffmpeg.so,
// FfmpegSource.cpp) when a Windows Media file is first opened.  A module lies
// in the library folder beside the code that loads it: beside a shared
// library of ours, or in ../lib (the install's library folder) from a program
// in bin, found from the real paths (InstallPaths.h), so a program started
// through a link finds them too.  One that cannot be loaded is named, with
// each path tried and the loader's reason, in the error of the call that
// needed it and by AudioModuleProblem.
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioCodecs.h"
#include "components/audio/AudioModules.h"
#include "platform/InstallPaths.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace orvale::components {
namespace {

struct tyModule {
    void* entry = nullptr;   // the module's entry symbol
    QString problem;         // why it could not be loaded
};

// The folders a module is looked for in, each once: the library folder of
// the loading code's prefix (the install's, and the build tree's, which is
// always lib), then the loading code's own folder.
QStringList ModuleFolders() {
    QStringList folders;
    const QString here = platform::install::CodeFolder(reinterpret_cast<const void*>(&ModuleFolders));
    if (here.isEmpty()) return folders;
    const QString prefix = platform::install::PrefixOf(here);
    for (const QString& folder : {prefix + QStringLiteral("/" ORVALE_LIBDIR), prefix + QStringLiteral("/lib"), here})
        if (!folders.contains(QDir::cleanPath(folder))) folders << QDir::cleanPath(folder);
    return folders;
}

// Loads `file` from the library folders and finds `symbol` in it.
tyModule LoadModule(const char* file, const char* symbol) {
    tyModule module;
    const QStringList folders = ModuleFolders();
    QStringList reasons;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file));
        // A folder without the file is only named when no folder has it.
        if (!QFileInfo::exists(path)) continue;
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        if ((module.entry = ::dlsym(handle, symbol))) return module;
        reasons << path + QStringLiteral(": not a module of this system");
        ::dlclose(handle);
    }
    if (reasons.isEmpty()) {
        // The loader's own words for the place it belongs, and the other
        // folders looked in.
        const QString path = QDir(folders.value(0)).filePath(QString::fromLatin1(file));
        ::dlerror();
        if (void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) ::dlclose(handle);
        const char* why = ::dlerror();
        reasons << (why ? QString::fromLocal8Bit(why) : path + QStringLiteral(": not found"));
        if (folders.size() > 1)
            reasons.last() += QStringLiteral(" (not in ") + folders.mid(1).join(QStringLiteral(" nor ")) + u')';
    }
    module.problem = reasons.join(QStringLiteral("; "));
    return module;
}

struct tyModuleSlot {
    tyModule module;
    std::once_flag loaded;
    std::atomic<bool> tried = false;   // set once `module` holds the outcome
};

tyModuleSlot& FfmpegSlot() {
    static tyModuleSlot slot;
    return slot;
}

tyModuleSlot& CodecSlot() {
    static tyModuleSlot slot;
    return slot;
}

const tyModule& Loaded(tyModuleSlot& slot, const char* file, const char* symbol) {
    std::call_once(slot.loaded, [&] {
        slot.module = LoadModule(file, symbol);
        slot.tried = true;
    });
    return slot.module;
}

const tyModule& FfmpegModule() { return Loaded(FfmpegSlot(), "liborvale_ffmpeg.so", "OrvaleOpenFfmpegSource"); }

const tyModule& CodecModule() { return Loaded(CodecSlot(), "liborvale_codecs.so", "OrvaleAudioCodecs"); }

const char kCodecProblem[] = "Audio cannot be decoded or encoded: ";
const char kFfmpegProblem[] = "Windows Media audio cannot be read: ";

} // namespace

QString AudioModuleProblem(const QString& path) {
    // A slot's outcome is read only once its loading has ended.
    if (CodecSlot().tried && !CodecSlot().module.entry)
        return QString::fromLatin1(kCodecProblem) + CodecSlot().module.problem;
    if (FfmpegSlot().tried && !FfmpegSlot().module.entry &&
        IdentifyAudioFile(platform::paths::ToNative(path)).container == AudioContainer::Asf)
        return QString::fromLatin1(kFfmpegProblem) + FfmpegSlot().module.problem;
    return {};
}

std::unique_ptr<AudioSource> OpenFfmpegSource(const QString& nativePath, QString& error) {
    using tyOpenSource = AudioSource* (*)(const QString&, QString&);
    const tyModule& module = FfmpegModule();
    if (!module.entry) {
        error = QString::fromLatin1(kFfmpegProblem) + module.problem;
        return nullptr;
    }
    return std::unique_ptr<AudioSource>(reinterpret_cast<tyOpenSource>(module.entry)(nativePath, error));
}

const tyAudioCodecs* AudioCodecs(QString& problem) {
    using tyEntry = const tyAudioCodecs* (*)();
    const tyModule& module = CodecModule();
    if (!module.entry) {
        problem = QString::fromLatin1(kCodecProblem) + module.problem;
        return nullptr;
    }
    static const tyAudioCodecs* const codecs = reinterpret_cast<tyEntry>(module.entry)();
    return codecs;
}

// The encoders, through the codec module.
std::unique_ptr<AudioSink> CreateSndfileSink(const QString& nativePath, int32_t sampleRate, int32_t channels,
                                             int32_t sndfileFormat, double vorbisQuality, bool dither,
                                             QString& error) {
    const tyAudioCodecs* codecs = AudioCodecs(error);
    return codecs ? codecs->createSndfileSink(nativePath, sampleRate, channels, sndfileFormat, vorbisQuality,
                                              dither, error)
                  : nullptr;
}

std::unique_ptr<AudioSink> CreateLameSink(const QString& nativePath, int32_t inputRate, int32_t channels,
                                          const EncoderSettingsObject& settings, QString& error) {
    const tyAudioCodecs* codecs = AudioCodecs(error);
    return codecs ? codecs->createLameSink(nativePath, inputRate, channels, settings, error) : nullptr;
}

std::unique_ptr<AudioSink> CreateTwolameSink(const QString& nativePath, int32_t inputRate, int32_t channels,
                                             int32_t outputRate, int32_t bitRate, QString& error) {
    const tyAudioCodecs* codecs = AudioCodecs(error);
    return codecs ? codecs->createTwolameSink(nativePath, inputRate, channels, outputRate, bitRate, error) : nullptr;
}

} // namespace orvale::components

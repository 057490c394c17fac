// The audio toolkit's modules, each loaded the first time it is needed, so
// that no program pays for loading codec libraries at its start: the codec
// module (liborvale_codecs.so, AudioCodecs.h) when audio is first decoded,
// encoded, resampled or tagged, the FFmpeg reader (liborvale_ffmpeg.so,
// FfmpegSource.cpp) when a Windows Media file is first opened.  A module lies
// in the library folder beside the code that loads it: beside a shared
// library of ours, or in ../lib (the install's library folder) from a program
// in bin.  One that cannot be loaded is named in the error of the call that
// needed it.
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioCodecs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>
#include <mutex>

namespace orvale::components {
namespace {

struct tyModule {
    void* entry = nullptr;   // the module's entry symbol
    QString problem;         // why it could not be loaded
};

// Loads `file` from the library folders and finds `symbol` in it.
tyModule LoadModule(const char* file, const char* symbol) {
    tyModule module;
    Dl_info self {};
    QStringList folders;
    if (::dladdr(reinterpret_cast<void*>(&LoadModule), &self) != 0 && self.dli_fname) {
        const QString here = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath();
        // The install's library folder, and the build tree's (always lib).
        folders << here << QDir(here).filePath(QStringLiteral("../" ORVALE_LIBDIR))
                << QDir(here).filePath(QStringLiteral("../lib"));
    }
    QStringList reasons;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(QDir(folder).filePath(QString::fromLatin1(file)));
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
    module.problem = reasons.isEmpty()
                         ? QStringLiteral("%1 is not installed beside the programs' libraries").arg(QString::fromLatin1(file))
                         : reasons.join(QStringLiteral("; "));
    return module;
}

const tyModule& FfmpegModule() {
    static tyModule module;
    static std::once_flag loaded;
    std::call_once(loaded, [] { module = LoadModule("liborvale_ffmpeg.so", "OrvaleOpenFfmpegSource"); });
    return module;
}

const tyModule& CodecModule() {
    static tyModule module;
    static std::once_flag loaded;
    std::call_once(loaded, [] { module = LoadModule("liborvale_codecs.so", "OrvaleAudioCodecs"); });
    return module;
}

} // namespace

std::unique_ptr<AudioSource> OpenFfmpegSource(const QString& nativePath, QString& error) {
    using tyOpenSource = AudioSource* (*)(const QString&, QString&);
    const tyModule& module = FfmpegModule();
    if (!module.entry) {
        error = QStringLiteral("Windows Media audio cannot be read: ") + module.problem;
        return nullptr;
    }
    return std::unique_ptr<AudioSource>(reinterpret_cast<tyOpenSource>(module.entry)(nativePath, error));
}

const tyAudioCodecs* AudioCodecs(QString& problem) {
    using tyEntry = const tyAudioCodecs* (*)();
    const tyModule& module = CodecModule();
    if (!module.entry) {
        problem = QStringLiteral("Audio cannot be decoded or encoded: ") + module.problem;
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

#include "cartbank/wav/WaveFile.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::MultimediaAPI::wavfile {

bool HasData(const QString& fileName) { return platform::fs::FileLength(fileName) > 0; }

bool IsReadOnly(const QString& fileName) {
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(fileName));
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return false;
    // No write bit for anyone is the read-only attribute, also for a user
    // (root) whom permissions would not stop.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.constData(), W_OK) != 0;
}

int32_t OpenWave::findRiff() {
    riff = platform::riff::ChunkInfo();
    riff.fccType = platform::riff::FourCC("WAVE");
    file.Seek(0);
    return file.Descend(riff, nullptr, platform::riff::Find::Riff);
}

} // namespace orvale::MultimediaAPI::wavfile

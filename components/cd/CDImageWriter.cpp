/*
 * Builds a disc image by generating each track's raw sectors, appending them to one .bin file and
 * describing them in a cue sheet. A running sector count ties the two together: it gives each
 * track's start in the sheet and the addresses inside data sectors. The cue sheet is written last,
 * once the sectors are in place.
 */
#include "components/cd/CDImageWriter.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace orvale::components {
namespace {

constexpr int kSectorBytes = 2352;
// Four bytes hold one 16-bit stereo frame, so a sector has 588 frames and 75 sectors make 44100,
// one second.
constexpr int kFramesPerSector = kSectorBytes / 4;

QByteArray toneTrack(const tyCDImageTrack& track) {
    QByteArray bytes(qsizetype(track.Sectors) * kSectorBytes, '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    const int64_t frames = int64_t(track.Sectors) * kFramesPerSector;
    // The buffer starts zeroed, so skipping the silent frames leaves them silent; a count past the
    // track's end gives a wholly silent track.
    for (int64_t i = track.SilentFrames; i < frames; ++i) {
        const double t = double(i) / 44100.0;
        const auto left = int16_t(std::lround(12000.0 * std::sin(2 * M_PI * track.Frequency * t)));
        const auto right = int16_t(std::lround(9000.0 * std::sin(2 * M_PI * track.Frequency * 1.5 * t)));
        qToLittleEndian(left, out + i * 4);
        qToLittleEndian(right, out + i * 4 + 2);
    }
    return bytes;
}

// Mode 1 sectors: the sync pattern, the address and an empty user area.
QByteArray dataTrack(const tyCDImageTrack& track, int32_t firstLsn) {
    QByteArray bytes(qsizetype(track.Sectors) * kSectorBytes, '\0');
    for (int32_t s = 0; s < track.Sectors; ++s) {
        char* sector = bytes.data() + qsizetype(s) * kSectorBytes;
        // The sync pattern is twelve bytes: bytes 0 and 11 stay zero around these ten.
        for (int i = 1; i <= 10; ++i) sector[i] = char(0xFF);
        // Sector addresses count from 150 frames before the first sector, so sector 75 is frame
        // 225, stored in BCD as 00:03:00.
        const int32_t frame = firstLsn + s + 150;
        const auto bcd = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
        sector[12] = bcd(frame / (75 * 60));
        sector[13] = bcd(frame / 75 % 60);
        sector[14] = bcd(frame % 75);
        sector[15] = 1;
    }
    return bytes;
}

// Cue times are offsets within the .bin file, so the 150 frames are not added here: sector 375
// gives 00:05:00.
QString msf(int32_t lsn) {
    return QStringLiteral("%1:%2:%3")
        .arg(lsn / (75 * 60), 2, 10, QLatin1Char('0'))
        .arg(lsn / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(lsn % 75, 2, 10, QLatin1Char('0'));
}

} // namespace

QString WriteCueImage(const QString& Folder, const QString& Name, const std::vector<tyCDImageTrack>& Tracks,
                      std::vector<QByteArray>* Pcm) {
    // Cleared even when the call fails later; after a failed write it holds the tracks written
    // before it.
    if (Pcm) Pcm->clear();
    const QString native = platform::paths::ToNative(Folder);
    if (!QDir().mkpath(native)) return {};
    QFile bin(QDir(native).filePath(Name + QStringLiteral(".bin")));
    if (!bin.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    // The sheet names the .bin without a folder, so the two files must stay side by side.
    QString cue = QStringLiteral("FILE \"%1.bin\" BINARY\n").arg(Name);
    int32_t lsn = 0;
    int number = 1;
    for (const tyCDImageTrack& track : Tracks) {
        const QByteArray bytes = track.Audio ? toneTrack(track) : dataTrack(track, lsn);
        if (bin.write(bytes) != bytes.size()) return {};
        if (Pcm) Pcm->push_back(bytes);
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3\n")
                   .arg(number++, 2, 10, QLatin1Char('0'))
                   .arg(track.Audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"), msf(lsn));
        lsn += track.Sectors;
    }
    bin.close();
    // The path is joined in the caller's own form and converted only for opening, since it is also
    // the return value.
    const QString cueFile = platform::paths::Join(Folder, Name + QStringLiteral(".cue"));
    QFile out(platform::paths::ToNative(cueFile));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(cue.toLatin1()) < 0) return {};
    return cueFile;
}

} // namespace orvale::components

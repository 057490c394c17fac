/*
 * Makes import samples from a sine tone. WriteToneWav is the base: WriteCartTitles adds a cart
 * chunk to a WAV file that already exists, and WriteToneMp3 writes a temporary WAV file, converts
 * it with cCopyAudioFileNCT and then tags the result through TagLib. Each reports failure as
 * false, without a reason.
 */
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include <QFile>
#include <cmath>
#include <sndfile.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <vector>

namespace orvale::demo {

bool WriteToneWav(const QString& path, double seconds, double frequency, int rate, int channels) {
    const QString native = platform::paths::ToNative(path);
    platform::fs::MakeFolder(platform::fs::FolderPart(path));
    // libsndfile takes the wanted rate, channels and format from this structure when it opens a
    // file for writing.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(native).constData(), SFM_WRITE, &info);
    if (!file) return false;
    // 4 seconds at 44100 Hz are 176400 frames, written below as 40 blocks of 4410.
    const sf_count_t frames = sf_count_t(seconds * rate);
    std::vector<short> block(size_t(channels) * 4410);
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t n = std::min<sf_count_t>(4410, frames - done);
        for (sf_count_t i = 0; i < n; ++i) {
            // The phase comes from the frame's place in the whole file, so the tone runs on
            // without a jump between blocks. The peak of 9000 is a little over a quarter of the
            // 16-bit range.
            const short v = short(std::sin(2.0 * M_PI * frequency * double(done + i) / rate) * 9000.0);
            for (int c = 0; c < channels; ++c) block[size_t(i * channels + c)] = v;
        }
        if (sf_writef_short(file, block.data(), n) != n) {
            sf_close(file);
            return false;
        }
        done += n;
    }
    // Closing can still fail, so its result decides whether the file counts as written.
    return sf_close(file) == 0;
}

bool WriteCartTitles(const QString& path, const QString& title, const QString& artist) {
    MultimediaAPI::tyCartChunk cart{};
    MultimediaAPI::SetFieldText(cart.Version, QStringLiteral("0101"));
    MultimediaAPI::SetFieldText(cart.Title, title);
    MultimediaAPI::SetFieldText(cart.Artist, artist);
    return MultimediaAPI::WriteCartChunk(path, cart, QString());
}

bool WriteToneMp3(const QString& path, double seconds, double frequency, const QString& title, const QString& artist,
                  const QString& album) {
    // The intermediate file lies beside the target, so that folder has to be writable.
    const QString wave = path + QStringLiteral(".source.wav");
    if (!WriteToneWav(wave, seconds, frequency)) return false;
    auto format = std::make_shared<components::AudioFormatObject>();
    format->Type = components::aftMPEGLayer3;
    format->SampleRate = 44100;
    format->Channels = 2;
    format->BitRate = 128;
    cCopyAudioFileNCT::FormatPtr given = format;
    cCopyAudioFileNCT copy;
    float start = -1, end = -1;
    // A result of 0 means the copy succeeded.
    const bool copied = copy.CopyAudioFile(wave, path, given, start, end, false) == 0;
    // Removed before the result is looked at, so a failed conversion does not leave it behind.
    platform::fs::RemoveFile(wave);
    if (!copied) return false;
    // Tags go in last, because TagLib needs the finished MP3 file to open.
    TagLib::FileRef file(QFile::encodeName(platform::paths::ToNative(path)).constData());
    if (file.isNull() || !file.tag()) return false;
    file.tag()->setTitle(TagLib::String(title.toStdWString()));
    file.tag()->setArtist(TagLib::String(artist.toStdWString()));
    file.tag()->setAlbum(TagLib::String(album.toStdWString()));
    return file.save();
}

} // namespace orvale::demo

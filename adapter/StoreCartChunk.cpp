/*
 * Reads, builds and writes the cart chunk of a WAV file. A record built from a cart's information
 * goes to the writer, which puts its fixed bytes and then the tag text, as ANSI, over an existing
 * cart chunk or into a new one at the end of the file. Updating in place leaves the file's length
 * alone. Appending changes both the length and the RIFF size, so a failed append puts the two old
 * values back. Refusals leave through one helper that hands the caller a reason.
 */
#include "adapter/StoreCartChunk.h"

#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/WaveFile.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {

using namespace platform::riff;
namespace wavfile = MultimediaAPI::wavfile;

bool ReadStoreCartChunk(const QString& path, CartChunkRecord& record, QString& tagText) {
    if (!MultimediaAPI::ReadCartChunk(path, record, tagText)) return false;
    // A QString can hold NUL characters, so whatever follows the text proper would stay in it
    // unless cut here. A tag without a NUL is kept whole.
    const qsizetype nul = tagText.indexOf(QChar(0));
    if (nul >= 0) tagText.truncate(nul);
    return true;
}

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why `path` may not be written, for a file IsReadOnly refuses.
QString readOnlyReason(const QString& path) {
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(path));
    struct stat st;
    // With no write bit set for owner, group or others, the file itself is marked read-only.
    // Otherwise the refusal has another cause, which access() names through errno, such as missing
    // permission or a read-only file system. If stat() fails, access() is asked as well.
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return QStringLiteral("the audio file is read-only");
    if (::access(native.constData(), W_OK) != 0) return systemReason(errno);
    return QStringLiteral("the audio file is read-only");
}

} // namespace

bool WriteStoreCartChunk(const QString& path, const CartChunkRecord& record, const QString& tagText, QString* reason) {
    const auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!wavfile::HasData(path)) return refuse(QStringLiteral("the audio file is missing or empty"));
    if (wavfile::IsReadOnly(path)) return refuse(readOnlyReason(path));
    wavfile::OpenWave wave;
    if (!wave.file.Open(path, OpenMode::ReadWrite)) {
        // The error is saved before the message box is shown, because calls made while showing it
        // may change errno.
        const int error = errno;
        platform::Ui().MsgBox(
            QStringLiteral("The WAV audio file is not read only, but Windows would not let the CartChunk information be updated"),
            platform::mb::Exclamation | platform::mb::OKOnly);
        return refuse(systemReason(error));
    }
    if (wave.findRiff() != NoError) return refuse(QStringLiteral("the audio file is not a RIFF WAVE file"));
    RiffFile& file = wave.file;
    // The record's memory is written as it stands, so its layout must be the chunk's layout byte
    // for byte.
    const QByteArray fixed(reinterpret_cast<const char*>(&record), MultimediaAPI::kCartFixedSize);
    const QByteArray tag = platform::codepage::ToAnsi(tagText);

    ChunkInfo ck;
    ck.ckid = FourCC("cart");
    if (file.Descend(ck, &wave.riff, Find::Chunk) == NoError) {
        // In place, within the bytes the chunk holds: its size stays, so do
        // the chunks after it and whatever of it is not written.
        if (ck.available <= 0) return refuse(QStringLiteral("the audio file's cart chunk holds no bytes"));
        // Cut to the room the chunk has: if it holds 10 bytes more than the fixed part, a tag of
        // 25 bytes is written as its first 10. An empty tag writes nothing past the fixed part, so
        // tag text already in the chunk survives.
        QByteArray bytes = fixed.left(qsizetype(std::min<int64_t>(ck.available, fixed.size())));
        if (!tag.isEmpty() && ck.available > fixed.size())
            bytes += tag.left(qsizetype(ck.available - fixed.size()));
        file.Seek(ck.dwDataOffset);
        if (file.Write(bytes.constData(), bytes.size()) < 0) return refuse(systemReason(errno));
        return true;
    }

    // A new chunk at the end, when the chunks reach the end of the file: data
    // that is no chunk is never taken into the RIFF form.
    if (!file.ChunksReachEnd(wave.riff.dwDataOffset + 4))
        return refuse(QStringLiteral("the audio file has data after its chunks, where a new cart chunk would go"));
    // Both values must be taken before the first byte is appended, since they are all the rollback
    // has to restore the file from.
    const int64_t oldLength = file.Length();
    const uint32_t oldRiffSize = wave.riff.cksize;
    const auto rollBack = [&] {
        // The reason is fixed first, as the restoring calls below may change errno. If the failed
        // step set no errno, EIO stands in, so that the reason never reads as success.
        const QString why = systemReason(errno ? errno : EIO);
        file.Truncate(oldLength);
        // The RIFF size field is the four bytes just before the form's data.
        file.Seek(wave.riff.dwDataOffset - 4);
        file.Write(&oldRiffSize, 4);
        return refuse(why);
    };
    file.SeekToEnd();
    // Cleared so that an error left over from earlier calls is not reported as the cause of a
    // failed append.
    errno = 0;
    // RIFF chunks start on even offsets: a file of 1001 bytes gets one zero byte, and the new
    // chunk's header starts at 1002.
    if (file.Length() & 1) {
        const char pad = 0;
        if (file.Write(&pad, 1) != 1) return rollBack();
    }
    ChunkInfo created;
    created.ckid = FourCC("cart");
    if (file.CreateChunk(created) != NoError) return rollBack();
    if (file.Write(fixed.constData(), fixed.size()) < 0) return rollBack();
    if (!tag.isEmpty() && file.Write(tag.constData(), tag.size()) < 0) return rollBack();
    created.dirty = true;
    if (file.Ascend(created) != NoError) return rollBack();
    file.SeekToEnd();
    // The cart chunk is closed before the RIFF form around it, and the file stands at its end, so
    // that the form takes in the new chunk. A failure even here undoes the whole append.
    wave.riff.dirty = true;
    if (file.Ascend(wave.riff) != NoError) return rollBack();
    return true;
}

namespace {

// The item brings its own leading blank, so it can be joined straight onto the colours; an
// unlisted ending type adds nothing.
QString endingItem(int16_t endType) {
    switch (endType) {
    case cheEnd: return QStringLiteral(" EndingType=Ends");
    case cheFades: return QStringLiteral(" EndingType=Fades");
    case cheSlowFade: return QStringLiteral(" EndingType=SlowFade");
    case cheSustain: return QStringLiteral(" EndingType=Sustain");
    default: return {};
    }
}

void setField(char* field, int width, const QString& text) { MultimediaAPI::SetFieldText(field, width, text); }

} // namespace

std::optional<CartChunkRecord> BuildStoreCartChunk(const InfoWorkRecord& w, int32_t n, int32_t sampleRate,
                                                   const CopyrightInfo* copyright) {
    CartChunkRecord c = MultimediaAPI::ZeroCartChunk();
    const auto& general = helpers::General();
    // Later assignments win and empty texts are skipped: MusicTitle goes before ProductTitle,
    // which goes before Line1. For the artist, Performer goes before Composer, which goes before
    // Line2.
    QString title = w.Line1, artist = w.Line2;
    if (copyright) {
        if (!copyright->ProductTitle.isEmpty()) title = copyright->ProductTitle;
        if (!copyright->MusicTitle.isEmpty()) title = copyright->MusicTitle;
        if (!copyright->Composer.isEmpty()) artist = copyright->Composer;
        if (!copyright->Performer.isEmpty()) artist = copyright->Performer;
    }
    setField(c.Version, 4, QStringLiteral("0101"));
    setField(c.Title, 64, title);
    setField(c.Artist, 64, artist);
    setField(c.Classification, 64, w.Line3);
    setField(c.CutID, 64, QString::number(n));
    setField(c.Category, 64, QStringLiteral("ALL"));
    setField(c.ProducerAppID, 64, QStringLiteral("Halvern"));
    setField(c.ProducerAppVersion, 64,
             QString::fromLatin1(kAdapterTitle) + QStringLiteral(" Version %1.%2.%3")
                                                      .arg(kAdapterMajor)
                                                      .arg(kAdapterMinor)
                                                      .arg(kAdapterRevision));
    // With eight digits each, the two colour items take 22 characters apiece. The longest ending,
    // SlowFade, adds 20 and fills the field's 64 exactly, so there is no room for a longer item.
    setField(c.UserDef, 64,
             QStringLiteral(" BackColor=&H") + general.HexDigits(w.BackColour, 8) + QStringLiteral("&") +
                 QStringLiteral(" ForeColor=&H") + general.HexDigits(w.TextColour, 8) + QStringLiteral("&") +
                 endingItem(w.EndType));
    c.LevelReference = 0;

    // At most seven of the eight timers are used: three fixed, two for the hook and two for the
    // loop. A further pair would run past the array.
    int timer = 0;
    bool fits = true;
    const auto add = [&](const char* usage, float seconds) {
        // Seconds become a sample position: 2.5 s at 44100 Hz gives 110250. At that rate the
        // 32-bit limit is reached after about 13.5 hours.
        const double samples = platform::vb::RoundHalfEven(double(seconds) * double(sampleRate));
        // Written as a negated range test so that NaN fails it too; converting such a value to
        // int32_t would be undefined.
        if (!(samples >= -2147483648.0 && samples <= 2147483647.0)) fits = false;
        // Usage is four characters without a closing NUL, which is why "OUT " carries a blank.
        std::memcpy(c.PostTimer[timer].Usage, usage, 4);
        c.PostTimer[timer].Value = fits ? int32_t(samples) : 0;
        ++timer;
    };
    add("INTs", w.IntroStart);
    add("INTe", w.IntroEnd);
    add("OUT ", w.Extro);
    if (w.HookEnd > 0) {
        add("MRK1", w.HookStart);
        add("MRK2", w.HookEnd);
    }
    // The loop keeps MRK3 and MRK4 even without a hook, when they move up to the fourth and fifth
    // timers. Their usage tells the marks apart, not their place.
    if (uint16_t(w.LoopWord) & kLoopDefined) {
        add("MRK3", w.LoopStart);
        add("MRK4", w.LoopEnd);
    }
    for (; timer < 8; ++timer) {
        std::memcpy(c.PostTimer[timer].Usage, "    ", 4);
        // Zero would be a real position, the first sample, so unused timers hold -1.
        c.PostTimer[timer].Value = -1;
    }
    // One position out of range drops the whole record, so the zeros put in its place never reach
    // a caller.
    if (!fits) return std::nullopt;
    return c;
}

} // namespace orvale

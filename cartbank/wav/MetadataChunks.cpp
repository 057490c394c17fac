// Reading and writing the cart and broadcast-extension chunks.
#include "cartbank/wav/MultimediaAPI.h"
#include "cartbank/wav/WaveFile.h"
#include "platform/CodePage.h"
#include "platform/UiService.h"

#include <algorithm>

namespace orvale::MultimediaAPI {

using namespace platform::riff;

void SetFieldText(char* field, int width, const QString& text) {
    const QByteArray bytes = platform::codepage::ToAnsi(text);
    const int n = std::min<int>(width, int(bytes.size()));
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(width - n));
}

QString FieldText(const char* field, int width) { return platform::codepage::FromAnsi(field, width); }

namespace {

// A field read from a file ends at its first NUL; the rest reads as blanks,
// as a fixed-width text does.
void cutAtNul(char* field, int width) {
    if (void* nul = std::memchr(field, '\0', size_t(width))) {
        char* at = static_cast<char*>(nul);
        std::memset(at, ' ', size_t(field + width - at));
    }
}
template <std::size_t N>
void cutAtNul(char (&field)[N]) { cutAtNul(field, int(N)); }

void clearCart(tyCartChunk& c) {
    std::memset(&c, ' ', sizeof c);
    c.LevelReference = 0;
    for (tyPostTimer& t : c.PostTimer) {
        std::memset(t.Usage, ' ', sizeof t.Usage);
        t.Value = -1;
    }
}

void clearBext(tyBextChunk& b) {
    std::memset(&b, ' ', sizeof b);
    b.TimeReferenceLow = 0;
    b.TimeReferenceHigh = 0;
    b.Version = 0;
    std::memset(b.UMID, 0, sizeof b.UMID);
}

// The fixed part and the bytes after it of a metadata chunk.  Reads at most
// `fixedSize` bytes over `fixed` and at most kMaxTagText bytes of the rest.
bool readMetadataChunk(const QString& fileName, uint32_t id, void* fixed, int32_t fixedSize, QString& rest) {
    if (!wavfile::HasData(fileName)) return false;
    wavfile::OpenWave wave;
    if (!wave.file.Open(fileName, OpenMode::Read)) return false;
    if (wave.findRiff() != NoError) return false;
    return wavfile::ReadMetadataChunkFrom(wave, id, fixed, fixedSize, rest);
}

struct ChunkContent {
    uint32_t id = 0;
    QByteArray fixed;        // the fixed part
    QByteArray tail;         // written after it (the tag text)
    bool clearRestInPlace;   // an in-place rewrite zero-fills what the new content leaves over
    QString refusedMessage;  // shown when a writable file cannot be opened for writing
};

// The bytes an existing chunk receives: the content cut to the bytes the
// chunk holds in the file, never beyond its end.
QByteArray inPlaceBytes(const ChunkContent& content, int64_t room) {
    QByteArray bytes = content.fixed.left(qsizetype(room));
    if (room > bytes.size()) bytes += content.tail.left(qsizetype(room - bytes.size()));
    if (content.clearRestInPlace && room > bytes.size()) bytes += QByteArray(qsizetype(room - bytes.size()), '\0');
    return bytes;
}

// Appends the chunk at the end of the file (after a pad byte when the file
// ends at an odd offset, so the new chunk starts where a walk looks for it).
bool appendChunk(RiffFile& file, const ChunkContent& content) {
    file.SeekToEnd();
    if (file.Length() & 1) {
        const char pad = 0;
        if (file.Write(&pad, 1) != 1) return false;
    }
    ChunkInfo ck;
    ck.ckid = content.id;
    if (file.CreateChunk(ck) != NoError) return false;
    if (file.Write(content.fixed.constData(), content.fixed.size()) < 0) return false;
    if (!content.tail.isEmpty() && file.Write(content.tail.constData(), content.tail.size()) < 0) return false;
    ck.dirty = true;
    return file.Ascend(ck) == NoError;
}

bool writeMetadataChunk(const QString& fileName, const ChunkContent& content) {
    if (!wavfile::HasData(fileName) || wavfile::IsReadOnly(fileName)) return false;
    wavfile::OpenWave wave;
    if (!wave.file.Open(fileName, OpenMode::ReadWrite)) {
        platform::Ui().MsgBox(content.refusedMessage, platform::mb::Exclamation | platform::mb::OKOnly);
        return false;
    }
    if (wave.findRiff() != NoError) return false;
    RiffFile& file = wave.file;
    const int64_t oldLength = file.Length();
    const uint32_t oldRiffSize = wave.riff.cksize;

    // Puts the file back as it was after a failed write: the appended bytes
    // cut off, the overwritten bytes and the RIFF size written back.
    int64_t restoreAt = -1;
    QByteArray restoreBytes;
    const auto rollBack = [&] {
        if (restoreAt >= 0) {
            file.Seek(restoreAt);
            file.Write(restoreBytes.constData(), restoreBytes.size());
        }
        file.Truncate(oldLength);
        const QByteArray size = QByteArray::fromRawData(reinterpret_cast<const char*>(&oldRiffSize), 4);
        file.Seek(wave.riff.dwDataOffset - 4);
        file.Write(size.constData(), 4);
        return false;
    };

    // The search runs on to the end of the file even when the RIFF size stops
    // short of it: a chunk already there behind a short RIFF size is the one
    // to rewrite (the RIFF size is then set to cover it), not one to hide
    // behind a second chunk that readers would never reach.
    ChunkInfo chain = wave.riff;
    chain.cksize = uint32_t(std::clamp<int64_t>(file.Length() - wave.riff.dwDataOffset, int64_t(wave.riff.cksize),
                                                int64_t(UINT32_MAX)));
    ChunkInfo ck;
    ck.ckid = content.id;
    if (file.Descend(ck, &chain, Find::Chunk) == NoError) {
        // A chunk with no room for data cannot take the record.
        if (ck.available <= 0) return false;
        const QByteArray bytes = inPlaceBytes(content, ck.available);
        restoreBytes.resize(bytes.size());
        if (file.Read(restoreBytes.data(), bytes.size()) != bytes.size()) return false;
        restoreAt = ck.dwDataOffset;
        file.Seek(ck.dwDataOffset);
        if (file.Write(bytes.constData(), bytes.size()) < 0) return rollBack();
        file.Ascend(ck);
    } else {
        // A chunk appended behind a lying size or stray bytes could never be
        // found again: refuse and leave the file alone.
        if (!file.ChunksReachEnd(wave.riff.dwDataOffset + 4)) return false;
        if (!appendChunk(file, content)) return rollBack();
    }

    // The RIFF size covers the whole file.
    file.SeekToEnd();
    wave.riff.dirty = true;
    if (file.Ascend(wave.riff) != NoError) return rollBack();
    return true;
}

} // namespace

bool wavfile::ReadMetadataChunkFrom(OpenWave& wave, uint32_t id, void* fixed, int32_t fixedSize, QString& rest) {
    wave.file.Seek(wave.riff.dwDataOffset + 4);
    ChunkInfo ck;
    ck.ckid = id;
    if (wave.file.Descend(ck, &wave.riff, Find::Chunk) != NoError || ck.cksize == 0) return false;
    const int64_t fixedCount = std::min<int64_t>(fixedSize, ck.available);
    if (wave.file.Read(fixed, fixedCount) < 0) return false;
    if (ck.cksize > uint32_t(fixedSize)) {
        const int64_t restCount = std::min<int64_t>(kMaxTagText, ck.available - fixedCount);
        if (restCount > 0) {
            QByteArray bytes(qsizetype(restCount), '\0');
            const int64_t got = wave.file.Read(bytes.data(), restCount);
            if (got > 0) rest = platform::codepage::FromAnsi(bytes.constData(), qsizetype(got));
        }
    }
    wave.file.Ascend(ck);
    return true;
}

namespace {

// A chunk read from a file: its text fields end at their first NUL.
void cutCartFields(tyCartChunk& Cart) {
    // Version and the timers' usage codes are taken whole.
    cutAtNul(Cart.Title);
    cutAtNul(Cart.Artist);
    cutAtNul(Cart.CutID);
    cutAtNul(Cart.ClientID);
    cutAtNul(Cart.Category);
    cutAtNul(Cart.Classification);
    cutAtNul(Cart.OutCue);
    cutAtNul(Cart.StartDate);
    cutAtNul(Cart.StartTime);
    cutAtNul(Cart.EndDate);
    cutAtNul(Cart.EndTime);
    cutAtNul(Cart.ProducerAppID);
    cutAtNul(Cart.ProducerAppVersion);
    cutAtNul(Cart.UserDef);
    cutAtNul(Cart.Reserved);
    cutAtNul(Cart.URL);
}

void cutBextFields(tyBextChunk& Bext) {
    cutAtNul(Bext.Description);
    cutAtNul(Bext.Originator);
    cutAtNul(Bext.OriginatorReference);
    cutAtNul(Bext.OriginationDate);
    cutAtNul(Bext.OriginationTime);
}

} // namespace

bool ReadCartChunk(const QString& FileName, tyCartChunk& Cart, QString& TagText) {
    TagText.clear();
    clearCart(Cart);
    if (!readMetadataChunk(FileName, FourCC("cart"), &Cart, kCartFixedSize, TagText)) return false;
    cutCartFields(Cart);
    return true;
}

bool ReadBextChunk(const QString& FileName, tyBextChunk& Bext, QString& CodingHistory) {
    CodingHistory.clear();
    clearBext(Bext);
    if (!readMetadataChunk(FileName, FourCC("bext"), &Bext, kBextFixedSize, CodingHistory)) return false;
    cutBextFields(Bext);
    return true;
}

tyWaveMetadata ReadWaveMetadata(const QString& FileName, bool WantCart, bool WantBext, bool WantCue) {
    tyWaveMetadata m;
    clearCart(m.Cart);
    clearBext(m.Bext);
    // The open file's length stands for the file test of the readers one by one.
    wavfile::OpenWave wave;
    if (!wave.file.Open(FileName, OpenMode::Read)) return m;
    m.FileLength = wave.file.Length();
    if (m.FileLength <= 0) return m;
    if (const int32_t rc = wave.findRiff()) {
        m.FormatResult = rc;
        m.CueResult = -rc;
        return m;
    }
    m.FormatResult = wavfile::ReadFormatFrom(wave, m.FormatBytes, m.DataSize);
    if (WantCart) {
        m.CartRead = wavfile::ReadMetadataChunkFrom(wave, FourCC("cart"), &m.Cart, kCartFixedSize, m.TagText);
        if (m.CartRead) cutCartFields(m.Cart);
        else {
            clearCart(m.Cart);
            m.TagText.clear();
        }
    }
    if (WantBext) {
        m.BextRead = wavfile::ReadMetadataChunkFrom(wave, FourCC("bext"), &m.Bext, kBextFixedSize, m.CodingHistory);
        if (m.BextRead) cutBextFields(m.Bext);
        else {
            clearBext(m.Bext);
            m.CodingHistory.clear();
        }
    }
    if (WantCue) m.CueResult = wavfile::ReadCueFrom(wave, m.CuePoints);
    return m;
}

bool WriteCartChunk(const QString& FileName, const tyCartChunk& Cart, const QString& TagText) {
    ChunkContent content;
    content.id = FourCC("cart");
    content.fixed = QByteArray(reinterpret_cast<const char*>(&Cart), kCartFixedSize);
    content.tail = platform::codepage::ToAnsi(TagText);
    // The old tag text after a shorter new one would read as part of it.
    content.clearRestInPlace = true;
    content.refusedMessage = QStringLiteral(
        "The WAV audio file is not read only, but Windows would not let the CartChunk information be updated");
    return writeMetadataChunk(FileName, content);
}

bool WriteBextChunk(const QString& FileName, const tyBextChunk& Bext) {
    ChunkContent content;
    content.id = FourCC("bext");
    content.fixed = QByteArray(reinterpret_cast<const char*>(&Bext), kBextFixedSize);
    // An existing coding history stays: the writer never writes one.
    content.clearRestInPlace = false;
    content.refusedMessage = QStringLiteral(
        "The WAV audio file is not read only, but Windows would not let the Broadcast WAVE (BEXT) information be updated");
    return writeMetadataChunk(FileName, content);
}

} // namespace orvale::MultimediaAPI

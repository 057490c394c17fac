// Packing and unpacking the information record.
#include "adapter/InfoRecord.h"
#include <algorithm>

#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/CodePage.h"

#include <cstring>

namespace orvale {
namespace {

// Text part of a stored field up to, not including, its first zero byte.
QString textUpToZero(const char* field, int width) {
    const void* zero = std::memchr(field, '\0', size_t(width));
    const int length = zero ? int(static_cast<const char*>(zero) - field) : width;
    return platform::codepage::FromAnsi(field, length);
}

void packLine(const QString& line, char* first, char* rest) {
    MultimediaAPI::SetFieldText(first, 20, line.left(20));
    MultimediaAPI::SetFieldText(rest, 30, line.mid(20, 30));
}

QString unpackLine(const char* first, const char* rest) {
    // The first part is taken as stored, zero bytes and all; the second ends
    // at its first zero byte, as the older system wrote C strings there.
    // With a one-byte code page both parts decode straight into the line
    // (one allocation per line: a store walk unpacks three per cart).
    static_assert(20 + 30 == InfoWorkRecord::kLineLength);
    const void* zero = std::memchr(rest, '\0', 30);
    const qsizetype restLength = zero ? static_cast<const char*>(zero) - rest : 30;
    QString line(InfoWorkRecord::kLineLength, Qt::Uninitialized);
    QChar* out = line.data();
    if (platform::codepage::FromSingleByteAnsi(first, 20, out) &&
        platform::codepage::FromSingleByteAnsi(rest, restLength, out + 20)) {
        std::fill(out + 20 + restLength, out + InfoWorkRecord::kLineLength, QLatin1Char(' '));
        return line;
    }
    return FixedLengthText(platform::codepage::FromAnsi(first, 20) + textUpToZero(rest, 30),
                           InfoWorkRecord::kLineLength);
}

// A decoded line without its leading and trailing blanks.  Only the blank
// itself is trimmed (zero bytes and other white space stay), and a blank line
// is the empty text, not a null one.
QString trimmedText(const QChar* text, qsizetype length) {
    qsizetype end = length;
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    qsizetype begin = 0;
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    return QString(text + begin, end - begin);
}

QString unpackTrimmedLine(const char* first, const char* rest) {
    // As unpackLine, but trimmed before it is made: the stored bytes are put
    // together on the stack, their padding is left undecoded, and the line's
    // own text is made once, at its trimmed length (none for a blank line).
    // (The padding after the second part's zero byte is blanks, which the
    // trim drops anyway.)
    const void* zero = std::memchr(rest, '\0', 30);
    const qsizetype restLength = zero ? static_cast<const char*>(zero) - rest : 30;
    char bytes[InfoWorkRecord::kLineLength];
    std::memcpy(bytes, first, 20);
    std::memcpy(bytes + 20, rest, size_t(restLength));
    QChar line[InfoWorkRecord::kLineLength];
    const qsizetype length = platform::codepage::FromSingleByteAnsiTrimmed(bytes, 20 + restLength, line);
    if (length >= 0) return QString(line, length);
    const QString padded = unpackLine(first, rest);
    return trimmedText(padded.constData(), padded.size());
}

// Every field of the record but the title lines.
void unpackNumbers(const InfoRecord& r, InfoWorkRecord& w) {
    w.BackColour = r.BackColour;
    w.TextColour = r.TextColour;
    w.EndType = r.EndType;
    w.HookStart = r.HookStart;
    w.HookEnd = r.HookEnd;
    w.IntroStartHW = r.IntroStartHW;
    w.IntroEndHW = r.IntroEndHW;
    w.ExtroHW = r.ExtroHW;
    w.HookStartHW = r.HookStartHW;
    w.HookEndHW = r.HookEndHW;
    for (int k = 0; k < 5; ++k) {
        w.LastPlay[k] = r.LastPlay[k];
        w.LastPlayLocation[k] = r.LastPlayLocation[k];
    }
    w.IntroStart = r.IntroStart;
    w.IntroEnd = r.IntroEnd;
    w.Extro = r.Extro;
    w.TotalLength = r.TotalLength;
    w.AudioStart = r.AudioStart;
    w.AudioEnd = r.AudioEnd;
    w.AudioLength = r.AudioLength;
    w.LoopStart = r.LoopStart;
    w.LoopEnd = r.LoopEnd;
    w.LoopWord = r.LoopWord;
    w.ExtraContentFlags = r.ExtraContentFlags;
    w.RecordVersion = r.RecordVersion;
}

} // namespace

QString FixedLengthText(const QString& text, int length) {
    if (text.size() >= length) return text.left(length);
    return text + QString(length - text.size(), QLatin1Char(' '));
}

InfoWorkRecord MakeEmptyWorkRecord() {
    InfoWorkRecord w;
    w.Line1 = w.Line2 = w.Line3 = QString(InfoWorkRecord::kLineLength, QLatin1Char(' '));
    w.BackColour = cHardDiskItem::DefaultBackColour;
    w.TextColour = cHardDiskItem::DefaultTextColour;
    w.TotalLength = -1.0f;
    w.AudioLength = -1.0f;
    return w;
}

InfoRecord PackInfoRecord(const InfoWorkRecord& w) {
    InfoRecord r;
    std::memset(&r, 0, sizeof r);
    packLine(w.Line1, r.Title1a, r.Title1b);
    packLine(w.Line2, r.Title2a, r.Title2b);
    packLine(w.Line3, r.Title3a, r.Title3b);
    r.BackColour = w.BackColour;
    r.TextColour = w.TextColour;
    r.EndType = w.EndType;
    r.ExtraContentFlags = w.ExtraContentFlags;
    r.RecordVersion = w.RecordVersion;
    r.HookStart = w.HookStart;
    r.HookEnd = w.HookEnd;
    r.IntroStartHW = w.IntroStartHW;
    r.IntroEndHW = w.IntroEndHW;
    r.ExtroHW = w.ExtroHW;
    r.HookStartHW = w.HookStartHW;
    r.HookEndHW = w.HookEndHW;
    for (int k = 0; k < 5; ++k) {
        r.LastPlay[k] = w.LastPlay[k];
        r.LastPlayLocation[k] = w.LastPlayLocation[k];
    }
    r.IntroStart = w.IntroStart;
    r.IntroEnd = w.IntroEnd;
    r.Extro = w.Extro;
    r.TotalLength = w.TotalLength;
    r.AudioStart = w.AudioStart;
    r.AudioEnd = w.AudioEnd;
    r.AudioLength = w.AudioLength;
    r.LoopStart = w.LoopStart;
    r.LoopEnd = w.LoopEnd;
    r.LoopWord = w.LoopWord;
    return r;
}

InfoWorkRecord UnpackInfoRecord(const InfoRecord& r) {
    InfoWorkRecord w;
    w.Line1 = unpackLine(r.Title1a, r.Title1b);
    w.Line2 = unpackLine(r.Title2a, r.Title2b);
    w.Line3 = unpackLine(r.Title3a, r.Title3b);
    unpackNumbers(r, w);
    return w;
}

InfoWorkRecord UnpackInfoRecordTrimmed(const InfoRecord& r) {
    InfoWorkRecord w;
    w.Line1 = unpackTrimmedLine(r.Title1a, r.Title1b);
    w.Line2 = unpackTrimmedLine(r.Title2a, r.Title2b);
    w.Line3 = unpackTrimmedLine(r.Title3a, r.Title3b);
    unpackNumbers(r, w);
    return w;
}

} // namespace orvale

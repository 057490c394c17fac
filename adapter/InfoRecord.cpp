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

// Every field of the record but the title lines, from one form of the
// record to the other (the packed record and the work record name their
// number fields alike).
template <typename From, typename To>
void copyNumbers(const From& f, To& t) {
    t.BackColour = f.BackColour;
    t.TextColour = f.TextColour;
    t.EndType = f.EndType;
    t.HookStart = f.HookStart;
    t.HookEnd = f.HookEnd;
    t.IntroStartHW = f.IntroStartHW;
    t.IntroEndHW = f.IntroEndHW;
    t.ExtroHW = f.ExtroHW;
    t.HookStartHW = f.HookStartHW;
    t.HookEndHW = f.HookEndHW;
    for (int k = 0; k < 5; ++k) {
        t.LastPlay[k] = f.LastPlay[k];
        t.LastPlayLocation[k] = f.LastPlayLocation[k];
    }
    t.IntroStart = f.IntroStart;
    t.IntroEnd = f.IntroEnd;
    t.Extro = f.Extro;
    t.TotalLength = f.TotalLength;
    t.AudioStart = f.AudioStart;
    t.AudioEnd = f.AudioEnd;
    t.AudioLength = f.AudioLength;
    t.LoopStart = f.LoopStart;
    t.LoopEnd = f.LoopEnd;
    t.LoopWord = f.LoopWord;
    t.ExtraContentFlags = f.ExtraContentFlags;
    t.RecordVersion = f.RecordVersion;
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
    copyNumbers(w, r);
    return r;
}

InfoWorkRecord UnpackInfoRecord(const InfoRecord& r) {
    InfoWorkRecord w;
    w.Line1 = unpackLine(r.Title1a, r.Title1b);
    w.Line2 = unpackLine(r.Title2a, r.Title2b);
    w.Line3 = unpackLine(r.Title3a, r.Title3b);
    copyNumbers(r, w);
    return w;
}

InfoWorkRecord UnpackInfoRecordTrimmed(const InfoRecord& r) {
    InfoWorkRecord w;
    w.Line1 = unpackTrimmedLine(r.Title1a, r.Title1b);
    w.Line2 = unpackTrimmedLine(r.Title2a, r.Title2b);
    w.Line3 = unpackTrimmedLine(r.Title3a, r.Title3b);
    copyNumbers(r, w);
    return w;
}

} // namespace orvale

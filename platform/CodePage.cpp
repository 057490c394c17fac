// Code-page text.  Windows-1252 is built in; other code pages come from
// glibc's iconv.  A single-byte code page is turned into a 256-entry table
// once, when it is chosen; double-byte code pages (932, 936, 949, 950) are
// converted through iconv on every call.
//
// As Windows does, the bytes a single-byte code page leaves undefined in
// 0x80..0x9F read as the C1 control characters U+0080..U+009F and write back
// as the same bytes, so a stored text survives a read and a write unchanged.
// Every UTF-16 unit the code page cannot hold is written as one "?", which
// keeps the byte length of a text equal to its length for fixed-size fields.
#include "platform/CodePage.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvale::platform::codepage {
namespace {

constexpr char16_t kUndefined = 0xFFFF;   // marks a byte with no character

// Windows-1252 from 0x80 to 0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Codec {
    int codePage = 1252;
    bool singleByte = true;
    QByteArray iconvName;                    // for double-byte code pages
    std::array<char16_t, 256> toUnicode{};   // single-byte code pages
    QHash<char16_t, unsigned char> fromUnicode;
    // The byte of each character below U+0100 (-1: none), so that the common
    // text is encoded by a table look-up instead of a hash look-up.
    std::array<int16_t, 256> fromLowUnicode{};
    // The character each byte decodes to, "?" for a byte with none: a line
    // is decoded by a plain table look-up per byte.
    std::array<char16_t, 256> decoded{};
    // Whether bytes 0-127 decode to themselves (every single-byte Windows
    // code page): a run of such bytes is then widened without the table.
    bool asciiSelf = false;
    // Whether byte 0x20 is the only one that decodes to a blank: blanks can
    // then be trimmed from the bytes before they are decoded.
    bool blankOnlyFromSpace = false;
    // Every character below U+0080 encodes to its own byte (true of the code
    // pages in use, not of every one), so that a run of them is narrowed as
    // it is.
    bool asciiAsIs = false;

    void buildReverse() {
        for (int b = 0; b < 256; ++b) decoded[size_t(b)] = toUnicode[size_t(b)] == kUndefined ? u'?' : toUnicode[size_t(b)];
        asciiSelf = true;
        for (int b = 0; b < 128; ++b) asciiSelf = asciiSelf && decoded[size_t(b)] == char16_t(b);
        blankOnlyFromSpace = true;
        for (int b = 0; b < 256; ++b) blankOnlyFromSpace = blankOnlyFromSpace && (decoded[size_t(b)] == u' ') == (b == 0x20);
        fromUnicode.clear();
        for (int b = 255; b >= 0; --b)   // the lowest byte wins for a shared character
            if (toUnicode[b] != kUndefined) fromUnicode.insert(toUnicode[b], uchar(b));
        for (int u = 0; u < 256; ++u) {
            const auto found = fromUnicode.constFind(char16_t(u));
            fromLowUnicode[size_t(u)] = found == fromUnicode.constEnd() ? int16_t(-1) : int16_t(found.value());
        }
        asciiAsIs = true;
        for (int u = 0; u < 0x80; ++u) asciiAsIs = asciiAsIs && fromLowUnicode[size_t(u)] == u;
    }
    char encode(char16_t u) const {
        if (u < 256) {
            const int16_t b = fromLowUnicode[u];
            return b < 0 ? '?' : char(b);
        }
        const auto found = fromUnicode.constFind(u);
        return found == fromUnicode.constEnd() ? '?' : char(found.value());
    }
};

std::shared_ptr<const Codec> makeWindows1252() {
    auto codec = std::make_shared<Codec>();
    for (int b = 0; b < 256; ++b) codec->toUnicode[b] = char16_t(b);
    for (int b = 0x80; b < 0xA0; ++b) codec->toUnicode[b] = kWindows1252High[b - 0x80];
    codec->buildReverse();
    return codec;
}

QByteArray iconvNameFor(int codePage) {
    switch (codePage) {
    case 65001: return QByteArrayLiteral("UTF-8");
    case 20127: return QByteArrayLiteral("ASCII");
    case 28591: return QByteArrayLiteral("ISO-8859-1");
    case 28592: return QByteArrayLiteral("ISO-8859-2");
    case 28595: return QByteArrayLiteral("ISO-8859-5");
    case 28597: return QByteArrayLiteral("ISO-8859-7");
    case 28605: return QByteArrayLiteral("ISO-8859-15");
    case 20866: return QByteArrayLiteral("KOI8-R");
    case 21866: return QByteArrayLiteral("KOI8-U");
    case 874: return QByteArrayLiteral("CP874");
    default: return "CP" + QByteArray::number(codePage);
    }
}

// RAII holder of an iconv descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    // One call of iconv; returns errno (0 on success).
    int convert(const char** in, size_t* inLeft, char** out, size_t* outLeft) {
        const size_t r = iconv(cd_, const_cast<char**>(in), inLeft, out, outLeft);
        return r == size_t(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

// Builds the codec of a code page from iconv; nullptr when iconv does not know it.
std::shared_ptr<const Codec> makeFromIconv(int codePage) {
    auto codec = std::make_shared<Codec>();
    codec->codePage = codePage;
    codec->iconvName = iconvNameFor(codePage);
    Iconv decoder("UTF-16LE", codec->iconvName.constData());
    if (!decoder.ok()) return nullptr;
    for (int b = 0; b < 256; ++b) {
        decoder.reset();
        const char byte = char(b);
        const char* in = &byte;
        size_t inLeft = 1;
        char16_t units[4] = {};
        char* out = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof units;
        const int err = decoder.convert(&in, &inLeft, &out, &outLeft);
        const size_t produced = (sizeof units - outLeft) / 2;
        if (err == EINVAL) {
            // An incomplete sequence: the byte leads a multi-byte character.
            codec->singleByte = false;
            break;
        }
        if (err == 0 && produced == 1) codec->toUnicode[b] = units[0];
        else if (b >= 0x80 && b < 0xA0) codec->toUnicode[b] = char16_t(b);
        else codec->toUnicode[b] = kUndefined;
    }
    if (codec->singleByte) codec->buildReverse();
    return codec;
}

int codePageFromEnvironment() {
    bool ok = false;
    const int cp = qEnvironmentVariableIntValue("ORVALE_CODEPAGE", &ok);
    return ok && cp > 0 ? cp : 1252;
}

std::shared_ptr<const Codec> makeCodec(int codePage) {
    if (codePage == 1252) return makeWindows1252();
    return makeFromIconv(codePage);
}

// The chosen code page is read on every conversion (a list of carts makes
// a dozen conversions a cart), so without a lock and without the guard of a
// local static: each codec ever chosen is kept for the life of the process
// (there are a handful at most), and the current one is an atomic pointer
// into them, set up before any code runs.
constinit std::atomic<const Codec*> gCurrentCodec{nullptr};

struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<const Codec>> kept;

    const Codec* choose(std::shared_ptr<const Codec> codec) {
        kept.push_back(std::move(codec));
        gCurrentCodec.store(kept.back().get(), std::memory_order_release);
        return kept.back().get();
    }
};

State& state() {
    static State s;
    return s;
}

const Codec* firstCodec();

inline const Codec* currentCodec() {
    if (const Codec* codec = gCurrentCodec.load(std::memory_order_acquire)) return codec;
    return firstCodec();
}

// The code page of the environment, chosen at the first conversion.
const Codec* firstCodec() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (const Codec* codec = gCurrentCodec.load(std::memory_order_acquire)) return codec;
    auto codec = makeCodec(codePageFromEnvironment());
    if (!codec) {
        qWarning("Code page %d is not available here; using 1252", codePageFromEnvironment());
        codec = makeWindows1252();
    }
    return s.choose(std::move(codec));
}

// --- double-byte code pages through iconv ---------------------------------------

QByteArray encodeMultiByte(const Codec& codec, const QString& text) {
    Iconv encoder(codec.iconvName.constData(), "UTF-16LE");
    QByteArray out;
    if (!encoder.ok()) return QByteArray(text.size(), '?');
    out.reserve(text.size() * 2);
    const char* in = reinterpret_cast<const char*>(text.utf16());
    size_t inLeft = size_t(text.size()) * 2;
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        const int err = encoder.convert(&in, &inLeft, &o, &outLeft);
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (err == E2BIG || err == 0) continue;
        // Unmappable or a lone surrogate: "?" for this UTF-16 unit, go on.
        out.append('?');
        in += 2;
        inLeft = inLeft >= 2 ? inLeft - 2 : 0;
        encoder.reset();
    }
    return out;
}

QString decodeMultiByte(const Codec& codec, const char* data, qsizetype size) {
    Iconv decoder("UTF-16LE", codec.iconvName.constData());
    if (!decoder.ok()) return QString(size, QLatin1Char('?'));
    QString out;
    out.reserve(size);
    const char* in = data;
    size_t inLeft = size_t(size);
    char16_t buffer[128];
    while (inLeft > 0) {
        char* o = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const int err = decoder.convert(&in, &inLeft, &o, &outLeft);
        out.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof buffer - outLeft) / 2));
        if (err == E2BIG || err == 0) continue;
        // A byte that starts no valid character, or a lead byte at the end.
        out.append(QLatin1Char('?'));
        ++in;
        --inLeft;
        decoder.reset();
    }
    return out;
}

} // namespace

int CurrentCodePage() { return currentCodec()->codePage; }

void SetCurrentCodePage(int codePage) {
    auto codec = makeCodec(codePage);
    if (!codec) {
        qWarning("Code page %d is not available here; keeping %d", codePage, CurrentCodePage());
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.choose(std::move(codec));
}

QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    AppendAnsi(out, text);
    return out;
}

void AppendAnsi(QByteArray& out, QStringView text) {
    if (text.isEmpty()) return;
    const auto codec = currentCodec();
    if (!codec->singleByte) {
        out += encodeMultiByte(*codec, text.toString());
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size());
    ToSingleByteAnsi(text, out.data() + start);
}

bool ToSingleByteAnsi(QStringView text, char* o) {
    const auto codec = currentCodec();
    if (!codec->singleByte) return false;
    const qsizetype size = text.size();
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    // Eight characters at a time: a block of them all below U+0080 is
    // narrowed as it is (titles are mostly such text); any other block is
    // encoded a character at a time.
#if defined(__SSE2__)
    if (codec->asciiAsIs) {
        const __m128i aboveAscii = _mm_set1_epi16(short(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= size; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, aboveAscii), zero)) != 0xFFFF) {
                for (int k = 0; k < 8; ++k) o[i + k] = codec->encode(in[i + k]);
                continue;
            }
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(block, zero));
        }
    }
#endif
    for (; i < size; ++i) o[i] = codec->encode(in[i]);
    return true;
}


bool FromSingleByteAnsi(const char* data, qsizetype size, QChar* out) {
    const auto codec = currentCodec();
    if (!codec->singleByte) return false;
    const char16_t* table = codec->decoded.data();
    qsizetype i = 0;
    if (codec->asciiSelf) {
        // Runs of bytes none of which has its top bit set (stored titles are
        // mostly plain letters) are widened a block at a time.
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= size; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            if (_mm_movemask_epi8(bytes) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
        }
#endif
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) out[i + k] = QChar(char16_t(uchar(data[i + k])));
        }
    }
    for (; i < size; ++i) out[i] = QChar(table[uchar(data[i])]);
    return true;
}

qsizetype FromSingleByteAnsiTrimmed(const char* data, qsizetype size, QChar* out) {
    const auto codec = currentCodec();
    if (!codec->singleByte) return -1;
    if (codec->blankOnlyFromSpace) {
        // The padding is passed over eight blanks at a time.
        constexpr uint64_t kBlanks = 0x2020202020202020ull;
        const auto blanks = [data](qsizetype at) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            return word == kBlanks;
        };
        qsizetype end = size;
        while (end >= 8 && blanks(end - 8)) end -= 8;
        while (end > 0 && data[end - 1] == ' ') --end;
        qsizetype begin = 0;
        while (begin + 8 <= end && blanks(begin)) begin += 8;
        while (begin < end && data[begin] == ' ') ++begin;
        FromSingleByteAnsi(data + begin, end - begin, out);
        return end - begin;
    }
    FromSingleByteAnsi(data, size, out);
    qsizetype end = size;
    while (end > 0 && out[end - 1] == QLatin1Char(' ')) --end;
    qsizetype begin = 0;
    while (begin < end && out[begin] == QLatin1Char(' ')) ++begin;
    std::copy(out + begin, out + end, out);
    return end - begin;
}

QString FromAnsi(const char* data, qsizetype size) {
    if (!data || size <= 0) return {};
    QString out(size, Qt::Uninitialized);
    if (FromSingleByteAnsi(data, size, out.data())) return out;
    return decodeMultiByte(*currentCodec(), data, size);
}

QString FromAnsi(const QByteArray& bytes) { return FromAnsi(bytes.constData(), bytes.size()); }

unsigned char AnsiCode(QChar c) {
    const QByteArray bytes = ToAnsi(QString(c));
    return bytes.size() == 1 ? uchar(bytes[0]) : uchar('?');
}

QChar AnsiChar(unsigned char byte) {
    const char b = char(byte);
    const QString text = FromAnsi(&b, 1);
    return text.size() == 1 ? text[0] : QLatin1Char('?');
}

qsizetype FirstUnstorable(QStringView text) {
    const auto codec = currentCodec();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) return i;   // no code page holds a character beyond U+FFFF
        if (c == QLatin1Char('?')) continue;
        if (codec->singleByte) {
            if (codec->encode(c.unicode()) == '?') return i;
        } else if (encodeMultiByte(*codec, QString(c)) == "?") {
            return i;
        }
    }
    return -1;
}

// UTF-8 as the standard defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
void EditedTextScan::Add(const char* data, qsizetype size) {
    static constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
    for (qsizetype i = 0; i < size; ++i, ++seen_) {
        const unsigned char b = uchar(data[i]);
        if (seen_ < 3 && bom_) bom_ = b == kBom[seen_];
        if (!valid_) {
            if (seen_ >= 3) return;   // the answer is known
            continue;
        }
        if (b >= 0x80) high_ = true;
        if (pending_ > 0) {
            if (b < low_ || b > high2_) {
                valid_ = false;
                continue;
            }
            low_ = 0x80;
            high2_ = 0xBF;
            --pending_;
            continue;
        }
        if (b < 0x80) continue;
        if (b >= 0xC2 && b <= 0xDF) pending_ = 1;
        else if (b == 0xE0) { pending_ = 2; low_ = 0xA0; }
        else if (b == 0xED) { pending_ = 2; high2_ = 0x9F; }
        else if (b >= 0xE1 && b <= 0xEF) pending_ = 2;
        else if (b == 0xF0) { pending_ = 3; low_ = 0x90; }
        else if (b == 0xF4) { pending_ = 3; high2_ = 0x8F; }
        else if (b >= 0xF1 && b <= 0xF3) pending_ = 3;
        else valid_ = false;
    }
}

TextEncoding EditedTextScan::Encoding() const {
    if (bom_ && seen_ >= 3) return TextEncoding::Utf8;
    return valid_ && pending_ == 0 && high_ ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

TextEncoding EditedTextEncoding(const QByteArray& wholeFile) {
    EditedTextScan scan;
    scan.Add(wholeFile);
    return scan.Encoding();
}

qsizetype Utf8BomLength(const char* data, qsizetype size) {
    return size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

QString DecodeText(const char* data, qsizetype size, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return QString::fromUtf8(data, size);
    return FromAnsi(data, size);
}

} // namespace orvale::platform::codepage

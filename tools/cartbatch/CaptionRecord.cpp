#include "tools/cartbatch/CaptionRecord.h"
#include "Common/General/TextTrim.h"
#include "adapter/InfoRecord.h"
#include "cartbank/cHardDiskItem.h"
#include "platform/CodePage.h"
#include "platform/VbText.h"
#include "tools/common/csv/cCSVFile.h"
#include <algorithm>
#include <functional>
#include <vector>

namespace orvale {
namespace {

// Value held between low and high; low wins when the range is inverted.
float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

// A number as the list writes it, or as a spreadsheet saves it in quotes.
float Number(const QString& value) { return float(platform::vb::Val(CleanCaptionText(value))); }

enHDEND EndingOf(const QString& value) {
    const QString v = CleanCaptionText(value).toLower();
    if (v == QLatin1String("sf") || v == QLatin1String("slow fade") || v == QLatin1String("slowfade"))
        return cheSlowFade;
    if (v == QLatin1String("s") || v == QLatin1String("sustain")) return cheSustain;
    if (v == QLatin1String("f") || v == QLatin1String("fades")) return cheFades;
    if (v == QLatin1String("e") || v == QLatin1String("ends")) return cheEnd;
    return cheNonSpecific;
}

using FieldSetter = std::function<void(cHardDiskItem&, const QString&)>;

// The column names of each field of the new record.
struct Column {
    std::vector<const char*> names;
    FieldSetter set;
};

const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = {
        {{"itemtitle", "title", "name"}, [](cHardDiskItem& c, const QString& v) { c.ItemTitle = CleanCaptionText(v); }},
        {{"artistname1", "artist", "artists"},
         [](cHardDiskItem& c, const QString& v) { c.SetArtistName(1, CleanCaptionText(v)); }},
        {{"description1", "description"},
         [](cHardDiskItem& c, const QString& v) { c.SetDescription(1, CleanCaptionText(v)); }},
        {{"introstart"}, [](cHardDiskItem& c, const QString& v) { c.SetIntroStart(Number(v)); }},
        {{"introend"}, [](cHardDiskItem& c, const QString& v) { c.SetIntroEnd(Number(v)); }},
        {{"extro"}, [](cHardDiskItem& c, const QString& v) { c.SetExtro(Number(v)); }},
        {{"hookstart"}, [](cHardDiskItem& c, const QString& v) { c.HookStart = Number(v); }},
        {{"hookend"}, [](cHardDiskItem& c, const QString& v) { c.HookEnd = Number(v); }},
        {{"loopstart"}, [](cHardDiskItem& c, const QString& v) { c.LoopStart = Number(v); }},
        {{"loopend"}, [](cHardDiskItem& c, const QString& v) { c.LoopEnd = Number(v); }},
        {{"audiostart"}, [](cHardDiskItem& c, const QString& v) { c.SetAudioStart(Number(v)); }},
        {{"audioend"}, [](cHardDiskItem& c, const QString& v) { c.AudioEnd = Number(v); }},
        {{"ending"}, [](cHardDiskItem& c, const QString& v) { c.EndType = EndingOf(v); }},
    };
    return columns;
}

const std::vector<const char*> kReferenceNames = {"cartno", "reference", "hdreference",
                                                            "harddiskreference", "cut", "cutno"};

bool Named(const QString& name, const std::vector<const char*>& names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

// A pair of points that is unset when either is -1, else held within the
// audio; a pair of two 0 is one that is not set either and stays so.
void LimitPair(float& start, float& end, float audioStart, float audioEnd) {
    if (start == -1.0f || end == -1.0f) {
        start = end = -1.0f;
        return;
    }
    if (start == 0 && end == 0) return;
    start = Clamp(start, audioStart, audioEnd);
    end = Clamp(end, start, audioEnd);
}

} // namespace

QString CleanCaptionText(const QString& value) { return cCSVFile::UnquotedValue(value); }

std::shared_ptr<cHardDiskItem> CreateCartFromRecord(const QStringList& record, const QStringList& fieldNames,
                                                    bool numericReference) {
    if (record.isEmpty() || fieldNames.isEmpty()) return nullptr;
    auto cart = std::make_shared<cHardDiskItem>();
    cart->LoopStart = cart->LoopEnd = -1.0f;
    const qsizetype count = std::min(record.size(), fieldNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = fieldNames[i].toLower();
        const QString& value = record[i];
        if (Named(name, kReferenceNames)) {
            const QString given = CleanCaptionText(value);
            cart->Reference = numericReference ? platform::vb::CStrDouble(platform::vb::Val(given)) : given;
            continue;
        }
        for (const Column& column : Columns())
            if (Named(name, column.names)) column.set(*cart, value);
    }
    return cart;
}

QString GivenCartNumber(const QStringList& record, const QStringList& fieldNames) {
    QString given;
    for (qsizetype i = 0; i < std::min(record.size(), fieldNames.size()); ++i)
        if (Named(fieldNames[i].toLower(), kReferenceNames)) given = CleanCaptionText(record[i]);
    return given;
}

QString RecordSplitFault(const QStringList& record, const QStringList& fieldNames, bool whole,
                         const QString& separator) {
    const QString rule = QStringLiteral("a value that holds the separator \"%1\" or a double quote must be in double "
                                        "quotes, a double quote inside doubled")
                             .arg(separator);
    if (!whole)
        return QStringLiteral("a double quote opens a value that it does not close, or text follows a closing quote (%1)")
            .arg(rule);
    if (record.size() != fieldNames.size())
        return QStringLiteral("it splits into %1 values where the list has %2 columns (%3)")
            .arg(record.size())
            .arg(fieldNames.size())
            .arg(rule);
    return {};
}

bool FieldsNameTheCart(const QStringList& fieldNames) {
    return std::any_of(fieldNames.begin(), fieldNames.end(),
                       [](const QString& name) { return Named(name.toLower(), kReferenceNames); });
}

QString CartColumnNames() {
    QStringList names;
    for (const char* name : kReferenceNames) names << QLatin1String(name);
    return names.join(QStringLiteral(", "));
}

QString RecordTextFault(const cHardDiskItem& record) {
    const std::pair<const char*, QString> lines[] = {
        {"title", record.ItemTitle}, {"artist", record.ArtistName(1)}, {"description", record.description(1)}};
    for (const auto& [field, text] : lines) {
        const qsizetype at = platform::codepage::FirstUnstorable(text);
        if (at < 0) continue;
        const QString character = text.mid(at, text[at].isHighSurrogate() ? 2 : 1);
        const QString code = QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        return QStringLiteral("its %1 holds \"%2\" (U+%3), which the Cartbank's code page (%4) cannot store")
            .arg(QLatin1String(field), character, code)
            .arg(platform::codepage::CurrentCodePage());
    }
    // A line of the record holds this many bytes of the code page: one a
    // character in a Western code page, up to two in a double-byte one.
    constexpr int kLine = InfoWorkRecord::kLineLength;
    for (const auto& [field, text] : lines) {
        const qsizetype bytes = platform::codepage::ToAnsi(text).size();
        if (bytes <= kLine) continue;
        if (bytes == text.size())
            return QStringLiteral("its %1 is %2 characters long, longer than the %3 a cart holds")
                .arg(QLatin1String(field))
                .arg(bytes)
                .arg(kLine);
        return QStringLiteral("its %1 takes %2 bytes in the Cartbank's code page, more than the %3 a cart holds")
            .arg(QLatin1String(field))
            .arg(bytes)
            .arg(kLine);
    }
    return {};
}

bool ApplyCaptionRecord(const cHardDiskItem& record, cHardDiskItem& cart, bool importTiming,
                        std::optional<float> totalLength) {
    cart.ItemTitle = record.ItemTitle;
    cart.SetArtistName(1, record.ArtistName(1));
    cart.SetDescription(1, record.description(1));
    if (importTiming) {
        cart.SetIntroStart(record.IntroStart());
        cart.SetIntroEnd(record.IntroEnd());
        cart.SetExtro(record.Extro());
        cart.HookStart = record.HookStart;
        cart.HookEnd = record.HookEnd;
        cart.LoopStart = record.LoopStart;
        cart.LoopEnd = record.LoopEnd;
        cart.EndType = record.EndType;
    }
    // A length that could not be measured is no length: the cart keeps the
    // one its record holds, and the points stay within it.
    const float measured = totalLength.value_or(cart.TotalLength);
    cart.TotalLength = measured;

    const bool titled = !TrimBlanks(cart.ItemTitle).isEmpty() || !TrimBlanks(cart.ArtistName(1)).isEmpty() ||
                        !TrimBlanks(cart.description(1)).isEmpty();
    if (titled) cart.TotalLength = std::max(cart.TotalLength, 0.0f);
    const bool reimport = !titled && totalLength && *totalLength > 0;
    // Only points that the record brings are held within the audio: a titles
    // import leaves every point of the cart as it was.
    if (!importTiming) return reimport;
    if (titled) {
        // Each value only raised to its lower bound, never lowered.
        cart.SetAudioStart(std::max(cart.AudioStart(), 0.0f));
        cart.AudioEnd = std::max(cart.AudioEnd, cart.AudioStart());
    }

    // A point of 0 is one that is not set (no extro, no intro, no hook): it
    // stays so, and an intro without an extro is held within the audio.
    const float audioStart = cart.AudioStart();
    const float audioEnd = cart.AudioEnd;
    const auto held = [](float value, float low, float high) { return value == 0 ? value : Clamp(value, low, high); };
    cart.SetExtro(held(cart.Extro(), audioStart, audioEnd));
    const float introTop = cart.Extro() != 0 ? cart.Extro() : audioEnd;
    cart.SetIntroStart(held(cart.IntroStart(), audioStart, introTop));
    cart.SetIntroEnd(held(cart.IntroEnd(), cart.IntroStart() != 0 ? cart.IntroStart() : audioStart, introTop));
    LimitPair(cart.HookStart, cart.HookEnd, audioStart, audioEnd);
    LimitPair(cart.LoopStart, cart.LoopEnd, audioStart, audioEnd);
    return reimport;
}

} // namespace orvale

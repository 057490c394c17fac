#include "tools/cartbatch/CaptionRecord.h"
#include "Common/General/TextTrim.h"
#include "cartbank/cHardDiskItem.h"
#include "platform/VbText.h"
#include <algorithm>
#include <functional>
#include <vector>

namespace orvale {
namespace {

// Value held between low and high; low wins when the range is inverted.
float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

float Number(const QString& value) { return float(platform::vb::Val(value)); }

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

// A pair of points that is unset when either is -1, else held within the audio.
void LimitPair(float& start, float& end, float audioStart, float audioEnd) {
    if (start == -1.0f || end == -1.0f) {
        start = end = -1.0f;
        return;
    }
    start = Clamp(start, audioStart, audioEnd);
    end = Clamp(end, start, audioEnd);
}

} // namespace

QString CleanCaptionText(const QString& value) {
    QString text = TrimBlanks(value);
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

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
            cart->Reference = numericReference ? platform::vb::CStrDouble(platform::vb::Val(value)) : value;
            continue;
        }
        for (const Column& column : Columns())
            if (Named(name, column.names)) column.set(*cart, value);
    }
    return cart;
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

bool ApplyCaptionRecord(const cHardDiskItem& record, cHardDiskItem& cart, bool importTiming, float totalLength) {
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
    cart.TotalLength = totalLength;

    const bool titled = !TrimBlanks(cart.ItemTitle).isEmpty() || !TrimBlanks(cart.ArtistName(1)).isEmpty() ||
                        !TrimBlanks(cart.description(1)).isEmpty();
    if (titled) {
        // Each value only raised to its lower bound, never lowered.
        cart.TotalLength = std::max(cart.TotalLength, 0.0f);
        cart.SetAudioStart(std::max(cart.AudioStart(), 0.0f));
        cart.AudioEnd = std::max(cart.AudioEnd, cart.AudioStart());
    }

    const float audioStart = cart.AudioStart();
    const float audioEnd = cart.AudioEnd;
    cart.SetExtro(Clamp(cart.Extro(), audioStart, audioEnd));
    cart.SetIntroStart(Clamp(cart.IntroStart(), audioStart, cart.Extro()));
    cart.SetIntroEnd(Clamp(cart.IntroEnd(), cart.IntroStart(), cart.Extro()));
    LimitPair(cart.HookStart, cart.HookEnd, audioStart, audioEnd);
    LimitPair(cart.LoopStart, cart.LoopEnd, audioStart, audioEnd);
    return !titled && totalLength > 0;
}

} // namespace orvale

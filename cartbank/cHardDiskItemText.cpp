// The cart record's text form: one line of Name=Value pairs, as the station
// database's log entries carry a copy of their cart.
#include "cartbank/cHardDiskItem.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"
#include "platform/VbText.h"

#include <QLocale>
#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>

namespace orvale {
namespace {

// How a member's value is written and read back.
enum class Kind { Text, Int16, Int32, Single, PlayDate, Truth };
// When the writer appends the pair (the reader looks for every key).
enum class When { Always, NotEmpty, Positive, NonZero };

// One row of the table that drives both writing and reading. Text rows fill only text and setText,
// all other kinds only number and setNumber. Calling an empty std::function throws, so check kind
// before using either pair.
struct Pair {
    QString key;
    Kind kind;
    When when;
    std::function<QString(const cHardDiskItem&)> text;
    std::function<void(cHardDiskItem&, const QString&)> setText;
    std::function<double(const cHardDiskItem&)> number;
    std::function<void(cHardDiskItem&, double)> setNumber;
};

Pair textPair(const char* key, When when, QString cHardDiskItem::*member) {
    // The lambdas keep a pointer to the member, not to a record, so one row serves every
    // cHardDiskItem.
    return {QString::fromLatin1(key), Kind::Text, when,
            [member](const cHardDiskItem& r) { return r.*member; },
            [member](cHardDiskItem& r, const QString& v) { r.*member = v; }, {}, {}};
}

template <typename T>
Pair numberPair(const char* key, Kind kind, When when, T cHardDiskItem::*member) {
    // A double holds every int16, int32 and float value exactly, so nothing is lost on the way
    // out. On the way in the cast does no range check: readNumber must have established that the
    // value fits T.
    return {QString::fromLatin1(key), kind, when, {}, {},
            [member](const cHardDiskItem& r) { return double(r.*member); },
            [member](cHardDiskItem& r, double v) { r.*member = static_cast<T>(v); }};
}

Pair numberPair(QString key, Kind kind, When when, std::function<double(const cHardDiskItem&)> get,
                std::function<void(cHardDiskItem&, double)> set) {
    // Taken for members that need a conversion or an indexed accessor, such as the enums and the
    // point arrays. A lambda can't match the member pointer of the template above, so the compiler
    // chooses this overload.
    return {std::move(key), kind, when, {}, {}, std::move(get), std::move(set)};
}

// The number is the 1-based property index: "ArtistName" and 2 give "ArtistName2".
QString indexed(const char* key, int index) { return QString::fromLatin1(key) + QString::number(index); }

// The pairs in the order they are written.
std::vector<Pair> buildPairs() {
    using R = cHardDiskItem;
    // The order matters only to the written line, since reading looks up each key by name. A
    // member that should travel in the text form needs a row here, and a changed key would no
    // longer find the values in lines already stored.
    std::vector<Pair> p;
    p.push_back(textPair("Reference", When::Always, &R::Reference));
    // Written even when it is 0, like Reference when it is empty. The setter goes through int32_t,
    // so a number that is no named enHDItemType is kept as it is.
    p.push_back(numberPair("ItemType", Kind::Int32, When::Always,
                           [](const R& r) { return double(r.ItemType); },
                           [](R& r, double v) { r.ItemType = static_cast<enHDItemType>(int32_t(v)); }));
    p.push_back(textPair("AudioFileName", When::NotEmpty, &R::AudioFileName));
    p.push_back(numberPair("AudioFileLength", Kind::Int32, When::Positive, &R::AudioFileLength));
    p.push_back(textPair("ItemTitle", When::NotEmpty, &R::ItemTitle));
    p.push_back(textPair("OtherInformation", When::NotEmpty, &R::OtherInformation));
    for (int16_t i = 1; i <= 3; ++i)
        p.push_back({indexed("ArtistName", i), Kind::Text, When::NotEmpty,
                     [i](const R& r) { return r.ArtistName(i); },
                     [i](R& r, const QString& v) { r.SetArtistName(i, v); }, {}, {}});
    // Each play is followed by its location: LastPlay1, LastPlayLocation1, LastPlay2 and so on.
    // The lambdas capture i by value because they are called long after the loop has ended.
    for (int16_t i = 1; i <= 5; ++i) {
        p.push_back(numberPair(indexed("LastPlay", i), Kind::PlayDate, When::Positive,
                               [i](const R& r) { return r.LastPlay(i); },
                               [i](R& r, double v) { r.SetLastPlay(i, v); }));
        p.push_back(numberPair(indexed("LastPlayLocation", i), Kind::Int16, When::NonZero,
                               [i](const R& r) { return double(r.LastPlayLocation(i)); },
                               [i](R& r, double v) { r.SetLastPlayLocation(i, int16_t(v)); }));
    }
    for (int16_t i = 1; i <= 4; ++i)
        p.push_back({indexed("Description", i), Kind::Text, When::NotEmpty,
                     [i](const R& r) { return r.description(i); },
                     [i](R& r, const QString& v) { r.SetDescription(i, v); }, {}, {}});
    p.push_back(numberPair("Year", Kind::Int16, When::Positive, &R::Year));
    // This key and several below differ from their members: StudioNotes holds Notes and ItemURL
    // holds URL. Go by the member pointer, not by the key.
    p.push_back(textPair("StudioNotes", When::NotEmpty, &R::Notes));
    p.push_back(textPair("StudioNotesRTF", When::NotEmpty, &R::NotesRTF));
    p.push_back(textPair("StudioNotesFileName", When::NotEmpty, &R::NotesFileName));
    p.push_back(textPair("ItemURL", When::NotEmpty, &R::URL));
    p.push_back(textPair("WebNotes", When::NotEmpty, &R::WebNotes));
    p.push_back(textPair("DABNotes", When::NotEmpty, &R::DABNotes));
    p.push_back(textPair("DABNotesRTF", When::NotEmpty, &R::DABNotesRTF));
    p.push_back(textPair("ArtistURL", When::NotEmpty, &R::ArtistURL));
    p.push_back(textPair("OnlineStoreReference", When::NotEmpty, &R::OnlineStoreReference));
    // NonZero leaves out cheNonSpecific, which is 0.
    p.push_back(numberPair("EndType", Kind::Int32, When::NonZero,
                           [](const R& r) { return double(r.EndType); },
                           [](R& r, double v) { r.EndType = static_cast<enHDEND>(int32_t(v)); }));
    p.push_back(textPair("CopyrightProductTitle", When::NotEmpty, &R::CopyrightProductTitle));
    p.push_back(textPair("CopyrightMusicTitle", When::NotEmpty, &R::CopyrightMusicTitle));
    p.push_back(textPair("CopyrightRecordLabel", When::NotEmpty, &R::CopyrightRecordLabel));
    p.push_back(textPair("CopyrightRecordNumber", When::NotEmpty, &R::CopyrightRecordNumber));
    p.push_back(textPair("CopyrightComposer", When::NotEmpty, &R::CopyrightComposer));
    p.push_back(textPair("CopyrightPerformer", When::NotEmpty, &R::CopyrightPerformer));
    p.push_back(textPair("CopyrightPublisher", When::NotEmpty, &R::CopyrightPublisher));
    p.push_back(textPair("CopyrightCode", When::NotEmpty, &R::CopyrightCode));
    p.push_back(textPair("RightsManagementReference", When::NotEmpty, &R::RightsManagementReference));
    p.push_back(numberPair("CopyrightTotalDuration", Kind::Single, When::Positive, &R::CopyrightTotalDuration));
    p.push_back(numberPair("CopyrightMusicDuration", Kind::Single, When::Positive, &R::CopyrightMusicDuration));
    p.push_back(numberPair("CreatedDate", Kind::Int32, When::Positive, &R::CreatedDate));
    p.push_back(numberPair("CreatedTime", Kind::Single, When::Positive, &R::CreatedTime));
    p.push_back(numberPair("AirStartDate", Kind::Int32, When::Positive, &R::AirStartDate));
    p.push_back(numberPair("AirStartTime", Kind::Single, When::Positive, &R::AirStartTime));
    p.push_back(numberPair("AirEndDate", Kind::Int32, When::Positive, &R::AirEndDate));
    p.push_back(numberPair("AirEndTime", Kind::Single, When::Positive, &R::AirEndTime));
    p.push_back(numberPair("PictureCount", Kind::Int16, When::Positive, &R::PictureCount));
    p.push_back(textPair("Category", When::NotEmpty, &R::Category));
    p.push_back(textPair("CodingHistory", When::NotEmpty, &R::CodingHistory));
    p.push_back(textPair("Client", When::NotEmpty, &R::Client));
    p.push_back(textPair("OutCue", When::NotEmpty, &R::OutCue));
    p.push_back(numberPair("Version", Kind::Int16, When::Positive, &R::Version));
    p.push_back(textPair("SchedulerReference", When::NotEmpty, &R::SchedulerReference));
    p.push_back(textPair("Originator", When::NotEmpty, &R::Originator));
    p.push_back(textPair("OriginatorReference", When::NotEmpty, &R::OriginatorReference));
    p.push_back(numberPair("OriginationDate", Kind::Int32, When::Positive, &R::OriginationDate));
    p.push_back(numberPair("OriginationTime", Kind::Single, When::Positive, &R::OriginationTime));
    p.push_back(textPair("ProducerAppName", When::NotEmpty, &R::ProducerAppName));
    p.push_back(textPair("ProducerAppVersion", When::NotEmpty, &R::ProducerAppVersion));
    using Get = float (R::*)(int16_t) const;
    using Set = void (R::*)(int16_t, float);
    // Pairs each key with its accessors so that one loop can add the twelve point values, three
    // for each key.
    const struct { const char* key; Get get; Set set; } points[] = {
        {"AudioStartEx", &R::AudioStartEx, &R::SetAudioStartEx},
        {"IntroEx", &R::IntroEx, &R::SetIntroEx},
        {"ExtroEx", &R::ExtroEx, &R::SetExtroEx},
        {"OutroEx", &R::OutroEx, &R::SetOutroEx},
    };
    for (const auto& point : points)
        for (int16_t i = 1; i <= 3; ++i) {
            // Copied into locals so that the lambdas own the pointers; the points array is gone
            // once this function returns, while the rows live on.
            const Get get = point.get;
            const Set set = point.set;
            p.push_back(numberPair(indexed(point.key, i), Kind::Single, When::Positive,
                                   [get, i](const R& r) { return double((r.*get)(i)); },
                                   [set, i](R& r, double v) { (r.*set)(i, float(v)); }));
        }
    p.push_back(numberPair("AudioEnd", Kind::Single, When::Positive, &R::AudioEnd));
    p.push_back(numberPair("TotalLength", Kind::Single, When::Positive, &R::TotalLength));
    p.push_back(numberPair("HookStart", Kind::Single, When::Positive, &R::HookStart));
    p.push_back(numberPair("HookEnd", Kind::Single, When::Positive, &R::HookEnd));
    p.push_back(numberPair("LoopStart", Kind::Single, When::Positive, &R::LoopStart));
    p.push_back(numberPair("LoopEnd", Kind::Single, When::Positive, &R::LoopEnd));
    p.push_back(numberPair("LoopNumberLoops", Kind::Int32, When::Positive, &R::LoopNumberLoops));
    // Written only when true. On reading, any number other than 0 counts as true.
    p.push_back(numberPair("LoopPlayToEnd", Kind::Truth, When::NonZero,
                           [](const R& r) { return r.LoopPlayToEnd ? 1.0 : 0.0; },
                           [](R& r, double v) { r.LoopPlayToEnd = v != 0.0; }));
    p.push_back(numberPair("IntroStartHW", Kind::Int16, When::Positive, &R::IntroStartHW));
    p.push_back(numberPair("IntroEndHW", Kind::Int16, When::Positive, &R::IntroEndHW));
    p.push_back(numberPair("ExtroHW", Kind::Int16, When::Positive, &R::ExtroHW));
    p.push_back(numberPair("HookStartHW", Kind::Int16, When::Positive, &R::HookStartHW));
    p.push_back(numberPair("HookEndHW", Kind::Int16, When::Positive, &R::HookEndHW));
    // NonZero rather than Positive, because system colours are negative as int32:
    // DefaultBackColour, 0x8000000F, is -2147483633 and would otherwise be left out.
    p.push_back(numberPair("BackColour", Kind::Int32, When::NonZero, &R::BackColour));
    p.push_back(numberPair("TextColour", Kind::Int32, When::NonZero, &R::TextColour));
    return p;
}

const std::vector<Pair>& pairs() {
    // Built at the first call and then shared by all records; the language guarantees a single
    // initialisation even with several threads. Should building throw, the static stays
    // uninitialised and the next call tries again.
    static const std::vector<Pair> table = buildPairs();
    return table;
}

bool shouldWrite(const Pair& pair, const cHardDiskItem& r) {
    // Text rows return here, so number is never called on them. Any setting other than Always acts
    // as NotEmpty for a text.
    if (pair.kind == Kind::Text) return pair.when == When::Always || !pair.text(r).isEmpty();
    const double v = pair.number(r);
    switch (pair.when) {
    case When::Always: return true;
    // Zero, negative values and not-a-number all fail this test and are left out.
    case When::Positive: return v > 0.0;
    case When::NonZero: return v != 0.0;
    case When::NotEmpty: return true;
    }
    return true;
}

QString numberText(const Pair& pair, double v) {
    switch (pair.kind) {
    // Narrowed back to float so that the formatter gets the member's own value: 0.1f carried in a
    // double is about 0.10000000149, and those extra digits do not belong in the text.
    case Kind::Single: return platform::vb::CStrSingle(float(v));
    case Kind::PlayDate: return platform::vb::CStrDouble(v);
    // A constant is enough, since shouldWrite lets only a true value through.
    case Kind::Truth: return QStringLiteral("1");
    // Whole numbers and enums go through a 64-bit integer, so they never show a decimal point or
    // an exponent.
    default: return QString::number(qint64(v));
    }
}

// The number at the start of a value: leading blanks skipped, an optional
// sign, digits with a full stop as the decimal separator, an optional
// exponent; reading stops at the first character that cannot continue it.
// 0 when there is none.
double leadingNumber(const QString& value) {
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n && (value[i] == u' ' || value[i] == u'\t')) ++i;
    const qsizetype start = i;
    if (i < n && (value[i] == u'+' || value[i] == u'-')) ++i;
    // Moves i past a run of digits and returns how many there were; the count is what tells a real
    // number from a lone sign or full stop.
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && value[i] >= u'0' && value[i] <= u'9') ++i;
        return i - from;
    };
    qsizetype mantissa = digits();
    if (i < n && value[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the full stop are enough: ".5" counts one and goes on, while "-",
    // "." and an empty value give 0.
    if (mantissa == 0) return 0.0;
    // Marks the end of the number before the exponent is tried. For "12e+" end stays 2, because no
    // digit follows the sign, and "12" is read; for "12e3x" it moves to 4 and the result is 12000.
    qsizetype end = i;
    if (i < n && (value[i] == u'e' || value[i] == u'E')) {
        ++i;
        if (i < n && (value[i] == u'+' || value[i] == u'-')) ++i;
        if (digits() > 0) end = i;
    }
    bool ok = false;
    // The C locale keeps the full stop as decimal separator whatever the user's regional settings
    // are.
    const double v = QLocale::c().toDouble(QStringView(value).mid(start, end - start), &ok);
    // An exponent too large for a double, as in "1e999", also gives 0, so callers never receive an
    // infinity or not-a-number.
    return ok && std::isfinite(v) ? v : 0.0;
}

// Sets a number member from its value text.  A number the member cannot
// hold leaves the member as it was.
void readNumber(const Pair& pair, cHardDiskItem& r, const QString& value) {
    // A value without a number comes back as 0 and is stored as 0; that differs from a number out
    // of range, which changes nothing.
    const double v = leadingNumber(value);
    switch (pair.kind) {
    case Kind::Int16:
        // The result is empty when the number does not fit: a Year of 40000 exceeds 32767, so the
        // member keeps its value. The setter's cast relies on this check.
        if (const auto whole = platform::vb::CInt(v)) pair.setNumber(r, *whole);
        break;
    case Kind::Int32:
        if (const auto whole = platform::vb::CLng(v)) pair.setNumber(r, *whole);
        break;
    case Kind::Single:
        // Tested while still a double, because converting a number beyond the float range, such as
        // 1e39, is undefined.
        if (std::fabs(v) <= double(FLT_MAX)) pair.setNumber(r, v);
        break;
    case Kind::PlayDate:
    case Kind::Truth:
        pair.setNumber(r, v);
        break;
    // Text rows are handled by SetSerialisation and do not come here; the case only completes the
    // switch.
    case Kind::Text: break;
    }
}

// A key is taken only where it starts the text or follows the delimiter, so
// "Version" is not read out of "ProducerAppVersion" nor "Reference" out of
// "SchedulerReference".
QString valueOf(const QString& delimitedText, const QString& key, bool decode) {
    // The blank in front of the key is why SetSerialisation puts one before the whole text;
    // without it the first pair would not be found. It also depends on blanks inside values being
    // encoded, or a title holding " Year=1999" would look like a pair.
    return GetParameter(delimitedText, QLatin1Char(' ') + key, QStringLiteral("="), decode, QStringLiteral(" "));
}

} // namespace

QString cHardDiskItem::Serialisation() const {
    try {
        // Fetched inside the try, so a failure here is also logged and gives empty text.
        const helpers::GeneralHelper& general = helpers::General();
        const QString separator = QStringLiteral("=");
        const QString delimiter = QStringLiteral(" ");
        QString text;
        for (const Pair& pair : pairs()) {
            // Left-out members leave no trace in the line, which keeps it short for a sparsely
            // filled cart.
            if (!shouldWrite(pair, *this)) continue;
            // Every text value is encoded (file names too), so that blanks,
            // quotes, "=" and line breaks read back unchanged.
            if (pair.kind == Kind::Text)
                text = general.AddParameter(text, pair.key, pair.text(*this), separator, true, delimiter);
            else
                text = general.AddParameter(text, pair.key, numberText(pair, pair.number(*this)), separator, false,
                                            delimiter);
        }
        // ItemType is written for every record, so an empty result points to a failure, not to an
        // empty cart.
        return text;
    } catch (...) {
        LogEscapedError("cHardDiskItem.Serialisation");
        return QString();
    }
}

void cHardDiskItem::SetSerialisation(const QString& text) {
    // All work that can fail on the text happens on the copy; the record itself changes only in
    // the final move, so an exception midway leaves it as it was.
    try {
        // Filled on a copy and taken over whole: members outside the text form
        // (FullInfo, ChangeCount, the wave format) keep this record's values.
        cHardDiskItem filled = *this;
        const QString delimited = QLatin1Char(' ') + text;
        // Walks the table, not the text, so names in the text that have no row are ignored and the
        // order of its pairs is irrelevant.
        for (const Pair& pair : pairs()) {
            if (pair.kind == Kind::Text)
                pair.setText(filled, valueOf(delimited, pair.key, true));
            else
                readNumber(pair, filled, valueOf(delimited, pair.key, false));
        }
        *this = std::move(filled);
    } catch (...) {
        // The exception ends here and the method returns nothing, so the caller is not told that
        // the record kept its old contents.
        LogEscapedError("cHardDiskItem.SetSerialisation");
        // Nothing is taken over from a text that could not be read whole.
    }
}

} // namespace orvale

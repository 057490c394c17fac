// The cart record's indexed properties and its small derived values.
#include "cartbank/cHardDiskItem.h"
#include "Common/General/TextTrim.h"
#include <QStringList>
#include <limits>

namespace orvale {
namespace {

// Element Index (1-based) of a fixed array, or nullptr outside its bounds.
template <typename T, std::size_t N>
T* element(std::array<T, N>& values, int16_t index) {
    // The array is zero-based, so Index 3 of a three-element array is values[2]. Zero and negative
    // indexes fail the first test, before anything is subtracted.
    return (index >= 1 && index <= static_cast<int16_t>(N)) ? &values[index - 1] : nullptr;
}
template <typename T, std::size_t N>
T elementOr(const std::array<T, N>& values, int16_t index, T outside) {
    // Returns a copy, so a caller can't change the record through the result.
    return (index >= 1 && index <= static_cast<int16_t>(N)) ? values[index - 1] : outside;
}
template <typename T, std::size_t N>
void setElement(std::array<T, N>& values, int16_t index, const T& value) {
    // A write outside the bounds is dropped without a report; the setters below return nothing
    // either, so a caller must know the range.
    if (T* slot = element(values, index)) *slot = value;
}

} // namespace

// The bounds come from the array type: ArtistName(4) gives empty text because artistName_ has
// three elements. Resizing an array in the class moves the limit here by itself, but not the loops
// that write the text form.
QString cHardDiskItem::ArtistName(int16_t Index) const { return elementOr(artistName_, Index, QString()); }
void cHardDiskItem::SetArtistName(int16_t Index, const QString& value) { setElement(artistName_, Index, value); }
QString cHardDiskItem::description(int16_t Index) const { return elementOr(description_, Index, QString()); }
void cHardDiskItem::SetDescription(int16_t Index, const QString& value) { setElement(description_, Index, value); }
float cHardDiskItem::AudioStartEx(int16_t Index) const { return elementOr(audioStartEx_, Index, 0.0f); }
void cHardDiskItem::SetAudioStartEx(int16_t Index, float value) { setElement(audioStartEx_, Index, value); }
float cHardDiskItem::IntroEx(int16_t Index) const { return elementOr(introEx_, Index, 0.0f); }
void cHardDiskItem::SetIntroEx(int16_t Index, float value) { setElement(introEx_, Index, value); }
float cHardDiskItem::ExtroEx(int16_t Index) const { return elementOr(extroEx_, Index, 0.0f); }
void cHardDiskItem::SetExtroEx(int16_t Index, float value) { setElement(extroEx_, Index, value); }
float cHardDiskItem::OutroEx(int16_t Index) const { return elementOr(outroEx_, Index, 0.0f); }
void cHardDiskItem::SetOutroEx(int16_t Index, float value) { setElement(outroEx_, Index, value); }
double cHardDiskItem::LastPlay(int16_t Index) const { return elementOr(lastPlay_, Index, 0.0); }
void cHardDiskItem::SetLastPlay(int16_t Index, double value) { setElement(lastPlay_, Index, value); }
int16_t cHardDiskItem::LastPlayLocation(int16_t Index) const {
    // The cast is needed because T is deduced from both the array and this argument; a plain 0 is
    // an int and would not compile.
    return elementOr(lastPlayLocation_, Index, static_cast<int16_t>(0));
}
void cHardDiskItem::SetLastPlayLocation(int16_t Index, int16_t value) { setElement(lastPlayLocation_, Index, value); }

void cHardDiskItem::SetAirStartSDate(const tySerialDate& value) {
    // Date and time are two separate public fields, so set them together; AirStartSDate() pairs
    // whatever they hold at that moment.
    AirStartDate = value.SerialDate;
    AirStartTime = value.SerialTime;
}
void cHardDiskItem::SetAirEndSDate(const tySerialDate& value) {
    AirEndDate = value.SerialDate;
    AirEndTime = value.SerialTime;
}
void cHardDiskItem::SetOriginationSDate(const tySerialDate& value) {
    OriginationDate = value.SerialDate;
    OriginationTime = value.SerialTime;
}

QString cHardDiskItem::FullDescription() const {
    QStringList parts;
    // Only blanks are stripped: a tab or a line break is part of the text.
    const auto take = [&parts](const QString& text) {
        const QString trimmed = TrimBlanks(text);
        // Dropping empty lines here keeps double blanks out of the join: " Song ", an empty artist
        // and "Live" give "Song Live".
        if (!trimmed.isEmpty()) parts << trimmed;
    };
    take(ItemTitle);
    for (const QString& artist : artistName_) take(artist);
    for (const QString& line : description_) take(line);
    return parts.join(QLatin1Char(' '));
}

bool cHardDiskItem::FullDescriptionContains(const QString& text, Qt::CaseSensitivity cs) const {
    // Returns a view into the line passed in, with no copy, so the line must outlive it. The
    // blanks it strips must match those of FullDescription(), or the two methods would disagree.
    const auto trimmed = [](const QString& line) {
        QStringView view(line);
        while (!view.isEmpty() && view.front() == QLatin1Char(' ')) view = view.sliced(1);
        while (!view.isEmpty() && view.back() == QLatin1Char(' ')) view.chop(1);
        return view;
    };
    // With the title "Blue" and the artist "Sky", "e S" is found only in the joined "Blue Sky", in
    // neither line alone.
    if (text.contains(QLatin1Char(' '))) {
        // A text with a blank may run across two lines: join them as
        // FullDescription() does, into a buffer that is used again.
        thread_local QString joined;
        // Sets the length to zero but keeps the allocated memory for the next call on this thread.
        joined.resize(0);
        const auto add = [&](const QString& line) {
            const QStringView view = trimmed(line);
            if (view.isEmpty()) return;
            // Empty lines have returned already, so an empty buffer here means that this is the
            // first line.
            if (!joined.isEmpty()) joined.append(QLatin1Char(' '));
            joined.append(view);
        };
        add(ItemTitle);
        for (const QString& artist : artistName_) add(artist);
        for (const QString& line : description_) add(line);
        return joined.contains(text, cs);
    }
    const auto found = [&](const QString& line) {
        const QStringView view = trimmed(line);
        // An empty text is contained in any view, even an empty one; the first test leaves a
        // record without lines to the final return.
        return !view.isEmpty() && view.contains(text, cs);
    };
    if (found(ItemTitle)) return true;
    for (const QString& artist : artistName_)
        if (found(artist)) return true;
    for (const QString& line : description_)
        if (found(line)) return true;
    // Only an empty text is found in an empty description.
    return text.isEmpty() && FullDescription().isEmpty();
}

QString cHardDiskItem::EndTypeDescription(bool ShortVersion) const {
    // Compares whole values, not bits: a combination such as 3 (cheEnd and cheFades) gets empty
    // text, like cheNonSpecific.
    switch (EndType) {
    case cheEnd: return ShortVersion ? QStringLiteral("E") : QStringLiteral("Ends");
    case cheFades: return ShortVersion ? QStringLiteral("F") : QStringLiteral("Fades");
    case cheSustain: return ShortVersion ? QStringLiteral("S") : QStringLiteral("Sustain");
    case cheSlowFade: return ShortVersion ? QStringLiteral("SF") : QStringLiteral("Slow fade");
    default: return QString();
    }
}

bool cHardDiskItem::IncrementVersion() {
    // 32000 still passes and becomes 32001, the highest value counting can reach; the next call
    // returns false.
    if (Version > 32000) return false;
    ++Version;
    return true;
}

void cHardDiskItem::IncrementChangeCount() {
    // 32 is never taken by counting: 31 is followed by 33.
    if (ChangeCount == 31) ChangeCount = 32;
    // After the line above, 31 has become 32 and goes on to 33 in the same call. The limit
    // prevents a wrap to negative: 32767 stays 32767.
    if (ChangeCount < std::numeric_limits<int16_t>::max()) ++ChangeCount;
}

} // namespace orvale

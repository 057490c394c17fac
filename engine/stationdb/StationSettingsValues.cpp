/*
 * Converts between the loosely typed values of the settings store and the types the settings use.
 * Numbers pass through two steps: LeadingNumber or WholeNumber makes an optional double, and
 * ToInteger or ToLong narrows it, with an empty optional passed on as a refusal. Dates are day
 * numbers counted from 1899/12/30, with the time as a fraction or, in the date record, as seconds.
 * Fonts and audio formats travel as texts, and a text that cannot be read leaves no half-made
 * object behind in the font case.
 */
#include "engine/stationdb/StationSettingsValues.h"
#include "cartbank/cAudioSettings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/VbText.h"
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace orvale::stationsettings {

namespace vb = platform::vb;

namespace {

bool isNumberValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Float: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A QVariant holding an empty QString is not Null here; LeadingNumber makes it 0 and WholeNumber
// refuses it.
bool isNull(const QVariant& value) { return !value.isValid() || value.typeId() == QMetaType::Nullptr; }

double dateValue(const QDateTime& when) { return when.isValid() ? vb::ToVbDate(when) : 0.0; }

} // namespace

std::optional<double> LeadingNumber(const QVariant& value) {
    if (isNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberValue(value))
        return value.toDouble();
    // Reads as far as the number goes, so "12abc" gives 12.
    return vb::Val(value.toString());
}

std::optional<double> WholeNumber(const QVariant& value) {
    if (isNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberValue(value))
        return value.toDouble();
    // The whole text has to be a number, so "12abc" gives nullopt where LeadingNumber gives 12.
    return vb::CDbl(value.toString().trimmed());
}

std::optional<int16_t> ToInteger(std::optional<double> number) {
    // Infinity and NaN are refused before the rounding, as is a missing number. The range counts
    // after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and is refused.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return vb::CInt(*number);
}

std::optional<int32_t> ToLong(std::optional<double> number) {
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return vb::CLng(*number);
}

double DateOfStoredValue(const QVariant& value) {
    if (isNull(value))
        return 0.0;
    if (value.typeId() == QMetaType::QDateTime)
        return dateValue(value.toDateTime());
    // A date without a time counts from the start of its day.
    if (value.typeId() == QMetaType::QDate)
        return dateValue(value.toDate().startOfDay());
    double date = 0.0;
    return ReadDescriptionDate(value.toString(), date) ? date : 0.0;
}

QString DateText(double date) { return vb::FormatDate(date, QStringLiteral("yyyy/mm/dd hh:nn:ss")); }

tySerialDate SerialDateOfText(const QString& text) {
    // Year of four digits, other parts of one or two, and a time with seconds is required.
    // "2023/3/15 6:30:00" gives day 45000 and 23400 seconds.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\s*$"));
    tySerialDate result;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return result;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hours = match.captured(4).toInt();
    const int minutes = match.captured(5).toInt();
    const int seconds = match.captured(6).toInt();
    // QDate refuses days such as 2023/02/30. Upper limits are enough for the time, since the
    // pattern lets no minus sign through.
    if (!day.isValid() || hours > 23 || minutes > 59 || seconds > 59)
        return result;
    result.SerialDate = int32_t(QDate(1899, 12, 30).daysTo(day));
    result.SerialTime = float(hours * 3600 + minutes * 60 + seconds);
    return result;
}

QString FormatText(const components::AudioFormatObject& format) {
    // A default-made object is the measure of "never set"; one differing member of the six is
    // enough for a text to be written.
    const components::AudioFormatObject fresh;
    if (format.Type == fresh.Type && format.SampleRate == fresh.SampleRate && format.Channels == fresh.Channels &&
        format.BitsPerSample == fresh.BitsPerSample && format.BitRate == fresh.BitRate &&
        format.FormatTag == fresh.FormatTag)
        return {};
    return cAudioSettings::FormatText(format);
}

bool SetFormatText(components::AudioFormatObject& format, const QString& text) {
    if (text.isEmpty())
        return false;
    return cAudioSettings::SetFormatText(format, text);
}

QString FontText(const QFont& font) { return font.toString(); }

std::optional<QFont> FontOfText(const QString& text) {
    // Parsed into a local font, so a failed read touches no font in use.
    QFont font;
    if (text.isEmpty() || !font.fromString(text))
        return std::nullopt;
    return font;
}

} // namespace orvale::stationsettings

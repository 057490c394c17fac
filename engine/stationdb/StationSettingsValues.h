// The value conversions of the station settings: how a stored or sent text
// becomes a setting again, and the text forms of the settings that are
// objects (the log font, the voice-link format) or dates.  Shared by the
// Settings table rows and the settings text.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include "components/common/hvcomct3.h"
#include <QFont>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace orvale::stationsettings {

// The number at the start of the value (blanks skipped, a text without a
// number giving 0); nullopt for a Null value.  A number value is itself.
std::optional<double> LeadingNumber(const QVariant& value);
// The value taken whole as a number (surrounding blanks aside); nullopt when
// it is Null or is not a number as a whole.
std::optional<double> WholeNumber(const QVariant& value);

// A number rounded half to even into a 16-bit Integer or 32-bit Long;
// nullopt when it does not fit.
std::optional<int16_t> ToInteger(std::optional<double> number);
std::optional<int32_t> ToLong(std::optional<double> number);

// The date and time a stored row stands for, read as the Description
// table's dates are (ISO 8601 or the general date form); 0 for any other
// text and for Null.  A date value is itself.
double DateOfStoredValue(const QVariant& value);

// The settings text's date form, "yyyy/mm/dd hh:nn:ss", and back into a date
// record: a day number of 0 or less for a text that is no such date.
QString DateText(double date);
tySerialDate SerialDateOfText(const QString& text);

// The text form of the voice-link format: the audio settings' format text,
// or an empty text for a format object that was never set (all zero).
// Setting takes a non-empty text that is a format; false, format unchanged,
// otherwise.
QString FormatText(const components::AudioFormatObject& format);
bool SetFormatText(components::AudioFormatObject& format, const QString& text);

// A font as one text (name, size, styles) and back; nullopt for a text that
// is no font.
QString FontText(const QFont& font);
std::optional<QFont> FontOfText(const QString& text);

} // namespace orvale::stationsettings

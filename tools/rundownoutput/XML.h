// The log XML module: the date expressions of the log export tool's switches
// and of the log documents' date elements, and the log XML writer and reader.
#pragma once
#include "components/common/hvcomct3.h"
#include <QString>

namespace orvale::XML {

// Evaluates a date expression: parts separated by an upper-case "T" (a
// lower-case "t" does not separate), each trimmed and lower-cased, then
// "nowday<offset>" (moves the day, rounded half to even), "nowhour<offset>"
// (start of the hour plus offset hours), "yyyy-mm-dd" (the date, out-of-range
// fields carried over like a calendar date serial) or "hh:mm[:ss]" (the time,
// fields unbounded); any other part is ignored.  Every text gives a record;
// the record is not normalised (seconds may be negative or a day or more).
tySerialDate ParseDateExpression(const QString& text);

// The same, from a given present moment instead of the clock.
tySerialDate ParseDateExpressionAt(const QString& text, const tySerialDate& now);

} // namespace orvale::XML

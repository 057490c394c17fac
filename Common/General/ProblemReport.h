// The problem reporter: one fixed message for every failure a caller reports,
// shown in a warning box unless the caller is silent, and always written to
// the debug log.  The message is returned so callers can keep it as their own
// error text.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace orvale {

// The error the caller is handling, when it has one (its number and its own
// description), for error numbers without a standard text.
struct HandledError {
    int32_t Number = 0;
    QString Description;
};

// The standard run-time text of an error number; empty for an unknown number.
QString RuntimeErrorText(int32_t errorNumber);

// ErrorNumber 0: no description.  Otherwise the standard text of the number,
// or, when there is none and `current` has the same number, its description
// followed by " (<number>)".
QString ReportError(const QString& What, int32_t ErrorNumber, bool Silent,
                    const std::optional<HandledError>& current = std::nullopt);

// "There was a problem <What>", and with a description
// " and the error's description was reported as : \n\n\"<Description>\"".
QString ShowProblem(const QString& What, const QString& Description, bool Silent);

} // namespace orvale

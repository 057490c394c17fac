// Reporting a failed database step: the problem reporter with the engine's
// error number and text, as the system's handlers pass Err on.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale {

// Reports "There was a problem <what>" with the data-access layer's current
// error and returns its number (-1 when no error is set).
int32_t ReportDaoError(const QString& what, bool silent);

} // namespace orvale

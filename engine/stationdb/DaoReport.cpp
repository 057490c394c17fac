/*
 * Hands the data-access layer's pending error to the problem reporter and turns it into a result
 * code that is never 0.
 */
#include "engine/stationdb/DaoReport.h"
#include "Common/General/ProblemReport.h"
#include "platform/dao/DaoError.h"

namespace orvale {

int32_t ReportDaoError(const QString& what, bool silent) {
    const platform::dao::Error error = platform::dao::Err();
    ReportError(what, error.Number, silent, HandledError{error.Number, error.Description});
    return error.Number ? error.Number : -1;
}

} // namespace orvale

#include "Common/General/Boundary.h"
#include "Common/General/DebugLog.h"
#include <exception>
#include <new>

namespace orvale {

QString EscapedErrorText() noexcept {
    try {
        const std::exception_ptr error = std::current_exception();
        if (!error)
            return QStringLiteral("no error");
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("out of memory");
    } catch (const std::exception& error) {
        try {
            return QString::fromLocal8Bit(error.what());
        } catch (...) {
            return {};
        }
    } catch (...) {
        return QStringLiteral("an unknown error");   // static text: nothing to allocate
    }
}

void LogEscapedError(const char* member) noexcept {
    try {
        WriteDebugLog(QLatin1String(member) + QStringLiteral(": ") + EscapedErrorText(), 5, dmNone);
    } catch (...) {
        // The log could not take the line either: the caller's result still says it failed.
    }
}

} // namespace orvale

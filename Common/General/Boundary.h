// The boundary of a public operation that must not let an exception escape
// to its caller.  The operation's own result says that it failed (false, a
// null object, -1); the debug log says why: the member's name and the error.
//
//     return Guarded("cOrvale3.RegisterComputerID", false, [&] { return RegisterComputer(...); });
//
// or, where a body has more to undo than a result to give:
//
//     try {
//         ...
//     } catch (...) {
//         LogEscapedError("cStationDatabase.GetDatabaseItems");
//         return nullptr;
//     }
#pragma once
#include <QString>
#include <utility>

namespace orvale {

// Called inside a catch handler: writes "<member>: <the error's text>" to
// this program's or library's debug log at level 5 ("an unknown error" for
// anything that is not a standard exception).  It never throws itself.
void LogEscapedError(const char* member) noexcept;

// The text LogEscapedError writes for the exception being handled.
QString EscapedErrorText() noexcept;

// Runs the operation and gives its result; when it throws, logs the error
// under the member's name and gives `failed` instead.
template <typename R, typename F>
R Guarded(const char* member, R failed, F&& operation) {
    try {
        return std::forward<F>(operation)();
    } catch (...) {
        LogEscapedError(member);
        return failed;
    }
}

} // namespace orvale

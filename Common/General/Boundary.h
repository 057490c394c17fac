// The boundary of a public operation that must not let an exception escape
// to its caller.  The operation's own result says that it failed (false, a
// null object, -1); the debug log says why: the member's name and the error
// (LogEscapedError is declared with the debug log).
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
#include "Common/General/DebugLog.h"
#include <utility>

namespace orvale {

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

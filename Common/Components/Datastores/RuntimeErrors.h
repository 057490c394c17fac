// Errors of the language run-time that the library raises with its own source:
// the standard numbers and texts, kept in one place.  Internal to the library.
#pragma once
#include <cstdint>
#include <string>

namespace orvale::datastores {

inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrObjectNotSet = 91;

[[noreturn]] void RaiseOverflow(const std::string& source);
[[noreturn]] void RaiseOutOfMemory(const std::string& source);
[[noreturn]] void RaiseObjectNotSet(const std::string& source);

} // namespace orvale::datastores

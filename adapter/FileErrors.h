// The error numbers the store's file operations answer: the run-time file
// error numbers the callers and the problem reporter know ("File not found",
// "Disk full", ...), made from the operating system's error codes.
#pragma once
#include <cstdint>

namespace orvale {

inline constexpr int32_t kErrBadFileNumber = 52;   // the file is not open
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrDeviceIO = 57;
inline constexpr int32_t kErrDiskFull = 61;
inline constexpr int32_t kErrTooManyFiles = 67;
inline constexpr int32_t kErrPermissionDenied = 70;
inline constexpr int32_t kErrPathFileAccess = 75;
inline constexpr int32_t kErrPathNotFound = 76;

// The file error number for an errno value (never 0).
int32_t FileErrorFromErrno(int error);

} // namespace orvale

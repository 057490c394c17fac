/*
 * Folds the many errno values into a few run-time error numbers with one stateless switch.
 */
#include "adapter/FileErrors.h"

#include <cerrno>

namespace orvale {

int32_t FileErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kErrPathNotFound;
    case EAGAIN:   // a lock another process kept
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EIO: return kErrDeviceIO;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EBADF: return kErrBadFileNumber;
    // Unlisted codes end here, 0 included: FileErrorFromErrno(0) gives 75, so call it only after a
    // failure.
    default: return kErrPathFileAccess;
    }
}

} // namespace orvale

// Points the process's stderr at /dev/null while it lives.  The sound back
// ends write their probing complaints (ALSA and JACK on machines without
// sound) straight to file descriptor 2, so only redirecting the descriptor
// keeps them quiet.
#pragma once
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvale::components {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0)
            ::close(devNull);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace orvale::components

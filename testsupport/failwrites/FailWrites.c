/* A preloaded library for the tests of what a program says when the disk
 * fails it: writes to the files whose path holds ORVALE_FAIL_PATH fail with
 * ORVALE_FAIL_ERRNO (EIO unless set) from the ORVALE_FAIL_FROM-th such write
 * on (1 unless set), ORVALE_FAIL_COUNT of them when that is set (else every
 * one from then on), and so do fsync and fdatasync of such a file when
 * ORVALE_FAIL_FSYNC is 1.  Every other call goes through unchanged.  Nothing
 * here is built into a program: a test names the library in LD_PRELOAD. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* The path is looked up once and kept, so a later change of the variable has no effect. An empty
   value counts as unset, because strstr would find an empty part in every path. */
static const char* failPath(void) {
    static const char* path;
    static int read;
    if (!read) {
        path = getenv("ORVALE_FAIL_PATH");
        if (path && !*path) path = NULL;
        read = 1;
    }
    return path;
}

static int envNumber(const char* name, int fallback) {
    const char* text = getenv(name);
    return text && *text ? atoi(text) : fallback;
}

/* Asks /proc which path the descriptor stands for, so it works however the file was opened. The
   part may sit anywhere in that path: "/failing/" matches each file below such a folder. A
   descriptor that cannot be resolved does not match. */
static int matches(int fd) {
    const char* part = failPath();
    if (!part || fd < 0) return 0;
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    /* readlink adds no terminating zero, so one byte is kept free for it. */
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    return strstr(target, part) != NULL;
}

/* One count for the whole process, shared by the write wrappers and the matching files; atomic, so
   that writes from several threads get different numbers. */
static atomic_int writesSeen;

/* True when this write to `fd` is to fail (errno is set then). */
static int failWrite(int fd) {
    if (!matches(fd)) return 0;
    const int seen = atomic_fetch_add(&writesSeen, 1) + 1;
    const int from = envNumber("ORVALE_FAIL_FROM", 1), count = envNumber("ORVALE_FAIL_COUNT", 0);
    /* With FROM 3 and COUNT 2, writes 3 and 4 fail, and 1, 2 and everything from 5 on pass. A
       count of 0 leaves the end open. */
    if (seen < from || (count > 0 && seen >= from + count)) return 0;
    errno = envNumber("ORVALE_FAIL_ERRNO", EIO);
    return 1;
}

/* A sync fails when the next matching write would fail, but does not use up a number itself. With
   FROM 3, a sync after one write passes (next is 2) and a sync after two fails (next is 3). */
static int failSync(int fd) {
    if (envNumber("ORVALE_FAIL_FSYNC", 0) != 1 || !matches(fd)) return 0;
    const int next = atomic_load(&writesSeen) + 1;
    const int from = envNumber("ORVALE_FAIL_FROM", 1), count = envNumber("ORVALE_FAIL_COUNT", 0);
    if (next < from || (count > 0 && next >= from + count)) return 0;
    errno = envNumber("ORVALE_FAIL_ERRNO", EIO);
    return 1;
}

/* Looks up the next definition of the function after this library, once per wrapper. Calling the
   plain name instead would enter the wrapper again without end. */
#define REAL(name)                                                                   \
    static __typeof__(&name) real_##name;                                               \
    if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

/* An empty write passes and is not counted, so it does not shift the number at which the failures
   begin. */
ssize_t write(int fd, const void* data, size_t size) {
    REAL(write);
    if (size > 0 && failWrite(fd)) return -1;
    return real_write(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    REAL(pwrite);
    if (size > 0 && failWrite(fd)) return -1;
    return real_pwrite(fd, data, size, at);
}

/* Callers built for 64-bit file offsets can bind to the names ending in 64, so those need wrappers
   of their own, which share the same count. */
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    REAL(pwrite64);
    if (size > 0 && failWrite(fd)) return -1;
    return real_pwrite64(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    REAL(writev);
    if (count > 0 && failWrite(fd)) return -1;
    return real_writev(fd, parts, count);
}

ssize_t pwritev(int fd, const struct iovec* parts, int count, off_t at) {
    REAL(pwritev);
    if (count > 0 && failWrite(fd)) return -1;
    return real_pwritev(fd, parts, count, at);
}

/* Only the destination is checked; reading from a matching file goes through. */
ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t size, unsigned int flags) {
    REAL(copy_file_range);
    if (size > 0 && failWrite(out)) return -1;
    return real_copy_file_range(in, inAt, out, outAt, size, flags);
}

ssize_t sendfile(int out, int in, off_t* at, size_t size) {
    REAL(sendfile);
    if (size > 0 && failWrite(out)) return -1;
    return real_sendfile(out, in, at, size);
}

ssize_t sendfile64(int out, int in, off64_t* at, size_t size) {
    REAL(sendfile64);
    if (size > 0 && failWrite(out)) return -1;
    return real_sendfile64(out, in, at, size);
}

/* Cutting a file to length 0 passes uncounted; any other length counts as a write, even when it
   shortens the file. */
int ftruncate(int fd, off_t length) {
    REAL(ftruncate);
    if (length > 0 && failWrite(fd)) return -1;
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    REAL(ftruncate64);
    if (length > 0 && failWrite(fd)) return -1;
    return real_ftruncate64(fd, length);
}

/* Every call on a matching file counts here, whatever its mode or length. */
int fallocate(int fd, int mode, off_t at, off_t length) {
    REAL(fallocate);
    if (failWrite(fd)) return -1;
    return real_fallocate(fd, mode, at, length);
}

int fallocate64(int fd, int mode, off64_t at, off64_t length) {
    REAL(fallocate64);
    if (failWrite(fd)) return -1;
    return real_fallocate64(fd, mode, at, length);
}

/* This function reports failure by returning the error number instead of -1, so the errno set by
   failWrite is handed back. */
int posix_fallocate(int fd, off_t at, off_t length) {
    REAL(posix_fallocate);
    if (failWrite(fd)) return errno;
    return real_posix_fallocate(fd, at, length);
}

int posix_fallocate64(int fd, off64_t at, off64_t length) {
    REAL(posix_fallocate64);
    if (failWrite(fd)) return errno;
    return real_posix_fallocate64(fd, at, length);
}

/* Counted once per call, before the data enters the stream's buffer, however many elements it
   carries. A result of 0 says that no element was written. */
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    REAL(fwrite);
    if (size > 0 && count > 0 && failWrite(fileno(stream))) return 0;
    return real_fwrite(data, size, count, stream);
}

int fsync(int fd) {
    REAL(fsync);
    if (failSync(fd)) return -1;
    return real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    if (failSync(fd)) return -1;
    return real_fdatasync(fd);
}

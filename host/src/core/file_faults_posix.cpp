// The C library's file calls as the host's programs see them on Linux: each program that links the
// host exports these names from its executable (host/CMakeLists.txt), so the plugin's calls, the
// standard library's and the host's own reach them before the C library. While no fault is on
// they pass straight on to the next definition (the sanitizers' or the C library's); while one is,
// a call that meets it fails as the system would (file_faults.h).
#ifndef _WIN32

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/file_faults.h"

namespace {

using host::file_faults::openFault;
using host::file_faults::renameFault;
using host::file_faults::writeAllowance;

// Every replaced call looks up its successor once, asks the fault checks about its path or
// descriptor, and then either forwards the call or sets errno and returns that call's own failure
// value. The lookup has to skip this executable: a plain call to open in here would come back to
// the definition below and never end. The opening calls share the checked helpers, while the
// writing calls may also let part of their bytes through. The function-local statics keep the
// found address, so dlsym runs on the first use of each name only.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The mode argument, present when the flags create a file.
mode_t modeOf(int flags, va_list arguments) {
    // O_TMPFILE contains the O_DIRECTORY bit, so its whole mask is compared; a mere non-zero test
    // would also match a plain folder open. Reading an argument the caller did not pass is
    // undefined, hence 0 without touching the list.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

// The fault is asked about before the real call, so a refused open neither creates nor truncates
// the file.
template <typename Open>
int openChecked(Open real, const char* path, int flags, mode_t mode) {
    if (const int error = openFault(path)) {
        errno = error;
        return -1;
    }
    return real(path, flags, mode);
}

template <typename OpenAt>
int openAtChecked(OpenAt real, int folder, const char* path, int flags, mode_t mode) {
    // Relative to a folder descriptor: only the standard library's folder walks do that.
    if (folder == AT_FDCWD || (path != nullptr && path[0] == '/')) {
        // With AT_FDCWD the path means the same as in open, and an absolute path ignores the
        // folder, so in both cases the path alone identifies the file.
        if (const int error = openFault(path)) {
            errno = error;
            return -1;
        }
    }
    return real(folder, path, flags, mode);
}

// As openChecked, but a stream call reports failure by a null pointer, with the reason in errno.
template <typename Fopen>
FILE* fopenChecked(Fopen real, const char* path, const char* mode) {
    if (const int error = openFault(path)) {
        errno = error;
        return nullptr;
    }
    return real(path, mode);
}

}  // namespace

void host::file_faults::linkCalls() {}

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    // Read here because the list ends with this function's va_end; the real call gets the mode as
    // a plain argument, 0 when the flags need none.
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openChecked(real, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openChecked(real, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtChecked(real, folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtChecked(real, folder, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return fopenChecked(real, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return fopenChecked(real, path, mode);
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    // Both names are checked before anything moves, so a refused rename leaves source and target
    // as they were.
    if (const int error = renameFault(from, to)) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

ssize_t write(int fd, const void* data, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    int error = 0;
    const size_t allowed = writeAllowance(fd, count, error);
    // Only an allowance of 0 with an error is a failure. If 40 of 100 bytes are allowed, the 40
    // are written and the short count tells the caller, as with a real partial write; an empty
    // write without an error still reaches the real call.
    if (allowed == 0 && error != 0) {
        errno = error;
        return -1;
    }
    return real(fd, data, allowed);
}

ssize_t writev(int fd, const struct iovec* parts, int partCount) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    // The allowance covers the call as a whole, so the lengths of the parts are added up first.
    size_t count = 0;
    for (int i = 0; i < partCount; ++i) {
        count += parts[i].iov_len;
    }
    int error = 0;
    size_t allowed = writeAllowance(fd, count, error);
    if (allowed == count) {
        return real(fd, parts, partCount);
    }
    // A call of 0 bytes allowed 0 has already gone through above, so 0 here means that bytes were
    // asked for and none may land.
    if (allowed == 0) {
        errno = error;
        return -1;
    }
    // The caller's parts are const, so a shortened list is built beside them. With parts of 10, 20
    // and 30 bytes and 25 allowed, it holds 10 and 15, and the third part is left out.
    std::vector<struct iovec> landing;
    for (int i = 0; i < partCount && allowed > 0; ++i) {
        const size_t length = parts[i].iov_len < allowed ? parts[i].iov_len : allowed;
        landing.push_back({parts[i].iov_base, length});
        allowed -= length;
    }
    return real(fd, landing.data(), static_cast<int>(landing.size()));
}

size_t fwrite(const void* data, size_t size, size_t items, FILE* stream) {
    static const auto real = next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    // A zero size must leave here, as the allowance is divided by it below.
    if (size == 0 || items == 0) {
        return real(data, size, items, stream);
    }
    int error = 0;
    const size_t allowed = writeAllowance(fileno(stream), size * items, error);
    if (error == 0) {
        return real(data, size, items, stream);
    }
    // fwrite counts whole items: with items of 4 bytes and 10 bytes allowed, 2 items (8 bytes) go
    // in and the odd 2 bytes are left out.
    const size_t landed = allowed / size > 0 ? real(data, size, allowed / size, stream) : 0;
    // Pushes the accepted items out of the stream's buffer before the failure is reported. errno
    // is set afterwards because the flush may change it.
    fflush(stream);
    errno = error;
    return landed;
}

}  // extern "C"

#else

#include "core/file_faults.h"

// On Windows no C library call is replaced, but the function is still defined so that shared
// callers link.
void host::file_faults::linkCalls() {}

#endif

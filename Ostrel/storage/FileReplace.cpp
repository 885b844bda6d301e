// Replacing a file through a temporary file made afresh beside it (FileReplace.h).

#include "storage/FileReplace.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel::storage {
namespace {

#ifdef _WIN32
std::error_code lastSystemError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// Removes whatever has the name, never what a link there points at (DeleteFileW removes the link
// itself). Nothing there is no error; a folder there is.
std::error_code removeName(const std::filesystem::path& file) {
    if (DeleteFileW(file.c_str())) {
        return {};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {};
    }
    return {static_cast<int>(error), std::system_category()};
}

// The creation failed because something has the name already.
bool nameTaken(const std::error_code& error) {
    const auto code = static_cast<DWORD>(error.value());
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ||
           code == ERROR_ACCESS_DENIED;  // a folder there
}

// Writes the bytes in as few calls as the system takes them.
std::error_code writeAll(HANDLE out, const char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
        if (!WriteFile(out, bytes + done, chunk, &written, nullptr)) {
            return lastSystemError();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        done += written;
    }
    return {};
}

// Writes the text with "\r\n" for each "\n", converted a piece at a time into a buffer on the
// stack: a dragged slider writes once a frame, and no write allocates for its line ends.
std::error_code writeWithTextLineEnds(HANDLE out, const std::string& text) {
    char buffer[16 * 1024];
    for (std::size_t next = 0; next < text.size();) {
        std::size_t filled = 0;
        // Room for two bytes at each step: a line end takes both.
        while (next < text.size() && filled + 2 <= sizeof buffer) {
            if (text[next] == '\n') {
                buffer[filled++] = '\r';
            }
            buffer[filled++] = text[next++];
        }
        if (const std::error_code error = writeAll(out, buffer, filled)) {
            return error;
        }
    }
    return {};
}

// Creates the file afresh (CREATE_NEW: never one that exists, never through a link) and writes
// the text, with text-mode line ends when asked.
std::error_code writeNewFile(const std::filesystem::path& file, const std::string& text,
                             bool textLineEnds, bool& created) {
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return lastSystemError();
    }
    created = true;
    std::error_code error =
        textLineEnds ? writeWithTextLineEnds(out, text) : writeAll(out, text.data(), text.size());
    if (!CloseHandle(out) && !error) {
        error = lastSystemError();
    }
    return error;
}
#else
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Removes whatever has the name, never what a link there points at (unlink removes the link
// itself). Nothing there is no error; a folder there is.
std::error_code removeName(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) {
        return {};
    }
    return lastError();
}

// The creation failed because something has the name already.
bool nameTaken(const std::error_code& error) {
    return error == std::errc::file_exists;
}

// Creates the file afresh (O_EXCL: never one that exists; O_NOFOLLOW: never through a link) and
// writes the text in as few calls as the system takes it (its line ends are the text's own).
std::error_code writeNewFile(const std::filesystem::path& file, const std::string& text,
                             bool /*textLineEnds*/, bool& created) {
    const int out =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        return lastError();
    }
    created = true;
    std::error_code error;
    for (std::size_t done = 0; done < text.size() && !error;) {
        const ssize_t written = ::write(out, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            error = lastError();
        } else if (written == 0) {
            error = std::make_error_code(std::errc::no_space_on_device);
        } else {
            done += static_cast<std::size_t>(written);
        }
    }
    if (::close(out) != 0 && !error) {
        error = lastError();
    }
    return error;
}
#endif

#ifdef _WIN32
// Whether waiting may cure a failed replace: another program holds the file (which some systems
// report as access denied), not a folder in its place. A read-only file is refused before.
bool heldByAnotherProgram(DWORD error, const std::filesystem::path& to) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return true;
    }
    std::error_code ignored;
    return error == ERROR_ACCESS_DENIED && !std::filesystem::is_directory(to, ignored);
}

// Virus scanners and indexers open files briefly; a replace that meets one is tried once more
// after about 30 ms.
std::error_code moveInPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                            bool mayWait) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExW(from.c_str(), to.c_str(), flags)) {
        return {};
    }
    DWORD error = GetLastError();
    if (mayWait && heldByAnotherProgram(error, to)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) {
            return {};
        }
        error = GetLastError();
    }
    return {static_cast<int>(error), std::system_category()};
}
#else
std::error_code moveInPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                            bool /*mayWait*/) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}
#endif

// A file whose owner may not write it: the rename would replace it on POSIX systems, where a
// plain rewrite would be refused.
bool isReadOnlyFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) ==
               std::filesystem::perms::none;
}

}  // namespace

std::string temporarySuffixOfThisThread(std::thread::id homeThread) {
    if (std::this_thread::get_id() == homeThread) {
        return ".tmp";
    }
    static std::atomic<unsigned> threadsSeen = 0;
    thread_local const unsigned number = ++threadsSeen;
    // Formatted in one go: GCC 12 at -O2 warns falsely on the concatenation of short strings.
    return fmt::format(".{}.tmp", number);
}

std::error_code createNewFile(const std::filesystem::path& path, const std::string& bytes) {
    bool created = false;
    std::error_code error = writeNewFile(path, bytes, false, created);
    if (error && created) {
        removeName(path);
    }
    return error;
}

std::error_code writeAfresh(const std::filesystem::path& path, const std::string& bytes,
                            bool textLineEnds) {
    // A file a kill left behind, or anything planted at the name, is removed, and the file made
    // afresh in its place.
    bool created = false;
    std::error_code error = writeNewFile(path, bytes, textLineEnds, created);
    if (!created && nameTaken(error)) {
        error = removeName(path);
        if (!error) {
            error = writeNewFile(path, bytes, textLineEnds, created);
        }
    }
    if (error && created) {
        removeName(path);
    }
    return error;
}

ReplaceResult replaceFileContents(const std::filesystem::path& path, const std::string& text,
                                  bool mayWait, const std::string& temporarySuffix) {
    if (isReadOnlyFile(path)) {
        return {std::make_error_code(std::errc::permission_denied), path};
    }
    std::filesystem::path temporary = path;
    temporary += temporarySuffix;
    std::error_code error = writeAfresh(temporary, text, true);
    if (error) {
        return {error, temporary};
    }
    error = moveInPlace(temporary, path, mayWait);
    if (error) {
        removeName(temporary);
        return {error, path};
    }
    return {};
}

}  // namespace ostrel::storage

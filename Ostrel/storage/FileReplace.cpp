#include "storage/FileReplace.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <share.h>
#include <windows.h>

#include <chrono>
#include <thread>
#endif

namespace ostrel::storage {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeText(const std::filesystem::path& file, const std::string& text) {
    errno = 0;
#ifdef _WIN32
    std::FILE* out = _wfsopen(file.c_str(), L"w", _SH_DENYNO);  // _wfopen's sharing, not deprecated
#else
    std::FILE* out = std::fopen(file.c_str(), "w");
#endif
    if (out == nullptr) {
        return lastError();
    }
    // The text goes out in one write: unbuffered, the stream neither allocates a buffer nor asks
    // the system for the file's block size first (a call more on every write).
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    std::error_code error = written ? std::error_code() : lastError();
    if (std::fclose(out) != 0 && !error) {
        error = lastError();
    }
    return error;
}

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

std::error_code replaceFileContents(const std::filesystem::path& path, const std::string& text,
                                    bool mayWait, const std::string& temporarySuffix) {
    if (isReadOnlyFile(path)) {
        return std::make_error_code(std::errc::permission_denied);
    }
    std::filesystem::path temporary = path;
    temporary += temporarySuffix;
    std::error_code error = writeText(temporary, text);
    if (!error) {
        error = moveInPlace(temporary, path, mayWait);
    }
    std::error_code ignored;
    if (error && std::filesystem::is_regular_file(temporary, ignored)) {
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

}  // namespace ostrel::storage

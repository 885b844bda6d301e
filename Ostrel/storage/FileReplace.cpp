#include "storage/FileReplace.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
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
    std::FILE* out = _wfopen(file.c_str(), L"w");
#else
    std::FILE* out = std::fopen(file.c_str(), "w");
#endif
    if (out == nullptr) {
        return lastError();
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    std::error_code error = written ? std::error_code() : lastError();
    if (std::fclose(out) != 0 && !error) {
        error = lastError();
    }
    return error;
}

#ifdef _WIN32
// Virus scanners and indexers open files briefly; a replace that meets one is tried again a few
// times. The waits add up to about 30 ms, as this runs on the game thread.
std::error_code moveInPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    DWORD error = ERROR_SUCCESS;
    for (int wait = 1; wait <= 16; wait *= 2) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return {};
        }
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    return {static_cast<int>(error), std::system_category()};
}
#else
std::error_code moveInPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}
#endif

}  // namespace

std::error_code replaceFileContents(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error = writeText(temporary, text);
    if (!error) {
        error = moveInPlace(temporary, path);
    }
    std::error_code ignored;
    if (error && std::filesystem::is_regular_file(temporary, ignored)) {
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

}  // namespace ostrel::storage

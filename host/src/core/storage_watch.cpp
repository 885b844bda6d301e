#include "core/storage_watch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#endif

#include "host/text_paths.h"

namespace host {

#ifdef _WIN32

StorageWatch::StorageWatch(const std::filesystem::path& dataDir, std::string folder)
    : folderPath_(dataDir / folder), folder_(std::move(folder)), seen_(identities()) {}

StorageWatch::~StorageWatch() = default;

std::map<std::filesystem::path, StorageWatch::Identity> StorageWatch::identities() const {
    std::map<std::filesystem::path, Identity> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath_, error)) {
        HANDLE file = CreateFileW(entry.path().c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(file, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const auto join = [](DWORD high, DWORD low) {
                return (static_cast<std::uint64_t>(high) << 32) | low;
            };
            found[entry.path().filename()] = {
                join(info.nFileIndexHigh, info.nFileIndexLow),
                join(info.nFileSizeHigh, info.nFileSizeLow),
                join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
        }
        CloseHandle(file);
    }
    return found;
}

std::vector<std::string> StorageWatch::takeWrites() {
    std::vector<std::string> writes;
    auto now = identities();
    for (const auto& [name, identity] : now) {
        const auto before = seen_.find(name);
        if (before == seen_.end() || !(before->second == identity)) {
            writes.push_back(folder_ + "/" + utf8Of(name));
        }
    }
    seen_ = std::move(now);
    return writes;
}

#else

StorageWatch::StorageWatch(const std::filesystem::path& dataDir, std::string folder)
    : folderPath_(dataDir / folder), folder_(std::move(folder)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && inotify_add_watch(fd_, folderPath_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

StorageWatch::~StorageWatch() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::vector<std::string> StorageWatch::takeWrites() {
    std::vector<std::string> writes;
    if (fd_ < 0) {
        return writes;
    }
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if (event.len == 0) {
                continue;
            }
            // A temporary file already renamed away is not a write anyone would see.
            std::error_code ignored;
            if (std::filesystem::exists(folderPath_ / name, ignored)) {
                writes.push_back(folder_ + "/" + name);
            }
        }
    }
    return writes;
}

#endif

}  // namespace host

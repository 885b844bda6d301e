#include "core/storage_watch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#endif

#include "host/text_paths.h"

namespace host {

#ifdef _WIN32

StorageWatch::StorageWatch(const std::filesystem::path& dataDir, std::string folder)
    : folderPath_(dataDir / folder), folder_(std::move(folder)), seen_(identities()) {}

StorageWatch::~StorageWatch() = default;

// One listing of the folder with each file's identity in it, through one handle to the folder:
// no file in it is opened (on Wine each open is a call to its server, and opening every file
// after every call into the plugin cost more than the rest of a frame). The handle is not kept
// from one listing to the next, since Wine lists the names a handle saw the first time.
std::map<std::filesystem::path, StorageWatch::Identity> StorageWatch::identities() const {
    std::map<std::filesystem::path, Identity> found;
    HANDLE folder = CreateFileW(folderPath_.c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return found;  // not there (yet)
    }
    alignas(FILE_ID_BOTH_DIR_INFO) unsigned char buffer[16 * 1024];
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, query, buffer, sizeof buffer)) {
        query = FileIdBothDirectoryInfo;
        for (std::size_t offset = 0;;) {
            const auto& info = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + offset);
            if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                const std::wstring name(info.FileName, info.FileNameLength / sizeof(wchar_t));
                found[name] = {static_cast<std::uint64_t>(info.FileId.QuadPart),
                               static_cast<std::uint64_t>(info.EndOfFile.QuadPart),
                               static_cast<std::uint64_t>(info.LastWriteTime.QuadPart)};
            }
            if (info.NextEntryOffset == 0) {
                break;
            }
            offset += info.NextEntryOffset;
        }
    }
    CloseHandle(folder);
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
    const std::uint32_t events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
    if (fd_ >= 0 && inotify_add_watch(fd_, folderPath_.c_str(), events) < 0) {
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
    constexpr std::size_t longestEvent = sizeof(inotify_event) + NAME_MAX + 1;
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
            std::string file = folder_ + "/" + name;
            if ((event.mask & (IN_MOVED_FROM | IN_DELETE)) != 0) {
                // A file renamed away or removed since it was written (a temporary file above
                // all) is not a write anyone would see.
                std::erase(writes, file);
            } else {
                writes.push_back(std::move(file));
            }
        }
        // The system gives as many events as the buffer holds: room left for the longest one
        // means none was left waiting, and asking again would only be told so.
        if (sizeof buffer - static_cast<std::size_t>(length) >= longestEvent) {
            break;
        }
    }
    return writes;
}

#endif

}  // namespace host

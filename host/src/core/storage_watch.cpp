#include "core/storage_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace host {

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

}  // namespace host

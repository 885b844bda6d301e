#include "core/storage_watch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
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

// One inotify instance for the whole process, shared by every watch. Closing an instance waits
// for the system to retire its watches (a grace period of 3 to 20 ms here, asleep), and tests
// and fuzz targets build and drop hosts by the thousand. Watches of one folder share the
// system's descriptor, so an event goes to every watch that holds its descriptor. One mutex
// guards it all, since hosts on different threads may look at once. A forked child opens an
// instance of its own: two processes reading one queue would take each other's events.
class SharedInotify {
public:
    static SharedInotify& get() {
        static SharedInotify* const shared = new SharedInotify;  // lives as long as any watch
        return *shared;
    }
    std::mutex mutex;
    void add(StorageWatch& watch);
    void remove(StorageWatch& watch);
    // Moves every event waiting in the system's queue to the pending events of its watches.
    void drain();

private:
    int instance();  // opened at first use, and again in a forked child
    int fd_ = -1;
    pid_t owner_ = 0;
    std::multimap<int, StorageWatch*> watches_;
};

int SharedInotify::instance() {
    if (owner_ != getpid()) {
        if (fd_ >= 0) {
            close(fd_);  // the parent's, which it keeps open
        }
        watches_.clear();
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        owner_ = getpid();
    }
    return fd_;
}

void SharedInotify::add(StorageWatch& watch) {
    const int fd = instance();
    if (fd < 0) {
        return;
    }
    // What was written before this watch began belongs to the watches that were there.
    drain();
    const std::uint32_t events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
    const int descriptor = inotify_add_watch(fd, watch.folderPath_.c_str(), events);
    if (descriptor >= 0) {
        watch.descriptor_ = descriptor;
        watches_.emplace(descriptor, &watch);
    }
}

void SharedInotify::remove(StorageWatch& watch) {
    const int descriptor = watch.descriptor_;
    watch.descriptor_ = -1;
    auto [first, last] = watches_.equal_range(descriptor);
    const auto mine =
        std::find_if(first, last, [&](const auto& entry) { return entry.second == &watch; });
    if (mine == last || owner_ != getpid()) {
        return;  // a watch the parent of this forked process made
    }
    const bool shared = std::distance(first, last) > 1;
    watches_.erase(mine);
    if (!shared) {
        // Events of the folder still queued are dropped when read: no watch holds the descriptor,
        // and the system gives a new watch another one.
        inotify_rm_watch(fd_, descriptor);
    }
}

void SharedInotify::drain() {
    const int fd = instance();
    if (fd < 0) {
        return;
    }
    constexpr std::size_t longestEvent = sizeof(inotify_event) + NAME_MAX + 1;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(fd, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if (event.len == 0) {
                continue;  // about the folder itself, or the queue's overflow
            }
            // A file renamed away or removed since it was written (a temporary file above all)
            // is not a write anyone would see.
            const bool stays = (event.mask & (IN_MOVED_FROM | IN_DELETE)) == 0;
            auto [first, last] = watches_.equal_range(event.wd);
            for (auto entry = first; entry != last; ++entry) {
                entry->second->pending_.push_back({stays, name});
            }
        }
        // The system gives as many events as the buffer holds: room left for the longest one
        // means none was left waiting, and asking again would only be told so.
        if (sizeof buffer - static_cast<std::size_t>(length) >= longestEvent) {
            break;
        }
    }
}

StorageWatch::StorageWatch(const std::filesystem::path& dataDir, std::string folder)
    : folderPath_(dataDir / folder), folder_(std::move(folder)) {
    SharedInotify& shared = SharedInotify::get();
    std::lock_guard lock(shared.mutex);
    shared.add(*this);
}

StorageWatch::~StorageWatch() {
    if (descriptor_ >= 0) {
        SharedInotify& shared = SharedInotify::get();
        std::lock_guard lock(shared.mutex);
        shared.remove(*this);
    }
}

std::vector<std::string> StorageWatch::takeWrites() {
    std::vector<std::string> writes;
    if (descriptor_ < 0) {
        return writes;
    }
    SharedInotify& shared = SharedInotify::get();
    std::lock_guard lock(shared.mutex);
    shared.drain();
    for (Event& event : pending_) {
        std::string file = folder_ + "/" + event.name;
        if (event.stays) {
            writes.push_back(std::move(file));
        } else {
            std::erase(writes, file);
        }
    }
    pending_.clear();
    return writes;
}

#endif

}  // namespace host

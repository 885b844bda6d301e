#pragma once
// Notices files written into one folder of the data folder, so each write of a plugin's storage
// file becomes a transcript line. On Linux through inotify (never blocking), one instance shared
// by every watch of the process; on Windows by comparing each file's identity (file index, size,
// last write), as one listing of the folder gives them, with the one seen last, which notices
// every replace synchronously.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace host {

class StorageWatch {
public:
    // Watches dataDir/folder; when watching is impossible, takeWrites always reports nothing.
    StorageWatch(const std::filesystem::path& dataDir, std::string folder);
    ~StorageWatch();
    StorageWatch(const StorageWatch&) = delete;
    StorageWatch& operator=(const StorageWatch&) = delete;

    // Files finished writing (or moved in) since the last call, as "folder/name", in order.
    std::vector<std::string> takeWrites();
    // Whether takeWrites reports every write since the last call, each in its place (a queue of
    // the system's events), or only the files that differ from the last call (a comparison).
    static constexpr bool keepsEveryWrite() {
#ifdef _WIN32
        return false;
#else
        return true;
#endif
    }

private:
    std::filesystem::path folderPath_;
    std::string folder_;
#ifdef _WIN32
    struct Identity {
        std::uint64_t index = 0, size = 0, written = 0;
        bool operator==(const Identity&) const = default;
    };
    std::map<std::filesystem::path, Identity> seen_;
    std::map<std::filesystem::path, Identity> identities() const;
#else
    friend class SharedInotify;
    // The system's watch of the folder in the shared instance, or -1 when there is none.
    int descriptor_ = -1;
    // The folder's events read from the shared instance but not taken yet: whether the file
    // stayed (written or moved in) or went (moved away or removed), and its name.
    struct Event {
        bool stays = true;
        std::string name;
    };
    std::vector<Event> pending_;
#endif
};

}  // namespace host

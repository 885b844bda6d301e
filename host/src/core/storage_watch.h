#pragma once
// Notices files written into one folder of the data folder (inotify, never blocking), so each
// write of a plugin's storage file becomes a transcript line.

#include <filesystem>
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

private:
    std::filesystem::path folderPath_;
    std::string folder_;
    int fd_ = -1;
};

}  // namespace host

#pragma once
// Faults of the data folder's files that a script turns on for a while of virtual time:
//   sim_file_hold NAME SECONDS   another program holds the file (a virus scanner, an indexer)
//   sim_disk_full SECONDS        the disk is full
//   sim_stored_unreadable SECONDS  the plugin's stored file cannot be read (a folder in its place)
// On Windows a hold is a real handle opened without sharing. On Linux, which has no such handle,
// and for the full disk, the host's executable stands in front of the C library's file calls
// (file_faults_posix.cpp) and fails those that reach the faulty file while the fault lasts. The
// unreadable stored file is real everywhere: its contents are kept aside and a folder takes its
// place until the time is up.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Core;

class FileFaults {
public:
    explicit FileFaults(Core& core);
    // Ends every fault still on: handles closed, a stored file put back.
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    void registerCommands();

private:
    void hold(const std::filesystem::path& relative, double seconds);
    void diskFull(double seconds);
    void storedUnreadable(double seconds);
    void restoreStoredFile();
    std::filesystem::path storedFileName() const;  // cfg/<module name>.cfg

    Core& core_;
#ifdef _WIN32
    std::vector<void*> handles_;  // held files, closed by their timers
#endif
    // The stored file set aside while a folder stands in its place: its path and contents (none
    // when there was no file).
    struct Aside {
        std::filesystem::path file;
        std::optional<std::string> contents;
    };
    std::optional<Aside> aside_;
};

// The calls of the C library that the faults on Linux stand in front of: what they do to a path
// or descriptor now. 0 when the call may go ahead, else the errno it fails with.
namespace file_faults {
// A held file refuses to be opened, replaced or moved; a full disk takes no more bytes.
int openFault(const char* path);
int renameFault(const char* from, const char* to);
// Bytes of a write of count bytes to fd that land: count, or fewer with errno when the disk is
// full.
std::size_t writeAllowance(int fd, std::size_t count, int& error);
// Does nothing; called so that a program linking the host's static library takes in the calls
// above the C library with it (file_faults_posix.cpp), which nothing else names.
void linkCalls();
}  // namespace file_faults

}  // namespace host

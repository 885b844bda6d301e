// The data folder's file faults: the three script commands, what each fault does while it lasts,
// and the host timer that ends it.

#include "core/file_faults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/core.h"
#include "core/storage_watch.h"
#include "host/command_table.h"
#include "host/command_words.h"
#include "host/module_library.h"
#include "host/text_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace host {
namespace {

// What the C library's calls consult on Linux: the held files and whether the disk is full.
// Shared by every thread of the process (the interface thread writes too).
struct Active {
    // The fields below are read and changed under this lock; the quick check of anyFault is made
    // without it.
    std::mutex mutex;
    std::vector<std::filesystem::path> held;  // absolute, one entry per hold (a path may repeat)
    std::string dataFolder;                   // canonical, with a trailing separator
    int fullDisks = 0;                        // sim_disk_full runs in progress
    bool cutNextWrite = false;                // the first write once full lands in part
};

Active& active() {
    // Built at the first call, so a file call made early in the program's start still finds it
    // ready. There is one for the process, shared by its hosts.
    static Active state;
    return state;
}

// Whether any fault is on: the calls of the C library look no further while none is.
std::atomic<bool> anyFault = false;

void updateAnyFault(const Active& state) {
    // Call it with the mutex held after changing held or fullDisks; a stale false would let file
    // calls skip the checks. cutNextWrite needs no part here, as it counts only while a disk is
    // full.
    anyFault = !state.held.empty() || state.fullDisks > 0;
}

std::filesystem::path absoluteNormal(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // Works on the text alone: "/data/cfg/../cfg/a.cfg" becomes "/data/cfg/a.cfg". Holding and
    // asking both go through here, so their paths can be compared as they are.
    return (error ? path : full).lexically_normal();
}

// A number of seconds of virtual time a fault may last.
std::optional<double> faultSeconds(const std::string& word) {
    const auto seconds = finiteWordAs<double>(word);
    // 0 and negative numbers are refused, while maxWaitSeconds itself is still accepted.
    return seconds && *seconds > 0 && *seconds <= maxWaitSeconds ? seconds : std::nullopt;
}

std::string secondsText(double seconds) {
    // The g format drops needless zeros: 2.0 reads "2" and 0.5 reads "0.5".
    return fmt::format("{:g}", seconds);
}

// What the fault commands act on.
struct Faults {
    FileFaults& faults;
    Core& core;
};

// A fault command's usage line that also says the range SECONDS must lie in, in place of the
// plain one.
bool usageWithRange(const Faults& context, const std::string& usage) {
    context.core.commandError("usage: " + usage + " (more than 0, at most " +
                              secondsText(maxWaitSeconds) + ")");
    // True marks the words as dealt with, though the command did not run, so the plain usage line
    // is not wanted as well.
    return true;
}

bool isHeld(const Active& state, const char* path) {
    // A path must not be built from a null pointer, and with nothing held the work of making the
    // path absolute is spared.
    if (path == nullptr || state.held.empty()) {
        return false;
    }
    const std::filesystem::path asked = absoluteNormal(path);
    return std::find(state.held.begin(), state.held.end(), asked) != state.held.end();
}

}  // namespace

// ---- What the C library's calls may do ------------------------------------------------------

namespace file_faults {

int openFault(const char* path) {
    // Relaxed order is enough, because the flag is only a quick way out: the state itself is read
    // under the lock.
    if (!anyFault.load(std::memory_order_relaxed)) {
        return 0;
    }
    Active& state = active();
    const std::lock_guard lock(state.mutex);
    return isHeld(state, path) ? EBUSY : 0;
}

int renameFault(const char* from, const char* to) {
    if (!anyFault.load(std::memory_order_relaxed)) {
        return 0;
    }
    Active& state = active();
    const std::lock_guard lock(state.mutex);
    // Both ends count: moving a held file away and putting another in its place are each refused.
    return isHeld(state, from) || isHeld(state, to) ? EBUSY : 0;
}

// Gives how many of the count bytes may be written. The whole count comes with error 0; a smaller
// number comes with ENOSPC, for a file of the data folder while its disk is full.
std::size_t writeAllowance(int fd, std::size_t count, int& error) {
    error = 0;
    if (!anyFault.load(std::memory_order_relaxed) || count == 0) {
        return count;
    }
    Active& state = active();
    const std::lock_guard lock(state.mutex);
    if (state.fullDisks == 0) {
        return count;
    }
#ifdef _WIN32
    static_cast<void>(fd);
    return count;
#else
    // The file the descriptor writes, as the system names it: the data folder's, or not.
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink adds no terminating zero, so the text is used with the length it gives.
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    // Only a name that begins with the data folder is affected; pipes, sockets, files elsewhere
    // and descriptors whose name cannot be read keep their full count.
    if (length <= 0 ||
        std::string_view(target, static_cast<std::size_t>(length)).rfind(state.dataFolder, 0) !=
            0) {
        return count;
    }
    error = ENOSPC;
    // After the disk fills, a write of 100 bytes is allowed 50 and the next one 0. A single byte
    // cannot be halved, so it gets 0 and leaves the cut for a longer write.
    if (state.cutNextWrite && count > 1) {
        state.cutNextWrite = false;
        return count / 2;  // what was left of the disk
    }
    return 0;
#endif
}

}  // namespace file_faults

// ---- The commands -------------------------------------------------------------------------

FileFaults::FileFaults(Core& core) : core_(core) {
    file_faults::linkCalls();
    Active& state = active();
    const std::lock_guard lock(state.mutex);
    std::error_code error;
    // Links are resolved here because the names under /proc/self/fd are resolved too; otherwise
    // the prefix would not match for a folder reached through a link.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(core.dataDir(), error);
    state.dataFolder = (error ? absoluteNormal(core.dataDir()) : folder).string();
    // Without the separator, "/tmp/data" would also match the files of "/tmp/data2".
    if (!state.dataFolder.empty() && state.dataFolder.back() != '/') {
        state.dataFolder += '/';
    }
}

FileFaults::~FileFaults() {
#ifdef _WIN32
    // Holds whose timer has run are no longer in the list, so these are the ones still open.
    for (void* handle : handles_) {
        CloseHandle(handle);
    }
#endif
    {
        Active& state = active();
        const std::lock_guard lock(state.mutex);
        // This clears the state of the whole process. The timers allow for it: one looks for its
        // hold before erasing, the other stops its count at 0.
        state.held.clear();
        state.fullDisks = 0;
        state.cutNextWrite = false;
        updateAnyFault(state);
    }
    // Done after the faults are cleared, so that writing the file back is not itself refused or
    // cut short.
    restoreStoredFile();
}

// The rows are static and their handlers capture nothing, so each call reaches its own host
// through the Faults value given to addCommandTable.
void FileFaults::registerCommands() {
    // Each handler refuses words it cannot read with its usage and the range of SECONDS.
    static const CommandRow<Faults> rows[] = {
        {"sim_file_hold",
         "NAME SECONDS: another program holds the data folder's file NAME (cfg/Ostrel.cfg, say) "
         "for SECONDS of virtual time: it cannot be opened, replaced or moved meanwhile",
         [](const Faults& context, const Words& words) {
             // The command's name is words[0], so NAME and SECONDS make three words; the size is
             // checked before words[2] is read.
             const auto seconds = words.size() == 3 ? faultSeconds(words[2]) : std::nullopt;
             if (!seconds) {
                 return usageWithRange(context, "sim_file_hold NAME SECONDS");
             }
             context.faults.hold(words[1], *seconds);
             return true;
         }},
        {"sim_disk_full",
         "SECONDS: the disk of the data folder is full for SECONDS of virtual time: the first "
         "write cut short, then no write lands",
         [](const Faults& context, const Words& words) {
             const auto seconds = words.size() == 2 ? faultSeconds(words[1]) : std::nullopt;
             if (!seconds) {
                 return usageWithRange(context, "sim_disk_full SECONDS");
             }
             context.faults.diskFull(*seconds);
             return true;
         }},
        {"sim_stored_unreadable",
         "SECONDS: the plugin's stored file cannot be read for SECONDS of virtual time: a folder "
         "stands in its place, and its contents come back after",
         [](const Faults& context, const Words& words) {
             const auto seconds = words.size() == 2 ? faultSeconds(words[1]) : std::nullopt;
             if (!seconds) {
                 return usageWithRange(context, "sim_stored_unreadable SECONDS");
             }
             context.faults.storedUnreadable(*seconds);
             return true;
         }},
    };
    addCommandTable(
        rows, Faults{*this, core_},
        [this](std::string name, std::string help, CommandHandler handler) {
            core_.commands.add(std::move(name), std::move(help), hostOwner, std::move(handler));
        },
        [this](std::string text) { core_.commandError(std::move(text)); });
}

void FileFaults::hold(const std::filesystem::path& relative, double seconds) {
    const std::filesystem::path file = core_.dataDir() / relative;
    std::error_code missing;
    // An absolute path is refused because joining it to the data folder would drop the folder. A
    // missing file gives false here and does not throw.
    if (relative.is_absolute() || !std::filesystem::is_regular_file(file, missing)) {
        return core_.commandError("sim_file_hold: no file " + utf8Of(relative) +
                                  " in the data folder");
    }
#ifdef _WIN32
    // Share mode 0 is the hold: while this handle is open, other attempts to open, replace or
    // delete the file fail. Read access leaves its contents alone.
    void* handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return core_.commandError("sim_file_hold: cannot hold " + utf8Of(relative) + ": " +
                                  std::system_category().message(static_cast<int>(GetLastError())));
    }
    handles_.push_back(handle);
    core_.addTimer(
        hostOwner, nullptr,
        [this, handle](GameWrapper*) {
            CloseHandle(handle);
            // Taken out of the list as well, or the destructor would close the same handle again.
            handles_.erase(std::find(handles_.begin(), handles_.end(), handle));
            core_.print("the file held is let go");
        },
        seconds);
#else
    const std::filesystem::path held = absoluteNormal(file);
    {
        Active& state = active();
        // Released before addTimer and print: a file call on this thread under the lock could ask
        // for the same mutex again, which std::mutex does not allow.
        const std::lock_guard lock(state.mutex);
        state.held.push_back(held);
        updateAnyFault(state);
    }
    core_.addTimer(
        hostOwner, nullptr,
        [this, held](GameWrapper*) {
            Active& state = active();
            {
                const std::lock_guard lock(state.mutex);
                // Another host of the process may have let every hold go already.
                if (const auto found = std::find(state.held.begin(), state.held.end(), held);
                    found != state.held.end()) {
                    // Removes one entry only. With holds of 5 and 10 seconds begun together on one
                    // file, it stays held after the first timer and is free after the second.
                    state.held.erase(found);
                }
                updateAnyFault(state);
            }
            core_.print("the file held is let go");
        },
        seconds);
#endif
    core_.print("another program holds " + utf8Of(relative) + " for " + secondsText(seconds) +
                " s");
}

void FileFaults::diskFull(double seconds) {
#ifdef _WIN32
    // Refused before any state changes, as writeAllowance lets the full count through on Windows.
    static_cast<void>(seconds);
    core_.commandError("sim_disk_full: a full disk is played on Linux only");
#else
    {
        Active& state = active();
        const std::lock_guard lock(state.mutex);
        // A count, so that runs may overlap: two make 2, and the end of the first leaves 1, with
        // the disk still full.
        ++state.fullDisks;
        state.cutNextWrite = true;
        updateAnyFault(state);
    }
    core_.addTimer(
        hostOwner, nullptr,
        [this](GameWrapper*) {
            Active& state = active();
            {
                const std::lock_guard lock(state.mutex);
                // Kept from going below 0, since another host's destructor may have set the count
                // to 0 already.
                state.fullDisks = std::max(0, state.fullDisks - 1);
                updateAnyFault(state);
            }
            core_.print("the disk has room again");
        },
        seconds);
    core_.print("the disk is full for " + secondsText(seconds) + " s");
#endif
}

std::filesystem::path FileFaults::storedFileName() const {
    // Before any module has been loaded, the default module gives the name. A module file
    // "Ostrel.dll" leads to "cfg/Ostrel.cfg".
    const std::filesystem::path module =
        core_.loader.lastModulePath().empty() ? defaultModulePath() : core_.loader.lastModulePath();
    return std::filesystem::path("cfg/" + module.stem().string() + ".cfg");
}

void FileFaults::storedUnreadable(double seconds) {
    // One at a time: aside_ has room for a single file, and a second run would take the folder for
    // the stored file.
    if (aside_) {
        return core_.commandError("sim_stored_unreadable: the stored file is unreadable already");
    }
    const std::filesystem::path relative = storedFileName();
    const std::filesystem::path file = core_.dataDir() / relative;
    // Contents stay nullopt when there was no file, which differs from an empty string for an
    // empty file: the first is put back as nothing, the second as an empty file.
    Aside aside{file, std::nullopt};
    // Writes the plugin made so far are reported; the host's own moves below are not writes of it.
    core_.reportStorageWrites();
    std::error_code error, missing;
    // A missing file is reported in its own error code, so that it does not stop the folder from
    // being made below.
    if (std::filesystem::is_regular_file(file, missing)) {
        {
            std::ifstream in(file, std::ios::binary);
            aside.contents.emplace(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
            if (in.bad() || !in.is_open()) {
                return core_.commandError("sim_stored_unreadable: cannot read " + utf8Of(relative));
            }
        }  // closed before it goes: Windows removes no open file
        std::filesystem::remove(file, error);
    }
    // If the file could not be removed, error is still set and the folder is not attempted.
    if (!error) {
        std::filesystem::create_directories(file, error);
    }
    if (error) {
        return core_.commandError("sim_stored_unreadable: cannot put a folder in place of " +
                                  utf8Of(relative) + ": " + error.message());
    }
    aside_ = std::move(aside);
    // The result is dropped on purpose: it holds the host's own moves, which would otherwise be
    // reported as the plugin's writes.
    core_.storageWatch->takeWrites();
    core_.addTimer(
        hostOwner, nullptr,
        [this](GameWrapper*) {
            restoreStoredFile();
            core_.print("the stored file can be read again");
        },
        seconds);
    core_.print("a folder stands in place of " + utf8Of(relative) + " for " + secondsText(seconds) +
                " s");
}

void FileFaults::restoreStoredFile() {
    // Both the timer and the destructor come here; once the file is back, aside_ is empty and a
    // further call does nothing.
    if (!aside_) {
        return;
    }
    if (core_.storageWatch) {
        // Reports what the plugin wrote while the folder stood there, before the host's own
        // changes mix with it.
        core_.reportStorageWrites();
    }
    std::error_code ignored;
    // Removes the folder with whatever was put into it, as a file cannot be opened for writing
    // where a folder stands.
    std::filesystem::remove_all(aside_->file, ignored);
    if (aside_->contents) {
        // The stream closes at the end of this block, so its bytes are written out before
        // takeWrites discards the host's own changes.
        std::ofstream out(aside_->file, std::ios::binary | std::ios::trunc);
        out << *aside_->contents;
    }
    if (core_.storageWatch) {
        core_.storageWatch->takeWrites();
    }
    aside_.reset();
}

}  // namespace host

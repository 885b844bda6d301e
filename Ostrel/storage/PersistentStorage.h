#pragma once
// Keeps chosen settings variables alive across restarts in a file of the plugin's own:
// one line per variable, read back shortly after construction through the host's config loader.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "pluginsdk/bakkesmod.h"

namespace ostrel::storage {
struct ReplaceResult;
}

class PersistentStorage {
public:
    PersistentStorage(BakkesModPlugin* plugin, const std::string& storageName, bool writeOnChange,
                      bool loadAtStart);
    ~PersistentStorage();
    PersistentStorage(const PersistentStorage&) = delete;
    PersistentStorage& operator=(const PersistentStorage&) = delete;

    CVarWrapper registerStoredCvar(const std::string& name, const std::string& defaultValue,
                                   const std::string& description);
    void AddCVar(const std::string& name);
    void writeFile();
    // Handles a change of an added variable the host did not report (its change callbacks are
    // gone once the plugin is being unloaded); nothing happens when the entry is up to date.
    void takeUnreportedChange(const std::string& name);
    // The plugin is being unloaded: a write that fails from now on arms no retry, since a step
    // handed to the host now would outlive the module; the release's own write tries once more.
    void stopRetries() { retriesStopped = true; }

    const std::filesystem::path& path() const { return filePath; }

    // Whether the stored file has been read back (or there was none to read). Until then nothing
    // may be decided against the values, which are still the registered defaults.
    bool loaded() const { return fileLoaded; }
    // Runs step once the stored file has been read: at once when it has been, else right after
    // the read, in the order the steps were given.
    void whenLoaded(std::function<void()> step);
    // Whether the stored file is there but could not be read, and has not been read since (it is
    // tried again every second): a state the ordinary load, which reads the file at once, never
    // leaves behind.
    bool unreadable() const { return readFailing; }
    // Amounts (the balance, the day's counts) whose changes, made while the stored file could not
    // be read, are added on top of the stored values once it is read; any other variable takes
    // its stored value, as at an ordinary load.
    void carryChangesOver(std::vector<std::string> names);
    // The change of a carried amount that the read has not added yet, which the caller then adds
    // itself (0 when there is none); the steps of whenLoaded run before the storage adds the rest.
    std::int64_t takeCarried(const std::string& name);

    // Told of every change of an added variable, after the storage's own work.
    std::function<void(const std::string& name, CVarWrapper cvar)> afterChange;

private:
    void scheduleLoad(float seconds);
    void loadFile();
    struct FileBytes {
        bool exists = false;
        std::string bytes;
        std::error_code error;  // why a file that is there could not be read
    };
    FileBytes readFileBytes() const;
    void takeValuesTheLoaderMissed(const std::map<std::string, std::string>& stored);
    void keepUnreadLines(const std::string& bytes);
    void sayMissingVariables(const std::set<std::string>& named);
    void finishLate(const std::map<std::string, std::int64_t>& beforeRead);
    void onStoredCvarChanged(const std::string& oldValue, CVarWrapper cvar);
    // One write of the file, the missing cfg folder made if need be; the failure, if any.
    ostrel::storage::ReplaceResult writeOnce(bool mayWait);
    void scheduleWriteRetry();

    std::shared_ptr<CVarManagerWrapper> manager;
    // The thread the storage was made on writes through "Ostrel.cfg.tmp"; any other thread (the
    // settings page's) through a temporary file of its own.
    std::thread::id homeThread = std::this_thread::get_id();
    std::shared_ptr<GameWrapper> game;
    std::filesystem::path filePath;
    bool writeOnChange = true;
    bool fileLoaded = false;
    bool readFailing = false;        // the stored file is there but could not be read, and said so
    bool writeFailing = false;       // the last write failed and said so
    bool writeRetryPending = false;  // a retry of the failed write is armed
    bool retriesStopped = false;     // unloading: failed writes wait for the release's write
    bool loading = false;            // the loader is running the stored file
    std::vector<std::function<void()>> afterLoad;
    std::vector<std::string> carried;
    std::map<std::string, std::int64_t> carryBase;     // at the first read that failed
    std::map<std::string, std::int64_t> carryPending;  // read late: still to be added
    std::string fileText;                              // writeFile's buffer
    std::map<std::string, std::pair<std::string, std::string>> entries;

    // Shared with every callback handed to the host; expires with this object.
    std::shared_ptr<PersistentStorage*> lifetime_;
};

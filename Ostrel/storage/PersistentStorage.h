#pragma once
// Keeps chosen settings variables alive across restarts in a file of the plugin's own:
// one line per variable, read back shortly after construction through the host's config loader.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "pluginsdk/bakkesmod.h"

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

    const std::filesystem::path& path() const { return filePath; }

    // Told of every change of an added variable, after the storage's own work.
    std::function<void(const std::string& name, CVarWrapper cvar)> afterChange;

private:
    void scheduleLoad(float seconds);
    void loadFile();
    bool takeValuesTheLoaderMissed();
    void onStoredCvarChanged(const std::string& oldValue, CVarWrapper cvar);

    std::shared_ptr<CVarManagerWrapper> manager;
    // The thread the storage was made on writes through "Ostrel.cfg.tmp"; any other thread (the
    // settings page's) through a temporary file of its own.
    std::thread::id homeThread = std::this_thread::get_id();
    std::shared_ptr<GameWrapper> game;
    std::filesystem::path filePath;
    bool writeOnChange = true;
    bool fileLoaded = false;
    bool readFailing = false;   // the stored file is there but could not be read, and said so
    bool writeFailing = false;  // the last write failed and said so
    std::string fileText;       // writeFile's buffer
    std::map<std::string, std::pair<std::string, std::string>> entries;

    // Shared with every callback handed to the host; expires with this object.
    std::shared_ptr<PersistentStorage*> lifetime_;
};

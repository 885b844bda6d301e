#pragma once
// Loads a plugin module the way the loader does, and releases it again: the module loaded now,
// the path loaded last, the owner numbers handed out, and the modules whose callbacks the host
// kept after their unload. All of it is on the game thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/floors_above.h"
#include "pluginsdk/gamewrapper.h"

namespace host {

class Core;
class PluginCVarManager;

// A module the host opened, with the objects it handed to the plugin.
struct LoadedModule {
    Owner owner = hostOwner;
    void* handle = nullptr;
    std::filesystem::path path;
    const PluginInfo* info = nullptr;
    std::shared_ptr<BakkesModPlugin> plugin;
    std::shared_ptr<PluginCVarManager> cvarManager;
    std::shared_ptr<PluginGame> gameWrapper;
    PluginSettingsWindow* page = nullptr;
    PluginWindow* window = nullptr;
};

class Loader {
public:
    explicit Loader(Core& core);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    bool load(const std::filesystem::path& path);
    void unload();
    // The module loaded now, or null.
    const LoadedModule* current() const { return current_ ? &*current_ : nullptr; }
    // The path of the module loaded last (empty before the first load).
    const std::filesystem::path& lastModulePath() const { return lastModulePath_; }
    // Closes the modules whose callbacks the host kept: the core calls it at its end, once those
    // callbacks are dropped (they hold the modules' code).
    void closeLingering();

private:
    // Detaches the wrappers handed to the module's plugin, lets go of them and closes the module.
    static void release(LoadedModule& module);

    Core& core_;
    std::optional<LoadedModule> current_;
    std::filesystem::path lastModulePath_;
    Owner nextOwner_ = 1;
    std::vector<LoadedModule> lingering_;
};

}  // namespace host

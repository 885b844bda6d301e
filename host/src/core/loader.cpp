// Loads a plugin module the way the loader does, and releases it again.

#include "core/loader.h"

#include "core/core.h"
#include "core/plugin_wrappers.h"
#include "core/storage_watch.h"
#include "host/module_library.h"
#include "host/text_paths.h"

namespace host {
namespace {

// Why the exports record cannot be used, or null when it can.
const char* checkExports(const PluginInfo* info) {
    if (info == nullptr) {
        return "no \"exports\" record";
    }
    if (info->apiVersion != BAKKESMOD_PLUGIN_API_VERSION) {
        return "built against another API version";
    }
    if (!info->fileName || !info->className || !info->pluginName || !info->pluginVersion) {
        return "a name in its exports record is missing";
    }
    if (!info->initializeFunc || !info->deleteFunc) {
        return "a function in its exports record is missing";
    }
    return nullptr;
}

}  // namespace

Loader::Loader(Core& core) : core_(core) {}

Loader::~Loader() = default;

void Loader::closeLingering() {
    for (auto& module : lingering_) {
        release(module);
    }
    lingering_.clear();
}

void Loader::release(LoadedModule& module) {
    module.cvarManager->detach();
    module.gameWrapper->detach();
    module.cvarManager.reset();
    module.gameWrapper.reset();
    if (module.handle != nullptr) {
        module_library::close(module.handle);
    }
}

bool Loader::load(const std::filesystem::path& path) {
    if (core_.console.inPluginCommand()) {
        core_.print("load: not from a command the plugin runs");
        return false;
    }
    if (current_) {
        core_.print("load: a plugin is loaded already (" + utf8Of(current_->path) + ")");
        return false;
    }
    lastModulePath_ = path;
    // Files written while no plugin was loaded (a test preparing a stored file) are not its own.
    core_.storageWatch->takeWrites();
    std::string error;
    void* handle = module_library::open(path, error);
    if (handle == nullptr) {
        core_.print("load: cannot open " + utf8Of(path) + ": " + error);
        return false;
    }
    const auto* info = static_cast<const PluginInfo*>(module_library::symbol(handle, "exports"));
    if (const char* problem = checkExports(info)) {
        core_.print("load: " + utf8Of(path) + ": " + problem);
        module_library::close(handle);
        return false;
    }
    // The factory returns the address of the module's shared pointer to its plugin object,
    // whose primary base is BakkesModPlugin: the pointer reads the same as a base pointer.
    const std::uintptr_t address = info->initializeFunc();
    std::shared_ptr<BakkesModPlugin> plugin;
    if (address != 0) {
        plugin = *reinterpret_cast<const std::shared_ptr<BakkesModPlugin>*>(address);
    }
    if (!plugin) {
        core_.print("load: " + utf8Of(path) + ": the factory made no plugin");
        info->deleteFunc();
        module_library::close(handle);
        return false;
    }
    LoadedModule module;
    module.owner = nextOwner_++;
    module.handle = handle;
    module.path = path;
    module.info = info;
    module.plugin = plugin;
    module.cvarManager = std::make_shared<PluginCVarManager>(core_, module.owner);
    module.gameWrapper = core_.above.makeGame(core_, module.owner);
    module.page = dynamic_cast<PluginSettingsWindow*>(plugin.get());
    module.window = dynamic_cast<PluginWindow*>(plugin.get());
    plugin->cvarManager = module.cvarManager;
    plugin->gameWrapper = module.gameWrapper;
    current_ = std::move(module);
    core_.clearRegistrations();
    plugin->onLoad();
    core_.afterPluginCall();
    core_.above.attachUi(current_->page, current_->window);
    core_.afterPluginCall();
    return true;
}

void Loader::unload() {
    if (core_.console.inPluginCommand()) {
        core_.print("unload: not from a command the plugin runs");
        return;
    }
    if (!current_) {
        core_.print("unload: no plugin is loaded");
        return;
    }
    core_.above.detachUi();
    core_.afterPluginCall();
    LoadedModule module = std::move(*current_);
    current_.reset();
    if (core_.options().dropCallbacksOnUnload) {
        core_.dropCallbacks(module.owner);
    }
    module.plugin->onUnload();
    core_.afterPluginCall();
    module.plugin.reset();
    module.info->deleteFunc();
    core_.afterPluginCall();
    if (core_.options().dropCallbacksOnUnload) {
        // A timer or step armed during onUnload or deleteMe would run after the module is closed:
        // a crash in the loader. It is dropped here and fails the run.
        if (const std::size_t late = core_.dropCallbacks(module.owner); late > 0) {
            core_.fail(
                "unload: the plugin armed " + std::to_string(late) +
                " timer(s) or step(s) while it was unloaded, which would outlive its module");
        }
        release(module);
        // The handles this load was given die with it; a thousand reloads must not pile them up.
        core_.variables.dropViews(module.owner);
    } else {
        // Kept callbacks may still call into the module and receive the host's wrappers.
        lingering_.push_back(std::move(module));
    }
}

}  // namespace host

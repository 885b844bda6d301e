// Loads a plugin module the way the loader does, and releases it again.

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

void Core::closeModule(void* handle) {
    if (handle != nullptr) {
        module_library::close(handle);
    }
}

bool Core::load(const std::filesystem::path& path) {
    if (pluginCommandDepth > 0) {
        print("load: not from a command the plugin runs");
        return false;
    }
    if (current) {
        print("load: a plugin is loaded already (" + utf8Of(current->path) + ")");
        return false;
    }
    lastModulePath = path;
    // Files written while no plugin was loaded (a test preparing a stored file) are not its own.
    storageWatch->takeWrites();
    std::string error;
    void* handle = module_library::open(path, error);
    if (handle == nullptr) {
        print("load: cannot open " + utf8Of(path) + ": " + error);
        return false;
    }
    const auto* info = static_cast<const PluginInfo*>(module_library::symbol(handle, "exports"));
    if (const char* problem = checkExports(info)) {
        print("load: " + utf8Of(path) + ": " + problem);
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
        print("load: " + utf8Of(path) + ": the factory made no plugin");
        info->deleteFunc();
        module_library::close(handle);
        return false;
    }
    LoadedModule module;
    module.owner = nextOwner++;
    module.handle = handle;
    module.path = path;
    module.info = info;
    module.plugin = plugin;
    module.cvarManager = std::make_shared<PluginCVarManager>(*this, module.owner);
    module.gameWrapper = stages.makeGame(*this, module.owner);
    module.page = dynamic_cast<PluginSettingsWindow*>(plugin.get());
    module.window = dynamic_cast<PluginWindow*>(plugin.get());
    plugin->cvarManager = module.cvarManager;
    plugin->gameWrapper = module.gameWrapper;
    current = std::move(module);
    registrations = {};
    plugin->onLoad();
    afterPluginCall();
    stages.attachUi(current->page, current->window);
    afterPluginCall();
    return true;
}

void Core::unload() {
    if (pluginCommandDepth > 0) {
        print("unload: not from a command the plugin runs");
        return;
    }
    if (!current) {
        print("unload: no plugin is loaded");
        return;
    }
    stages.detachUi();
    afterPluginCall();
    LoadedModule module = std::move(*current);
    current.reset();
    if (options.dropCallbacksOnUnload) {
        dropCallbacks(module.owner);
    }
    module.plugin->onUnload();
    afterPluginCall();
    module.plugin.reset();
    module.info->deleteFunc();
    afterPluginCall();
    if (options.dropCallbacksOnUnload) {
        // What the plugin armed or registered while it unloaded holds its code too.
        dropCallbacks(module.owner);
        module.cvarManager->detach();
        module.gameWrapper->detach();
        module.cvarManager.reset();
        module.gameWrapper.reset();
        closeModule(module.handle);
        // The handles this load was given die with it; a thousand reloads must not pile them up.
        variables.dropViews(module.owner);
    } else {
        // Kept callbacks may still call into the module and receive the host's wrappers.
        lingering.push_back(std::move(module));
    }
}

}  // namespace host

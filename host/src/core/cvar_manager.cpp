// The console and settings variables as one plugin sees them.

#include "core/plugin_wrappers.h"

#include "host/text_paths.h"

namespace host {
namespace {

// The handle a plugin holds for a view: the view's address as the SDK's object.
CVarWrapper wrap(pluginsdk::detail::CVarObject* view) {
    return CVarWrapper(reinterpret_cast<std::uintptr_t>(view));
}

}  // namespace

CVarWrapper PluginCVarManager::handle(CVar* cvar) {
    if (core_ == nullptr || cvar == nullptr) {
        return CVarWrapper();
    }
    return wrap(core_->variables.view(owner_, *cvar));
}

CVarWrapper PluginCVarManager::registerCvar(std::string name, std::string defaultValue,
                                            std::string description, bool searchable, bool hasMin,
                                            float min, bool hasMax, float max, bool saveToCfg) {
    if (core_ == nullptr) {
        return CVarWrapper();
    }
    core_->addRegistration(
        {name, defaultValue, description, searchable, hasMin, min, hasMax, max, saveToCfg});
    return handle(core_->variables.add(name, defaultValue, description));
}

CVarWrapper PluginCVarManager::getCvar(const std::string& name) {
    // Looked up in every frame by a page or a window: the variable and its view in one step.
    return wrap(core_ ? core_->variables.findView(owner_, name) : nullptr);
}

void PluginCVarManager::log(std::string text) {
    if (core_) {
        core_->addLine(LineKind::Log, std::move(text));
    }
}

void PluginCVarManager::executeCommand(std::string command, bool) {
    if (core_ != nullptr) {
        core_->pluginCommand(owner_, std::move(command));
    }
}

void PluginCVarManager::registerNotifier(std::string name, NotifierCallback callback,
                                         std::string description, unsigned char) {
    if (core_ == nullptr || !callback) {
        return;
    }
    if (!Variables::validName(name)) {
        core_->print("registerNotifier: invalid command name \"" + name + "\"");
        return;
    }
    core_->commands.add(std::move(name), std::move(description), owner_,
                        [callback = std::move(callback)](const std::vector<std::string>& words) {
                            callback(words);
                        });
}

void PluginCVarManager::loadCfg(std::string path) {
    if (core_ && core_->options().loadCfgReadsNothing) {
        core_->print("loadCfg: cannot read " + utf8Of(pathOfNativeText(path)));
    } else if (core_) {
        core_->console.enterPluginCommand();
        core_->loadCfg(pathOfNativeText(path));  // a narrow path, as the loader reads it
        core_->console.leavePluginCommand();
    }
}

}  // namespace host

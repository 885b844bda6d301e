#pragma once
// The objects the core hands to one plugin: its view of each settings variable and its console
// (its game comes from above the core: FloorsAbove::makeGame). Everything they register is tagged
// with the plugin's owner number, so the host can drop it at unload. Once the Core is gone they do
// nothing.

#include <string>
#include <vector>

#include "core/core.h"
#include "pluginsdk/cvarmanager.h"
#include "pluginsdk/detail/objects.h"

namespace host {

// One owner's handle to a settings variable (the address inside its CVarWrapper).
class CVarView final : public pluginsdk::detail::CVarObject {
public:
    CVarView(Core& core, CVar& cvar, Owner owner) : core_(core), cvar_(cvar), owner_(owner) {}
    std::string name() const override { return cvar_.name; }
    std::string description() const override { return cvar_.description; }
    std::string value() const override { return core_.variables.value(cvar_); }
    void setValue(std::string text) override { core_.setCVar(cvar_, std::move(text)); }
    void addOnValueChanged(ChangedCallback callback) override {
        core_.addOnValueChanged(cvar_, owner_, this, std::move(callback));
    }

private:
    Core& core_;
    CVar& cvar_;
    Owner owner_;
};

class PluginCVarManager final : public CVarManagerWrapper {
public:
    PluginCVarManager(Core& core, Owner owner) : core_(&core), owner_(owner) {}
    void detach() { core_ = nullptr; }

    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description,
                             bool searchable, bool hasMin, float min, bool hasMax, float max,
                             bool saveToCfg) override;
    CVarWrapper getCvar(const std::string& name) override;
    void log(std::string text) override;
    void executeCommand(std::string command, bool log) override;
    void registerNotifier(std::string name, NotifierCallback callback, std::string description,
                          unsigned char permissions) override;
    void loadCfg(std::string path) override;

private:
    CVarWrapper handle(CVar* cvar);

    Core* core_;
    Owner owner_;
};

}  // namespace host

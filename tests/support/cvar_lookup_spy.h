#pragma once
// Stands between the plugin and the host's settings variables: counts the plugin's lookups by
// name and can make chosen variables look missing.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "pluginsdk/cvarmanager.h"
#include "pluginsdk/plugin.h"

namespace ostrel::testing {

class CvarLookupSpy : public CVarManagerWrapper {
public:
    explicit CvarLookupSpy(std::shared_ptr<CVarManagerWrapper> inner) : inner_(std::move(inner)) {}

    // Puts a spy in front of the plugin's settings manager and returns it.
    static std::shared_ptr<CvarLookupSpy> install(BakkesModPlugin& plugin) {
        auto spy = std::make_shared<CvarLookupSpy>(plugin.cvarManager);
        plugin.cvarManager = spy;
        return spy;
    }

    std::map<std::string, int> lookups;
    std::set<std::string> hidden;

    // The names looked up at least once.
    std::set<std::string> lookedUp() const {
        std::set<std::string> names;
        for (const auto& [name, count] : lookups) {
            names.insert(name);
        }
        return names;
    }

    CVarWrapper getCvar(const std::string& name) override {
        ++lookups[name];
        return hidden.count(name) != 0 ? CVarWrapper() : inner_->getCvar(std::move(name));
    }
    CVarWrapper registerCvar(std::string name, std::string defaultValue, std::string description,
                             bool searchable, bool hasMin, float min, bool hasMax, float max,
                             bool saveToCfg) override {
        return inner_->registerCvar(std::move(name), std::move(defaultValue),
                                    std::move(description), searchable, hasMin, min, hasMax, max,
                                    saveToCfg);
    }
    void log(std::string text) override { inner_->log(std::move(text)); }
    void executeCommand(std::string command, bool log) override {
        inner_->executeCommand(std::move(command), log);
    }
    void registerNotifier(std::string name, NotifierCallback callback, std::string description,
                          unsigned char permissions) override {
        inner_->registerNotifier(std::move(name), std::move(callback), std::move(description),
                                 permissions);
    }
    void loadCfg(std::string path) override { inner_->loadCfg(std::move(path)); }

private:
    std::shared_ptr<CVarManagerWrapper> inner_;
};

}  // namespace ostrel::testing

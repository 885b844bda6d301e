#include "storage/PersistentStorage.h"

#include <fmt/format.h>

#include <cctype>
#include <system_error>

#include "logging/logging.h"
#include "storage/FileReplace.h"

namespace {

// The path as UTF-8 text, the form the host's interface takes on every system (on Windows the
// native form is wide).
std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

PersistentStorage::PersistentStorage(BakkesModPlugin* plugin, const std::string& storageName,
                                     bool writeOnChange_, bool loadAtStart)
    : manager(plugin->cvarManager),
      filePath(plugin->gameWrapper->GetBakkesModPath() / "cfg" /
               std::filesystem::path(storageName + ".cfg")),
      writeOnChange(writeOnChange_),
      lifetime_(std::make_shared<PersistentStorage*>(this)) {
    LOG("PersistentStorage: created and will store the data in {}", pathText(filePath));

    manager->registerNotifier(
        "writeconfig",
        [weak = std::weak_ptr<PersistentStorage*>(lifetime_)](std::vector<std::string>) {
            if (auto self = weak.lock()) {
                (*self)->writeFile();
            }
        },
        "", 0);

    if (loadAtStart) {
        plugin->gameWrapper->SetTimeout(
            [weak = std::weak_ptr<PersistentStorage*>(lifetime_)](GameWrapper*) {
                if (auto self = weak.lock()) {
                    (*self)->loadFile();
                }
            },
            0.1f);
    }
}

PersistentStorage::~PersistentStorage() {
    // Callbacks that outlive this object must find it gone before anything is torn down.
    lifetime_.reset();
    // Before the stored file has been read back, a write would replace the stored values with the
    // defaults the variables were registered with, so only a loaded storage writes here.
    if (fileLoaded) {
        writeFile();
    }
}

void PersistentStorage::loadFile() {
    LOG("PersistentStorage: Loading the persistent storage cfg");
    manager->loadCfg(pathText(filePath));
    fileLoaded = true;
}

CVarWrapper PersistentStorage::registerStoredCvar(const std::string& name,
                                                  const std::string& defaultValue,
                                                  const std::string& description) {
    CVarWrapper cvar = manager->registerCvar(name, defaultValue, description, true, false, 0.0f,
                                             false, 0.0f, true);
    if (cvar) {
        AddCVar(name);
    } else {
        LOG("PersistentStorage: Failed to register the cvar {}", name);
    }
    return cvar;
}

void PersistentStorage::AddCVar(const std::string& name) {
    CVarWrapper cvar = manager->getCvar(name);
    if (!cvar) {
        LOG("PersistentStorage: Warning the cvar {} should be registered before adding it to "
            "persistent storage",
            name);
        return;
    }
    entries[name] = {cvar.getStringValue(), cvar.getDescription()};
    cvar.addOnValueChanged([weak = std::weak_ptr<PersistentStorage*>(lifetime_)](
                               std::string oldValue, CVarWrapper changed) {
        if (auto self = weak.lock()) {
            (*self)->onStoredCvarChanged(oldValue, changed);
        }
    });
}

void PersistentStorage::onStoredCvarChanged(const std::string& /*oldValue*/, CVarWrapper cvar) {
    const std::string name = cvar.getCVarName();
    if (auto entry = entries.find(name); entry != entries.end()) {
        entry->second = {cvar.getStringValue(), cvar.getDescription()};
    }
    if (writeOnChange && fileLoaded) {
        writeFile();
    }
    if (afterChange) {
        afterChange(name, cvar);
    }
}

void PersistentStorage::writeFile() {
    std::string text;
    for (const auto& [name, entry] : entries) {
        text += fmt::format("{} \"{}\" //{}\n", name, entry.first, entry.second);
    }
    const std::error_code error = ostrel::storage::replaceFileContents(filePath, text);
    // A slider dragged over a full disk fails on every frame: one line per run of failures.
    if (error && !writeFailing) {
        std::string reason = error.message();
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) {
            reason.pop_back();  // Windows ends its messages with a line break
        }
        LOG("PersistentStorage: could not write {}: {}", pathText(filePath), reason);
    } else if (!error && writeFailing) {
        LOG("PersistentStorage: {} is written again", pathText(filePath));
    }
    writeFailing = static_cast<bool>(error);
}

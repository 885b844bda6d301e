#include "storage/PersistentStorage.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "PluginLock.h"
#include "logging/logging.h"
#include "platform/PathText.h"
#include "storage/FileReplace.h"

namespace {

using ostrel::platform::utf8Text;

// The variable a line of the stored file sets: its first word.
std::string_view firstWord(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t\""));
}

// The value of a line in the storage file's own form, name "value" //description, with no other
// double quote and no control character in it: the lines every loader reads alike. Nothing for any
// other line, which stays the loader's to read or refuse.
std::optional<std::string> storedValue(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t open = line.find(" \"");
    const std::size_t close = line.find("\" //", open == std::string_view::npos ? 0 : open + 2);
    if (open == 0 || open == std::string_view::npos || close == std::string_view::npos ||
        std::count(line.begin(), line.end(), '"') != 2 ||
        std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }) ||
        line.substr(0, open).find_first_of(" \t") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = line.substr(open + 2, close - open - 2);
    // Values this storage writes are the host's renderings of numbers and words: printable ASCII.
    // Anything else is left to the loader to take or refuse.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x7f; })) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

PersistentStorage::PersistentStorage(BakkesModPlugin* plugin, const std::string& storageName,
                                     bool writeOnChange_, bool loadAtStart)
    : manager(plugin->cvarManager),
      game(plugin->gameWrapper),
      filePath(plugin->gameWrapper->GetBakkesModPath() / "cfg" /
               std::filesystem::path(storageName + ".cfg")),
      writeOnChange(writeOnChange_),
      lifetime_(std::make_shared<PersistentStorage*>(this)) {
    LOG("PersistentStorage: created and will store the data in {}", utf8Text(filePath));

    manager->registerNotifier(
        "writeconfig",
        [weak = std::weak_ptr<PersistentStorage*>(lifetime_)](std::vector<std::string>) {
            const ostrel::PluginLockScope lock;
            // A stored file that could not be read is not replaced by values it did not hold.
            if (auto self = weak.lock(); self && !(*self)->readFailing) {
                (*self)->writeFile();
            }
        },
        "", 0);

    if (loadAtStart) {
        scheduleLoad(0.1f);
    }
}

void PersistentStorage::scheduleLoad(float seconds) {
    game->SetTimeout(
        [weak = std::weak_ptr<PersistentStorage*>(lifetime_)](GameWrapper*) {
            const ostrel::PluginLockScope lock;
            if (auto self = weak.lock()) {
                (*self)->loadFile();
            }
        },
        seconds);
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

// A stored file that is there but cannot be read (a disk error, a file another program locks) is
// kept as it is: nothing is written until a later try reads it, once a second. The failure and
// the read that ends it are said once each.
void PersistentStorage::loadFile() {
    if (!readFailing) {
        LOG("PersistentStorage: Loading the persistent storage cfg");
    }
    manager->loadCfg(ostrel::platform::nativeText(filePath));
    const int readError = takeValuesTheLoaderMissed() ? 0 : errno;
    if (readError == 0 && readFailing) {
        LOG("PersistentStorage: read {} at last", utf8Text(filePath));
    } else if (readError != 0 && !readFailing) {
        LOG("PersistentStorage: could not read {}: {}; it is kept as it is, and nothing is "
            "written until it is read",
            utf8Text(filePath), std::generic_category().message(readError));
    }
    readFailing = readError != 0;
    fileLoaded = !readFailing;
    if (readFailing) {
        scheduleLoad(1.0f);
    }
}

// A loader that could not read the file (on Windows a folder outside the ANSI code page, say)
// leaves the registered defaults in place, and the first write would replace every stored value.
// The file's own values then take their place before anything is written. False, with errno
// set, when the file is there but could not be read.
bool PersistentStorage::takeValuesTheLoaderMissed() {
    std::error_code missing;
    if (!std::filesystem::exists(filePath, missing) && !missing) {
        return true;  // nothing stored yet
    }
    errno = 0;
    std::ifstream stream(filePath, std::ios::binary);
    std::map<std::string, std::string> stored;
    // The last line naming a variable decides, as for the loader; one in another form leaves
    // that variable to the loader.
    for (std::string line; stream && std::getline(stream, line);) {
        const std::string name(firstWord(line));
        if (entries.count(name) == 0) {
            continue;
        }
        if (std::optional<std::string> value = storedValue(line)) {
            stored[name] = std::move(*value);
        } else {
            stored.erase(name);
        }
    }
    if (!stream.is_open() || stream.bad()) {
        errno = errno != 0 ? errno : EIO;
        return false;
    }
    std::vector<std::pair<CVarWrapper, std::string>> missed;
    for (const auto& [name, value] : stored) {
        CVarWrapper cvar = manager->getCvar(name);
        if (cvar && cvar.getStringValue() != value) {
            missed.emplace_back(cvar, value);
        }
    }
    if (missed.empty()) {
        return true;
    }
    LOG("PersistentStorage: the loader did not read {}, so its values are taken from the file",
        utf8Text(filePath));
    for (auto& [cvar, value] : missed) {
        cvar.setValue(value);
    }
    return true;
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
        const ostrel::PluginLockScope lock;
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

void PersistentStorage::takeUnreportedChange(const std::string& name) {
    CVarWrapper cvar = manager->getCvar(name);
    const auto entry = entries.find(name);
    if (cvar && entry != entries.end() && entry->second.first != cvar.getStringValue()) {
        onStoredCvarChanged(entry->second.first, cvar);
    }
}

void PersistentStorage::writeFile() {
    // The text is built in a buffer kept between writes, with a format compiled once: a dragged
    // slider writes once a frame.
    std::string& text = fileText;
    text.clear();
    for (const auto& [name, entry] : entries) {
        fmt::format_to(std::back_inserter(text), FMT_COMPILE("{} \"{}\" //{}\n"), name, entry.first,
                       entry.second);
    }
    std::error_code error = ostrel::storage::replaceFileContents(
        filePath, text, !writeFailing, ostrel::storage::temporarySuffixOfThisThread(homeThread));
    // The loader's data folder may come without its cfg folder: make it, once.
    const std::filesystem::path folder = filePath.parent_path();
    std::error_code folderError;
    if (error && !std::filesystem::exists(folder, folderError) &&
        std::filesystem::create_directories(folder, folderError)) {
        LOG("PersistentStorage: made the missing folder {}", utf8Text(folder));
        error = ostrel::storage::replaceFileContents(
            filePath, text, !writeFailing,
            ostrel::storage::temporarySuffixOfThisThread(homeThread));
    }
    // A slider dragged over a full disk fails on every frame: one line per run of failures.
    if (error && !writeFailing) {
        std::string reason = error.message();
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) {
            reason.pop_back();  // Windows ends its messages with a line break
        }
        LOG("PersistentStorage: could not write {}: {}", utf8Text(filePath), reason);
    } else if (!error && writeFailing) {
        LOG("PersistentStorage: {} is written again", utf8Text(filePath));
    }
    writeFailing = static_cast<bool>(error);
}

// The persistent storage: registration, the load of the stored file with its retries, and the
// writes of the file with theirs (PersistentStorage.h).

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
#include "RetryInASecond.h"
#include "economy/Saturating.h"
#include "logging/logging.h"
#include "platform/PathText.h"
#include "storage/FileReplace.h"
#include "storage/StorageNotices.h"
#include "storage/StoredFileReading.h"

namespace {

using ostrel::platform::utf8Text;

// The system's reason for a failure, without the line break Windows ends its messages with.
std::string reasonOf(const std::error_code& error) {
    std::string reason = error.message();
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) {
        reason.pop_back();
    }
    return reason;
}

std::int64_t intValueOf(CVarManagerWrapper& manager, const std::string& name) {
    CVarWrapper cvar = manager.getCvar(name);
    return cvar ? cvar.getIntValue() : 0;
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

    manager->registerNotifier("writeconfig",
                              ostrel::whileAlive<std::vector<std::string>>(
                                  std::weak_ptr<PersistentStorage*>(lifetime_),
                                  [](PersistentStorage* self, std::vector<std::string>) {
                                      // The file being read is not rewritten by a
                                      // "writeconfig" line inside it.
                                      if (!self->loading) {
                                          self->writeFile();
                                      }
                                  }),
                              "", 0);

    if (loadAtStart) {
        scheduleLoad(0.1f);
    }
}

void PersistentStorage::scheduleLoad(float seconds) {
    game->SetTimeout(ostrel::whileAlive<GameWrapper*>(
                         std::weak_ptr<PersistentStorage*>(lifetime_),
                         [](PersistentStorage* self, GameWrapper*) { self->loadFile(); }),
                     seconds);
}

PersistentStorage::~PersistentStorage() {
    // Callbacks that outlive this object must find it gone before anything is torn down.
    lifetime_.reset();
    // Before the stored file has been read back, a write would replace the stored values with the
    // defaults the variables were registered with, so only a loaded storage writes here.
    if (fileLoaded) {
        // The last chance for what changed since the last write that landed: said if it fails,
        // even while a run of failures was said before.
        if (const ostrel::storage::ReplaceResult failed = writeOnce(true)) {
            LOG(ostrel::storage::notices::lastWriteFailed, utf8Text(failed.failedFile),
                reasonOf(failed.error));
        } else if (writeFailing) {
            LOG("PersistentStorage: {} is written again", utf8Text(filePath));
        }
    } else if (readFailing) {
        LOG(ostrel::storage::notices::releasedUnread, utf8Text(filePath));
    }
}

void PersistentStorage::whenLoaded(std::function<void()> step) {
    if (fileLoaded) {
        step();
    } else {
        afterLoad.push_back(std::move(step));
    }
}

void PersistentStorage::carryChangesOver(std::vector<std::string> names) {
    carried = std::move(names);
}

std::int64_t PersistentStorage::takeCarried(const std::string& name) {
    const auto found = carryPending.find(name);
    if (found == carryPending.end()) {
        return 0;
    }
    const std::int64_t change = found->second;
    carryPending.erase(found);
    return change;
}

// A stored file that is there but cannot be read (a disk error, a file another program locks) is
// kept as it is: nothing is written until a later try reads it, once a second. The failure and
// the read that ends it are said once each.
void PersistentStorage::loadFile() {
    if (!readFailing) {
        LOG("PersistentStorage: Loading the persistent storage cfg");
    }
    // The file as it is before the loader runs it, and the carried amounts before it sets them.
    const FileBytes file = readFileBytes();
    std::map<std::string, std::int64_t> beforeRead;
    for (const std::string& name : carried) {
        beforeRead[name] = intValueOf(*manager, name);
    }
    loading = true;
    manager->loadCfg(ostrel::platform::nativeText(filePath));
    loading = false;
    if (file.exists && !file.error) {
        const ostrel::storage::StoredLines lines = ostrel::storage::readStoredLines(
            ostrel::storage::decodedText(file.bytes),
            [this](const std::string& name) { return entries.count(name) != 0; });
        takeValuesTheLoaderMissed(lines.values);
        if (lines.unreadLines) {
            keepUnreadLines(file.bytes);
        }
        sayMissingVariables(lines.named);
    }
    if (!file.error && readFailing) {
        LOG("PersistentStorage: read {} at last", utf8Text(filePath));
    } else if (file.error && !readFailing) {
        LOG("PersistentStorage: could not read {}: {}; it is kept as it is, and nothing is "
            "written until it is read",
            utf8Text(filePath), reasonOf(file.error));
        // What the carried amounts hold now, after whatever the loader managed to set, is what
        // the changes until the file is read are counted from.
        for (const std::string& name : carried) {
            carryBase[name] = intValueOf(*manager, name);
        }
    }
    const bool readLate = readFailing;
    readFailing = static_cast<bool>(file.error);
    if (readFailing) {
        scheduleLoad(1.0f);
        return;
    }
    fileLoaded = true;
    if (readLate) {
        finishLate(beforeRead);
    }
    for (std::function<void()>& step : std::exchange(afterLoad, {})) {
        step();
    }
    // The carried changes no step took are added now, each a change that is written.
    for (const auto& [name, change] : std::exchange(carryPending, {})) {
        if (CVarWrapper cvar = manager->getCvar(name)) {
            cvar.setValue(ostrel::clampToInt32(cvar.getIntValue() + change));
        }
    }
}

// What the carried amounts changed by while the file could not be read.
void PersistentStorage::finishLate(const std::map<std::string, std::int64_t>& beforeRead) {
    for (const auto& [name, before] : beforeRead) {
        const auto base = carryBase.find(name);
        if (const std::int64_t change = before - (base != carryBase.end() ? base->second : before);
            change != 0) {
            carryPending[name] = change;
        }
    }
    carryBase.clear();
}

PersistentStorage::FileBytes PersistentStorage::readFileBytes() const {
    FileBytes file;
    std::error_code missing;
    const std::filesystem::file_status status = std::filesystem::status(filePath, missing);
    if (!std::filesystem::exists(status)) {
        // Nothing stored yet; a status that cannot be had at all is a failed read.
        if (missing && missing != std::errc::no_such_file_or_directory) {
            file.error = missing;
        }
        file.exists = static_cast<bool>(file.error);
        return file;
    }
    file.exists = true;
    if (std::filesystem::is_directory(status)) {
        file.error = std::make_error_code(std::errc::is_a_directory);
        return file;
    }
    errno = 0;
    std::ifstream stream(filePath, std::ios::binary);
    // Read through the stream's own reads, which turn a failed read into its bad state (an
    // iterator over its buffer would let the failure escape).
    char chunk[4096];
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        file.bytes.append(chunk, static_cast<std::size_t>(stream.gcount()));
    }
    if (!stream.is_open() || stream.bad()) {
        file.error = {errno != 0 ? errno : EIO, std::generic_category()};
    }
    return file;
}

// A loader that could not read the file (on Windows a folder outside the ANSI code page, say), or
// lines it refused that the storage's own read understands (a byte-order mark, UTF-16), leave the
// registered defaults in place, and the first write would replace every stored value. The file's
// own values then take their place before anything is written.
void PersistentStorage::takeValuesTheLoaderMissed(
    const std::map<std::string, std::string>& stored) {
    std::vector<std::pair<CVarWrapper, std::string>> missed;
    for (const auto& [name, value] : stored) {
        CVarWrapper cvar = manager->getCvar(name);
        if (cvar && cvar.getStringValue() != value) {
            missed.emplace_back(cvar, value);
        }
    }
    if (missed.empty()) {
        return;
    }
    LOG("PersistentStorage: the loader did not read {}, so its values are taken from the file",
        utf8Text(filePath));
    for (auto& [cvar, value] : missed) {
        cvar.setValue(value);
    }
}

// Lines neither reader took would be gone at the next write: the file as it was is copied beside
// it first, under a name no earlier copy has.
void PersistentStorage::keepUnreadLines(const std::string& bytes) {
    std::filesystem::path copy;
    std::error_code error;
    for (int number = 1; number <= 100; ++number) {
        copy = filePath;
        copy += number == 1 ? std::string(".unread") : ".unread." + std::to_string(number);
        error = ostrel::storage::createNewFile(copy, bytes);
        if (error != std::errc::file_exists) {
            break;
        }
    }
    if (error) {
        LOG(ostrel::storage::notices::unreadLinesNotKept, utf8Text(filePath), utf8Text(copy),
            reasonOf(error));
    } else {
        LOG(ostrel::storage::notices::unreadLinesKept, utf8Text(filePath), utf8Text(copy));
    }
}

void PersistentStorage::sayMissingVariables(const std::set<std::string>& named) {
    std::string missing;
    for (const auto& [name, entry] : entries) {
        if (named.count(name) == 0) {
            missing += (missing.empty() ? "" : ", ") + name;
        }
    }
    if (!missing.empty()) {
        LOG(ostrel::storage::notices::variablesMissing, utf8Text(filePath), missing);
    }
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
    cvar.addOnValueChanged(ostrel::whileAlive<std::string, CVarWrapper>(
        std::weak_ptr<PersistentStorage*>(lifetime_),
        [](PersistentStorage* self, std::string oldValue, CVarWrapper changed) {
            self->onStoredCvarChanged(oldValue, changed);
        }));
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

ostrel::storage::ReplaceResult PersistentStorage::writeOnce(bool mayWait) {
    // The text is built in a buffer kept between writes, with a format compiled once: a dragged
    // slider writes once a frame.
    std::string& text = fileText;
    text.clear();
    for (const auto& [name, entry] : entries) {
        fmt::format_to(std::back_inserter(text), FMT_COMPILE("{} \"{}\" //{}\n"), name, entry.first,
                       entry.second);
    }
    const std::string suffix = ostrel::storage::temporarySuffixOfThisThread(homeThread);
    ostrel::storage::ReplaceResult result =
        ostrel::storage::replaceFileContents(filePath, text, mayWait, suffix);
    // The loader's data folder may come without its cfg folder: make it, once.
    if (result) {
        const std::filesystem::path folder = filePath.parent_path();
        std::error_code folderError;
        if (!std::filesystem::exists(folder, folderError) &&
            std::filesystem::create_directories(folder, folderError)) {
            LOG("PersistentStorage: made the missing folder {}", utf8Text(folder));
            result = ostrel::storage::replaceFileContents(filePath, text, mayWait, suffix);
        }
    }
    return result;
}

// A write that fails is tried again about a second later, and again, until it lands; a change
// meanwhile writes at once as ever. A slider dragged over a full disk fails on every frame: one
// line per run of failures, and one when it ends.
void PersistentStorage::writeFile() {
    // A stored file that could not be read is not replaced by values it did not hold, whoever
    // asks: the command, a change, or the retry of a write that failed before the read did.
    if (readFailing) {
        return;
    }
    const ostrel::storage::ReplaceResult failed = writeOnce(!writeFailing);
    if (failed && !writeFailing) {
        LOG("PersistentStorage: could not write {}: {}", utf8Text(failed.failedFile),
            reasonOf(failed.error));
    } else if (!failed && writeFailing) {
        LOG("PersistentStorage: {} is written again", utf8Text(filePath));
    }
    writeFailing = static_cast<bool>(failed);
    if (writeFailing) {
        scheduleWriteRetry();
    }
}

void PersistentStorage::scheduleWriteRetry() {
    if (writeRetryPending || retriesStopped) {
        return;
    }
    writeRetryPending = true;
    ostrel::retryInASecond(*game, std::weak_ptr<PersistentStorage*>(lifetime_),
                           [](PersistentStorage* self) {
                               self->writeRetryPending = false;
                               if (self->writeFailing) {
                                   self->writeFile();
                               }
                           });
}

/*
 * Builds and tears down the core, and takes in its transcript lines and failures. The constructor
 * settles the data folder first, because the storage watch and the file faults work on it, then
 * sets the clock and the zone and hands the clocks out. The destructor drops callbacks before it
 * closes modules, and removes the folder last, if it was made here. Console lines, errors and
 * failures all pass through addLine, which stamps them with the virtual time.
 */
#include "core/core.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "core/clock_provider.h"
#include "core/file_faults.h"
#include "core/plugin_wrappers.h"
#include "core/storage_watch.h"

namespace host {
namespace {

// A fresh folder under the system's temporary folder.
std::filesystem::path makeTemporaryFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto folder = base / ("ostrel-host-" + std::to_string(random()));
        // Gives false when the folder already exists, so a name in use leads to another random
        // number; other failures throw.
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
    throw std::system_error(EEXIST, std::generic_category(), "cannot create a data folder");
}

}  // namespace

Core::Core(FloorsAbove& floors, HostOptions hostOptions)
    : above(floors), options_(std::move(hostOptions)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTemporaryFolder();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    if (options_.createCfgFolder) {
        std::filesystem::create_directories(dataDir_ / "cfg");
    } else {
        std::filesystem::create_directories(dataDir_);
    }
    storageWatch = std::make_unique<StorageWatch>(dataDir_, "cfg");
    fileFaults = std::make_unique<FileFaults>(*this);
    transcript_.setHeldLines([this] { reportStorageWrites(); });
    clock.setWallClock(options_.startWallClock ? *options_.startWallClock
                                               : simHostWallClockSeconds());
    if (!setTimeZone(options_.timeZone)) {
        print("time zone: not a POSIX TZ rule, using the machine's: " + options_.timeZone);
    }
    provideClocks(this);
}

Core::~Core() {
    // Kept callbacks hold code of lingering modules: destroy them before closing the modules.
    dropAllCallbacks();
    loader.closeLingering();
    withdrawClocks(this);
    // Before the watch and the folder go: its destructor puts a stored file back and uses both.
    fileFaults.reset();
    storageWatch.reset();
    if (ownsDataDir_) {
        // With an error code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void Core::addLine(LineKind kind, std::string text) {
    transcript_.add(clock.seconds(), kind, std::move(text));
}

void Core::commandError(std::string text) {
    print(text);
    // A command the plugin ran is the plugin's business, not a mistake of the typed line.
    console.keepError(std::move(text));
}

void Core::fail(std::string message) {
    failed_ = true;
    addLine(LineKind::Expect, "FAILED: " + message);
}

}  // namespace host

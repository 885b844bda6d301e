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
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
    throw std::system_error(EEXIST, std::generic_category(), "cannot create a data folder");
}

}  // namespace

Core::Core(FloorsAbove& floors, HostOptions hostOptions)
    : above(floors), options(std::move(hostOptions)) {
    if (options.dataDir.empty()) {
        dataDir = makeTemporaryFolder();
        ownsDataDir = true;
    } else {
        dataDir = options.dataDir;
    }
    if (options.createCfgFolder) {
        std::filesystem::create_directories(dataDir / "cfg");
    } else {
        std::filesystem::create_directories(dataDir);
    }
    storageWatch = std::make_unique<StorageWatch>(dataDir, "cfg");
    fileFaults = std::make_unique<FileFaults>(*this);
    transcript.setHeldLines([this] { reportStorageWrites(); });
    clock.setWallClock(options.startWallClock ? *options.startWallClock
                                              : simHostWallClockSeconds());
    if (!setTimeZone(options.timeZone)) {
        print("time zone: not a POSIX TZ rule, using the machine's: " + options.timeZone);
    }
    provideClocks(this);
}

Core::~Core() {
    // Kept callbacks hold code of lingering modules: destroy them before closing the modules.
    dropAllCallbacks();
    loader.closeLingering();
    withdrawClocks(this);
    fileFaults.reset();
    storageWatch.reset();
    if (ownsDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
}

void Core::addLine(LineKind kind, std::string text) {
    transcript.add(clock.seconds(), kind, std::move(text));
}

void Core::commandError(std::string text) {
    print(text);
    // A command the plugin ran is the plugin's business, not a mistake of the typed line.
    console.keepError(std::move(text));
}

void Core::fail(std::string message) {
    failed = true;
    addLine(LineKind::Expect, "FAILED: " + message);
}

}  // namespace host

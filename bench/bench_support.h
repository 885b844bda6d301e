#pragma once

// The host every benchmark measures against: a temporary data folder, the plugin loaded, and
// the time it needs after the load let pass.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "host/host.h"
#include "host/ui.h"

namespace bench {

struct LoadedHost {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Host> host;

    // name goes into the folder's name; waitSeconds of virtual time pass after the load.
    LoadedHost(const std::string& name, double waitSeconds,
               const std::filesystem::path& module = host::defaultModulePath()) {
        std::random_device random;
        do {
            dataDir = std::filesystem::temp_directory_path() /
                      ("ostrel-" + name + "-bench-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(dataDir));
        host::HostOptions options;
        options.dataDir = dataDir;
        options.timeZone = "UTC0";
        host = std::make_unique<host::Host>(options);
        if (!host->load(module)) {
            std::abort();
        }
        if (waitSeconds > 0) {
            host->advance(waitSeconds);
        }
    }

    ~LoadedHost() {
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    LoadedHost(const LoadedHost&) = delete;
    LoadedHost& operator=(const LoadedHost&) = delete;
};

// The plugin built without its lock, beside the plugin: what the lock costs is measured against it.
inline std::filesystem::path moduleWithoutLock() {
    const std::filesystem::path plugin = host::defaultModulePath();
    return plugin.parent_path() / ("OstrelWithoutLock" + plugin.extension().string());
}

// Reports a frame's time against the same frame of the plugin without its lock (0 when that was
// not measured).
inline void reportAgainstUnlocked(benchmark::State& state, double seconds, double unlocked) {
    state.counters["vs_without_lock"] = unlocked > 0 ? seconds / unlocked : 0.0;
}

// Draws the UI's frames for the benchmark's iterations after a warm one (Dear ImGui's buffers
// have grown to their size) and returns the mean seconds of one. `measuring` hears true before
// the measured frames and false after them.
inline double meanFrameSeconds(benchmark::State& state, host::Ui& ui,
                               const std::function<void(bool)>& measuring = {}) {
    ui.drawFrame();
    const auto start = std::chrono::steady_clock::now();
    if (measuring) {
        measuring(true);
    }
    for (auto _ : state) {
        ui.drawFrame();
    }
    if (measuring) {
        measuring(false);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(state.iterations());
}

// Reports a frame's time, and its ratio to the empty frame measured before it in the same run.
inline void reportFrame(benchmark::State& state, double seconds, double emptyFrameSeconds) {
    state.counters["us_per_frame"] = seconds * 1e6;
    state.counters["vs_empty"] = emptyFrameSeconds > 0 ? seconds / emptyFrameSeconds : 0.0;
}

}  // namespace bench

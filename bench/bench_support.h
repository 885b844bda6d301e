#pragma once

// The host every benchmark measures against: a temporary data folder, the plugin loaded, and
// the time it needs after the load let pass.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "host/host.h"
#include "host/ui.h"
#include "support/allocation_counter.h"

namespace bench {

// Longer than any toast stays on screen.
constexpr double toastSeconds = 5.0;

struct LoadedHost {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Host> host;

    // name goes into the folder's name; waitSeconds of virtual time pass after the load.
    LoadedHost(const std::string& name, double waitSeconds) {
        std::random_device random;
        do {
            dataDir = std::filesystem::temp_directory_path() /
                      ("ostrel-" + name + "-bench-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(dataDir));
        host::HostOptions options;
        options.dataDir = dataDir;
        options.timeZone = "UTC0";
        host = std::make_unique<host::Host>(options);
        if (!host->load(host::defaultModulePath())) {
            std::abort();
        }
        if (waitSeconds > 0) {
            // Then until the load's toasts have gone: a frame measured with one on screen would
            // count its drawing as the plugin's.
            host->advance(waitSeconds + toastSeconds);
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

// Seconds of processor time the calling thread has used: a baseline and the figure measured
// against it in the same run stay comparable on a machine busy with other work, where the wall
// clock also counts the time other processes held the core. (Windows: the wall clock, since its
// thread times tick in steps of many milliseconds.)
inline double threadSeconds() {
#ifdef _WIN32
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

// Runs `frame` for the benchmark's iterations after a warm one (buffers have grown to their
// size), reports the heap allocations of one as allocs_per_frame, and returns the mean seconds
// of one (threadSeconds).
template <typename Frame>
double meanFrameSeconds(benchmark::State& state, Frame frame) {
    frame();
    countAllocations(true);
    const double start = threadSeconds();
    for (auto _ : state) {
        frame();
    }
    const double elapsed = threadSeconds() - start;
    countAllocations(false);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationsCounted()) / static_cast<double>(state.iterations());
    return elapsed / static_cast<double>(state.iterations());
}

// The same for frames of the UI alone.
inline double meanFrameSeconds(benchmark::State& state, host::Ui& ui) {
    return meanFrameSeconds(state, [&ui] { ui.drawFrame(); });
}

// Reports a frame's time, and its ratio to the empty frame measured before it in the same run.
inline void reportFrame(benchmark::State& state, double seconds, double emptyFrameSeconds) {
    state.counters["us_per_frame"] = seconds * 1e6;
    state.counters["vs_empty"] = emptyFrameSeconds > 0 ? seconds / emptyFrameSeconds : 0.0;
}

// Runs two pieces of work in turns, one of each in every iteration, each going first every other
// time so that neither always meets what the other left behind, and adds each one's seconds
// (threadSeconds) to its sum. Their ratio stays steady from run to run, where two benchmarks run
// one after the other drift apart with the machine's other work.
template <typename First, typename Second>
void timeInTurns(benchmark::State& state, const First& first, double& firstSeconds,
                 const Second& second, double& secondSeconds) {
    const auto timed = [](const auto& work, double& sum) {
        const double start = threadSeconds();
        work();
        sum += threadSeconds() - start;
    };
    bool firstGoesFirst = true;
    for (auto _ : state) {
        if (firstGoesFirst) {
            timed(first, firstSeconds);
            timed(second, secondSeconds);
        } else {
            timed(second, secondSeconds);
            timed(first, firstSeconds);
        }
        firstGoesFirst = !firstGoesFirst;
    }
}

}  // namespace bench

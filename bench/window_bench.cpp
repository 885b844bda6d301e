// One frame of the points window against an empty frame of the same Dear ImGui context in the
// same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/host.h"
#include "host/ui.h"

namespace {

struct WindowSetup {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Host> host;

    WindowSetup() {
        char pattern[] = "/tmp/ostrel-window-bench-XXXXXX";
        dataDir = mkdtemp(pattern);
        host::HostOptions options;
        options.dataDir = dataDir;
        options.timeZone = "UTC0";
        host = std::make_unique<host::Host>(options);
        host->load(host::defaultModulePath());
        host->advance(2.5);  // the load timer has opened the window
    }
    ~WindowSetup() {
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

WindowSetup& setup() {
    static WindowSetup instance;
    return instance;
}

double emptyFrameSeconds = 0.0;

double drawFrames(benchmark::State& state) {
    host::Ui& ui = setup().host->ui();
    ui.drawFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ui.drawFrame();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(state.iterations());
}

void setWindowOpen(bool open) {
    if (setup().host->ui().menuOpen() != open) {
        setup().host->execute("togglemenu Ostrel");
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    setWindowOpen(false);
    emptyFrameSeconds = drawFrames(state);
}

void BM_PointsWindowFrame(benchmark::State& state) {
    setWindowOpen(true);
    const double seconds = drawFrames(state);
    state.counters["us_per_frame"] = seconds * 1e6;
    state.counters["vs_empty"] = emptyFrameSeconds > 0 ? seconds / emptyFrameSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_PointsWindowFrame);

BENCHMARK_MAIN();

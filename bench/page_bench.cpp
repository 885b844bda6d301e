// One frame of the plugin's settings page with the "Settings" header open, against an empty
// frame of the same Dear ImGui context in the same run; also counts the allocations per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "host/host.h"
#include "host/ui.h"

namespace {

// Every operator new of the process while counting is on: the plugin's own as well, since the
// module's allocations resolve to the program's operator new.
bool counting = false;
long allocations = 0;

}  // namespace

// Kept out of line: inlined, GCC would pair the malloc and free inside with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

struct PageSetup {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Host> host;

    PageSetup() {
        char pattern[] = "/tmp/ostrel-page-bench-XXXXXX";
        dataDir = mkdtemp(pattern);
        host::HostOptions options;
        options.dataDir = dataDir;
        options.timeZone = "UTC0";
        host = std::make_unique<host::Host>(options);
        host->load(host::defaultModulePath());
        host->advance(2.5);
        host->execute("togglemenu Ostrel");  // only the page is drawn
        host->ui().setPageOpen(true);
        if (!host->ui().driver().setHeaderOpen("Settings", true).ok()) {
            std::abort();
        }
    }
    ~PageSetup() {
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

PageSetup& setup() {
    static PageSetup instance;
    return instance;
}

double emptyFrameSeconds = 0.0;

// Draws frames and reports the mean time and allocations of one.
double drawFrames(benchmark::State& state) {
    host::Ui& ui = setup().host->ui();
    ui.drawFrame();  // warm: Dear ImGui's buffers have grown to their size
    const auto start = std::chrono::steady_clock::now();
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        ui.drawFrame();
    }
    counting = false;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    return elapsed.count() / frames;
}

void BM_EmptyFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(false);
    emptyFrameSeconds = drawFrames(state);
}

void BM_SettingsPageFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(true);
    const double seconds = drawFrames(state);
    state.counters["us_per_frame"] = seconds * 1e6;
    state.counters["vs_empty"] = emptyFrameSeconds > 0 ? seconds / emptyFrameSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_SettingsPageFrame);

BENCHMARK_MAIN();

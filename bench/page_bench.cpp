// One frame of the plugin's settings page with the "Settings" header open, against an empty
// frame of the same Dear ImGui context in the same run; also counts the allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench_support.h"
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

struct PageSetup : bench::LoadedHost {
    explicit PageSetup(const std::filesystem::path& module = host::defaultModulePath())
        : LoadedHost("page", 2.5, module) {
        host->execute("togglemenu Ostrel");  // only the page is drawn
        host->ui().setPageOpen(true);
        if (!host->ui().driver().setHeaderOpen("Settings", true).ok()) {
            std::abort();
        }
    }
};

PageSetup& setup() {
    static PageSetup instance;
    return instance;
}

PageSetup& setupWithoutLock() {
    static PageSetup instance(bench::moduleWithoutLock());
    return instance;
}

double emptyFrameSeconds = 0.0;
double unlockedPageSeconds = 0.0;

// Draws frames and reports the mean time and allocations of one.
double drawFrames(benchmark::State& state, PageSetup& page = setup()) {
    const double seconds = bench::meanFrameSeconds(state, page.host->ui(), [](bool on) {
        if (on) {
            allocations = 0;
        }
        counting = on;
    });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    return seconds;
}

void BM_EmptyFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(false);
    emptyFrameSeconds = drawFrames(state);
}

void BM_SettingsPageFrameWithoutLock(benchmark::State& state) {
    setupWithoutLock().host->ui().setPageOpen(true);
    unlockedPageSeconds = drawFrames(state, setupWithoutLock());
    bench::reportFrame(state, unlockedPageSeconds, emptyFrameSeconds);
}

void BM_SettingsPageFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(true);
    const double seconds = drawFrames(state);
    bench::reportFrame(state, seconds, emptyFrameSeconds);
    bench::reportAgainstUnlocked(state, seconds, unlockedPageSeconds);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_SettingsPageFrameWithoutLock);
BENCHMARK(BM_SettingsPageFrame);

BENCHMARK_MAIN();

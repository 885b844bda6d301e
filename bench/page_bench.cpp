// One frame of the plugin's settings page with the "Settings" header open, against an empty
// frame of the same Dear ImGui context and against the same widgets drawn bare (fixed values, no
// settings-variable lookups) in a host of their own, all in the same run; also counts the heap
// allocations of a frame.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "host/ui.h"
#include "support/bare_page.h"

namespace {

struct PageSetup : bench::LoadedHost {
    explicit PageSetup(const std::filesystem::path& module = host::defaultModulePath())
        : LoadedHost("page", 2.5, module) {
        host->execute("togglemenu Ostrel");  // only the page is drawn
        host->ui().setPageOpen(true);
        openSettings(host->ui());
    }

    static void openSettings(host::Ui& ui) {
        if (!ui.driver().setHeaderOpen("Settings", true).ok()) {
            std::abort();
        }
    }
};

// A host with no plugin loaded, showing the bare page in its settings window.
struct BarePageSetup {
    std::unique_ptr<host::Host> host;
    bench::BarePage page;

    BarePageSetup() {
        host::HostOptions options;
        options.timeZone = "UTC0";
        host = std::make_unique<host::Host>(options);
        host->ui().attach(&page, nullptr);
        host->ui().setPageOpen(true);
        PageSetup::openSettings(host->ui());
    }
    ~BarePageSetup() { host->ui().detach(); }
    BarePageSetup(const BarePageSetup&) = delete;
    BarePageSetup& operator=(const BarePageSetup&) = delete;
};

PageSetup& setup() {
    static PageSetup instance;
    return instance;
}

PageSetup& setupWithoutLock() {
    static PageSetup instance(bench::moduleWithoutLock());
    return instance;
}

BarePageSetup& bareSetup() {
    static BarePageSetup instance;
    return instance;
}

double emptyFrameSeconds = 0.0;
double barePageSeconds = 0.0;
double unlockedPageSeconds = 0.0;

void BM_EmptyFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(false);
    emptyFrameSeconds = bench::meanFrameSeconds(state, setup().host->ui());
}

void BM_BarePageFrame(benchmark::State& state) {
    barePageSeconds = bench::meanFrameSeconds(state, bareSetup().host->ui());
    bench::reportFrame(state, barePageSeconds, emptyFrameSeconds);
}

void BM_SettingsPageFrameWithoutLock(benchmark::State& state) {
    setupWithoutLock().host->ui().setPageOpen(true);
    unlockedPageSeconds = bench::meanFrameSeconds(state, setupWithoutLock().host->ui());
    bench::reportFrame(state, unlockedPageSeconds, emptyFrameSeconds);
}

void BM_SettingsPageFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(true);
    const double seconds = bench::meanFrameSeconds(state, setup().host->ui());
    bench::reportFrame(state, seconds, emptyFrameSeconds);
    state.counters["vs_bare"] = barePageSeconds > 0 ? seconds / barePageSeconds : 0.0;
    bench::reportAgainstUnlocked(state, seconds, unlockedPageSeconds);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_BarePageFrame);
BENCHMARK(BM_SettingsPageFrameWithoutLock);
BENCHMARK(BM_SettingsPageFrame);

BENCHMARK_MAIN();

// One frame of the plugin's settings page with the "Settings" header open, against an empty
// frame of the same Dear ImGui context and against the same widgets drawn bare (fixed values, no
// settings-variable lookups) in a host of their own, all in the same run, and once more with the
// page and the bare page drawn in turns; also counts the heap allocations of a frame.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "host/ui.h"
#include "support/bare_page.h"

namespace {

struct PageSetup : bench::LoadedHost {
    PageSetup() : LoadedHost("page", 2.5) {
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

BarePageSetup& bareSetup() {
    static BarePageSetup instance;
    return instance;
}

double emptyFrameSeconds = 0.0;
double barePageSeconds = 0.0;

void BM_EmptyFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(false);
    emptyFrameSeconds = bench::meanFrameSeconds(state, setup().host->ui());
}

void BM_BarePageFrame(benchmark::State& state) {
    barePageSeconds = bench::meanFrameSeconds(state, bareSetup().host->ui());
    bench::reportFrame(state, barePageSeconds, emptyFrameSeconds);
}

void BM_SettingsPageFrame(benchmark::State& state) {
    setup().host->ui().setPageOpen(true);
    const double seconds = bench::meanFrameSeconds(state, setup().host->ui());
    bench::reportFrame(state, seconds, emptyFrameSeconds);
    state.counters["vs_bare"] = barePageSeconds > 0 ? seconds / barePageSeconds : 0.0;
}

// The page and the bare page in turns (bench::timeInTurns), a block of frames of each in every
// iteration: blocks, not single frames, so that reading the clock costs next to nothing beside
// what it measures.
void BM_SettingsPageAgainstBarePage(benchmark::State& state) {
    constexpr int framesPerBlock = 32;
    host::Ui& page = setup().host->ui();
    host::Ui& bare = bareSetup().host->ui();
    page.setPageOpen(true);
    page.drawFrame();
    bare.drawFrame();
    const auto block = [](host::Ui& ui) {
        return [&ui] {
            for (int i = 0; i < framesPerBlock; ++i) {
                ui.drawFrame();
            }
        };
    };
    double pageSeconds = 0.0;
    double bareSeconds = 0.0;
    bench::timeInTurns(state, block(bare), bareSeconds, block(page), pageSeconds);
    const double frames = static_cast<double>(state.iterations()) * framesPerBlock;
    state.counters["us_per_bare_frame"] = bareSeconds / frames * 1e6;
    state.counters["us_per_frame"] = pageSeconds / frames * 1e6;
    state.counters["vs_bare"] = bareSeconds > 0 ? pageSeconds / bareSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_BarePageFrame);
BENCHMARK(BM_SettingsPageFrame);
BENCHMARK(BM_SettingsPageAgainstBarePage);

BENCHMARK_MAIN();

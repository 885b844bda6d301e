// One frame of the settings page with the "History" header open, against the same page with it
// closed in the same run. The history holds more events than its table shows, spread over days.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "host/ui.h"

namespace {

struct HistorySetup : bench::LoadedHost {
    HistorySetup() : LoadedHost("history", 2.5) {
        host->execute("togglemenu Ostrel");  // only the page is drawn
        for (int day = 0; day < 7; ++day) {
            host->setLocalDateTime(host->wallClock() + 86400);
            for (int event = 0; event < 10; ++event) {
                host->execute("ostrel_points " + std::to_string(day * 100 + event * 7));
            }
        }
        host->ui().setPageOpen(true);
    }
    void setHistoryOpen(bool open) {
        if (!host->ui().driver().setHeaderOpen("History", open).ok()) {
            std::abort();
        }
    }
};

HistorySetup& setup() {
    static HistorySetup instance;
    return instance;
}

double closedFrameSeconds = 0.0;

void BM_PageHistoryClosed(benchmark::State& state) {
    setup().setHistoryOpen(false);
    closedFrameSeconds = bench::meanFrameSeconds(state, setup().host->ui());
    state.counters["us_per_frame"] = closedFrameSeconds * 1e6;
}

void BM_PageHistoryOpen(benchmark::State& state) {
    setup().setHistoryOpen(true);
    const double seconds = bench::meanFrameSeconds(state, setup().host->ui());
    state.counters["us_per_frame"] = seconds * 1e6;
    state.counters["vs_closed"] = closedFrameSeconds > 0 ? seconds / closedFrameSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_PageHistoryClosed);
BENCHMARK(BM_PageHistoryOpen);

BENCHMARK_MAIN();

// One frame of the points window against an empty frame of the same Dear ImGui context in the
// same run.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "host/ui.h"

namespace {

bench::LoadedHost& setup() {
    // Built on the first call and then shared, so loading the host falls outside the timed frames
    // as long as setup() is called before timing starts.
    static bench::LoadedHost instance("window", 2.5);  // the load timer has opened the window
    return instance;
}

double emptyFrameSeconds = 0.0;

void setWindowOpen(bool open) {
    if (setup().host->ui().menuOpen() != open) {
        setup().host->execute("togglemenu Ostrel");
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    setWindowOpen(false);
    emptyFrameSeconds = bench::meanFrameSeconds(state, setup().host->ui());
}

void BM_PointsWindowFrame(benchmark::State& state) {
    setWindowOpen(true);
    const double seconds = bench::meanFrameSeconds(state, setup().host->ui());
    bench::reportFrame(state, seconds, emptyFrameSeconds);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_PointsWindowFrame);

BENCHMARK_MAIN();

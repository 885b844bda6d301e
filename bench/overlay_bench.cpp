// One host frame with the goal accuracy overlay drawing (a frustum and sixteen clipped lines)
// against the same frame with its checkbox off, both in custom training in the same run.

#include <benchmark/benchmark.h>

#include "../Ostrel/Ostrel.h"
#include "bench_support.h"
#include "host/view.h"

namespace {

struct OverlaySetup : bench::LoadedHost {
    OverlaySetup() : LoadedHost("overlay", 1.0) {
        // Close the points window so the frame is little more than the drawables.
        host->execute("togglemenu Ostrel");
        host->execute("sim_training 5");
    }

    // Ostrel's type information stays hidden in the module, so the sanitizer's dynamic type
    // check cannot run on the cast.
    __attribute__((no_sanitize("vptr"))) void showOverlay(bool shown) {
        static_cast<Ostrel*>(host->plugin())->showGoalAccuracyOverlay = shown;
    }
};

OverlaySetup& setup() {
    static OverlaySetup instance;
    return instance;
}

// Times frames with the overlay shown or not (the game thread's part: the drawables and the
// canvas), and counts the lines the last one drew.
void drawFrames(benchmark::State& state, bool overlayShown) {
    setup().showOverlay(overlayShown);
    host::Host& host = *setup().host;
    bench::meanFrameSeconds(state, [&host] { host.drawFrame(); });
    state.counters["lines"] = static_cast<double>(host.view().lines().size());
}

// The baseline: the checkbox is off, so the drawable returns before looking anything up.
void BM_FrameOverlayOff(benchmark::State& state) {
    drawFrames(state, false);
}

void BM_FrameOverlayOn(benchmark::State& state) {
    drawFrames(state, true);
}

}  // namespace

BENCHMARK(BM_FrameOverlayOff);
BENCHMARK(BM_FrameOverlayOn);

BENCHMARK_MAIN();

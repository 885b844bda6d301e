// The window's panel drawn on a free-running interface thread while the game thread changes
// places and searches: its state line reads nothing the game thread changes unguarded (under
// ThreadSanitizer a race here is a failure; replacing the game's session under the reader was a
// use after free).

#include <gtest/gtest.h>

#include <filesystem>

#include "host/host.h"
#include "render/input_queue.h"
#include "render/play_panel.h"
#include "render/window_input.h"
#include "support/plugin_fixture.h"

namespace {

TEST(PlayPanelAcrossThreads, StateLineIsDrawnWhileTheGameChangesPlaceAndSearch) {
    ostrel::testing::TemporaryFolder folder;
    host::HostOptions options =
        ostrel::testing::testHostOptions(folder.path(), ostrel::testing::defaultStartWallClock);
    options.uiThread = host::UiThreadMode::freeRunning;
    options.uiFrameRate = 0.0;  // frames one after another
    host::Host host(options);
    host::render::InputQueue queue;
    host::render::PlayPanel panel(host.prompt(), host.clock(), host.floors());
    host::render::WindowInput input(host.ui(), queue, panel);
    for (int round = 0; round < 20; ++round) {
        for (const char* line : {"sim_match 10 offline", "sim_queue 5 1", "sim_menu",
                                 "sim_queue 1 0", "sim_cancel", "sim_freeplay"}) {
            host.execute(line);
            host.advance(1.0 / 30);
            panel.runRequests();
        }
    }
    EXPECT_FALSE(host.failed());
}

}  // namespace

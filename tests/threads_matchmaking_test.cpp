// The window's panel describes the search on the interface thread while the game thread selects
// playlists and starts and cancels searches. Under ThreadSanitizer an unguarded read of the
// selection is a reported race (the set's nodes are erased under the reader).

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "host/host.h"
#include "host/matchmaking.h"
#include "support/plugin_fixture.h"

namespace {

TEST(MatchmakingAcrossThreads, SearchIsDescribedWhileTheGameChangesIt) {
    ostrel::testing::TemporaryFolder folder;
    host::Host host(
        ostrel::testing::testHostOptions(folder.path(), ostrel::testing::defaultStartWallClock));
    std::atomic<bool> stop = false;
    std::atomic<int> described = 0;
    std::thread panel([&] {
        while (!stop) {
            const std::string text = host.matchmaking().describeSearch();
            EXPECT_FALSE(text.empty());
            described.fetch_add(1);
        }
    });
    for (int round = 0; round < 200 || described.load() < 200; ++round) {
        host.execute(round % 2 == 0 ? "sim_queue 5 1" : "sim_queue 1 0 add");
        host.execute("sim_queue 2 0");
        host.execute("sim_cancel");
    }
    stop = true;
    panel.join();
    EXPECT_FALSE(host.failed());
}

}  // namespace

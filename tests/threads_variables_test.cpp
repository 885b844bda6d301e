// A variable's value read from a second thread while the game thread sets it, as the interface
// thread reads values when the page draws on its own thread: every read takes the variables' lock.
// Under ThreadSanitizer an unlocked read fails here; in every build each read is a whole value
// that was set.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::PluginFixture;

class VariablesAcrossThreads : public PluginFixture {};

TEST_F(VariablesAcrossThreads, AValueReadWhileTheGameThreadSetsItIsWhole) {
    const std::set<std::string> written = {"7", "123456"};
    host().setCvar("ostrel_win_streak", *written.begin());
    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::optional<std::string> torn;
    std::thread reader([&] {
        while (!stop) {
            const auto value = host().cvarValue("ostrel_win_streak");
            if (value && !written.contains(*value) && !torn) {
                torn = value;
            }
            reads.fetch_add(1);
        }
    });
    for (int round = 0; round < 400 || reads < 50; ++round) {
        for (const std::string& value : written) {
            host().setCvar("ostrel_win_streak", value);
        }
    }
    stop = true;
    reader.join();
    EXPECT_EQ(torn, std::nullopt);
}

}  // namespace

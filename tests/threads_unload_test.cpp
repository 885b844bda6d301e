// The plugin released while a callback of its runs on another thread: the callback holds the
// plugin's lock, so the release waits for it, and a callback that comes after finds the plugin
// gone. Under ThreadSanitizer a release that does not wait is a reported race (a use after free).

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::PluginFixture;

// A release meets a callback in flight in a small window; each reload is a try.
#ifdef _WIN32
constexpr int reloads = 20;  // Wine loads slowly
#else
constexpr int reloads = 200;
#endif

// The host keeps calling a released plugin's callbacks, as a loader may while it releases it.
class LateCallbackTest : public PluginFixture {
protected:
    host::HostOptions hostOptions() override {
        host::HostOptions options = PluginFixture::hostOptions();
        options.dropCallbacksOnUnload = false;
        return options;
    }
};

// The plugin's rate callbacks run on the thread that sets the rate: here one of the test's own,
// setting it over and over while the game thread unloads and loads the plugin again.
TEST_F(LateCallbackTest, ReleaseWaitsForACallbackRunningOnAnotherThread) {
    host().execute("sim_wait 0.2");
    std::atomic<bool> stop = false;
    std::atomic<int> changes = 0;
    std::thread other([&] {
        for (int n = 0; !stop; ++n) {
            host().setCvar("ostrel_points_per_min", n % 2 == 0 ? "20" : "21");
            changes.fetch_add(1);
        }
    });
    for (int reload = 0; reload < reloads; ++reload) {
        host().execute("sim_unload");
        host().execute("sim_load");
        host().execute("sim_wait 0.2");
    }
    stop = true;
    other.join();
    EXPECT_GT(changes.load(), 0);
    EXPECT_FALSE(host().failed());
}

}  // namespace

// Plays every console script in scenarios/ through the Host and fails on any failed expectation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "support/plugin_fixture.h"

namespace {

std::filesystem::path scenarioDir() {
    return OSTREL_SCENARIO_DIR;
}

// The scripts' names, sorted; an unreadable folder gives none (the folder test below says why).
std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scenarioDir(), error)) {
        if (entry.path().extension() != ".cfg") {
            continue;
        }
#ifdef _WIN32
        // A simulated day of frames takes longer than a test may under Wine; the Linux builds
        // play it.
        if (entry.path().stem() == "day") {
            continue;
        }
#endif
        names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A missing or empty folder would leave nothing to play: that is a failure, not a pass.
TEST(ScenarioFolder, HoldsScriptsToPlay) {
    std::error_code error;
    std::filesystem::directory_iterator entries(scenarioDir(), error);
    ASSERT_FALSE(error) << scenarioDir() << ": " << error.message();
    EXPECT_FALSE(scenarioNames().empty()) << "no .cfg script in " << scenarioDir();
}

// Plays one script as the simulator does, but on a fixed clock so the outcome does not depend on
// the day; with a seed, timers due at the same moment run in an order drawn from it.
void playScenario(const std::string& name, std::optional<std::uint64_t> timerOrderSeed) {
    ostrel::testing::TemporaryFolder folder;
    host::HostOptions options;
    options.dataDir = folder.path();
    options.startWallClock = ostrel::testing::defaultStartWallClock;
    options.timeZone = "UTC0";
    options.timerOrderSeed = timerOrderSeed;
    host::Host host(options);
    // Pictures a script takes land beside its data, not in the folder the tests run from.
    host.renderer().setScreenshotDir(folder.path() / "screenshots");
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    ASSERT_TRUE(host.runScript(scenarioDir() / (name + ".cfg")));
    std::string failures;
    for (const auto& line : host.transcript().lines()) {
        if (line.kind == host::LineKind::Expect && line.text.rfind("FAILED", 0) == 0) {
            failures += line.format() + "\n";
        }
    }
    EXPECT_FALSE(host.failed()) << failures;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, PlaysWithEveryExpectationMet) {
    playScenario(GetParam(), std::nullopt);
}

// Nothing promises that timers due at the same moment run in the order they were armed: every
// script holds with equal deadlines in an order drawn from a seed.
TEST_P(Scenario, PlaysWithEqualDeadlinesInADrawnOrder) {
    SCOPED_TRACE("sim_timer_order 24");
    playScenario(GetParam(), 24);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

}  // namespace

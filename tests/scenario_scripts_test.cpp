// Plays every console script in scenarios/ through the Host and fails on any failed expectation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "support/plugin_fixture.h"

namespace {

std::filesystem::path scenarioDir() {
    if (const char* source = std::getenv("OSTREL_SOURCE_DIR")) {
        return std::filesystem::path(source) / "scenarios";
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios";
}

std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scenarioDir(), error)) {
        if (entry.path().extension() == ".cfg") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, PlaysWithEveryExpectationMet) {
    // As the simulator plays it, but on a fixed clock so the outcome does not depend on the day.
    ostrel::testing::TemporaryFolder folder;
    host::HostOptions options;
    options.dataDir = folder.path();
    options.startWallClock = ostrel::testing::defaultStartWallClock;
    options.timeZone = "UTC0";
    host::Host host(options);
    // Pictures a script takes land beside its data, not in the folder the tests run from.
    host.renderer().setScreenshotDir(folder.path() / "screenshots");
    ASSERT_TRUE(host.load(host::defaultModulePath()));
    ASSERT_TRUE(host.runScript(scenarioDir() / (GetParam() + ".cfg")));
    std::string failures;
    for (const auto& line : host.transcript().lines()) {
        if (line.kind == host::LineKind::Expect && line.text.rfind("FAILED", 0) == 0) {
            failures += line.format() + "\n";
        }
    }
    EXPECT_FALSE(host.failed()) << failures;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

}  // namespace

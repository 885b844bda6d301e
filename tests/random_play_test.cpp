// Random play checked line by line against the independent model, over a fixed set of seeds.

#include <gtest/gtest.h>

#include "play/session.h"

namespace {

class RandomPlay : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlay, HostAndModelAgreeAfterEveryLine) {
    const play::SessionOutcome outcome = play::playRandomSession(GetParam(), 200);
    if (outcome.result.kind == play::StepResult::Agree) {
        return;
    }
    const auto shortened = outcome.result.kind == play::StepResult::Disagree
                               ? play::shorten(outcome.lines, 60)
                               : outcome.lines;
    FAIL() << play::failureReport(outcome, shortened);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Range<std::uint64_t>(1, 9));

// The model reads the storage file the way the host's loader does and writes it in name order.
TEST(RandomPlayModel, ReloadKeepsStoredValuesAndFileIsSortedByName) {
    model::Model model;
    model.load();
    model.run("sim_wait 0.2");
    model.run("ostrel_points 500");
    model.run("sim_unload");
    model.run("ostrel_points 7");  // no plugin: the file keeps 500
    model.run("sim_load");
    model.run("sim_wait 0.2");
    EXPECT_EQ(model.variables().at("ostrel_points"), "500");
    const std::string file = model.file().value_or("");
    EXPECT_EQ(file.rfind("ostrel_doublexpweekends_active \"1\" //", 0), 0u) << file;
    EXPECT_NE(file.find("ostrel_points \"500\" //How many Ostrel points this player has\n"),
              std::string::npos);
}

}  // namespace

// Random play checked line by line against the independent model, over a fixed set of seeds:
// most with frames drawn only for the UI driver (the same rules, several times faster), some at
// the simulator's frame rate.

#include <gtest/gtest.h>

#include "play/session.h"

namespace {

void playAndReport(std::uint64_t seed, double frameRate) {
    const play::SessionOutcome outcome = play::playRandomSession(seed, 200, frameRate);
    if (outcome.result.kind == play::StepResult::Agree) {
        return;
    }
    const auto shortened = outcome.result.kind == play::StepResult::Disagree
                               ? play::shorten(outcome.lines, 60, frameRate)
                               : outcome.lines;
    FAIL() << play::failureReport(outcome, shortened);
}

class RandomPlay : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlay, AgreesWithTheModelAfterEveryLine) {
    playAndReport(GetParam(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Range<std::uint64_t>(1, 201));

class RandomPlayInSimulatorFrames : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlayInSimulatorFrames, AgreesWithTheModelAfterEveryLine) {
    playAndReport(GetParam(), play::kSimulatorFrameRate);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayInSimulatorFrames,
                         ::testing::Range<std::uint64_t>(101, 131));

// A reload and a restart keep the stored values; the file lists the variables by name.
TEST(RandomPlayModel, StoredValuesSurviveReloadAndRestart) {
    model::Model model;
    model.load();
    model.run("sim_wait 0.2");
    model.run("ostrel_points 500");
    model.run("sim_unload");
    model.run("ostrel_points 7");  // no plugin: nothing is written
    model.run("sim_load");
    model.run("sim_wait 0.2");
    EXPECT_EQ(model.variables().at("ostrel_points"), "500");
    model.run("// restart");
    model.run("sim_wait 0.2");
    EXPECT_EQ(model.variables().at("ostrel_points"), "500");
    const std::string file = model.file().value_or("");
    EXPECT_EQ(file.rfind("ostrel_doublexpweekends_active \"1\" //", 0), 0u) << file;
    EXPECT_NE(file.find("ostrel_points \"500\" //How many Ostrel points this player has\n"),
              std::string::npos);
}

// The checker reads toasts by their fields, whatever else a toast line lists.
TEST(RandomPlayChecker, ReadsToastsByTheirFields) {
    const std::vector<host::TranscriptLine> lines = {
        {1.0, host::LineKind::Toast,
         "Purchased! | You've purchased Workshop map for 5000 points | type 1"},
        {1.0, host::LineKind::Toast,
         "Not enough points! | You don't have enough points to purchase Workshop map | default | "
         "3.5 s | type 3 | 290 x 60"},
        {1.0, host::LineKind::Matchmaking, "search started: category 1, playlists 5 (x)"},
        {1.0, host::LineKind::Modal, "Queueing not allowed | closed with OK"},
    };
    const model::Effects effects = play::effectsOf(lines);
    ASSERT_EQ(effects.toasts.size(), 2u);
    EXPECT_EQ(effects.toasts[1].title, "Not enough points!");
    EXPECT_EQ(effects.toasts[1].type, 3);
    EXPECT_EQ(effects.searches, std::vector<std::string>{"started category 1"});
    EXPECT_TRUE(effects.modals.empty());
}

}  // namespace

// Random play checked line by line against the independent model, over a fixed set of seeds:
// most with frames drawn only for the UI driver (the same rules, several times faster), some at
// the simulator's frame rate, and some with the data folder's files failing for a while.

#include <gtest/gtest.h>

#include "play/session.h"

namespace {

void playAndReport(std::uint64_t seed, double frameRate, bool faults = false) {
    const play::SessionOutcome outcome = play::playRandomSession(seed, 200, frameRate, faults);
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

// A file held by another program, the disk full: nothing earned or spent is lost, in the stored
// balance or in the history, once the files work again.
class RandomPlayUnderFileFaults : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlayUnderFileFaults, AgreesWithTheModelAfterEveryLine) {
    playAndReport(GetParam(), 0.0, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayUnderFileFaults, ::testing::Range<std::uint64_t>(1, 61));

class RandomPlayUnderFileFaultsInSimulatorFrames : public ::testing::TestWithParam<std::uint64_t> {
};

TEST_P(RandomPlayUnderFileFaultsInSimulatorFrames, AgreesWithTheModelAfterEveryLine) {
    playAndReport(GetParam(), play::kSimulatorFrameRate, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayUnderFileFaultsInSimulatorFrames,
                         ::testing::Range<std::uint64_t>(201, 211));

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

// The model's rule for writes that fail for a while: they land once the file works again, and
// are lost when the plugin goes first; so are the history's lines, which the next start then
// finds as a balance changed by hand.
TEST(RandomPlayModel, FailedWritesLandOnceTheFileWorksAndAreLostWhenThePluginGoesFirst) {
    model::Model model;
    model.load();
    model.run("sim_wait 2.5");
    model.run("ostrel_points 500");
    const auto stored = [&] {
        const std::string file = model.file().value_or("");
        return file.substr(file.find("ostrel_points \"") + 15, 3);
    };
    model.run("sim_file_hold cfg/Ostrel.cfg 2");
    model.run("ostrel_points 600");
    EXPECT_EQ(stored(), "500");
    EXPECT_FALSE(model.filesSettled());
    model.run("sim_wait 3");
    model.run("sim_wait 1.5");
    model.run("sim_wait 1.5");
    EXPECT_TRUE(model.filesSettled());
    EXPECT_EQ(stored(), "600");

    model.run("sim_file_hold Ostrel-history.tsv 5");
    model.run("ostrel_points 700");
    model.run("// restart");
    model.run("sim_wait 0.2");
    EXPECT_EQ(model.variables().at("ostrel_points"), "700");
    // 500 and 600 typed; the line of 700 lost, and the stored 700 found changed at the start.
    EXPECT_EQ(model.changesByHand(), 3);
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

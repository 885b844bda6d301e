// Random play checked line by line against the independent model, over a fixed set of seeds:
// most with frames drawn only for the UI driver (the same rules, several times faster), some at
// the simulator's frame rate, and some with the data folder's files failing for a while.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/checker.h"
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

// With the interface drawn freely on its own thread, the driver's frames come one frame period
// apart from wherever the clock stands, and what the page hands to the game waits for the game
// thread's next pass (an unload before it drops it unarmed). Each script below disagreed with the
// model at its last line while the model took the frame grid and armed the page's steps at once.
TEST(RandomPlayFreeRunning, ModelFollowsTheInterfaceOnItsOwnThread) {
    const std::vector<std::vector<std::string>> scripts = {
        // A click whose step is still handed over when the plugin is unloaded; later, timers of
        // one moment in a drawn order.
        {"sim_tz EST5EDT,M3.2.0,M11.1.0", "sim_date 2026-09-01 13:30:35", "sim_training 3",
         "sim_wait 1.5", "sim_page open", "sim_click Competitive duels", "sim_unload", "sim_load",
         "sim_wait 3.05", "ostrel_points_per_min 1000", "sim_timer_order 42", "sim_queue 2 2",
         "sim_unload", "sim_load", "sim_wait 1.5"},
        // A rate dragged on the page brings the time award forward; then weekends.
        {"sim_tz UTC0", "sim_date 2027-06-26 14:09:35", "sim_wait 61",
         "sim_date 2025-04-07 07:56:00", "sim_page open", "sim_freeplay", "sim_header Settings",
         "sim_wait 30", "sim_slider Points per minute in training/custom maps 45",
         "sim_freeplay 19", "sim_wait 3.90", "sim_click Competitive doubles", "sim_wait 3.40",
         "sim_click +1", "sim_wait 3.60", "sim_date 2029-04-07 23:59:57", "sim_wait 10"},
    };
    play::useFreeRunningInterface(true);
    for (const auto& script : scripts) {
        const auto [index, result] = play::playSession(script);
        EXPECT_EQ(result.kind, play::StepResult::Agree)
            << "line " << index + 1 << " of " << script.size() << "\n"
            << result.report;
    }
    // Frames only for the driver: a time award armed during a long wait comes at its end, and
    // a rate changed then judges the award by when it was asked for, as the plugin does.
    const std::vector<std::string> fast = {"sim_tz CET-1CEST,M3.5.0,M10.5.0/3",
                                           "sim_date 2027-07-10 23:59:46",
                                           "sim_wait 1.5",
                                           "sim_wait 3",
                                           "sim_page open",
                                           "sim_wait 0.4",
                                           "sim_header Settings",
                                           "sim_wait 6",
                                           "sim_unload",
                                           "sim_timer_order 935",
                                           "sim_load",
                                           "sim_wait 30",
                                           "sim_wait 61",
                                           "ostrel_points_per_min 1000",
                                           "sim_playlist 19",
                                           "sim_unload",
                                           "sim_load",
                                           "sim_wait 3.85"};
    const auto [index, result] = play::playSession(fast, 0.0);
    EXPECT_EQ(result.kind, play::StepResult::Agree)
        << "line " << index + 1 << " of " << fast.size() << "\n"
        << result.report;
    play::useFreeRunningInterface(false);
}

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

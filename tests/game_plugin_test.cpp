// The game model as the plugin sees it: the callers and parameter blocks of the game functions,
// the objects behind the lookups and the breakage knobs, checked through the plugin's own
// reactions in the transcript.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/host.h"

namespace {

// Wednesday 2026-12-16, 12:00 UTC: the plugin's Wednesday goal rule is live.
constexpr std::int64_t kWednesdayNoon = 1797422400;

class WithPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(host::defaultModulePath()));
        host.advance(0.5);  // the storage has loaded and the window is open
        host.transcript().mark();
    }

    // The plugin logged a line containing this text since the mark.
    bool logged(const std::string& text) {
        return host.transcript().contains(host::LineKind::Log, text);
    }

    static host::HostOptions onWednesday() {
        host::HostOptions options;
        options.startWallClock = kWednesdayNoon;
        options.timeZone = "UTC0";
        return options;
    }

    host::Host host{onWednesday()};
};

struct ReactionCase {
    const char* name;
    const char* commands;
    const char* logLine;  // the plugin's line that shows it read the right object
};

std::ostream& operator<<(std::ostream& out, const ReactionCase& c) {
    return out << c.commands;
}

class PluginReads : public WithPlugin, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(PluginReads, TheObjectsTheGameHandsIt) {
    host.execute(GetParam().commands);
    EXPECT_TRUE(logged(GetParam().logLine)) << GetParam().commands;
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, PluginReads,
    ::testing::Values(
        // The match-ended caller is the game state, with its playlist, teams and scores.
        ReactionCase{"RankedWin", "sim_match 10; sim_goal blue self 1 1; sim_match_end",
                     "Awarded 250 points for winning a ranked match!"},
        ReactionCase{"LostMatchTornDown",
                     "sim_match 11; sim_goal orange opponent 0 0; sim_match_end; sim_match_leave",
                     "destroyed, didJustWin is false, gamePlayedWasCompetitive is true"},
        ReactionCase{"CasualEnd", "sim_match 12; sim_match_end",
                     "Not in competitive, not awarding points"},
        ReactionCase{"TeamsBeginPlayInTheMatch", "sim_match 13", "Joining a competitive match!"},
        // The stat ticker's receiver is the scorer's replication info.
        ReactionCase{"OwnGoalOnWednesday", "sim_match 10; sim_goal blue self 800 100",
                     "Awarded 10 points for scoring a goal on Wednesday"},
        // The ball sits in the goal mouth when it hits the goal.
        ReactionCase{"TrainingGoalLocation", "sim_training 5; sim_goal -800 100",
                     "Goal scored at x: 800 ("},
        ReactionCase{"TrainingCornerShot", "sim_training 5; sim_goal 800 100",
                     "Awarded 10 points for shot accuracy!"},
        // The pack ends at once after its last round, with its training data.
        ReactionCase{"PerfectPack", "sim_training 2; sim_goal 0 0; sim_goal 0 0",
                     "Awarded 30 points for 100%%ing training!"},
        ReactionCase{"PackWithAMiss", "sim_training 2; sim_goal 0 0; sim_miss",
                     "Training ended with score 1, total rounds 2"},
        ReactionCase{"PenalisedLeave", "sim_match 10; sim_player_left 211",
                     "Awarded 900 points for teammate abandoning!"},
        ReactionCase{"LeaveInOvertime", "sim_match 10; sim_player_left 300 overtime",
                     "Awarded 100 points for teammate abandoning!"},
        ReactionCase{"UnpenalisedLeave", "sim_match 10; sim_player_left 211 nopenalty",
                     "A player left the match, but no penalty should be applied"},
        ReactionCase{"LeaveInAReplay", "sim_replay; sim_player_left 211",
                     "A player left the match, but we're in a replay"},
        // Each breakage reaches the plugin's check for it.
        ReactionCase{"NoGameStateAtStart", "sim_break gamestate; sim_match 10",
                     "Server was null in PostBeginPlay"},
        ReactionCase{"NoGameStateAtEnd", "sim_match 10; sim_break gamestate; sim_match_end",
                     "Server was null in onMatchEnded"},
        ReactionCase{"NoPlaylist", "sim_match 10; sim_break playlist; sim_match_end",
                     "Playlist was null in onMatchEnded"},
        ReactionCase{"OneTeam", "sim_match 10; sim_break teams; sim_match_end",
                     "Teams count was not 2 in onMatchEnded"},
        ReactionCase{"NoOrangeTeam", "sim_match 10; sim_break orange; sim_match_end",
                     "Blue or orange team was null in onMatchEnded"},
        ReactionCase{"NoController", "sim_match 10; sim_break controller; sim_match_end",
                     "PlayerControllerWrapper is null in onMatchEnded"},
        ReactionCase{"NoPri", "sim_match 10; sim_break pri; sim_match_end",
                     "PRIWrapper is null in onMatchEnded"},
        ReactionCase{"NoTrainingData", "sim_break training; sim_training 1; sim_miss",
                     "Training wrapper was null in onTrainingEnd"},
        ReactionCase{"NoGameStateForLeave",
                     "sim_match 10; sim_break gamestate; "
                     "sim_player_left 211",
                     "Server was null in onPlayerRemoved"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Goals by others, and the replay of the player's own goal, earn nothing.
TEST_F(WithPlugin, OnlyTheOwnGoalCountsOnceOnWednesday) {
    host.execute("sim_match 10; sim_goal blue mate 800 100; sim_goal orange opponent 0 0");
    EXPECT_FALSE(logged("scoring a goal on Wednesday"));
    host.execute("sim_goal blue self 800 100");
    EXPECT_EQ(host.transcript().count(host::LineKind::Toast, "scoring a goal on Wednesday"), 1u);
}

// Leaving a pack midway comes long after its last finished round: no completion check.
TEST_F(WithPlugin, PackLeftMidwayIsNotCompleted) {
    host.execute("sim_training 3; sim_goal 0 0");
    host.advance(2.0);
    host.execute("sim_training_end");
    EXPECT_TRUE(logged("Training ended, but not <500ms after eventroundfinish"));
    EXPECT_FALSE(logged("Training ended with score"));
}

}  // namespace

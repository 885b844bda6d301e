// The plugin against the game's own timing: goal replays that play for seconds, during which the
// game reports a replay and players can still leave, and custom training packs that the game ends
// some time after their last round.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "economy_fixture.h"

namespace ostrel_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class GameTiming : public PluginTest {
protected:
    void SetUp() override { startSettled(kWednesdayNoon); }
    void run(const std::string& line) { host().execute(line); }
    void advance(double seconds) { host().advance(seconds); }
    int points() const { return cvarInt("ostrel_points"); }
    bool gameLineSinceMark(const std::string& text) const {
        for (const auto& line : linesSinceMark(host::LineKind::Game)) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }
};

// A watched goal replay plays for its length: the game reports a replay and the plugin holds its
// playback flag until the ball has gone in again at the end.
TEST_F(GameTiming, GoalReplayPlaysForItsLength) {
    run("sim_goal_replay_length 4; sim_match 10; sim_goal blue mate 800 100");
    EXPECT_TRUE(game().isInReplay());
    EXPECT_TRUE(game().isInOnlineGame());
    EXPECT_TRUE(plugin().inReplayPlayback);
    advance(3.9);
    EXPECT_TRUE(plugin().inReplayPlayback);
    advance(0.2);
    EXPECT_FALSE(game().isInReplay());
    EXPECT_FALSE(plugin().inReplayPlayback);
    EXPECT_TRUE(gameLineSinceMark("goal replay ended"));

    run("sim_goal blue mate 800 100; sim_replay_skip");
    EXPECT_FALSE(game().isInReplay());
    EXPECT_FALSE(plugin().inReplayPlayback);
    mark();
    advance(5);  // the skipped replay's end does not come again
    EXPECT_FALSE(gameLineSinceMark("goal replay ended"));
}

// While a goal replay plays the match waits: no goal, stat event or end comes before the replay's.
TEST_F(GameTiming, NothingElseHappensInTheMatchDuringAGoalReplay) {
    run("sim_goal_replay_length 4; sim_match 10; sim_goal blue mate 800 100");
    for (const char* line : {"sim_goal blue self 0 0", "sim_stat save self", "sim_match_end"}) {
        run(line);
        EXPECT_TRUE(host().takeCommandError().has_value()) << line;
    }
    EXPECT_EQ(points(), 0);
    EXPECT_TRUE(game().isInReplay());
}

// A player who leaves an online match while a goal replay plays leaves the match being played: the
// leave pays as at any other moment, at both amounts. A recorded replay still pays nothing.
TEST_F(GameTiming, PlayerLeavingDuringAGoalReplayIsPaid) {
    struct Leave {
        const char* line;
        int gained;
    };
    const Leave leaves[] = {{"sim_player_left 250", 900}, {"sim_player_left 100", 100}};
    run("sim_goal_replay_length 6; sim_match 10");
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.line);
        run("sim_goal orange opponent 0 0");
        ASSERT_TRUE(game().isInReplay());
        const int before = points();
        mark();
        run(leave.line);
        EXPECT_EQ(points() - before, leave.gained);
        EXPECT_THAT(logsStartingWith("A player left the match, but we're in a replay"), IsEmpty());
        advance(7);
    }
    run("sim_replay; sim_player_left 250");
    EXPECT_THAT(logsStartingWith("A player left the match, but we're in a replay ["), SizeIs(1));
}

// However a playing goal replay ends (the player leaves the match, is removed from it, or goes to
// the main menu), the playback flag goes with the match, and a later training pack counts its
// goals for accuracy.
TEST_F(GameTiming, MatchLeftDuringAGoalReplayLeavesTrainingGoalsCounted) {
    for (const char* leave : {"sim_match_leave", "sim_player_left 250 self", "sim_menu"}) {
        SCOPED_TRACE(leave);
        run("sim_goal_replay_length 10; sim_match 1; sim_goal blue self 0 0");
        run(leave);
        EXPECT_FALSE(game().isInReplay());
        EXPECT_FALSE(plugin().inReplayPlayback);
        advance(11);  // the replay's end finds its match gone
        EXPECT_FALSE(gameLineSinceMark("goal replay ended"));
        run("sim_training 3");
        const int before = points();
        run("sim_goal 800 100");
        EXPECT_EQ(points() - before, 10);
        run("sim_menu");
    }
}

// The game ends a perfect pack some time after its last round: the bonus is paid when the end
// comes less than half a second after that round, and not from half a second on.
TEST_F(GameTiming, PerfectPackEndedLateOrEarly) {
    struct End {
        const char* delay;
        int gained;
    };
    const End ends[] = {{"0", 30},  {"0.1", 30},     {"0.499", 30}, {"0.499999", 30},
                        {"0.5", 0}, {"0.500001", 0}, {"2", 0}};
    setCvar("ostrel_now_accumulating", "0");  // no points for the time in training
    for (const End& end : ends) {
        SCOPED_TRACE(end.delay);
        run(std::string("sim_training_end_delay ") + end.delay);
        run("sim_training 2; sim_goal 0 100");
        const int before = points();
        mark();
        run("sim_goal 0 100");
        advance(3);
        EXPECT_EQ(points() - before, end.gained);
        const bool late = end.gained == 0;
        EXPECT_THAT(logsStartingWith("Training ended, but not <500ms after eventroundfinish ["),
                    SizeIs(late ? 1 : 0));
        EXPECT_THAT(logsStartingWith("Training ended with score 2, total rounds 2 ["),
                    SizeIs(late ? 0 : 1));
        run("sim_menu");
    }
}

// A finished pack left before the game's late end still ends once, when it is left.
TEST_F(GameTiming, FinishedPackLeftBeforeItsLateEndEndsOnce) {
    run("sim_training_end_delay 2; sim_training 1; sim_goal 0 100");
    mark();
    advance(0.2);
    run("sim_training_end");
    advance(3);
    EXPECT_THAT(toastsSinceMark(), ElementsAre(HasSubstr("for 100%%ing training!")));
    EXPECT_THAT(logsStartingWith("Training ended"), SizeIs(1));
}

}  // namespace
}  // namespace ostrel_test

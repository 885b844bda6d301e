// The plugin in the states the game produces beyond the plain path: stat events other than goals,
// skipped goal replays and a match left during one, teams beginning play outside matches, a match
// still loading, players removed at teardown. Each state is reached by its console command.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_fixture.h"
#include "pluginsdk/detail/null_handles.h"

namespace ostrel_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class GameStates : public PluginTest {
protected:
    void SetUp() override { startSettled(kWednesdayNoon); }
    void run(const std::string& line) { host().execute(line); }
    int count(const std::vector<std::string>& lines, const std::string& text) {
        int n = 0;
        for (const auto& line : lines) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

// On a Wednesday in an online match only a goal pays: saves, shots, assists, demolitions and epic
// saves by the player go by without a word.
TEST_F(GameStates, StatEventsOtherThanGoalsEarnNothing) {
    run("sim_match 10");
    mark();
    for (const char* event : {"save", "epicsave", "shot", "assist", "demolition"}) {
        run(std::string("sim_stat ") + event + " self");
    }
    run("sim_stat demolition opponent");
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    EXPECT_THAT(logsSinceMark(), IsEmpty());
    run("sim_goal blue self 0 0");
    EXPECT_THAT(toastsSinceMark(), ElementsAre(HasSubstr("scoring a goal on Wednesday")));
}

// A Wednesday goal with no local player to compare the scorer with pays nothing, and the plugin
// looks for the player's details only through a player it has: a call through the missing
// controller stops the test builds, and the other builds count it.
TEST_F(GameStates, WednesdayGoalWithoutALocalPlayerPaysNothing) {
    run("sim_match 10; sim_break controller");
    mark();
    const std::uint64_t nullCallsBefore = pluginsdk::detail::nullHandleCalls();
    run("sim_goal blue self 0 0");
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    EXPECT_EQ(pluginsdk::detail::nullHandleCalls(), nullCallsBefore);
}

// However the goal replay ends (watched, skipped, or never, because the player left the match
// during it), a later custom training pack still counts its goals for accuracy.
TEST_F(GameStates, GoalReplayEndingAnyWayLeavesTrainingGoalsCounted) {
    for (const char* replay : {"", " skip", " leave"}) {
        SCOPED_TRACE(replay);
        run(std::string("sim_match 11 offline; sim_goal blue self 800 100") + replay);
        run("sim_menu");
        EXPECT_FALSE(plugin().inReplayPlayback);
        mark();
        run("sim_training 2; sim_goal 800 100");
        EXPECT_THAT(toastsSinceMark(), Contains(HasSubstr("shot accuracy!")));
    }
}

// A goal while the replay plays is ignored; skipping the replay ends its playback.
TEST_F(GameStates, SkippedReplayEndsPlayback) {
    run("sim_match 10");
    mark();
    run("sim_goal orange opponent 800 100 skip");
    EXPECT_FALSE(plugin().inReplayPlayback);
    EXPECT_EQ(count(logsSinceMark(), "destroyed"), 0) << "the match goes on";
}

// The online-loading moments: the first team begins play before the game state, or before its
// playlist, exists; the second team finds both and marks the match.
TEST_F(GameStates, MatchStillLoadingLogsOnceAndTheSecondTeamMarksIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"nostate", "Server was null in PostBeginPlay"},
        {"noplaylist", "Playlist was null in PostBeginPlay"},
    };
    for (const auto& [word, line] : cases) {
        SCOPED_TRACE(word);
        run("sim_menu");
        mark();
        run(std::string("sim_match 13 ") + word);
        EXPECT_EQ(count(logsSinceMark(), line), 1);
        EXPECT_EQ(count(logsSinceMark(), "Joining a competitive match!"), 1);
        EXPECT_TRUE(plugin().gamePlayedWasCompetitive);
    }
}

struct Carried {
    const char* through;
    int refunded;  // what a later cancel gives back of the 1000 paid
};

// A competitive queue bought, then the player goes somewhere before cancelling: the refund is
// kept only where the game plainly says the player is not in a match. Any match uses the bought
// queue up, an offline one and one still loading (which does not yet say it is online) included.
TEST_F(GameStates, BoughtSearchKeepsItsRefundOnlyOutsideAMatch) {
    const Carried cases[] = {
        {"sim_freeplay", 1000}, {"sim_playlist 19", 1000},   {"sim_training 3", 1000},
        {"sim_replay", 1000},   {"sim_match 10 offline", 0}, {"sim_playlist 24", 0},
        {"sim_match 2", 0},     {"sim_match 11 nostate", 0}, {"sim_match 11 noplaylist", 0},
    };
    for (const Carried& c : cases) {
        SCOPED_TRACE(c.through);
        run("sim_menu");
        setCvar("ostrel_points", "1000");
        run("sim_page open");
        run("sim_click Competitive doubles");
        run("sim_wait 0.2");
        run("sim_page close");
        ASSERT_EQ(cvarInt("ostrel_points"), 0);
        run(c.through);
        run("sim_wait 0.2");
        run("sim_menu");
        run("sim_cancel");
        EXPECT_EQ(cvarInt("ostrel_points"), c.refunded);
    }
}

struct StreakCase {
    const char* commands;
    int streak;  // from 2
};

// The win streak breaks only when a competitive match ends without a win.
TEST_F(GameStates, StreakSurvivesEverythingButALostOrLeftCompetitiveMatch) {
    const StreakCase cases[] = {
        {"sim_freeplay; sim_menu", 2},
        {"sim_training 2; sim_training_end", 2},
        {"sim_replay; sim_menu", 2},
        {"sim_match 2; sim_match_leave", 2},
        {"sim_match 10; sim_goal blue self 0 0 leave", 0},
        {"sim_match 10 nostate; sim_match_leave", 0},
        {"sim_match 10; sim_goal blue self 0 0 skip; sim_match_end; sim_match_leave", 3},
        {"sim_match 10; sim_goal orange opponent 0 0; sim_match_end; sim_freeplay", 0},
    };
    for (const StreakCase& c : cases) {
        SCOPED_TRACE(c.commands);
        run("sim_menu");
        setCvar("ostrel_win_streak", "2");
        run(c.commands);
        EXPECT_EQ(cvarInt("ostrel_win_streak"), c.streak);
    }
}

// Leaving a match destroys its game event, and every player goes with it: the handler finds no
// game state and pays nothing.
TEST_F(GameStates, PlayersRemovedAtTeardownPayNothing) {
    for (const char* before : {"sim_match 10", "sim_match 10; sim_match_end"}) {
        SCOPED_TRACE(before);
        run(before);
        mark();
        run("sim_match_leave");
        EXPECT_EQ(count(logsSinceMark(), "Server was null in onPlayerRemoved"), 3);
        EXPECT_THAT(toastsSinceMark(), IsEmpty());
    }
}

// The local player removed while the match is still current, with the leave penalised: the
// handler does not ask who left, so the player is paid for abandoning the match.
TEST_F(GameStates, LocalPlayerRemovedWithAPenaltyIsPaidAsForAnotherPlayer) {
    run("sim_match 10");
    mark();
    run("sim_player_left 250 self");
    EXPECT_THAT(toastsSinceMark(), ElementsAre(HasSubstr("900 points for teammate abandoning!")));
    EXPECT_EQ(count(logsSinceMark(), "Server was null in onPlayerRemoved"), 2);
}

}  // namespace
}  // namespace ostrel_test

// Match result rewards: ranked wins, the streak and its bonus, and the failure lines.

#include <gmock/gmock.h>

#include <limits>

#include "economy_fixture.h"

namespace {

using ostrel_test::PluginMembers;
using ostrel_test::PluginTest;
using ostrel_test::writeMembers;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

const char kWinToast[] =
    "Points awarded! | You've been awarded 250 points for winning a ranked match! | type 1 | "
    "texture default | 3.5 s | 290 x 60";
const char kBonusToast[] =
    "Points awarded! | You've been awarded 500 points for win streak bonus! | type 1 | texture "
    "default | 3.5 s | 290 x 60";

struct MatchCase {
    const char* name;
    int playlist;
    int blueGoals;
    int orangeGoals;
    // 0 is blue and 1 is orange; 2 stands for a player on neither team, who loses whatever the
    // score.
    int playerTeam;
    int streakBefore;
    int pointsGained;
    int streakAfter;
};

// A ranked win pays 250, and from the third win in a row a flat 500 more, so a streak of 2 or of 9
// before the match both give 750. Blue has to be strictly ahead to win, so 2:2 is a win for
// orange. A ranked loss sets the streak to 0, while playlists other than 10, 11 and 13 leave it
// alone.
const MatchCase kMatches[] = {
    {"FirstWin", 10, 1, 0, 0, 0, 250, 1},
    {"SecondWinNoBonusYet", 11, 0, 2, 1, 1, 250, 2},
    {"ThirdWinEarnsTheBonus", 13, 3, 1, 0, 2, 750, 3},
    {"LaterWinBonusIsFlat", 10, 1, 0, 0, 9, 750, 10},
    {"TieGoesToOrange", 11, 2, 2, 1, 1, 250, 2},
    {"TieLosesForBlue", 11, 2, 2, 0, 4, 0, 0},
    {"Loss", 10, 0, 1, 0, 4, 0, 0},
    {"TeamNeitherBlueNorOrangeLoses", 10, 1, 0, 2, 4, 0, 0},
    {"Playlist12IsNotCompetitive", 12, 1, 0, 0, 4, 0, 4},
    {"CasualIsNotCompetitive", 0, 1, 0, 0, 4, 0, 4},
};

class MatchResultTest : public PluginTest, public testing::WithParamInterface<MatchCase> {
protected:
    // writeMembers sets every member but the storage, so the change is made on a fresh copy of the
    // current values; a default one would wipe the state of the running match.
    void allowQueue() {
        PluginMembers members = plugin();
        members.queueAllowed = true;
        writeMembers(host().plugin(), members);
    }
};

TEST_P(MatchResultTest, EndAndTeardownSettleTheStreak) {
    const MatchCase& c = GetParam();
    startSettled();
    setCvar("ostrel_win_streak", std::to_string(c.streakBefore));
    setCvar("ostrel_points", "1000");
    game().enterMatch(c.playlist, true);
    game().setPlayerTeam(c.playerTeam);
    for (int i = 0; i < c.blueGoals; ++i) {
        // Goals are credited to a teammate, not to the player: the test runs on a Wednesday, and
        // an own goal would add the weekday bonus to the 1000 points checked below.
        game().scoreMatchGoal(0, host::Scorer::Mate, 0.0f, 100.0f);
    }
    for (int i = 0; i < c.orangeGoals; ++i) {
        game().scoreMatchGoal(1, host::Scorer::Opponent, 0.0f, 100.0f);
    }
    mark();
    // A queue still allowed from before is withdrawn by the match's end, and again by its teardown.
    allowQueue();
    game().endMatch();
    EXPECT_FALSE(plugin().queueAllowed) << "after the end of the match";
    // The end of the match has just cleared the flag, so it is set again to show that the teardown
    // clears it by itself.
    allowQueue();
    game().leaveMatch();
    EXPECT_FALSE(plugin().queueAllowed) << "after the teardown";

    EXPECT_EQ(cvarInt("ostrel_points"), 1000 + c.pointsGained);
    EXPECT_EQ(cvarInt("ostrel_win_streak"), c.streakAfter);
    // The order matters in the comparison: the toast for the win comes before the one for the
    // streak bonus.
    std::vector<std::string> toasts;
    if (c.pointsGained > 0) {
        toasts.push_back(kWinToast);
    }
    if (c.pointsGained > 250) {
        toasts.push_back(kBonusToast);
    }
    EXPECT_EQ(toastsSinceMark(), toasts);

    const bool competitive = c.playlist == 10 || c.playlist == 11 || c.playlist == 13;
    EXPECT_THAT(logsStartingWith("Not in competitive, not awarding points ["),
                SizeIs(competitive ? 0 : 1));
    const std::string teardown = std::string("GameEvent_Soccar_TA destroyed, didJustWin is ") +
                                 (c.pointsGained > 0 ? "true" : "false") +
                                 ", gamePlayedWasCompetitive is " +
                                 (competitive ? "true" : "false") + " [";
    EXPECT_THAT(logsStartingWith(teardown), SizeIs(1));
    // The teardown logs both flags first and then clears them, so that nothing carries over into
    // the next match.
    EXPECT_FALSE(plugin().didJustWin);
    EXPECT_FALSE(plugin().gamePlayedWasCompetitive);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MatchResultTest, testing::ValuesIn(kMatches),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class MatchFlowTest : public PluginTest {};

TEST_F(MatchFlowTest, WinAwardsComeBeforeTheStreakRises) {
    startSettled();
    setCvar("ostrel_win_streak", "2");
    game().enterMatch(13, true);
    // Scored before the mark, because an own goal on a Wednesday earns an award too, and its log
    // line would be counted with the two expected ones.
    game().scoreMatchGoal(0, host::Scorer::Self, 0.0f, 100.0f);
    mark();
    game().endMatch();
    const auto awards = logsStartingWith("Awarded ");
    // Stops the test on a wrong count, since the next lines index into the vector.
    ASSERT_THAT(awards, SizeIs(2));
    EXPECT_THAT(awards[0], StartsWith("Awarded 250 points for winning a ranked match!, loudly ["));
    EXPECT_THAT(awards[1], StartsWith("Awarded 500 points for win streak bonus!, loudly ["));
    // The flag stays set until the teardown, which needs it to tell a finished win from a match
    // left early.
    EXPECT_TRUE(plugin().didJustWin);
}

TEST_F(MatchFlowTest, StartRecordsTheKindOfMatchAndClearsTheRefund) {
    startSettled();
    PluginMembers members = plugin();
    members.refundAmount = 1000;
    writeMembers(host().plugin(), members);
    game().enterMatch(11, true);
    EXPECT_EQ(plugin().refundAmount, 0);
    EXPECT_TRUE(plugin().gamePlayedWasCompetitive);
    EXPECT_THAT(logsStartingWith("Joining a competitive match! ["), SizeIs(2)) << "one per team";

    mark();
    game().enterMatch(12, true);
    EXPECT_FALSE(plugin().gamePlayedWasCompetitive);
    EXPECT_THAT(logsStartingWith("Joining a non-competitive match! ["), SizeIs(2));
}

TEST_F(MatchFlowTest, LeavingACompetitiveMatchEarlyBreaksTheStreak) {
    startSettled();
    setCvar("ostrel_win_streak", "3");
    game().enterMatch(10, true);
    // There is no endMatch before this, so didJustWin is still false when the competitive match is
    // torn down, and the streak goes to 0.
    game().leaveMatch();
    EXPECT_EQ(cvarInt("ostrel_win_streak"), 0);
}

TEST_F(MatchFlowTest, PointsAndStreakStopAtTheirLimits) {
    startSettled();
    const std::string max = std::to_string(std::numeric_limits<std::int32_t>::max());
    setCvar("ostrel_points", max);
    setCvar("ostrel_win_streak", max);
    // Both variables start at 2147483647, where adding even 1 would overflow a 32-bit integer. The
    // win has to leave them there instead of wrapping to a negative value.
    game().enterMatch(10, true);
    game().scoreMatchGoal(0, host::Scorer::Self, 0.0f, 100.0f);
    game().endMatch();
    EXPECT_EQ(host().cvarValue("ostrel_points"), max);
    EXPECT_EQ(host().cvarValue("ostrel_win_streak"), max);
}

struct BrokenLookup {
    host::Breakage breakage;
    const char* line;
};

TEST_F(MatchFlowTest, MissingGameObjectsEndTheHandlerWithTheirLine) {
    // Each case breaks one lookup of the match-end handler, which must log its line and return
    // before it awards points or touches the streak.
    const BrokenLookup cases[] = {
        {host::Breakage::GameState, "Server was null in onMatchEnded"},
        {host::Breakage::Playlist, "Playlist was null in onMatchEnded"},
        {host::Breakage::Teams, "Teams count was not 2 in onMatchEnded"},
        {host::Breakage::OrangeTeam, "Blue or orange team was null in onMatchEnded"},
        {host::Breakage::Controller, "PlayerControllerWrapper is null in onMatchEnded"},
        {host::Breakage::Pri, "PRIWrapper is null in onMatchEnded"},
    };
    startSettled();
    setCvar("ostrel_win_streak", "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        game().repairLookups();
        game().enterMatch(10, true);
        // With this goal and a streak of 2 the match would pay 250 + 500, so a handler that
        // carried on despite the failure would show up in the toasts.
        game().scoreMatchGoal(0, host::Scorer::Self, 0.0f, 100.0f);
        // Broken only now, because joining the match and scoring need working lookups; the repair
        // below comes before the menu for the same reason.
        game().breakLookup(c.breakage);
        mark();
        game().endMatch();
        EXPECT_THAT(logsSinceMark(), ElementsAre(c.line));
        EXPECT_THAT(toastsSinceMark(), IsEmpty());
        EXPECT_EQ(cvarInt("ostrel_win_streak"), 2);
        EXPECT_FALSE(plugin().didJustWin);
        game().repairLookups();
        game().enterMenu();
        // Leaving a ranked match without a recorded win breaks the streak, so it is put back for
        // the next case.
        setCvar("ostrel_win_streak", "2");
    }
}

}  // namespace

// In-match bonuses: the Wednesday goal, shot accuracy, a player leaving, a perfect training pack.

#include <gmock/gmock.h>

#include "economy_fixture.h"

namespace {

using ostrel_test::PluginTest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// Called by hand in the 500 ms test, which has to choose the delay between a round's end and the
// training's end itself.
constexpr const char* kRoundFinished =
    "Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished";
constexpr const char* kEndTraining = "Function TAGame.GameEvent_TrainingEditor_TA.EndTraining";

class BonusTest : public PluginTest {
protected:
    // Returns a difference, so points from earlier steps of the same test do not count. A host
    // must already be started, since cvarInt reads through it.
    int pointsGainedBy(const std::function<void()>& play) {
        const int before = cvarInt("ostrel_points");
        play();
        return cvarInt("ostrel_points") - before;
    }
};

// ---- Wednesday goal -----------------------------------------------------------------------------

struct GoalCase {
    // Ends the generated test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::int64_t day;
    bool online;
    host::Scorer scorer;
    int gained;
};

// Each row after the first changes one condition of the paying row (scorer, day or online), so a
// failing case points at the condition that was ignored.
const GoalCase kGoals[] = {
    {"OwnOnlineGoalOnWednesday", ostrel_test::kWednesdayNoon, true, host::Scorer::Self, 25},
    {"TeammateGoal", ostrel_test::kWednesdayNoon, true, host::Scorer::Mate, 0},
    {"OpponentGoal", ostrel_test::kWednesdayNoon, true, host::Scorer::Opponent, 0},
    {"OwnGoalOnTuesday", ostrel_test::kTuesdayNoon, true, host::Scorer::Self, 0},
    {"OwnGoalOffline", ostrel_test::kWednesdayNoon, false, host::Scorer::Self, 0},
};

class WednesdayGoalTest : public BonusTest, public testing::WithParamInterface<GoalCase> {};

TEST_P(WednesdayGoalTest, OnlyTheOwnOnlineGoalOnWednesdayPays) {
    const GoalCase& c = GetParam();
    startSettled(c.day);
    // 25 differs from the default of 10, so the expected gain also shows that the amount is read
    // from this variable.
    setCvar("ostrel_points_goal_weekday", "25");
    game().enterMatch(0, c.online);
    mark();
    EXPECT_EQ(pointsGainedBy([&] { game().scoreMatchGoal(0, c.scorer, 0.0f, 100.0f); }), c.gained);
    EXPECT_THAT(toastsSinceMark(), SizeIs(c.gained > 0 ? 1 : 0));
    if (c.gained > 0) {
        EXPECT_EQ(toastsSinceMark()[0],
                  "Points awarded! | You've been awarded 25 points for scoring a goal on "
                  "Wednesday | type 1 | texture default | 3.5 s | 290 x 60");
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, WednesdayGoalTest, testing::ValuesIn(kGoals),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- Shot accuracy ------------------------------------------------------------------------------

struct ShotCase {
    int quadrantSize;
    float x;
    float z;
    bool pays;
};

TEST_F(BonusTest, ShotsIntoTheTargetCornersPay) {
    // The rows fit a goal that reaches 892 to either side and is 642 high, with the size as a
    // percentage of both. At size 20 a shot must be further out than 892 - 178.4 = 713.6, so 800
    // pays and 700 does not, and lower than 128.4 or higher than 513.6, so 321 does not pay. The
    // limits themselves lie outside the target: at size 50, x = 446 and z = 321 both fail.
    const ShotCase shots[] = {
        {20, 800.0f, 100.0f, true},                                // low corner
        {20, -800.0f, 600.0f, true},                               // high corner, the other side
        {20, 800.0f, 321.0f, false},                               // middle height
        {20, 700.0f, 100.0f, false},                               // not far enough out
        {20, 700.0f, 600.0f, false}, {50, 447.0f, 320.0f, true},   // half the goal is target
        {50, 447.0f, 322.0f, true},  {50, 447.0f, 321.0f, false},  // exactly on the middle line
        {50, 446.0f, 100.0f, false},                               // exactly on the inner edge
        {0, 892.0f, 0.0f, false},                                  // no target at all
        {0, 891.0f, 1.0f, false},    {100, 1.0f, 321.0f, true},    // the whole goal is target
        {100, 0.0f, 321.0f, false},
    };
    startSettled();
    // With 100 rounds the thirteen goals cannot complete the pack, so the bonus of 30 for a
    // perfect pack never mixes with the 10 for accuracy.
    game().enterCustomTraining(100);
    for (const ShotCase& shot : shots) {
        SCOPED_TRACE(testing::Message()
                     << "size " << shot.quadrantSize << " at " << shot.x << ", " << shot.z);
        setCvar("ostrel_quadrant_size", std::to_string(shot.quadrantSize));
        mark();
        EXPECT_EQ(pointsGainedBy([&] { game().scoreGoal(shot.x, shot.z); }), shot.pays ? 10 : 0);
        // The line is expected for paying and non-paying shots alike, so a gain of 0 means the
        // shot was examined and turned down, not skipped.
        EXPECT_THAT(logsStartingWith("Goal scored at x: "), SizeIs(1));
    }
}

TEST_F(BonusTest, GoalLineShowsShortestNumbersAndPercentages) {
    startSettled();
    game().enterCustomTraining(5);
    mark();
    // The sign of x is dropped, so both sides of the goal read alike: 446 / 892 is 50% and 160.5 /
    // 642 is 25%.
    game().scoreGoal(-446.0f, 160.5f);
    EXPECT_THAT(logsStartingWith("Goal scored at x: 446 (50%), z: 160.5 (25%) (target 20%) ["),
                SizeIs(1));
}

TEST_F(BonusTest, ShotsOutsideTheGoalOrOutsideTrainingAreNotExamined) {
    startSettled();
    game().enterCustomTraining(5);
    mark();
    // This shot and the next are each out by 1 on a single axis (892 wide, 642 high), so both
    // limits are tested separately.
    game().scoreGoal(893.0f, 100.0f);
    game().scoreGoal(800.0f, 643.0f);
    game().enterFreeplay();
    // In training this shot would pay, so freeplay is the only reason for it to go unexamined.
    game().scoreGoal(800.0f, 100.0f);
    EXPECT_THAT(logsStartingWith("Goal scored at"), IsEmpty());
}

TEST_F(BonusTest, GoalsDuringReplayPlaybackAreIgnored) {
    startSettled();
    game().enterCustomTraining(5);
    host().callGameFunction("Function GameEvent_Soccar_TA.ReplayPlayback.BeginState");
    EXPECT_TRUE(plugin().inReplayPlayback);
    mark();
    EXPECT_EQ(pointsGainedBy([&] { game().scoreGoal(800.0f, 100.0f); }), 0);
    EXPECT_THAT(logsStartingWith("Goal scored at"), IsEmpty());

    host().callGameFunction("Function GameEvent_Soccar_TA.ReplayPlayback.EndState");
    // The same shot now pays, which shows that the 0 above came from the playback state alone.
    EXPECT_EQ(pointsGainedBy([&] { game().scoreGoal(800.0f, 100.0f); }), 10);
}

// ---- A player leaving ---------------------------------------------------------------------------

TEST_F(BonusTest, PlayerLeavingPaysByTimeRemaining) {
    struct LeaveCase {
        float secondsRemaining;
        bool overtime;
        int gained;
    };
    // The limit is 210 seconds and belongs to the lower award: 210.0 pays 100. 210.5 pays 900, so
    // the fraction must not be cut off before the comparison. In overtime the time does not
    // matter, and even 300 seconds pay 100.
    const LeaveCase leaves[] = {{211.0f, false, 900},
                                {210.5f, false, 900},
                                {210.0f, false, 100},
                                {30.0f, false, 100},
                                {300.0f, true, 100}};
    startSettled();
    game().enterMatch(10, true);
    for (const LeaveCase& leave : leaves) {
        SCOPED_TRACE(leave.secondsRemaining);
        mark();
        EXPECT_EQ(pointsGainedBy(
                      [&] { game().playerLeft(leave.secondsRemaining, leave.overtime, true); }),
                  leave.gained);
        EXPECT_THAT(
            toastsSinceMark(),
            ElementsAre(
                "Points awarded! | You've been awarded " + std::to_string(leave.gained) +
                " points for teammate abandoning! | type 1 | texture default | 3.5 s | 290 x 60"));
    }
}

TEST_F(BonusTest, PlayerLeavingWithoutPenaltyOrInAReplayPaysNothing) {
    startSettled();
    game().enterMatch(10, true);
    mark();
    // 250 seconds outside overtime would pay 900, so only the last argument, false for no penalty,
    // can make this 0. The replay case below passes true to leave the replay as the only reason.
    EXPECT_EQ(pointsGainedBy([&] { game().playerLeft(250.0f, false, false); }), 0);
    EXPECT_THAT(logsStartingWith("A player left the match, but no penalty should be applied ["),
                SizeIs(1));

    game().enterReplay();
    mark();
    EXPECT_EQ(pointsGainedBy([&] { game().playerLeft(250.0f, false, true); }), 0);
    EXPECT_THAT(logsStartingWith("A player left the match, but we're in a replay ["), SizeIs(1));
}

// ---- Training pack ------------------------------------------------------------------------------

TEST_F(BonusTest, PerfectPackPaysThirty) {
    startSettled();
    game().enterCustomTraining(2);
    // A shot at x = 0 is outside the corner targets, so neither goal earns the accuracy bonus and
    // the 30 below is the pack's alone.
    game().scoreGoal(0.0f, 100.0f);
    mark();
    EXPECT_EQ(pointsGainedBy([&] { game().scoreGoal(0.0f, 100.0f); }), 30);
    EXPECT_THAT(logsStartingWith("Training ended with score 2, total rounds 2 ["), SizeIs(1));
    EXPECT_THAT(logsStartingWith("Awarded 30 points for 100%%ing training!, loudly ["), SizeIs(1));
    EXPECT_THAT(
        toastsSinceMark(),
        ElementsAre("Points awarded! | You've been awarded 30 points "
                    "for 100%%ing training! | type 1 | texture default | 3.5 s | 290 x 60"));
}

TEST_F(BonusTest, PackWithAMissLogsTheScoreButPaysNothing) {
    startSettled();
    game().enterCustomTraining(2);
    game().scoreGoal(0.0f, 100.0f);
    mark();
    // The miss uses up the second and last round, so the pack ends in time but with a score of 1
    // out of 2.
    EXPECT_EQ(pointsGainedBy([&] { game().missTrainingRound(); }), 0);
    EXPECT_THAT(logsStartingWith("Training ended with score 1, total rounds 2 ["), SizeIs(1));
}

TEST_F(BonusTest, TrainingEndCountsOnlyWithin500msOfTheLastRound) {
    startSettled();
    game().enterCustomTraining(3);
    // The limit is exclusive: an end 499 ms after the round counts, one at exactly 500 ms does
    // not. Each pass finishes a round again, so the delay is measured afresh, and one of the two
    // log lines must appear without the other.
    for (const auto& [delay, counts] : {std::pair{0.499, true}, std::pair{0.5, false}}) {
        SCOPED_TRACE(delay);
        host().callGameFunction(kRoundFinished);
        host().advance(delay);
        mark();
        host().callGameFunction(kEndTraining);
        EXPECT_THAT(logsStartingWith("Training ended with score 0, total rounds 3 ["),
                    SizeIs(counts ? 1 : 0));
        EXPECT_THAT(logsStartingWith("Training ended, but not <500ms after eventroundfinish ["),
                    SizeIs(counts ? 0 : 1));
    }
}

TEST_F(BonusTest, LeavingAPackMidwayPaysNothing) {
    startSettled();
    game().enterCustomTraining(3);
    game().scoreGoal(0.0f, 100.0f);
    // Five seconds put the end of training well past the 500 ms limit, as when a player quits
    // between rounds.
    host().advance(5.0);
    mark();
    EXPECT_EQ(pointsGainedBy([&] { game().leaveTraining(); }), 0);
    EXPECT_THAT(logsStartingWith("Training ended, but not <500ms after eventroundfinish ["),
                SizeIs(1));
}

}  // namespace

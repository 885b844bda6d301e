// The game model driven through its console commands: which game functions run for each change,
// what the queries report in each state, the breakage knobs and the refusal of bad words.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/game.h"
#include "host/host.h"

namespace {

using pluginsdk::detail::ServerObject;
using ::testing::ElementsAreArray;

// These strings are compared whole with the entries the host records, so one changed character
// fails a case even though the function ran. The two replay names carry no TAGame part, unlike the
// rest.
const std::string kTicker = "Function TAGame.GFxHUD_TA.HandleStatTickerMessage";
const std::string kHitGoal = "Function TAGame.Ball_TA.OnHitGoal";
const std::string kReplayBegin = "Function GameEvent_Soccar_TA.ReplayPlayback.BeginState";
const std::string kReplayEnd = "Function GameEvent_Soccar_TA.ReplayPlayback.EndState";
const std::string kTeamBegin = "Function TAGame.Team_TA.PostBeginPlay";
const std::string kMatchEnded = "Function TAGame.GameEvent_Soccar_TA.EventMatchEnded";
const std::string kDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
const std::string kPlayerRemoved = "Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved";
const std::string kRoundFinished = "Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished";
const std::string kEndTraining = "Function TAGame.GameEvent_TrainingEditor_TA.EndTraining";

// The game functions that one console line runs.
std::vector<std::string> functionsRunBy(host::Host& host, const std::string& line) {
    // The host's list keeps growing across commands, so the length is taken before the line runs.
    // If it holds 2 entries before and 3 after, only the entry at index 2 is returned and the
    // calls made by the setup are left out.
    const auto before = host.gameFunctionsCalled().size();
    host.execute(line);
    // Read again after the line has run, because the new entries exist only now. What is returned
    // is a copy, so later commands cannot alter a result already taken.
    const auto& all = host.gameFunctionsCalled();
    // This relies on the list never being shortened while a line runs; a shorter list would put
    // the start past the end. The cast supplies the signed offset that iterator arithmetic
    // expects.
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

// The setup runs first and its calls are not counted; only those of the action must match. The
// name becomes part of the gtest test name, so it has to be unique within the table and use only
// characters valid there.
struct FunctionCase {
    const char* name;
    const char* setup;
    const char* action;
    // The full list in order: an extra, missing or swapped call fails the case. An empty list
    // demands that nothing runs at all.
    std::vector<std::string> expected;
};

// gtest prints the parameter of a failing case through this operator. It has to stay in the type's
// own namespace to be found.
std::ostream& operator<<(std::ostream& out, const FunctionCase& c) {
    return out << c.setup << " then " << c.action;
}

class GameFunctionOrder : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(GameFunctionOrder, RunsWhatTheGameWouldRun) {
    // Each case builds its own host, so its setup line alone decides the state from which the
    // action starts.
    host::Host host;
    host.execute(GetParam().setup);
    EXPECT_THAT(functionsRunBy(host, GetParam().action), ElementsAreArray(GetParam().expected));
}

// A goal with its replay runs the hit-goal function twice, the second time between replay begin
// and end; "skip" drops that second hit, and "leave" drops the end as well. A match removes three
// players: usually all after the game event is destroyed, but with "self" one goes before it and
// two after. A pack runs its end function once: a pack of 1 that has been missed already ended
// during the setup, so leaving it only destroys the event, while a pack left midway ends first and
// is destroyed next.
INSTANTIATE_TEST_SUITE_P(
    Changes, GameFunctionOrder,
    ::testing::Values(
        FunctionCase{
            "MatchStartCreatesTwoTeams", "sim_menu", "sim_match 10", {kTeamBegin, kTeamBegin}},
        FunctionCase{"MatchGoalThenItsReplay",
                     "sim_match 10",
                     "sim_goal blue self 800 100",
                     {kTicker, kHitGoal, kReplayBegin, kHitGoal, kReplayEnd}},
        FunctionCase{"MatchGoalWithItsReplaySkipped",
                     "sim_match 10",
                     "sim_goal blue self 800 100 skip",
                     {kTicker, kHitGoal, kReplayBegin, kReplayEnd}},
        FunctionCase{"LeavingDuringAGoalReplayNeverEndsIt",
                     "sim_match 10",
                     "sim_goal blue self 800 100 leave",
                     {kTicker, kHitGoal, kReplayBegin, kDestroyed, kPlayerRemoved, kPlayerRemoved,
                      kPlayerRemoved}},
        FunctionCase{
            "StatEventOtherThanAGoal", "sim_match 10", "sim_stat epicsave mate", {kTicker}},
        FunctionCase{
            "FreeplayCreatesTwoTeams", "sim_menu", "sim_freeplay", {kTeamBegin, kTeamBegin}},
        FunctionCase{
            "TrainingCreatesTwoTeams", "sim_menu", "sim_playlist 19", {kTeamBegin, kTeamBegin}},
        FunctionCase{"CustomTrainingCreatesTwoTeams",
                     "sim_menu",
                     "sim_training 2",
                     {kTeamBegin, kTeamBegin}},
        FunctionCase{"AReplayCreatesNoTeams", "sim_menu", "sim_replay", {}},
        FunctionCase{"LoadingMatchStillCreatesTwoTeams",
                     "sim_menu",
                     "sim_match 10 nostate",
                     {kTeamBegin, kTeamBegin}},
        FunctionCase{"LeavingFreeplayForAMatch",
                     "sim_freeplay",
                     "sim_match 11 offline",
                     {kDestroyed, kTeamBegin, kTeamBegin}},
        FunctionCase{"MatchEnd", "sim_match 13", "sim_match_end", {kMatchEnded}},
        // The game event goes with its three players.
        FunctionCase{"LeaveAfterTheEnd",
                     "sim_match 13; sim_match_end",
                     "sim_match_leave",
                     {kDestroyed, kPlayerRemoved, kPlayerRemoved, kPlayerRemoved}},
        FunctionCase{"LeaveBeforeTheEnd",
                     "sim_match 13",
                     "sim_match_leave",
                     {kDestroyed, kPlayerRemoved, kPlayerRemoved, kPlayerRemoved}},
        FunctionCase{"LocalPlayerRemovedFromTheMatch",
                     "sim_match 13",
                     "sim_player_left 250 self",
                     {kPlayerRemoved, kDestroyed, kPlayerRemoved, kPlayerRemoved}},
        FunctionCase{"PlayerLeft", "sim_match 10", "sim_player_left 120", {kPlayerRemoved}},
        FunctionCase{"TrainingGoalFinishesTheRound",
                     "sim_training 3",
                     "sim_goal 800 100",
                     {kHitGoal, kRoundFinished}},
        FunctionCase{"LastRoundEndsThePack",
                     "sim_training 2; sim_goal 0 0",
                     "sim_miss",
                     {kRoundFinished, kEndTraining}},
        FunctionCase{"LeavingAFinishedPack", "sim_training 1; sim_miss", "sim_menu", {kDestroyed}},
        FunctionCase{"LeavingAPackMidway",
                     "sim_training 3; sim_miss",
                     "sim_training_end",
                     {kEndTraining, kDestroyed}},
        FunctionCase{"SwitchingFromAPackMidway",
                     "sim_training 3",
                     "sim_freeplay",
                     {kEndTraining, kDestroyed, kTeamBegin, kTeamBegin}},
        FunctionCase{"FreeplayGoal", "sim_freeplay", "sim_goal -300 500", {kHitGoal}},
        FunctionCase{"LeavingAReplayDestroysItsGameEvent",
                     "sim_replay",
                     "sim_playlist 19",
                     {kDestroyed, kTeamBegin, kTeamBegin}},
        FunctionCase{"OfflineGameToMenu", "sim_playlist 24", "sim_menu", {kDestroyed}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- Queries in each state ------------------------------------------------------------------

struct StateCase {
    // Several commands may be joined with semicolons; the checks look only at the state after the
    // last one.
    const char* commands;
    host::GameMode mode;
    // The rows fill these five flags by position, so two swapped values still compile. Keep this
    // order when adding a row.
    bool inGame, online, freeplay, replay, customTraining;
    // The sign also picks the branch of the test: a negative value expects both the state and the
    // controller to be null, any other is compared with the playlist's id.
    int playlistId;  // -1: no game state
};

std::ostream& operator<<(std::ostream& out, const StateCase& c) {
    return out << c.commands;
}

class StateQueries : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateQueries, ReportTheState) {
    const StateCase& c = GetParam();
    host::Host host;
    host.execute(c.commands);
    host::Game& game = host.game();
    EXPECT_EQ(game.mode(), c.mode);
    // Being in a game and being in an online game are separate answers: "sim_match 11" is online
    // and not in game, while "sim_match 12 offline" is the reverse. A replay is neither.
    EXPECT_EQ(game.isInGame(), c.inGame);
    EXPECT_EQ(game.isInOnlineGame(), c.online);
    EXPECT_EQ(game.isInFreeplay(), c.freeplay);
    EXPECT_EQ(game.isInReplay(), c.replay);
    EXPECT_EQ(game.isInCustomTraining(), c.customTraining);
    ServerObject* state = game.currentGameState();
    // Without a state there is nothing further to look into, and the checks below would
    // dereference a null pointer, so this branch returns early.
    if (c.playlistId < 0) {
        EXPECT_EQ(state, nullptr);
        EXPECT_EQ(game.playerController(), nullptr);
        return;
    }
    // ASSERT rather than EXPECT, because the following lines read through the pointer and must not
    // run when it is null.
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->playlist, nullptr);
    EXPECT_EQ(state->playlist->playlistId, c.playlistId);
    ASSERT_NE(game.playerController(), nullptr);
    EXPECT_NE(game.playerController()->pri, nullptr);
    // Training data must exist exactly in custom training. The playlist id does not decide it:
    // "sim_replay 21" and "sim_training 5" both report 21, yet only the second has the data.
    EXPECT_EQ(game.trainingData() != nullptr, c.customTraining);
}

using host::GameMode;
// The first and last rows pass through another state on their way to the menu, which shows that
// the old state is dropped. Without a number, freeplay reports playlist 8 and a replay 10; a
// number given replaces that. The 5 in "sim_training 5" is the number of rounds, not a playlist.
// An ended match remains in Match mode until it is left.
INSTANTIATE_TEST_SUITE_P(
    EachState, StateQueries,
    ::testing::Values(
        StateCase{"sim_freeplay; sim_menu", GameMode::Menu, false, false, false, false, false, -1},
        StateCase{"sim_freeplay", GameMode::Freeplay, true, false, true, false, false, 8},
        StateCase{"sim_freeplay 19", GameMode::Freeplay, true, false, true, false, false, 19},
        StateCase{"sim_playlist 24", GameMode::OfflineGame, true, false, false, false, false, 24},
        StateCase{"sim_training 5", GameMode::CustomTraining, true, false, false, false, true, 21},
        StateCase{"sim_replay", GameMode::Replay, false, false, false, true, false, 10},
        StateCase{"sim_replay 21", GameMode::Replay, false, false, false, true, false, 21},
        StateCase{"sim_match 11", GameMode::Match, false, true, false, false, false, 11},
        StateCase{"sim_match 12 offline", GameMode::Match, true, false, false, false, false, 12},
        StateCase{"sim_match 13; sim_match_end", GameMode::Match, false, true, false, false, false,
                  13},
        StateCase{"sim_match 13; sim_match_leave", GameMode::Menu, false, false, false, false,
                  false, -1}));

// ---- A match: teams, players, scores and the leave penalty ----------------------------------

TEST(Match, KeepsItsObjectsAndCountsGoalsPerTeam) {
    host::Host host;
    host.execute("sim_match 10");
    host::Game& game = host.game();
    // The raw pointers are taken before any change so that the end of the test can compare
    // identity, not just content.
    ServerObject* state = game.currentGameState();
    auto* controller = game.playerController();
    ASSERT_NE(state, nullptr);
    // Stops the test here if the count is wrong, since both slots are indexed below.
    ASSERT_EQ(state->teams.size(), 2u);
    EXPECT_EQ(state->teams[0]->teamIndex, 0);
    EXPECT_EQ(state->teams[1]->teamIndex, 1);
    EXPECT_EQ(controller->pri->teamNum, 0) << "the local player starts on blue";
    auto* pri = controller->pri;

    // A goal counts for the team named in the command, whoever scores. Blue gets 1 from self;
    // orange gets 1 from the opponent and 1 from the mate on the next line, which gives the 1 to 2
    // checked below.
    host.execute("sim_goal blue self 800 100; sim_goal orange opponent -50 300");
    host.execute("sim_goal orange mate 0 0; sim_team 7; sim_player_left 30");
    host.execute("sim_match_end");

    EXPECT_EQ(game.currentGameState(), state) << "objects stay put while the match lasts";
    EXPECT_EQ(game.playerController(), controller);
    EXPECT_EQ(controller->pri, pri);
    // Read through the pointer saved at the start: changing team updates the existing object
    // instead of replacing it.
    EXPECT_EQ(pri->teamNum, 7);
    EXPECT_EQ(state->teams[0]->score, 1);
    EXPECT_EQ(state->teams[1]->score, 2);
    EXPECT_TRUE(game.matchOver());
    EXPECT_TRUE(
        host.transcript().contains(host::LineKind::Game, "goal for blue by self at x 800 z 100"));
    EXPECT_TRUE(host.transcript().contains(host::LineKind::Game, "match ended, blue 1 orange 2"));
}

struct LeaveCase {
    const char* match;
    const char* leave;
    // Compared for exact equality, which works because the values used, 12.5 included, have exact
    // binary forms. A value such as 0.1 could differ after parsing.
    float remaining;
    unsigned long overtime;
    // Expected only when the match is online and the command does not say "nopenalty".
    bool penalty;
};

std::ostream& operator<<(std::ostream& out, const LeaveCase& c) {
    return out << c.match << "; " << c.leave;
}

class PlayerLeft : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PlayerLeft, SetsTimeOvertimeAndPenalty) {
    const LeaveCase& c = GetParam();
    host::Host host;
    host.execute(c.match);
    host.execute(c.leave);
    ServerObject* state = host.game().currentGameState();
    // A player leaving must not end the state; the three fields are read from it afterwards.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->gameTimeRemaining, c.remaining);
    EXPECT_EQ(state->overtime, c.overtime);
    EXPECT_EQ(state->leaveMatchPenalty, c.penalty);
}

// The two option words act independently: "nopenalty overtime" gives overtime 1 and no penalty.
// The last two rows omit "nopenalty" and still expect none, because an offline match and a replay
// never apply it.
INSTANTIATE_TEST_SUITE_P(
    Leaves, PlayerLeft,
    ::testing::Values(LeaveCase{"sim_match 10", "sim_player_left 211", 211.0f, 0, true},
                      LeaveCase{"sim_match 10", "sim_player_left 0 overtime", 0.0f, 1, true},
                      LeaveCase{"sim_match 10", "sim_player_left 12.5 nopenalty", 12.5f, 0, false},
                      LeaveCase{"sim_match 1", "sim_player_left 90 nopenalty overtime", 90.0f, 1,
                                false},
                      LeaveCase{"sim_match 10 offline", "sim_player_left 211", 211.0f, 0, false},
                      LeaveCase{"sim_replay", "sim_player_left 211", 211.0f, 0, false}));

// ---- Custom training -----------------------------------------------------------------------

TEST(CustomTraining, CountsGoalsAndEndsAfterTheLastRound) {
    host::Host host;
    // Two of three rounds are used up: the goal raises the score to 1 and the miss uses a round
    // without scoring. One round remains for the step below.
    host.execute("sim_training 3; sim_goal 800 100; sim_miss");
    auto* training = host.game().trainingData();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->currentScore, 1);
    EXPECT_EQ(training->totalRounds, 3);

    // The third round ends the pack, so a third function follows the usual two of a training goal.
    // The pointer taken earlier is read again afterwards, so the training data has to outlive the
    // end of the pack.
    EXPECT_THAT(functionsRunBy(host, "sim_goal -800 600"),
                ElementsAreArray({kHitGoal, kRoundFinished, kEndTraining}));
    EXPECT_EQ(training->currentScore, 2);
    EXPECT_TRUE(host.game().isInCustomTraining()) << "the finished pack stays on screen";
    EXPECT_TRUE(host.transcript().contains(host::LineKind::Game,
                                           "training pack finished with score 2 of 3"));

    // Marked here so that the count below covers only the two commands sent to the finished pack.
    host.transcript().mark();
    EXPECT_THAT(functionsRunBy(host, "sim_goal 0 0"), ::testing::IsEmpty());
    EXPECT_THAT(functionsRunBy(host, "sim_miss"), ::testing::IsEmpty());
    EXPECT_EQ(host.transcript().sinceMark().size(), 2u) << "one refusal line each";
}

// ---- Breakages -----------------------------------------------------------------------------

struct BreakCase {
    // Used twice: appended to "sim_break " and taken as the test name, so it must be valid in both
    // places.
    const char* word;
    // Has to be a state in which the lookup normally yields something, because the test first
    // requires the predicate to be false.
    const char* state;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Some of them
    // read through the state or the controller, which therefore must exist in the chosen state.
    bool (*isBroken)(host::Game&);
};

std::ostream& operator<<(std::ostream& out, const BreakCase& c) {
    return out << c.word;
}

class Breakages : public ::testing::TestWithParam<BreakCase> {};

// Each breakage empties its lookup, outlives a change of state, and "none" repairs it.
TEST_P(Breakages, EmptyTheirLookupUntilRepaired) {
    const BreakCase& c = GetParam();
    host::Host host;
    host.execute(c.state);
    // Without this check, a lookup that is empty in this state anyway would pass as broken.
    EXPECT_FALSE(c.isBroken(host.game()));
    host.execute(std::string("sim_break ") + c.word);
    EXPECT_TRUE(c.isBroken(host.game()));
    host.execute(c.state);
    EXPECT_TRUE(c.isBroken(host.game())) << "after entering the state again";
    // The state is not entered again after the repair, so the lookup has to recover within the
    // current one.
    host.execute("sim_break none");
    EXPECT_FALSE(c.isBroken(host.game()));
}

// "teams" shortens the list to one entry, while "orange" and "blue" keep two slots and null one of
// them, blue being index 0. "matchmaking" is checked through the breakage flag itself, so it needs
// no game and runs from the menu.
INSTANTIATE_TEST_SUITE_P(
    Lookups, Breakages,
    ::testing::Values(
        BreakCase{"gamestate", "sim_match 10",
                  [](host::Game& g) { return g.currentGameState() == nullptr; }},
        BreakCase{"playlist", "sim_freeplay",
                  [](host::Game& g) { return g.currentGameState()->playlist == nullptr; }},
        BreakCase{"teams", "sim_match 10",
                  [](host::Game& g) { return g.currentGameState()->teams.size() == 1; }},
        BreakCase{"orange", "sim_match 10",
                  [](host::Game& g) {
                      auto& teams = g.currentGameState()->teams;
                      // The size is tested first so that a shorter list gives false instead of
                      // being indexed out of range.
                      return teams.size() == 2 && teams[0] != nullptr && teams[1] == nullptr;
                  }},
        BreakCase{"blue", "sim_match 10",
                  [](host::Game& g) {
                      auto& teams = g.currentGameState()->teams;
                      return teams.size() == 2 && teams[0] == nullptr && teams[1] != nullptr;
                  }},
        BreakCase{"matchmaking", "sim_menu",
                  [](host::Game& g) { return g.broken(host::Breakage::Matchmaking); }},
        BreakCase{"controller", "sim_match 10",
                  [](host::Game& g) { return g.playerController() == nullptr; }},
        BreakCase{"pri", "sim_match 10",
                  [](host::Game& g) { return g.playerController()->pri == nullptr; }},
        BreakCase{"training", "sim_training 4",
                  [](host::Game& g) { return g.trainingData() == nullptr; }}),
    [](const auto& testCase) { return std::string(testCase.param.word); });

// ---- Words the commands cannot use ---------------------------------------------------------

struct RefusalCase {
    // Often what makes the line unusable: "sim_goal 800 100" is accepted in training and refused
    // in a match, which needs a team and a scorer.
    const char* state;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.state << "; " << c.line;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// One console line, and the game stays exactly as it was.
TEST_P(Refusals, PrintOneLineAndChangeNothing) {
    const RefusalCase& c = GetParam();
    host::Host host;
    host.execute(c.state);
    const host::GameMode mode = host.game().mode();
    // May be null, as in the menu. The pointer itself is compared later, so a refused line must
    // not swap the state for a new one with equal content.
    ServerObject* state = host.game().currentGameState();
    // The 0 is only a placeholder when there are not two teams; the later check has the same
    // condition and never compares it.
    const int blueScore = state && state->teams.size() == 2 ? state->teams[0]->score : 0;
    // Set after the setup command, so that its output is not counted as part of the refusal.
    host.transcript().mark();

    EXPECT_THAT(functionsRunBy(host, c.line), ::testing::IsEmpty());

    const auto lines = host.transcript().sinceMark();
    // Exactly one line, and an ASSERT because the next check reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    // A refusal is reported as a Console line, unlike game events such as goals, which are written
    // as Game lines.
    EXPECT_EQ(lines[0].kind, host::LineKind::Console) << lines[0].text;
    EXPECT_EQ(host.game().mode(), mode);
    EXPECT_EQ(host.game().currentGameState(), state);
    if (state && state->teams.size() == 2) {
        EXPECT_EQ(state->teams[0]->score, blueScore);
    }
}

// The rows cover missing, extra, repeated and unknown words, numbers outside the accepted range,
// and valid lines sent in the wrong state. "nan" is refused as a position although float parsers
// commonly accept it, and "3x" shows that a number must use up its whole word. "sim_match 0
// offline" starts from a running match, so it also checks that the old match is not torn down
// before the new one is accepted.
INSTANTIATE_TEST_SUITE_P(
    BadWords, Refusals,
    ::testing::Values(
        RefusalCase{"sim_menu", "sim_menu now"}, RefusalCase{"sim_menu", "sim_playlist"},
        RefusalCase{"sim_menu", "sim_playlist -1"}, RefusalCase{"sim_menu", "sim_freeplay eight"},
        RefusalCase{"sim_menu", "sim_match 10 lan"}, RefusalCase{"sim_menu", "sim_training 0"},
        RefusalCase{"sim_menu", "sim_training 3x"},
        RefusalCase{"sim_match 10", "sim_goal purple self 800 100"},
        RefusalCase{"sim_match 10", "sim_goal blue coach 800 100"},
        RefusalCase{"sim_match 10", "sim_goal blue self nan 100"},
        RefusalCase{"sim_match 10", "sim_goal blue self 800"},
        RefusalCase{"sim_match 10", "sim_goal 800 100"},
        RefusalCase{"sim_match 10", "sim_goal blue self 800 100 later"},
        RefusalCase{"sim_menu", "sim_match 10 nostate noplaylist"},
        RefusalCase{"sim_menu", "sim_match 10 offline offline"},
        RefusalCase{"sim_menu", "sim_match 99"}, RefusalCase{"sim_match 11", "sim_match 0 offline"},
        RefusalCase{"sim_match 10", "sim_stat goal self"},
        RefusalCase{"sim_match 10", "sim_stat save"}, RefusalCase{"sim_menu", "sim_stat save self"},
        RefusalCase{"sim_match 10; sim_match_end", "sim_stat shot self"},
        RefusalCase{"sim_match 10; sim_match_end", "sim_goal blue self 800 100"},
        RefusalCase{"sim_match 10; sim_match_end", "sim_match_end"},
        RefusalCase{"sim_match 10", "sim_player_left"},
        RefusalCase{"sim_match 10", "sim_player_left -1"},
        RefusalCase{"sim_match 10", "sim_player_left 30 sometimes"},
        RefusalCase{"sim_replay", "sim_player_left 30 self"},
        RefusalCase{"sim_match 10", "sim_team 256"},
        RefusalCase{"sim_match 10", "sim_break everything"},
        RefusalCase{"sim_training 3", "sim_goal blue self 800 100"},
        RefusalCase{"sim_training 3", "sim_match_leave"}, RefusalCase{"sim_freeplay", "sim_miss"},
        RefusalCase{"sim_freeplay", "sim_training_end"},
        RefusalCase{"sim_replay", "sim_goal 800 100"}, RefusalCase{"sim_menu", "sim_goal 800 100"},
        RefusalCase{"sim_menu", "sim_match_end"}, RefusalCase{"sim_menu", "sim_player_left 30"},
        RefusalCase{"sim_menu", "sim_team 1"}));

}  // namespace

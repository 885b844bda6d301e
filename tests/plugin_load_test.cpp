// The load sequence and its timers, the two log forms, and callbacks that outlive the plugin.

#include <gmock/gmock.h>

#include <regex>

#include "economy_fixture.h"
#include "host/text_paths.h"
#include "support/cvar_lookup_spy.h"

namespace {

using ostrel_test::PluginTest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

class LoadTest : public PluginTest {};

// A load timer that finds no points variable says so once and still opens the window.
TEST_F(LoadTest, LoadTimerWithoutThePointsVariableStillOpensTheWindow) {
    start();
    ostrel::testing::CvarLookupSpy::install(*host().plugin())->hidden = {"ostrel_points"};
    mark();
    host().advance(0.1);
    // The open window then says the same in each frame it draws.
    EXPECT_THAT(logsStartingWith("Points cvar not found!"), Not(IsEmpty()));
    EXPECT_THAT(linesSinceMark(host::LineKind::Command), ElementsAre("openmenu Ostrel"));
    EXPECT_EQ(plugin().pointsAtLoad, 0);
}

TEST_F(LoadTest, LoadRunsItsStepsAndTimersInOrder) {
    start();
    const auto& lines = host().transcript().lines();
    std::vector<std::string> seen;
    for (const auto& line : lines) {
        if (line.kind == host::LineKind::Log || line.kind == host::LineKind::Command ||
            line.kind == host::LineKind::Toast) {
            seen.push_back(line.text);
        }
    }
    // At load: the storage is created, the first accumulation run finds the main menu.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0],
              "PersistentStorage: created and will store the data in " + host::utf8Of(cfgFile()));
    EXPECT_THAT(seen[1], StartsWith("Waiting 6.000000 seconds before awarding points again ["));
    EXPECT_EQ(seen.size(), 2u);

    // At 0.1 s the storage loads its file, then the window opens.
    mark();
    host().advance(0.15);
    EXPECT_THAT(linesSinceMark(host::LineKind::Log),
                ElementsAre("PersistentStorage: Loading the persistent storage cfg"));
    EXPECT_THAT(linesSinceMark(host::LineKind::Command), ElementsAre("openmenu Ostrel"));

    // At 2.0 s the first daily check finds the never-reset limits and resets them.
    mark();
    host().advance(1.8);
    EXPECT_THAT(logsStartingWith("Last reset: "), IsEmpty());
    host().advance(0.1);
    EXPECT_THAT(logsStartingWith("Last reset: 70-0-1 (unix 0), now: 124-5-5 (unix 1717588802) ["),
                testing::SizeIs(1));
    EXPECT_THAT(toastsSinceMark(),
                ElementsAre("Daily limits reset! | Your daily Ostrel limits "
                            "have been reset | type 1 | texture default | 3.5 s | 290 x 60"));
}

TEST_F(LoadTest, PointsAtLoadAreTheStoredOnesAndTheFirstRunSeesDefaults) {
    // The stored file turns accumulation off and holds 500 points; the plugin loads in training.
    writeCfg("ostrel_now_accumulating \"0\" //x\nostrel_points \"500\" //y\n");
    host_ = std::make_unique<host::Host>(defaultOptions());
    game().enterOfflineGame(21);
    mark();
    ASSERT_TRUE(host().load(host::defaultModulePath()));

    // The first run is made before the file is loaded: it still accumulates.
    EXPECT_THAT(logsStartingWith("Awarded 1 points for time, silently"), testing::SizeIs(1));
    host().advance(0.2);
    EXPECT_EQ(plugin().pointsAtLoad, 500);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);

    // Later runs see the stored switch.
    mark();
    host().advance(10.0);
    EXPECT_THAT(logsStartingWith("Waiting 3.000000 seconds"), testing::Not(IsEmpty()));
    EXPECT_THAT(logsStartingWith("Awarded "), IsEmpty());
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
}

// The located form: the message, a space, then "[function (file:line)]" and nothing else.
TEST_F(LoadTest, LocatedLinesEndWithFunctionFileAndLine) {
    startSettled();
    game().enterMatch(10, true);
    game().scoreMatchGoal(0, host::Scorer::Self, 0.0f, 100.0f);
    game().endMatch();
    game().leaveMatch();

    const std::regex located(
        R"(^GameEvent_Soccar_TA destroyed, didJustWin is true, gamePlayedWasCompetitive is true )"
        R"(\[[^\[\]]*onMatchTeardown[^\[\]]* \(Ostrel/economy/MatchResults\.cpp:[0-9]+\)\]$)");
    const auto teardown = logsStartingWith("GameEvent_Soccar_TA destroyed");
    ASSERT_EQ(teardown.size(), 1u);
    EXPECT_TRUE(std::regex_match(teardown[0], located)) << teardown[0];

    // Plain lines carry no location.
    game().breakLookup(host::Breakage::GameState);
    mark();
    host().callGameFunction("Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved");
    EXPECT_THAT(logsSinceMark(), ElementsAre("Server was null in onPlayerRemoved"));
}

TEST_F(LoadTest, CallbacksKeptAfterUnloadDoNothing) {
    host::HostOptions options = defaultOptions();
    options.dropCallbacksOnUnload = false;
    start(options);
    host().advance(0.05);  // before the storage's load and the load timer
    host().unload();
    mark();

    // Every kind of callback the plugin handed over: timers, hooks, drawable, command, changes.
    host().advance(130.0);
    game().enterMatch(10, true);
    game().scoreMatchGoal(0, host::Scorer::Self, 800.0f, 100.0f);
    game().playerLeft(250.0f, false, true);
    game().endMatch();
    game().leaveMatch();
    game().enterCustomTraining(1);
    game().scoreGoal(800.0f, 100.0f);
    host().execute("writeconfig");
    setCvar("ostrel_points", "42");
    host().drawFrame();

    EXPECT_THAT(logsSinceMark(), IsEmpty());
    EXPECT_THAT(toastsSinceMark(), IsEmpty());
    EXPECT_THAT(linesSinceMark(host::LineKind::Storage), IsEmpty());
    EXPECT_THAT(linesSinceMark(host::LineKind::Command), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(cfgFile()));
}

}  // namespace

// Time-based accumulation: the wait for each situation, rate and day, and when a point is paid.

#include <gmock/gmock.h>

#include <functional>

#include "economy_fixture.h"

namespace {

using ostrel_test::PluginTest;
using testing::Each;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

struct AccumulationCase {
    const char* name;
    std::int64_t wallClock;
    std::function<void(host::Game&)> enter;
    std::vector<std::pair<const char*, const char*>> cvars;
    const char* wait;  // as the waiting line writes it
    bool pays;
};

void training(host::Game& game) {
    game.enterOfflineGame(21);
}

const AccumulationCase kCases[] = {
    {"TrainingWednesday", ostrel_test::kWednesdayNoon, training, {}, "3.000000", true},
    {"TrainingSaturdayHalved", ostrel_test::kSaturdayNoon, training, {}, "1.500000", true},
    {"TrainingSundayHalved", ostrel_test::kSundayNoon, training, {}, "1.500000", true},
    {"WeekendWithoutDoubleXp",
     ostrel_test::kSaturdayNoon,
     training,
     {{"ostrel_doublexpweekends_active", "0"}},
     "3.000000",
     true},
    {"CustomMapPlaylist24",
     ostrel_test::kWednesdayNoon,
     [](host::Game& g) { g.enterOfflineGame(24); },
     {},
     "3.000000",
     true},
    {"FreeplayRate",
     ostrel_test::kWednesdayNoon,
     [](host::Game& g) { g.enterFreeplay(); },
     {},
     "12.000000",
     true},
    {"TrainingRateWinsOverFreeplay",
     ostrel_test::kWednesdayNoon,
     [](host::Game& g) { g.enterFreeplay(19); },
     {},
     "3.000000",
     true},
    {"ReplayRate",
     ostrel_test::kWednesdayNoon,
     [](host::Game& g) { g.enterReplay(); },
     {{"ostrel_points_per_min_replay", "4"}},
     "15.000000",
     true},
    {"OnlineMatchPolls",
     ostrel_test::kWednesdayNoon,
     [](host::Game& g) { g.enterMatch(10, true); },
     {},
     "6.000000",
     false},
    {"SwitchedOffKeepsTheInterval",
     ostrel_test::kWednesdayNoon,
     training,
     {{"ostrel_now_accumulating", "0"}},
     "3.000000",
     false},
    // Rates that earn nothing fall back to the poll instead of stopping or spinning.
    {"ZeroRatePolls",
     ostrel_test::kWednesdayNoon,
     training,
     {{"ostrel_points_per_min", "0"}},
     "6.000000",
     false},
    {"NegativeRatePolls",
     ostrel_test::kSaturdayNoon,
     training,
     {{"ostrel_points_per_min", "-5"}},
     "6.000000",
     false},
    // Rates too high for a sane pace are held to a point every tenth of a second.
    {"HugeRateIsFloored",
     ostrel_test::kWednesdayNoon,
     training,
     {{"ostrel_points_per_min", "1000000000"}},
     "0.100000",
     true},
    {"HalvedWeekendWaitIsFloored",
     ostrel_test::kSaturdayNoon,
     training,
     {{"ostrel_points_per_min", "1000"}},
     "0.100000",
     true},
};

class AccumulationTest : public PluginTest, public testing::WithParamInterface<AccumulationCase> {};

TEST_P(AccumulationTest, WaitsAndPaysAsTheSituationSays) {
    const AccumulationCase& c = GetParam();
    startSettled(c.wallClock);
    for (const auto& [name, value] : c.cvars) {
        setCvar(name, value);
    }
    c.enter(game());
    host().advance(6.5);  // the pending main-menu poll runs in the new situation
    mark();
    const int before = cvarInt("ostrel_points");
    host().advance(60.0);

    const auto waits = logsStartingWith("Waiting ");
    ASSERT_THAT(waits, testing::Not(IsEmpty()));
    EXPECT_THAT(waits, Each(StartsWith(std::string("Waiting ") + c.wait +
                                       " seconds before awarding points again [")));
    const int paid = cvarInt("ostrel_points") - before;
    EXPECT_EQ(paid, c.pays ? static_cast<int>(waits.size()) : 0);
    EXPECT_THAT(logsStartingWith("Awarded 1 points for time, silently ["),
                SizeIs(static_cast<std::size_t>(paid)));
    EXPECT_THAT(toastsSinceMark(), IsEmpty()) << "time awards are silent";
}

INSTANTIATE_TEST_SUITE_P(Situations, AccumulationTest, testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class AccumulationLogTest : public PluginTest {};

TEST_F(AccumulationLogTest, MainMenuPollsWithoutLookingAtAPlaylist) {
    startSettled();
    mark();
    host().advance(30.0);
    EXPECT_THAT(logsStartingWith("Waiting 6.000000 seconds"), SizeIs(5));
    EXPECT_THAT(logsStartingWith("Determining time to wait"), IsEmpty());
}

TEST_F(AccumulationLogTest, EachRunLogsPlaylistThenAwardThenWait) {
    startSettled();
    game().enterOfflineGame(19);
    host().advance(6.5);
    mark();
    host().advance(3.0);
    const auto logs = logsSinceMark();
    ASSERT_THAT(logs, SizeIs(3));
    EXPECT_THAT(logs[0], StartsWith("Determining time to wait for playlist 19 ["));
    EXPECT_THAT(logs[1], StartsWith("Awarded 1 points for time, silently ["));
    EXPECT_THAT(logs[2], StartsWith("Waiting 3.000000 seconds"));
}

}  // namespace

// A wait armed at a very low rate must not outlast it: once the rate is raised again, the next
// point comes within the new wait plus one poll, and the new pace holds from there.
TEST_F(AccumulationLogTest, RaisedRateEndsAWaitArmedAtATinyRate) {
    startSettled();
    game().enterOfflineGame(19);
    setCvar("ostrel_points_per_min", "0.001");  // a point every 60,000 seconds
    host().advance(10.0);
    ASSERT_THAT(logsStartingWith("Waiting 59999.996094 seconds"), testing::Not(IsEmpty()));
    const int before = cvarInt("ostrel_points");
    mark();
    setCvar("ostrel_points_per_min", "20");
    host().advance(6.1);
    EXPECT_THAT(logsStartingWith("A rate changed: the next time award comes within 6 seconds"),
                SizeIs(1));
    EXPECT_EQ(cvarInt("ostrel_points"), before + 1) << "the first point within one poll";
    host().advance(115.0);
    EXPECT_EQ(cvarInt("ostrel_points"), before + 1 + 38) << "then one every 3 seconds";
}

// A rate changed while the pending run is due within a poll leaves that run alone.
TEST_F(AccumulationLogTest, RateChangeLeavesAShortWaitAlone) {
    startSettled();
    game().enterOfflineGame(19);
    host().advance(6.5);
    mark();
    setCvar("ostrel_points_per_min", "30");
    EXPECT_THAT(logsStartingWith("A rate changed"), IsEmpty());
    host().advance(3.0);
    EXPECT_THAT(logsStartingWith("Waiting 2.000000 seconds"), SizeIs(1));
}

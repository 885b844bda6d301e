// What the history records: every source of a change of the balance with its amount and the
// balance after, time-based points as one line per situation and minute, and a balance changed
// while the game was closed.

#include <limits>
#include <ostream>

#include "history_fixture.h"

namespace {

using ostrel_test::HistoryLine;
using ostrel_test::HistoryTest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// An amount that is whatever the balance gained (time-based points depend on the pacing).
constexpr std::int64_t kGained = std::numeric_limits<std::int64_t>::min();

// Runs game, page and console commands and compares the lines they add to the history with the
// expected ones. A table feeds the parameterised test, one row per situation; the tests after it
// cover time-based points, unloading and a restart with another balance. The detail is compared
// even where a row leaves it out, so such a line must have an empty one.
struct Expected {
    const char* source;
    std::int64_t amount;
    const char* detail = "";
};

struct SourceCase {
    const char* name;
    const char* before;    // commands whose lines are not checked
    const char* commands;  // commands whose lines are
    std::vector<Expected> lines;
};

// Each row lists all its lines in order, so an extra line fails it. With a streak of 2 set
// beforehand, one win brings both the 250 and the 500 bonus. The Workshop map at 5000 points is
// refused on a balance of 20 and leaves no line. By hand, 25 - 40 = -15, and 2147483647 - 25 =
// 2147483622 reaches the top of a 32-bit int.
const SourceCase kSources[] = {
    {"Training", "", "sim_playlist 19; sim_wait 7; sim_menu; sim_wait 7", {{"training", kGained}}},
    {"Freeplay", "", "sim_freeplay; sim_wait 30; sim_menu; sim_wait 13", {{"freeplay", kGained}}},
    {"Replay", "", "sim_replay; sim_wait 20; sim_menu; sim_wait 7", {{"replay", kGained}}},
    {"RankedWin",
     "",
     "sim_match 11; sim_goal blue mate 0 300; sim_match_end; sim_menu",
     {{"ranked-win", 250}}},
    {"StreakBonus",
     "ostrel_win_streak 2",
     "sim_match 11; sim_goal blue mate 0 300; sim_match_end; sim_menu",
     {{"ranked-win", 250}, {"streak-bonus", 500}}},
    {"WednesdayGoal",
     "",
     "sim_match 1; sim_goal blue self 0 300; sim_match_leave",
     {{"wednesday-goal", 10}}},
    {"AccurateShot", "", "sim_training 3; sim_goal 850 600", {{"accurate-shot", 10}}},
    {"PlayerLeaving",
     "",
     "sim_match 1; sim_player_left 250; sim_player_left 100",
     {{"player-left", 900}, {"player-left", 100}}},
    {"PerfectPack", "", "sim_training 1; sim_goal 0 300", {{"perfect-pack", 30}}},
    {"PurchaseAndRefund",
     "ostrel_points 7000; sim_page open",
     "sim_click Competitive doubles (1000 points); sim_cancel",
     {{"purchase", -1000, "Competitive doubles"}, {"refund", 1000}}},
    // Rows that cost no points are purchases all the same; a refused one is not.
    {"FreePurchases",
     "ostrel_points 20; sim_page open",
     "sim_click Competitive duels (0 points); sim_cancel; sim_click Casual standard (5 left); "
     "sim_cancel; sim_click Workshop map (5000 points)",
     {{"purchase", 0, "Competitive duels"}, {"purchase", 0, "Casual standard"}}},
    {"ManualButtons",
     "sim_page open; sim_header Settings; sim_input Amount 250",
     "sim_click Award points; sim_click Remove points; sim_click Remove points",
     {{"manual-award", 250}, {"manual-removal", -250}, {"manual-removal", -250}}},
    {"ForceReset",
     "sim_page open; sim_header Settings",
     "sim_click Force reset daily limits",
     {{"daily-reset", 0}}},
    {"DailyReset", "", "sim_date 2024-06-06 00:00:30; sim_wait 61", {{"daily-reset", 0}}},
    // A value set at the console; setting the same value again changes nothing.
    {"SetByHand",
     "ostrel_points 40",
     "ostrel_points 25; ostrel_points 25; ostrel_points 2147483647",
     {{"set-by-hand", -15}, {"set-by-hand", 2147483622}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase; without it a case is printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class SourceTest : public HistoryTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceTest, IsRecordedWithItsAmountAndTheBalanceAfter) {
    const SourceCase& c = GetParam();
    startSettled();
    run(c.before);
    // The setup can write lines of its own, as ostrel_points 40 does, so they are counted here and
    // cut off below. The balance is read after the setup for the same reason.
    const std::size_t earlier = historyLines().size();
    const int pointsBefore = cvarInt("ostrel_points");
    run(c.commands);

    std::vector<HistoryLine> lines = historyLines();
    // With fewer lines than before, the erase would run past the end.
    ASSERT_GE(lines.size(), earlier);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(earlier));
    // Equal sizes let the loop index both lists, and as each row expects at least one line, back()
    // below has one to read.
    ASSERT_EQ(lines.size(), c.lines.size()) << readHistory();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].source, c.lines[i].source);
        // The whole gain is compared with one line, so kGained suits only rows that expect a
        // single line. The subtraction is done in 64 bits.
        const std::int64_t amount = c.lines[i].amount == kGained
                                        ? cvarInt("ostrel_points") - std::int64_t{pointsBefore}
                                        : c.lines[i].amount;
        EXPECT_EQ(lines[i].amount, amount);
        EXPECT_EQ(lines[i].detail, c.lines[i].detail);
    }
    expectBalancesChain(lines, pointsBefore);
    EXPECT_EQ(lines.back().balance, cvarInt("ostrel_points"));
}

// The case's name ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(History, SourceTest, testing::ValuesIn(kSources),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(HistoryTest, TimeIsOneLinePerSituationAndMinute) {
    start(ostrel_test::kTuesdayNoon + 50);  // 12:00:50
    // It is now 12:00:52.5. Twenty seconds of training last until 12:01:12.5 and so touch two
    // minutes, giving two lines; thirty of freeplay end at 12:01:42.5 and give one.
    host().advance(2.5);
    const int before = cvarInt("ostrel_points");
    // Training every 3 s across the minute, then freeplay; leaving writes the last line.
    run("sim_playlist 19; sim_wait 20; sim_freeplay; sim_wait 30; sim_menu; sim_wait 13");
    const std::vector<HistoryLine> lines = historyLines();
    std::vector<std::pair<std::string, std::string>> minutes;
    for (const HistoryLine& line : lines) {
        if (line.source != "daily-reset") {
            // In 2024-06-04 12:00:52 the five characters from index 11 are 12:00, the hour and
            // minute.
            minutes.emplace_back(line.source, line.local.substr(11, 5));
        }
    }
    EXPECT_THAT(minutes, ElementsAre(std::pair{"training", "12:00"}, std::pair{"training", "12:01"},
                                     std::pair{"freeplay", "12:01"}));
    // Gathering points into lines must lose none: the amounts, 0 for a reset, add up to the whole
    // gain.
    std::int64_t total = 0;
    for (const HistoryLine& line : lines) {
        total += line.amount;
    }
    EXPECT_EQ(total, cvarInt("ostrel_points") - before);
}

TEST_F(HistoryTest, AnUnfinishedTimeLineIsWrittenAtUnload) {
    startSettled();
    run("sim_playlist 19; sim_wait 7");
    // The minute that training began in is not over, so its line is still held back. The tabs make
    // the match a whole field.
    EXPECT_THAT(readHistory(), Not(HasSubstr("\ttraining\t")));
    host().unload();
    const std::vector<HistoryLine> lines = historyLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().source, "training");
    EXPECT_EQ(lines.back().balance, 2);
}

TEST_F(HistoryTest, ABalanceChangedWhileClosedIsSetByHandAndAnUnchangedOneIsNot) {
    const std::int64_t yesterday = ostrel_test::kWednesdayNoon - ostrel_test::kDay;
    seedHistory(
        std::string(ostrel_test::kHistoryHeader) +
        ostrel_test::historyLine(yesterday, "2024-06-04 12:00:00", "ranked-win", 250, 1250));
    // A reset already made today keeps a daily-reset line out of the counts below.
    const std::string resetToday = "ostrel_last_reset_time \"1717588800\" //reset\n";
    writeCfg(resetToday + "ostrel_points \"1250\" //points\n");
    startSettled();
    EXPECT_EQ(historyLines().size(), 1u) << readHistory();

    // Unloaded first, so that the cfg changes while the plugin is closed. At the next load 1000
    // differs from the last recorded balance, 1250, which gives one line of -250.
    host().unload();
    writeCfg(resetToday + "ostrel_points \"1000\" //points\n");
    startSettled();
    const std::vector<HistoryLine> lines = historyLines();
    ASSERT_EQ(lines.size(), 2u) << readHistory();
    EXPECT_EQ(lines[1].source, "set-by-hand");
    EXPECT_EQ(lines[1].amount, -250);
    EXPECT_EQ(lines[1].balance, 1000);
}

// The stored file is what it always was: the history adds no write of it and no file beside it.
TEST_F(HistoryTest, StorageWritesAndTheCfgFolderAreUnchanged) {
    startSettled();
    run("sim_match 11; sim_goal blue mate 0 300; sim_match_end; sim_menu");
    int writes = 0;
    for (const auto& line : host().transcript().sinceMark()) {
        writes += line.kind == host::LineKind::Storage ? 1 : 0;
    }
    EXPECT_EQ(writes, 2);  // the points, then the streak
    std::vector<std::string> cfgFiles;
    // ElementsAre wants exactly one name, so a history file placed beside Ostrel.cfg would fail
    // the test.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "cfg")) {
        cfgFiles.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(cfgFiles, ElementsAre("Ostrel.cfg"));
    EXPECT_THAT(logsStartingWith("History:"), IsEmpty());
}

}  // namespace

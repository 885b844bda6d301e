// The History header of the settings page, through the UI driver, and the console command.

#include <imgui.h>

#include "history_fixture.h"
#include "host/ui.h"

namespace {

using ostrel_test::HistoryTest;
using ostrel_test::kDay;
using ostrel_test::kTuesdayNoon;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

// Drives the settings page as a player would and checks the drawn text, or the lines
// ostrel_history logs, against a history built with console commands or a seeded file. The page is
// opened first and the History header after it, because the header's content is drawn only while
// it is open. Texts are read back from the driver, and the order of the rows is judged by their
// place in that text.
class HistoryPageTest : public HistoryTest {
protected:
    // Fetched from the current host on every call, because a test may destroy its host and start
    // another.
    host::UiDriver& driver() { return host().ui().driver(); }
    void openPage() { host().ui().setPageOpen(true); }
    void openHistory() {
        // A failed ASSERT leaves only this helper, not the test that called it, and needs a
        // function returning void.
        const host::DriverResult result = driver().setHeaderOpen("History", true);
        ASSERT_TRUE(result.ok()) << result.error;
    }
};

TEST_F(HistoryPageTest, HeaderIsClosedByDefaultAndShowsTodayTheWeekAndTheNewestEvents) {
    startSettled(kTuesdayNoon);
    run("ostrel_points 40");  // yesterday, as far as Wednesday's figures go
    host().setLocalDateTime(ostrel_test::kWednesdayNoon);
    run("ostrel_points 1000; sim_match 11; sim_goal blue mate 0 300; sim_match_end; sim_menu");
    openPage();
    run("sim_click Competitive doubles (1000 points)");

    EXPECT_FALSE(driver().headerOpen("History"));
    EXPECT_THAT(driver().drawnText(), Not(HasSubstr("Earned today")));
    openHistory();
    const std::string text = driver().drawnText();
    EXPECT_THAT(text, AllOf(HasSubstr("Earned today: 250"), HasSubstr("Spent today: 1000"),
                            HasSubstr("ranked win: 250"), HasSubstr("Changed by hand today: +960"),
                            HasSubstr("Net points, last 7 days"),
                            HasSubstr("Thu Fri Sat Sun Mon Tue Wed")));
    // Newest first: the purchase, the win, then the points set by hand.
    const auto purchase = text.find("purchase: Competitive doubles");
    const auto win = text.find("ranked win +250 1250");
    const auto byHand = text.find("set by hand +960 1000");
    ASSERT_NE(purchase, std::string::npos) << text;
    EXPECT_LT(purchase, win);
    EXPECT_LT(win, byHand);
    EXPECT_NE(byHand, std::string::npos) << text;
}

// Earned is what play and the earning rules paid: a balance typed by hand and a refund show on
// lines of their own, and a purchase refunded still counts as spent.
TEST_F(HistoryPageTest, RefundsAndChangesByHandAreNotEarned) {
    startSettled();
    run("ostrel_points 1500");
    openPage();
    run("sim_click Competitive doubles (1000 points); sim_wait 0.1; sim_cancel");
    run("sim_match 11; sim_goal blue self 0 300; sim_match_end; sim_menu");
    openHistory();
    const std::string text = driver().drawnText();
    EXPECT_THAT(
        text, AllOf(HasSubstr("Earned today: 260 Spent today: 1000"), HasSubstr("ranked win: 250"),
                    HasSubstr("Wednesday goal: 10"), HasSubstr("Refunded today: 1000"),
                    HasSubstr("Changed by hand today: +1500"), Not(HasSubstr("set by hand: ")),
                    Not(HasSubstr("refund: "))));
}

// The week's chart: a zero line, gains drawn up and losses down in another colour, and each day's
// figure at its bar. A lone loss must not read as a gain; small gains beside a large one still
// carry their figures.
TEST_F(HistoryPageTest, TheWeekShowsSignedFiguresOnEitherSideOfTheZeroLine) {
    const struct {
        const char* name;
        std::vector<std::pair<int, std::int64_t>> days;  // days before today (1 to 4), amount
    } weeks[] = {
        {"a lone loss", {{3, -1000}}},
        {"a loss, small gains and a large gain", {{4, 5}, {3, -1000}, {2, 10}, {1, 5000}}},
    };
    for (const auto& week : weeks) {
        SCOPED_TRACE(week.name);
        std::string history = ostrel_test::kHistoryHeader;
        std::int64_t balance = 10000;
        for (const auto& [daysBefore, amount] : week.days) {
            balance += amount;
            // One digit after the 0 is enough for 1 to 4 days back: 4 gives 2024-06-01 and 1 gives
            // 2024-06-04.
            const std::string local = "2024-06-0" + std::to_string(5 - daysBefore) + " 12:00:00";
            history += ostrel_test::historyLine(ostrel_test::kWednesdayNoon - daysBefore * kDay,
                                                local, amount > 0 ? "ranked-win" : "purchase",
                                                amount, balance, "");
        }
        seedHistory(history);
        startSettled();
        openPage();
        openHistory();

        // The chart's figures lie between its title and the weekdays under it.
        const auto runs = driver().drawnRuns();
        const auto title = std::find_if(runs.begin(), runs.end(), [](const host::TextRun& run) {
            return run.text == "Net points, last 7 days";
        });
        ASSERT_NE(title, runs.end());
        // The search goes on from the title, so a text beginning with Thu earlier on the page
        // cannot be taken for the weekdays.
        const auto weekdays = std::find_if(title, runs.end(), [](const host::TextRun& run) {
            return run.text.starts_with("Thu");
        });
        ASSERT_NE(weekdays, runs.end());
        std::map<std::string, host::TextRun> figures;
        for (auto run = title + 1; run != weekdays; ++run) {
            figures.emplace(run->text, *run);
        }
        ASSERT_TRUE(figures.count("0") == 1 && figures.count("-1000") == 1)
            << ::testing::PrintToString(figures.size());
        const host::TextRun& zero = figures.at("0");
        const host::TextRun& loss = figures.at("-1000");
        // y grows down the page, and the scale of the zero is added so that a slight offset is not
        // enough.
        EXPECT_GT(loss.y, zero.y + zero.scale) << "a loss hangs below the zero line";
        for (const char* gain : {"+5", "+10", "+5000"}) {
            if (figures.count(gain) == 0) {
                continue;
            }
            EXPECT_LT(figures.at(gain).y, zero.y) << gain << " stands above the zero line";
            EXPECT_NE(figures.at(gain).colour, loss.colour) << gain;
        }
        if (figures.count("+5000") != 0) {
            // The larger gain stands higher. at() throws when +10 is absent, so a drawn +5000
            // needs a drawn +10 too.
            EXPECT_LT(figures.at("+5000").y, figures.at("+10").y);
        }
        // Ends this host before the next week's file is seeded and another host starts on it.
        host_.reset();
    }
}

TEST_F(HistoryPageTest, TableShowsTheTwentyNewestEvents) {
    startSettled();
    // Of these 25 changes the last 24 are +1 each. The twenty newest reach back to 1025 - 19 =
    // 1006, so 1005 is the first one left out.
    for (int points = 1001; points <= 1025; ++points) {
        run("ostrel_points " + std::to_string(points));
    }
    openPage();
    openHistory();
    const std::string text = driver().drawnText();
    EXPECT_THAT(text, AllOf(HasSubstr("+1 1025"), HasSubstr("+1 1006"), Not(HasSubstr("+1 1005"))));
}

// The table's columns are as wide as their widest cell: every row's four cells start where the
// column titles do, and none runs into the next.
TEST_F(HistoryPageTest, TableCellsLineUpUnderTheirTitles) {
    startSettled();
    run("ostrel_points 123456");
    openPage();
    run("sim_click Competitive doubles (1000 points); sim_wait 0.1; sim_cancel");
    openHistory();
    const auto runs = driver().drawnRuns();
    const auto title = std::find_if(runs.begin(), runs.end(),
                                    [](const host::TextRun& run) { return run.text == "When"; });
    ASSERT_NE(title, runs.end());
    std::map<float, std::vector<host::TextRun>> rows;  // by line, titles first
    for (auto run = title; run != runs.end() && run->window == title->window; ++run) {
        rows[run->y].push_back(*run);
    }
    const std::vector<host::TextRun>& titles = rows.begin()->second;
    ASSERT_THAT(titles, SizeIs(4));
    ASSERT_THAT(rows, SizeIs(5)) << "titles, refund, purchase, set by hand, daily reset";
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host().ui().context());
    for (const auto& [y, cells] : rows) {
        ASSERT_THAT(cells, SizeIs(4)) << cells.front().text;
        for (std::size_t column = 0; column < 4; ++column) {
            EXPECT_EQ(cells[column].x, titles[column].x) << cells[column].text;
            if (column < 3) {
                const float end =
                    cells[column].x + ImGui::CalcTextSize(cells[column].text.c_str()).x;
                EXPECT_LT(end, titles[column + 1].x) << cells[column].text;
            }
        }
    }
    ImGui::SetCurrentContext(previous);
}

TEST_F(HistoryPageTest, ConsoleCommandPrintsTheLastEvents) {
    startSettled();
    run("ostrel_points 10; ostrel_points 20; ostrel_points 30");
    // The three changes fall in the same second. The newest two are printed oldest first, while
    // zero, a word or a second argument gives the usage line and nothing else.
    const struct {
        const char* command;
        std::vector<std::string> logs;
    } cases[] = {
        {"ostrel_history 2",
         {"2024-06-05 12:00:02 +10 set by hand, balance 20",
          "2024-06-05 12:00:02 +10 set by hand, balance 30"}},
        {"ostrel_history 0", {"Usage: ostrel_history [N]"}},
        {"ostrel_history two", {"Usage: ostrel_history [N]"}},
        {"ostrel_history 2 3", {"Usage: ostrel_history [N]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        mark();
        run(c.command);
        EXPECT_EQ(logsSinceMark(), c.logs);
    }
    mark();
    run("ostrel_history");  // 20 by default: everything here, the first day's reset included
    EXPECT_THAT(logsSinceMark(), SizeIs(4));
}

}  // namespace

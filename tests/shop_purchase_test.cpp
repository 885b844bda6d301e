// Buying from the shop rows: priced items against the balance, daily-limited casual queues.

#include <gmock/gmock.h>

#include "shop_fixture.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Buys from the shop rows through the UI driver and checks what each purchase leaves behind:
// balance, daily counter, toast and matchmaking search. Priced rows compare the balance with a
// price, while casual rows ignore the balance and count against a daily limit. A click is followed
// by a short advance where the search matters, because the search starts in a later step than the
// click.
struct PricedCase {
    const char* row;
    int balance;
    bool bought;
    int balanceAfter;
    int searchCategory;  // -1: the row starts no search
};

TEST_F(ShopTest, PricedRowsBuyOnlyWhenTheBalanceCoversThePrice) {
    // The pairs sit on both sides of each price: 1000 buys a 1000-point queue and leaves 0, while
    // 999 is refused and stays 999. A price of 0 is still compared with the balance, so
    // competitive duels sell at 0 but not at -1.
    const PricedCase cases[] = {
        {"Competitive doubles", 1500, true, 500, 1},  {"Competitive doubles", 1000, true, 0, 1},
        {"Competitive doubles", 999, false, 999, -1}, {"Competitive standard", 1000, true, 0, 1},
        {"Competitive duels", 0, true, 0, 1},         {"Competitive duels", -1, false, -1, -1},
        {"Workshop map", 5000, true, 0, -1},          {"Workshop map", 4999, false, 4999, -1},
    };
    for (const PricedCase& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " with " + std::to_string(c.balance));
        setPoints(c.balance);
        // Marked after the balance is set and before the click, so the checks below see only what
        // this purchase wrote.
        transcript().mark();

        click(c.row);
        advance(0.1);

        EXPECT_EQ(cvarInt("ostrel_points"), c.balanceAfter);
        const std::string price = std::string(c.row) == "Workshop map"        ? "5000"
                                  : std::string(c.row) == "Competitive duels" ? "0"
                                                                              : "1000";
        EXPECT_THAT(
            linesOf(host::LineKind::Toast),
            ElementsAre(c.bought
                            ? "Purchased! | You've purchased " + std::string(c.row) + " for " +
                                  price + " points | type 1 | texture default | 3.5 s | 290 x 60"
                            : "Not enough points! | You don't have enough points "
                              "to purchase " +
                                  std::string(c.row) +
                                  " | type 3 | texture default | 3.5 s | 290 x 60"));
        // A row without a search looks for "category -1" here, which proves little by itself. The
        // next check, for a search of whatever category, is the one that rules out a search for
        // the workshop map and for refused purchases.
        const std::string started = "search started: category " + std::to_string(c.searchCategory);
        EXPECT_EQ(transcriptHas(host::LineKind::Matchmaking, started), c.searchCategory >= 0);
        EXPECT_EQ(transcriptHas(host::LineKind::Matchmaking, "search started"),
                  c.searchCategory >= 0);
        // Purchases change the balance directly: no award line.
        EXPECT_FALSE(transcriptHas(host::LineKind::Log, "Awarded"));
    }
}

TEST_F(ShopTest, CasualQueueSellsFiveADayAndTakesNoPoints) {
    setPoints(123);
    // Five purchases use up the limit of five, and the toast counts what remains after each one,
    // from 4 down to 0. The row is clicked by its name alone, since the count in its label changes
    // every round.
    for (int left = 4; left >= 0; --left) {
        click("Casual duels");
        advance(0.1);
        EXPECT_TRUE(transcriptHas(
            host::LineKind::Toast,
            "Purchased! | You've purchased Casual duels! You have " + std::to_string(left) +
                " left today. | type 1 | texture default | 3.5 s | 290 x 60"));
        transcript().mark();
    }
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 5);
    EXPECT_THAT(driver().drawnText(), HasSubstr("Casual duels (0 left)"));

    transcript().mark();
    click("Casual duels (0 left)");
    advance(0.1);
    EXPECT_THAT(linesOf(host::LineKind::Toast),
                ElementsAre("Out of stock! | You've already purchased Casual duels the maximum "
                            "number of times today | type 3 | texture default | 3.5 s | 290 x 60"));
    // A refused casual purchase must leave no trace but its toast: no search, no sixth count, no
    // change to the points.
    EXPECT_THAT(linesOf(host::LineKind::Matchmaking), IsEmpty());
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 5);
    EXPECT_EQ(cvarInt("ostrel_points"), 123);
    // Casual queues cost no points, so none of these purchases may arm a refund for a later
    // cancel.
    EXPECT_EQ(members().refundAmount, 0);
}

TEST_F(ShopTest, CounterSetBeyondTheLimitShowsANegativeCountAndRefuses) {
    // Seven used of five gives 5 - 7 = -2, which is shown as it is rather than raised to zero. The
    // refusal must hold for counts below zero too, and must leave the counter at 7.
    host().setCvar("ostrel_num_used_today_casual_doubles", "7");
    EXPECT_THAT(driver().drawnText(), HasSubstr("Casual doubles (-2 left)"));
    click("Casual doubles (-2 left)");
    EXPECT_THAT(linesOf(host::LineKind::Toast), ElementsAre(HasSubstr("Out of stock!")));
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_doubles"), 7);
}

TEST_F(ShopTest, EachCasualRowCountsItsOwnCounterAndQueuesItsPlaylist) {
    const struct {
        const char* row;
        const char* counter;
        Playlist playlist;
    } rows[] = {
        {"Casual duels", "ostrel_num_used_today_casual_duels", Playlist{2}},
        {"Casual doubles", "ostrel_num_used_today_casual_doubles", Playlist{1}},
        {"Casual standard", "ostrel_num_used_today_casual_standard", Playlist{0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        click(row.row);
        advance(0.1);
        EXPECT_EQ(cvarInt(row.counter), 1);
        // Compares the whole set, and nothing is cancelled between the rounds, so each purchase
        // must also deselect the playlist of the row before it.
        EXPECT_EQ(matchmaking().selectedPlaylists(), std::set<Playlist>{row.playlist});
        EXPECT_EQ(matchmaking().searchCategory(), PlaylistCategory{0});
    }
}

}  // namespace
}  // namespace ostrel::testing

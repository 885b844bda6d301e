// The matchmaking gate: bought searches pass, searches from the game's menus are cancelled half
// a second later with a modal, and cancelling gives back the last competitive price.

#include <gmock/gmock.h>

#include "shop_fixture.h"
#include "support/cvar_lookup_spy.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* refusal =
    "Queueing not allowed | Queueing with the main menu is disabled while using Ostrel. Please "
    "purchase a queue via the Ostrel menu. | [OK (cancel)]";

TEST_F(ShopTest, BoughtQueueSelectsOnlyItsPlaylistAndPasses) {
    setPoints(1000);
    matchmaking().setSelected(Playlist{13}, true);
    transcript().mark();
    click("Competitive doubles");
    EXPECT_TRUE(members().queueAllowed);
    advance(1.0);

    const std::vector<std::string> lines = linesOf(host::LineKind::Matchmaking);
    ASSERT_EQ(lines.size(), 14u);
    const char* deselected[] = {"2 ", "1 ",  "0 ",  "3 ",  "6 ",  "5 ",
                                "4 ", "12 ", "14 ", "15 ", "13 ", "16 "};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(lines[i].rfind(std::string("deselect ") + deselected[i], 0), 0u) << lines[i];
    }
    EXPECT_EQ(lines[12], "select 5 (competitive doubles)");
    EXPECT_EQ(lines[13],
              "search started: category 1 (competitive), playlists 5 (competitive doubles)");
    EXPECT_TRUE(transcriptHas(host::LineKind::Log, "Queueing is allowed, continuing"));
    EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_EQ(members().refundAmount, 1000);

    // Until something clears the permission, a search from the menus passes too.
    matchmaking().queueFromMenu(Playlist{1}, PlaylistCategory{0});
    advance(1.0);
    EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());
}

TEST_F(ShopTest, SearchFromTheMenusIsCancelledHalfASecondLaterWithAModal) {
    host().execute("sim_queue 2 0");
    advance(0.45);
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());

    advance(0.1);
    EXPECT_FALSE(matchmaking().searching());
    EXPECT_THAT(linesOf(host::LineKind::Modal), ElementsAre(refusal));
    EXPECT_FALSE(members().queueAllowed);
    EXPECT_THAT(host().ui().modalsShown(), ElementsAre("Queueing not allowed"));
    EXPECT_THAT(driver().drawnText(), HasSubstr("Please purchase a queue via the Ostrel menu."));

    host().execute("sim_modal_ok");
    EXPECT_FALSE(host().failed()) << transcriptText();
    EXPECT_THAT(host().ui().modalsShown(), IsEmpty());
    EXPECT_TRUE(transcriptHas(host::LineKind::Modal, "Queueing not allowed | closed with OK"));
}

TEST_F(ShopTest, ForceAllowLetsTheNextMenuSearchThrough) {
    openSettings();
    click("Force allow a queue through the normal menus");
    host().execute("sim_queue 4 1");
    advance(1.0);
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());
}

// A queue bought while the refusal of a search from the menus waits starts its own search in place
// of the refused one: the refusal is dropped, so the bought search (and the casual purchase of the
// day, which a cancel never gives back) is not lost, and a competitive price is refunded only by
// the player's own cancel, once.
TEST_F(ShopTest, QueueBoughtWhileARefusalWaitsKeepsItsSearch) {
    for (const char* row : {"Casual duels", "Competitive doubles"}) {
        SCOPED_TRACE(row);
        setPoints(1000);
        transcript().mark();
        host().execute("sim_queue 2 0");
        advance(0.1);
        click(row);
        advance(1.0);
        EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());
        EXPECT_TRUE(members().queueAllowed);
        EXPECT_TRUE(matchmaking().searching());
        EXPECT_TRUE(transcriptHas(
            host::LineKind::Log, "Queueing was allowed since the search started, not refusing it"));
        host().execute("sim_cancel; sim_cancel");
        EXPECT_EQ(cvarInt("ostrel_points"), 1000);
    }
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 1);
}

TEST_F(ShopTest, CancellingRefundsTheLastCompetitivePriceOnce) {
    const struct {
        std::vector<const char*> bought;
        int refund;
    } cases[] = {
        {{"Competitive doubles"}, 1000},
        {{"Competitive standard"}, 1000},
        {{"Competitive duels"}, 0},
        {{"Casual doubles"}, 0},
        {{"Competitive doubles", "Casual doubles"}, 1000},
        {{"Competitive doubles", "Competitive duels"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bought.front()) + " then " + c.bought.back());
        setPoints(5000);
        for (const char* row : c.bought) {
            click(row);
            advance(0.1);
        }
        const int balance = cvarInt("ostrel_points");
        transcript().mark();
        host().execute("sim_cancel");
        EXPECT_EQ(cvarInt("ostrel_points"), balance + c.refund);
        EXPECT_FALSE(members().queueAllowed);
        if (c.refund > 0) {
            EXPECT_THAT(
                linesOf(host::LineKind::Toast),
                ElementsAre("Queue cancelled | You've been refunded 1000 points for "
                            "cancelling the queue | type 1 | texture default | 3.5 s | 290 x 60"));
        } else {
            EXPECT_THAT(linesOf(host::LineKind::Toast), IsEmpty());
        }
        // A second cancel gives nothing back.
        host().execute("sim_cancel");
        EXPECT_EQ(cvarInt("ostrel_points"), balance + c.refund);
    }
}

TEST_F(ShopTest, CancelWithoutThePointsVariableKeepsTheRefundForLater) {
    setPoints(1000);
    click("Competitive doubles");
    advance(0.1);
    // The plugin's settings manager keeps the spy alive.
    CvarLookupSpy& cvars = *CvarLookupSpy::install(*host().plugin());
    cvars.hidden = {"ostrel_points"};
    transcript().mark();
    host().execute("sim_cancel");
    EXPECT_THAT(linesOf(host::LineKind::Log), ElementsAre("Points cvar not found!"));
    EXPECT_THAT(linesOf(host::LineKind::Toast), IsEmpty());
    EXPECT_FALSE(members().queueAllowed);
    EXPECT_EQ(members().refundAmount, 1000);

    cvars.hidden.clear();
    host().execute("sim_cancel");
    EXPECT_EQ(cvarInt("ostrel_points"), 1000);
    EXPECT_EQ(members().refundAmount, 0);
}

TEST_F(ShopTest, RefundStopsAtTheLargestBalance) {
    setPoints(1000);
    click("Competitive doubles");
    setPoints(2147483000);
    host().execute("sim_cancel");
    EXPECT_EQ(cvarInt("ostrel_points"), 2147483647);
}

// Without the game's matchmaking a bought search cannot start: one line, and what it cost comes
// back, the price of a competitive search or the day's use of a casual one, with a toast that says
// so (the player cancelled nothing).
TEST_F(ShopTest, BoughtQueueWithoutMatchmakingGivesBackWhatItCost) {
    const struct {
        const char* row;
        const char* toast;
    } cases[] = {
        {"Competitive doubles",
         "Queue not started | Your search could not start: you've been given back 1000 points"},
        {"Casual duels",
         "Queue not started | Your search could not start: you've been given back your Casual "
         "duels queue for today"},
    };
    host().execute("sim_break matchmaking");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        setPoints(5000);
        host().setCvar("ostrel_num_used_today_casual_duels", "2");
        transcript().mark();
        click(c.row);
        advance(1.0);
        EXPECT_EQ(host().transcript().count(host::LineKind::Log,
                                            "Matchmaking wrapper was null in QueueForMatch"),
                  1u);
        EXPECT_EQ(cvarInt("ostrel_points"), 5000);
        EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 2);
        EXPECT_THAT(linesOf(host::LineKind::Toast),
                    ElementsAre(HasSubstr("Purchased!"), HasSubstr(c.toast)));
        EXPECT_FALSE(members().queueAllowed);
        EXPECT_EQ(members().refundAmount, 0);
        EXPECT_FALSE(matchmaking().searching());
    }
}

// A refusal without matchmaking cannot cancel the search, but still explains itself.
TEST_F(ShopTest, RefusalWithoutMatchmakingStillShowsTheModal) {
    host().execute("sim_queue 5 1; sim_break matchmaking");
    transcript().mark();
    advance(1.0);
    EXPECT_TRUE(
        transcriptHas(host::LineKind::Log, "Matchmaking wrapper was null when refusing a search"));
    EXPECT_THAT(linesOf(host::LineKind::Modal), ElementsAre(refusal));
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_FALSE(members().queueAllowed);
}

// A match found ends the search; a cancel after that cancels nothing and gives nothing back.
TEST_F(ShopTest, FoundMatchEndsTheBoughtSearch) {
    setPoints(1000);
    click("Competitive doubles");
    advance(0.1);
    host().execute("sim_match 11");
    EXPECT_FALSE(matchmaking().searching());
    EXPECT_TRUE(transcriptHas(host::LineKind::Matchmaking, "search ended: match found"));
    transcript().mark();
    host().execute("sim_cancel");
    EXPECT_TRUE(transcriptHas(host::LineKind::Matchmaking, "search cancelled (none running)"));
    EXPECT_EQ(cvarInt("ostrel_points"), 0);
    EXPECT_THAT(linesOf(host::LineKind::Toast), IsEmpty());
}

// A queue bought in the last frame before an unload: its step never runs, so no search starts,
// and the price comes back and is stored, as for a search that cannot start.
TEST_F(ShopTest, SearchBoughtJustBeforeAnUnloadGivesItsPriceBack) {
    setPoints(5000);
    click("Competitive doubles");
    ASSERT_EQ(cvarInt("ostrel_points"), 4000);
    host().execute("sim_unload");
    EXPECT_TRUE(transcriptHas(host::LineKind::Log,
                              "A bought search was never started: its price goes back"));
    host().execute("sim_load");
    advance(1.0);
    EXPECT_FALSE(matchmaking().searching());
    EXPECT_EQ(cvarInt("ostrel_points"), 5000);
    // The history has the give-back as a refund; the one change by hand is the 5000 set above.
    const std::string history =
        readFile(storageFile().parent_path().parent_path() / "Ostrel-history.tsv");
    EXPECT_THAT(history, HasSubstr("\tpurchase\t-1000\t4000\tCompetitive doubles\n"));
    EXPECT_THAT(history, ::testing::EndsWith("\trefund\t1000\t5000\t\n"));
}

// The same with a file failing: the give-back's write fails during the unload (the stored file's
// or the history's), and no retry may be armed then: it would run after the module is closed.
TEST_F(ShopTest, SearchGivenBackWhileFilesFailArmsNothingDuringTheUnload) {
    setPoints(5000);
    for (const char* fault : {"sim_file_hold cfg/Ostrel.cfg 5",
                              "sim_file_hold Ostrel-history.tsv 5", "sim_disk_full 5"}) {
        SCOPED_TRACE(fault);
        click("Competitive doubles");
        host().execute(fault);
        host().execute("sim_unload");
        EXPECT_FALSE(transcriptHas(host::LineKind::Expect, "FAILED")) << transcriptText();
        advance(6.0);  // the fault is over
        host().execute("sim_load");
        advance(1.0);
    }
    EXPECT_FALSE(host().failed());
}

// The loader may still run a step between onUnload and deleteMe. The bought search's price went
// back at onUnload, so its step then must start nothing: a search for free otherwise.
TEST_F(ShopTest, SearchStepAfterOnUnloadStartsNothing) {
    setPoints(5000);
    click("Competitive doubles");
    host().plugin()->onUnload();
    ASSERT_EQ(cvarInt("ostrel_points"), 5000);
    transcript().mark();
    advance(1.0);
    EXPECT_FALSE(transcriptHas(host::LineKind::Matchmaking, "search started"));
    EXPECT_EQ(cvarInt("ostrel_points"), 5000);
}

}  // namespace
}  // namespace ostrel::testing

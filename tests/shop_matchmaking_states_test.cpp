// The gate against the game's matchmaking where it is unkind: no search inside an online match, a
// search that ends with neither a match nor a cancel, a cancel while a refusal waits, and a
// plugin's cancel that reaches the game a frame late.

#include <gmock/gmock.h>

#include "shop_fixture.h"

namespace ostrel::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Inside an online match the menus offer no search, and a bought one cannot start: its price
// comes back as for a cancelled search. An offline match does not stop a search.
TEST_F(ShopTest, NoSearchStartsInsideAnOnlineMatch) {
    host().execute("sim_match 11");
    host().execute("sim_queue 5 1");
    EXPECT_THAT(host().takeCommandError(), ::testing::Optional(HasSubstr("online match")));
    EXPECT_FALSE(matchmaking().searching());

    setPoints(1500);
    transcript().mark();
    click("Competitive doubles");
    advance(1.0);
    EXPECT_FALSE(matchmaking().searching());
    EXPECT_THAT(linesOf(host::LineKind::Log),
                ElementsAre("No search can start inside an online match"));
    EXPECT_THAT(linesOf(host::LineKind::Toast),
                ElementsAre(HasSubstr("Purchased!"), HasSubstr("given back 1000 points")));
    EXPECT_EQ(cvarInt("ostrel_points"), 1500);
    EXPECT_FALSE(members().queueAllowed);
    EXPECT_EQ(members().refundAmount, 0);

    host().execute("sim_match 11 offline");
    click("Competitive doubles");
    advance(0.1);
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
}

// A search the game gives up ends without the cancel function: the permission and the price of a
// bought competitive search stay, so a search started again from the menus passes, and its cancel
// gives the price back once.
TEST_F(ShopTest, SearchEndingWithoutAMatchKeepsItsPriceForTheNextCancel) {
    setPoints(1000);
    click("Competitive doubles");
    advance(0.1);
    host().execute("sim_search_end");
    EXPECT_FALSE(matchmaking().searching());
    EXPECT_TRUE(members().queueAllowed);
    EXPECT_EQ(members().refundAmount, 1000);
    EXPECT_EQ(cvarInt("ostrel_points"), 0);

    transcript().mark();
    host().execute("sim_queue 5 1");
    advance(1.0);
    EXPECT_TRUE(matchmaking().searching());
    EXPECT_THAT(linesOf(host::LineKind::Modal), IsEmpty());
    host().execute("sim_cancel; sim_cancel");
    EXPECT_EQ(cvarInt("ostrel_points"), 1000);

    host().execute("sim_search_end");
    EXPECT_THAT(host().takeCommandError(), ::testing::Optional(HasSubstr("No search runs")));
}

// The player cancels a search from the menus before its refusal comes: the refusal still cancels
// (nothing) and explains; a pending price comes back once.
TEST_F(ShopTest, CancelWhileARefusalWaitsRefundsOnce) {
    // A price still pending with the permission cleared, as a cancel that could not pay leaves it.
    ostrel_test::PluginMembers state = members();
    state.refundAmount = 1000;
    setMembers(state);

    transcript().mark();
    host().execute("sim_queue 1 0");
    advance(0.2);
    host().execute("sim_cancel");
    advance(1.0);
    EXPECT_EQ(cvarInt("ostrel_points"), 1000);
    EXPECT_THAT(linesOf(host::LineKind::Toast), ElementsAre(HasSubstr("refunded 1000 points")));
    EXPECT_THAT(linesOf(host::LineKind::Modal), ElementsAre(HasSubstr("Queueing not allowed")));
    EXPECT_FALSE(members().queueAllowed);
}

// The refusal's cancel through the wrapper reaches the game's cancel function a frame later: the
// search still ends, and a pending price comes back exactly once, also when the player cancels in
// that frame too.
TEST_F(ShopTest, WrapperCancelAFrameLateRefundsOnce) {
    for (const bool playerCancelsToo : {false, true}) {
        SCOPED_TRACE(playerCancelsToo);
        setPoints(0);
        host().execute("sim_wrapper_cancel nextframe");
        ostrel_test::PluginMembers state = members();
        state.refundAmount = 1000;
        setMembers(state);
        transcript().mark();
        host().execute("sim_queue 1 0");
        // Frame by frame up to the refusal's cancel, which waits for the frame after.
        for (int frame = 0; frame < 60 && linesOf(host::LineKind::Modal).empty(); ++frame) {
            advance(1.0 / 30.0);
        }
        ASSERT_THAT(linesOf(host::LineKind::Matchmaking),
                    Contains("a plugin's cancel waits for the next frame"));
        EXPECT_TRUE(matchmaking().searching());
        if (playerCancelsToo) {
            host().execute("sim_cancel");
        }
        advance(0.1);
        EXPECT_FALSE(matchmaking().searching());
        EXPECT_EQ(cvarInt("ostrel_points"), 1000);
        EXPECT_THAT(linesOf(host::LineKind::Toast), ElementsAre(HasSubstr("refunded 1000 points")));
        host().execute("sim_modal_ok");
    }
}

}  // namespace
}  // namespace ostrel::testing

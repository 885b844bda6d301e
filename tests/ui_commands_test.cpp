// The console commands scripts use to drive the page, with labels of several words.

#include <gmock/gmock.h>

#include "shop_fixture.h"

namespace ostrel::testing {
namespace {

// Runs one purchase and several settings changes in a single session, then reads the results back
// from the window text and the cvars.
TEST_F(ShopTest, ScriptCommandsOperateThePageAndFailOnWhatIsNotDrawn) {
    setPoints(1500);
    host().execute("sim_page close");
    host().execute("sim_page open");
    host().execute("sim_click Competitive doubles");
    host().execute("sim_header Settings");
    host().execute("sim_check Accumulate points over time");
    host().execute("sim_slider Points per minute in freeplay 9.5");
    host().execute("sim_input Amount 30");
    host().execute("sim_click Award points");
    // 1500 points less the 1000 of the purchase plus the 30 awarded make 530, so this line fails
    // if the click, the typed amount or the award button did not take effect.
    host().execute("sim_expect_window_text Current points: 530");
    ASSERT_FALSE(host().failed()) << transcriptText();
    EXPECT_EQ(cvarText("ostrel_now_accumulating"), "0");
    EXPECT_EQ(cvarText("ostrel_points_per_min_freeplay"), "9.5");

    host().execute("sim_click No such button");
    EXPECT_TRUE(host().failed());
    EXPECT_TRUE(transcriptHas(host::LineKind::Expect, "no widget \"No such button\" is drawn"));
}

}  // namespace
}  // namespace ostrel::testing

// The shop while the stored file cannot be read at load: the balance and the day's counts are
// still the defaults, so every purchase is refused until the file is read, and then decided
// against the stored values.

#include <gmock/gmock.h>

#include <string>

#include "shop_fixture.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UnreadStorageShopTest : public ShopTest {
protected:
    // 6000 points and the day's five casual duels used, the last reset this morning; the file
    // cannot be read for the first 10 seconds after the load.
    void beforeLoad() override {
        writeFile(storageFile(),
                  "ostrel_points \"6000\" //points\n"
                  "ostrel_num_used_today_casual_duels \"5\" //duels today\n"
                  "ostrel_last_reset_time \"" +
                      std::to_string(defaultStartWallClock - 3 * 3600) + "\" //last reset\n");
        runLine(host(), "sim_stored_unreadable 10");
    }
    // Lets the file come back and be read again (the storage retries once a second).
    void letTheFileBeRead() {
        advance(9.0);
        ASSERT_EQ(cvarInt("ostrel_points"), 6000) << transcriptText();
        transcript().mark();
    }
};

TEST_F(UnreadStorageShopTest, EveryPurchaseIsRefusedUntilTheFileIsRead) {
    // Against the defaults the free queue and the casual duels (already five today) would go
    // through, and the priced ones would say there are not enough points.
    for (const char* row :
         {"Competitive duels", "Competitive doubles", "Workshop map", "Casual duels"}) {
        SCOPED_TRACE(row);
        transcript().mark();
        click(row);
        advance(0.1);
        EXPECT_THAT(linesOf(host::LineKind::Toast),
                    ElementsAre("Points not loaded yet | Your stored points could not be read "
                                "yet, so " +
                                std::string(row) +
                                " cannot be bought. Try again in a moment. | type 3 | texture "
                                "default | 3.5 s | 290 x 60"));
        EXPECT_THAT(linesOf(host::LineKind::Matchmaking), IsEmpty());
        EXPECT_EQ(cvarInt("ostrel_points"), 0);
        EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 0);
        EXPECT_EQ(members().refundAmount, 0);
    }

    // Nothing refused was counted: the read finds the stored values as they were.
    letTheFileBeRead();
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 5);
    EXPECT_THAT(driver().drawnText(), HasSubstr("Casual duels (0 left)"));
}

TEST_F(UnreadStorageShopTest, OnceTheFileIsReadPurchasesAreDecidedAgainstTheStoredValues) {
    letTheFileBeRead();

    click("Competitive doubles");
    advance(0.1);
    EXPECT_THAT(linesOf(host::LineKind::Toast), ElementsAre(HasSubstr("Purchased!")));
    EXPECT_EQ(cvarInt("ostrel_points"), 5000);
    EXPECT_EQ(members().refundAmount, 1000);

    transcript().mark();
    click("Casual duels");
    advance(0.1);
    EXPECT_THAT(linesOf(host::LineKind::Toast), ElementsAre(HasSubstr("Out of stock!")));
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 5);
}

}  // namespace
}  // namespace ostrel::testing

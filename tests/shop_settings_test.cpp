// The "Settings" part of the page: every control writes its variable (and so the storage file),
// the manual buttons, the force buttons, and which variables the page looks up when.

#include <gmock/gmock.h>

#include <algorithm>

#include "shop_fixture.h"
#include "support/cvar_lookup_spy.h"

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSubsetOf;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Drives the settings controls through the UI driver and checks what each leaves behind: a
// variable, a member switch, a toast or a line in the storage file. Tests that use these controls
// open the "Settings" header first, since the controls are not drawn while it is closed. Tests
// that compare toasts or log messages mark the transcript just before the action, so that only its
// own lines count. The lookup spy is installed only by the tests that watch or hide variables, and
// the hidden set is replaced for each case.
class SettingsTest : public ShopTest {
protected:
    // The plugin's settings manager keeps the spy alive.
    CvarLookupSpy& watchCVars() { return *CvarLookupSpy::install(*host().plugin()); }
};

TEST_F(SettingsTest, ShopIsDrawnAtTwiceTheSizeOfTheSettingsInEveryFrame) {
    openSettings();
    const struct {
        const char* text;
        float scale;
    } texts[] = {
        {"Welcome to the Ostrel shop!", 2.0f},
        {"Casual duels (5 left)", 2.0f},
        {"Queues you for casual duels", 2.0f},
        {"Workshop map (5000 points)", 2.0f},
        {"Settings", 1.0f},
        {"Force reset daily limits", 1.0f},
        {"Double XP weekends active", 1.0f},
    };
    // Two frames are checked because a text scale that leaked out of the first frame, or was set
    // only once, would show up only in the second.
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<host::TextRun> runs = driver().drawnRuns();
        for (const auto& expected : texts) {
            SCOPED_TRACE(expected.text);
            // Runs from other windows are skipped, and the text must match whole, so "Settings"
            // cannot be satisfied by a longer label that contains it.
            const auto run = std::find_if(runs.begin(), runs.end(), [&](const host::TextRun& r) {
                return r.window == host::Ui::settingsWindow && r.text == expected.text;
            });
            ASSERT_NE(run, runs.end());
            // Compared without a tolerance, which is sound because 1.0 and 2.0 have exact float
            // representations.
            EXPECT_EQ(run->scale, expected.scale);
        }
    }
}

TEST_F(SettingsTest, RowsAndControlsComeInTheirOrderWithTheirFormats) {
    openSettings();
    std::vector<std::string> page;
    for (const host::TextRun& run : driver().drawnRuns()) {
        // The points window is open as well, so its texts have to be kept out of the list.
        if (run.window == host::Ui::settingsWindow) {
            page.push_back(run.text);
        }
    }
    // Whatever the settings window draws ahead of the welcome line is left out. From there to the
    // end the list must match in full and in order, so a new row, a changed default or a changed
    // number format has to be entered below.
    const auto welcome = std::find(page.begin(), page.end(), "Welcome to the Ostrel shop!");
    ASSERT_NE(welcome, page.end());
    // Each slider draws its value in its format, then its label.
    EXPECT_THAT(
        std::vector<std::string>(welcome, page.end()),
        ElementsAre("Welcome to the Ostrel shop!",
                    "Here you can spend your hard-earned points on various items and "
                    "upgrades.",
                    "Casual Queues", "Casual duels (5 left)", "Queues you for casual duels",
                    "Casual doubles (5 left)", "Queues you for casual doubles",
                    "Casual standard (5 left)", "Queues you for casual standard",
                    "Competitive Queues", "Competitive duels (0 points)", "now free always!",
                    "Competitive doubles (1000 points)", "Queues you for competitive doubles",
                    "Competitive standard (1000 points)", "Queues you for competitive standard",
                    "Powerups", "Workshop map (5000 points)", "Get a new workshop map", "Settings",
                    "Make overlay draggable", "Accumulate points over time", "20.000",
                    "Points per minute in training/custom maps", "5.000",
                    "Points per minute in freeplay", "10.000", "Points per minute in replays",
                    "Force reset daily limits", "Force allow a queue through the normal menus", "0",
                    "-", "+", "Amount", "Award points", "Remove points", "Current win streak: 0",
                    "Reset", "+1", "20%", "Quadrant bonus target size",
                    "Show goal accuracy overlay", "Double XP weekends active",
                    // The history's own header follows the page, closed.
                    "History"));
}

TEST_F(SettingsTest, RateSlidersRunFromZeroToOneHundred) {
    openSettings();
    const struct {
        const char* label;
        const char* cvar;
    } sliders[] = {
        {"Points per minute in training/custom maps", "ostrel_points_per_min"},
        {"Points per minute in freeplay", "ostrel_points_per_min_freeplay"},
        {"Points per minute in replays", "ostrel_points_per_min_replay"},
    };
    for (const auto& slider : sliders) {
        SCOPED_TRACE(slider.label);
        // Starting from the middle makes both presses real moves, 50 to 100 and then 100 to 0. A
        // slider that ignored the press would leave 50 and fail at the first end.
        host().setCvar(slider.cvar, "50");
        // Pressed at either end of the track, the slider takes the end of its range.
        for (const double end : {100.0, 0.0}) {
            // The last two arguments are the range the test assumes. If the slider really ended at
            // 50, pressing its right end would store 50 and miss the expected 100.
            ASSERT_TRUE(driver().slideTo(slider.label, end, 0, 100).ok());
            // Half a point of tolerance is half a percent of the range, since a press on the track
            // need not hit the end value exactly.
            EXPECT_NEAR(std::stod(cvarText(slider.cvar)), end, 0.5);
        }
    }
}

TEST_F(SettingsTest, EveryControlWritesItsVariableAndTheStorageFile) {
    openSettings();
    const struct {
        const char* label;
        const char* value;  // typed into a slider; empty for a checkbox, which is clicked
        const char* cvar;
        const char* stored;
    } controls[] = {
        {"Points per minute in training/custom maps", "42.5", "ostrel_points_per_min", "42.5"},
        {"Points per minute in freeplay", "7", "ostrel_points_per_min_freeplay", "7"},
        {"Points per minute in replays", "12.25", "ostrel_points_per_min_replay", "12.25"},
        {"Quadrant bonus target size", "35", "ostrel_quadrant_size", "35"},
        {"Accumulate points over time", "", "ostrel_now_accumulating", "0"},
        {"Double XP weekends active", "", "ostrel_doublexpweekends_active", "0"},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.label);
        if (*control.value != '\0') {
            type(control.label, control.value);
        } else {
            // A click inverts the checkbox, so the expected 0 relies on both variables being on
            // when the test begins.
            click(control.label);
        }
        EXPECT_EQ(cvarText(control.cvar), control.stored);
        // Nothing advances the clock between the control and this read, so the file must already
        // hold the value. The space and quote after the name matter: ostrel_points_per_min "42.5"
        // cannot be matched by the line of ostrel_points_per_min_freeplay.
        EXPECT_THAT(readFile(storageFile()),
                    HasSubstr(std::string(control.cvar) + " \"" + control.stored + "\""));
    }
}

TEST_F(SettingsTest, SliderDraggedWithTheMouseWritesTheValueUnderIt) {
    openSettings();
    ASSERT_TRUE(driver().slideTo("Quadrant bonus target size", 60, 0, 100).ok());
    EXPECT_EQ(cvarInt("ostrel_quadrant_size"), 60);
}

TEST_F(SettingsTest, MemberCheckboxesFlipTheirSwitches) {
    openSettings();
    click("Make overlay draggable");
    click("Show goal accuracy overlay");
    // These two switches live in the plugin object and not in variables. One click each gives
    // opposite results because the first starts off and the second starts on.
    EXPECT_TRUE(members().overlayDraggable);
    EXPECT_FALSE(members().showGoalAccuracyOverlay);
}

TEST_F(SettingsTest, ManualButtonsAwardTheTypedAmount) {
    openSettings();
    const struct {
        const char* amount;
        const char* button;
        int change;
        const char* toast;
    } cases[] = {
        {"250", "Award points", 250, "You've been awarded 250 points for manual override add"},
        {"250", "Remove points", -250,
         "You've been awarded -250 points for manual override subtract"},
        {"-40", "Remove points", 40, "You've been awarded 40 points for manual override subtract"},
        {"0", "Award points", 0, "You've been awarded 0 points for manual override add"},
        {"0", "Remove points", 0, "You've been awarded 0 points for manual override subtract"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.amount);
        // The balance is set afresh for each case, so the changes do not add up from one case to
        // the next.
        setPoints(1000);
        type("Amount", c.amount);
        transcript().mark();
        click(c.button);
        // Removing subtracts the signed amount: 250 leaves 750, while -40 leaves 1040. The toast
        // names the signed change, and an amount of zero still raises one.
        EXPECT_EQ(cvarInt("ostrel_points"), 1000 + c.change);
        EXPECT_THAT(linesOf(host::LineKind::Toast),
                    ElementsAre(std::string("Points awarded! | ") + c.toast +
                                " | type 1 | texture default | 3.5 s | 290 x 60"));
    }
}

TEST_F(SettingsTest, RemovingTheMostNegativeAmountDoesNotOverflow) {
    openSettings();
    setPoints(0);
    // The negation of this amount, 2147483648, does not fit in a 32-bit int, so the balance ends
    // one lower, at the largest int.
    type("Amount", "-2147483648");
    click("Remove points");
    EXPECT_EQ(cvarInt("ostrel_points"), 2147483647);
}

// Amounts typed beyond what the balance can hold are taken at the nearest 32-bit value, never
// wrapped round to the other sign.
TEST_F(SettingsTest, AmountsBeyondThirtyTwoBitsAreClamped) {
    openSettings();
    const struct {
        const char* before;  // typed first, when the case edits a value already there
        const char* amount;
        const char* button;
        // With a balance of 0, removing 2147483648 first clamps the amount to 2147483647 and so
        // gives -2147483647, not the minimum. The last case reaches the minimum, written as
        // -2147483647 - 1 because 2147483648 is no int literal to negate.
        int balance;
    } cases[] = {
        {nullptr, "2147483648", "Award points", 2147483647},
        {nullptr, "2147483648", "Remove points", -2147483647},
        {nullptr, "-2147483649", "Remove points", 2147483647},
        {nullptr, "99999999999", "Award points", 2147483647},
        {"2147483000", "+1000", "Award points", 2147483647},
        {"-2147483000", "*3", "Award points", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.amount);
        setPoints(0);
        // An amount starting with + or * works on the number already in the field, so that number
        // is typed first: 2147483000 and then +1000 would make 2147484000, which is clamped.
        if (c.before != nullptr) {
            type("Amount", c.before);
        }
        type("Amount", c.amount);
        click(c.button);
        EXPECT_EQ(cvarInt("ostrel_points"), c.balance);
    }
}

// A rate dragged on the page brings a far-off time award forward through a step handed to the
// game: the page itself arms no timer (the host reports one armed off the game thread), and the
// new rate still pays within one poll.
TEST_F(SettingsTest, RateDraggedOnThePageBringsTheAwardForwardFromTheGameThread) {
    openSettings();
    host().setCvar("ostrel_points_per_min_freeplay", "0.001");  // a point every 60,000 seconds
    host().execute("sim_freeplay");
    // Time for freeplay to begin earning at the tiny rate, so that the next award is far off when
    // the slider changes.
    advance(10.0);
    const int before = cvarInt("ostrel_points");
    type("Points per minute in freeplay", "20");
    // At 20 points a minute one is due every 3 seconds, while the old rate could not pay within
    // this wait, so the point counted below comes from the new rate.
    advance(6.1);
    EXPECT_EQ(cvarInt("ostrel_points"), before + 1);
    EXPECT_THAT(host().gameThreadReports(), IsEmpty());
}

TEST_F(SettingsTest, StreakButtonsResetAndRaiseTheShownValue) {
    openSettings();
    host().setCvar("ostrel_win_streak", "4");
    // The streak was changed after the header opened, so the row has to read the variable again
    // when drawn and not keep an earlier value.
    EXPECT_THAT(driver().drawnText(), HasSubstr("Current win streak: 4"));
    click("+1");
    EXPECT_EQ(cvarInt("ostrel_win_streak"), 5);
    click("Reset");
    EXPECT_EQ(cvarInt("ostrel_win_streak"), 0);
}

TEST_F(SettingsTest, ForceButtonsResetTheCountersAndLetOneQueueThrough) {
    openSettings();
    setPoints(700);
    host().setCvar("ostrel_num_used_today_casual_duels", "3");
    host().setCvar("ostrel_num_used_today_casual_standard", "5");
    click("Force reset daily limits");
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_duels"), 0);
    EXPECT_EQ(cvarInt("ostrel_num_used_today_casual_standard"), 0);
    EXPECT_TRUE(transcriptHas(host::LineKind::Toast, "Daily limits reset!"));

    // A refund armed by an earlier purchase stays as it was.
    ostrel_test::PluginMembers armed = members();
    // Armed directly in the members, so no purchase takes points or starts a search; the other
    // members are written back as they were read.
    armed.refundAmount = 1000;
    setMembers(armed);
    click("Force allow a queue through the normal menus");
    EXPECT_TRUE(members().queueAllowed);
    // Forcing is not a purchase: the balance stays at 700 and the armed price is neither paid out
    // nor cleared.
    EXPECT_EQ(cvarInt("ostrel_points"), 700);
    EXPECT_EQ(members().refundAmount, 1000);
}

// The points window, open since load, reads the points and the streak in every frame as well.
TEST_F(SettingsTest, ClosedHeaderLooksUpOnlyTheShopVariables) {
    CvarLookupSpy& cvars = watchCVars();
    // The text is not needed; drawing is what makes the page look up its variables.
    driver().drawnText();
    // The shop's rows read their daily counters and the balance; nothing of the settings below.
    EXPECT_THAT(cvars.lookedUp(),
                IsSupersetOf({"ostrel_points", "ostrel_num_used_today_casual_duels",
                              "ostrel_num_used_today_casual_doubles",
                              "ostrel_num_used_today_casual_standard"}));
    // Together with the check above this fixes the set, leaving only the win streak optional.
    EXPECT_THAT(cvars.lookedUp(),
                IsSubsetOf({"ostrel_points", "ostrel_num_used_today_casual_duels",
                            "ostrel_num_used_today_casual_doubles",
                            "ostrel_num_used_today_casual_standard", "ostrel_win_streak"}));
    openSettings();
    EXPECT_THAT(cvars.lookedUp(),
                IsSupersetOf({"ostrel_now_accumulating", "ostrel_points_per_min",
                              "ostrel_points_per_min_freeplay", "ostrel_points_per_min_replay",
                              "ostrel_win_streak", "ostrel_quadrant_size",
                              "ostrel_doublexpweekends_active"}));
}

TEST_F(SettingsTest, MissingVariableSkipsOnlyItsOwnRow) {
    const struct {
        const char* cvar;
        const char* message;
        const char* goneLabel;
        bool inSettings;
    } cases[] = {
        {"ostrel_num_used_today_casual_duels", "Casual duels num used today cvar not found!",
         "Casual duels (", false},
        {"ostrel_points", "Points cvar not found!", "Workshop map", false},
        {"ostrel_points_per_min_freeplay", "Points per min freeplay cvar not found!",
         "Points per minute in freeplay", true},
        {"ostrel_win_streak", "Win streak cvar not found!", "Current win streak", true},
        {"ostrel_doublexpweekends_active", "Double XP weekends active cvar not found!",
         "Double XP weekends active", true},
    };
    CvarLookupSpy& cvars = watchCVars();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cvar);
        // Assigning the set makes the previous case's variable visible again, so one variable is
        // missing at a time.
        cvars.hidden = {c.cvar};
        // The header is set for each case, open only where the missing row is inside it, because a
        // closed header would hide the row anyway and prove nothing.
        ASSERT_TRUE(driver().setHeaderOpen("Settings", c.inSettings).ok());
        transcript().mark();
        const std::string text = driver().drawnText();
        EXPECT_THAT(text, Not(HasSubstr(c.goneLabel)));
        // This row needs none of the hidden variables, so it must be there in each case. In the
        // first case it comes after the missing row, which shows that drawing went on past the
        // gap.
        EXPECT_THAT(text, HasSubstr("Casual standard ("));
        EXPECT_TRUE(transcriptHas(host::LineKind::Log, c.message));
    }
}

}  // namespace
}  // namespace ostrel::testing

// The points window and the plugin's two window interfaces, as the host draws and asks them.

#include <gmock/gmock.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "shop_fixture.h"
#include "support/cvar_lookup_spy.h"

namespace ostrel::testing {
namespace {

using ::testing::IsEmpty;

// Packed as Dear ImGui packs its own colours, so the tests compare a run's colour as one number,
// alpha included: the right red at half opacity would still fail.
constexpr unsigned int red = IM_COL32(255, 0, 0, 255);
constexpr unsigned int green = IM_COL32(0, 255, 0, 255);
constexpr unsigned int white = IM_COL32(255, 255, 255, 255);

// Reads the plugin's window two ways: as the text runs a frame drew, and as Dear ImGui's own
// record of its flags and position.
class PointsWindowTest : public ShopTest {
protected:
    // The runs drawn in the plugin's window in a new frame.
    std::vector<host::TextRun> windowRuns() {
        std::vector<host::TextRun> runs;
        for (const host::TextRun& run : driver().drawnRuns()) {
            if (run.window == "Ostrel") {
                runs.push_back(run);
            }
        }
        return runs;
    }
    // Leaves the host's context current, since FindWindowByName searches the current one. The
    // result is null until the window has been drawn once, which is why tests call windowRuns()
    // before using the pointer.
    ImGuiWindow* imguiWindow() {
        ImGui::SetCurrentContext(host().ui().context());
        return ImGui::FindWindowByName("Ostrel");
    }
};

TEST_F(PointsWindowTest, OpensAtLoadAndAnswersAsAMenu) {
    const auto& lines = host().transcript().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const host::TranscriptLine& line) {
        return line.kind == host::LineKind::Menu && line.text == "opened Ostrel";
    }));
    EXPECT_TRUE(host().ui().menuOpen());
    PluginWindow& window = *host().pluginWindow();
    EXPECT_FALSE(window.IsOverlay());
    EXPECT_EQ(window.GetMenuId(), "Ostrel");
    EXPECT_EQ(window.GetWindowTitle(), "Ostrel");
    EXPECT_EQ(host().settingsWindow()->GetPluginTitle(), "Ostrel");
    EXPECT_TRUE(host().ui().showsCursor());
}

TEST_F(PointsWindowTest, ShowsTheFiguresInTheirColoursAndSizes) {
    // 999 and 1000 sit on either side of the change from red to green; -5 checks that a negative
    // balance keeps its sign and stays red.
    const struct {
        int points;
        unsigned int colour;
    } cases[] = {{999, red}, {1000, green}, {-5, red}, {123456, green}};
    host().setCvar("ostrel_win_streak", "3");
    // Taken before the loop changes the points, as the session line is the difference from this
    // figure: loaded at 400, a balance of 999 would have to show 599.
    const int atLoad = members().pointsAtLoad;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        setPoints(c.points);
        const auto runs = windowRuns();
        // Stops the test here if a line is missing, before the indexing below reads past the end.
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].text, "Current points: " + std::to_string(c.points));
        EXPECT_EQ(runs[0].colour, c.colour);
        EXPECT_EQ(runs[0].scale, 2.5f);
        EXPECT_EQ(runs[1].text, "Current winstreak in competitive: 3");
        EXPECT_EQ(runs[2].text, "Points this session: " + std::to_string(c.points - atLoad));
        for (const auto& run : {runs[1], runs[2]}) {
            EXPECT_EQ(run.colour, white);
            EXPECT_EQ(run.scale, 2.0f);
        }
    }
}

// In the second case -2147483648 - 2147483647 is -4294967295, which does not fit a 32-bit int. The
// expected lines are written out as text so that the test does no such subtraction itself.
TEST_F(PointsWindowTest, SessionFigureIsRelativeToTheLoadAndNeverOverflows) {
    const struct {
        int atLoad;
        int points;
        const char* shown;
    } cases[] = {
        {500, 200, "Points this session: -300"},
        {2147483647, -2147483648, "Points this session: -4294967295"},
    };
    for (const auto& c : cases) {
        // The members are read, changed in one place and written back together, so the others keep
        // their values.
        ostrel_test::PluginMembers values = members();
        values.pointsAtLoad = c.atLoad;
        setMembers(values);
        setPoints(c.points);
        const auto runs = windowRuns();
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[2].text, c.shown);
    }
}

TEST_F(PointsWindowTest, TakesMouseInputOnlyWhileDraggable) {
    // The frame drawn just before gives the window its flags. NoMove is masked out here only; the
    // draggable case below compares the whole value, so a leftover NoMove would fail it. The two
    // values differ by 0xC0200, the bits that dragging has to drop.
    windowRuns();
    // Dear ImGui itself adds NoMove to a window that takes no input.
    EXPECT_EQ(imguiWindow()->Flags & ~ImGuiWindowFlags_NoMove, 0xC126B);
    openSettings();
    click("Make overlay draggable");
    // Dear ImGui stores a window's flags when the window is begun, so the click shows in them only
    // after another frame.
    windowRuns();
    EXPECT_EQ(imguiWindow()->Flags, 0x106B);
}

TEST_F(PointsWindowTest, DragsWithTheMouseOnlyWhileDraggable) {
    host().ui().setPageOpen(false);  // nothing under the window to click by mistake
    windowRuns();
    // A copy, not a reference, so it still holds the old position after the drags.
    const ImVec2 start = imguiWindow()->Pos;
    ASSERT_TRUE(driver().dragWindow("Ostrel", 100, 50).ok());
    EXPECT_EQ(imguiWindow()->Pos.x, start.x);
    EXPECT_EQ(imguiWindow()->Pos.y, start.y);

    // Set directly because the page with the checkbox is closed in this test.
    ostrel_test::PluginMembers values = members();
    values.overlayDraggable = true;
    setMembers(values);
    ASSERT_TRUE(driver().dragWindow("Ostrel", 100, 50).ok());
    // Measured from the first position: the refused drag moved nothing, so only the second one
    // counts.
    EXPECT_EQ(imguiWindow()->Pos.x, start.x + 100);
    EXPECT_EQ(imguiWindow()->Pos.y, start.y + 50);
}

TEST_F(PointsWindowTest, WantsInputWhenDearImGuiWantsMouseOrKeyboard) {
    const struct {
        bool mouse, keyboard, wants;
    } cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    ImGuiIO& io = host().ui().context()->IO;
    for (const auto& c : cases) {
        // Written by hand and asked at once, with no frame between, because Dear ImGui works out
        // both flags anew in each new frame.
        io.WantCaptureMouse = c.mouse;
        io.WantCaptureKeyboard = c.keyboard;
        EXPECT_EQ(host().pluginWindow()->WantsInput(), c.wants) << c.mouse << c.keyboard;
    }
}

TEST_F(PointsWindowTest, HostRoutesInputAndShowsTheCursorAsTheWindowAsks) {
    host::Ui& ui = host().ui();
    // With the page closed, the answers below depend on the plugin's window alone.
    ui.setPageOpen(false);
    ImGuiIO& io = ui.context()->IO;
    io.WantCaptureMouse = io.WantCaptureKeyboard = false;
    EXPECT_FALSE(ui.takesInput());
    io.WantCaptureKeyboard = true;
    EXPECT_TRUE(ui.takesInput());
    EXPECT_TRUE(ui.showsCursor());  // the window is no overlay

    host().execute("togglemenu Ostrel");
    EXPECT_FALSE(ui.takesInput());
    EXPECT_FALSE(ui.showsCursor());
    // The page takes input and shows the cursor by itself, with the plugin's menu still closed.
    ui.setPageOpen(true);
    EXPECT_TRUE(ui.takesInput());
    EXPECT_TRUE(ui.showsCursor());
}

TEST_F(PointsWindowTest, ClosedWindowClosesItsMenuThroughTogglemenu) {
    host().pluginWindow()->OnWindowClosed();  // as if the window had been closed while drawn
    advance(0.05);
    EXPECT_TRUE(transcriptHas(host::LineKind::Command, "togglemenu Ostrel"));
    EXPECT_TRUE(transcriptHas(host::LineKind::Menu, "closed Ostrel"));
    EXPECT_FALSE(host().ui().menuOpen());
    EXPECT_THAT(windowRuns(), IsEmpty());

    // The same command opens the menu again, and all three lines return.
    host().execute("togglemenu Ostrel");
    EXPECT_TRUE(host().ui().menuOpen());
    EXPECT_EQ(windowRuns().size(), 3u);
}

// A missing win streak is one log line a frame; the rest of the window is still drawn.
TEST_F(PointsWindowTest, MissingStreakLeavesItsLineOut) {
    CvarLookupSpy::install(*host().plugin())->hidden = {"ostrel_win_streak"};
    host().ui().setPageOpen(false);
    transcript().mark();
    std::string text;
    for (const host::TextRun& run : windowRuns()) {
        text += run.text + "\n";
    }
    EXPECT_THAT(text, ::testing::HasSubstr("Points this session"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("winstreak")));
    EXPECT_TRUE(transcriptHas(host::LineKind::Log, "Win streak cvar not found!"));
}

// Closed by the player, the window stays closed whether the host runs the plugin's toggle at once
// or only after another frame was drawn with the window still open.
TEST_F(PointsWindowTest, ClosedWindowStaysClosedWhenCommandsRunAtOnceOrAFrameLater) {
    for (const char* when : {"now", "nextframe"}) {
        SCOPED_TRACE(when);
        host().execute(std::string("sim_plugin_commands ") + when);
        // The first round ends with the menu closed, so the second has to open it again before it
        // can be closed.
        if (!host().ui().menuOpen()) {
            host().execute("openmenu Ostrel");
        }
        advance(0.1);
        transcript().mark();
        host().pluginWindow()->OnWindowClosed();  // as if the player had closed it while drawn
        advance(0.5);
        // Exactly one, because the command flips the menu: a second toggle, sent from a frame
        // drawn before the first had run, would open the window again. Counting starts at the
        // mark, or the second round would include the first round's toggle.
        EXPECT_EQ(transcript().count(host::LineKind::Command, "togglemenu Ostrel"), 1u);
        EXPECT_FALSE(host().ui().menuOpen());
    }
}

}  // namespace
}  // namespace ostrel::testing

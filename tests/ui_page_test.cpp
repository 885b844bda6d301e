// The settings window and toasts as the host draws them.

#include <imgui.h>
#include <imgui_internal.h>

#include "host/ui.h"
#include "shop_fixture.h"

namespace ostrel::testing {
namespace {

// Runs with the host's Dear ImGui context current.
template <typename Body>
auto inContext(host::Host& host, Body body) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host.ui().context());
    auto result = body();
    ImGui::SetCurrentContext(previous);
    return result;
}

TEST_F(ShopTest, OpeningThePageBringsItBackWhenCollapsed) {
    host().execute("sim_page open");
    advance(0.1);
    inContext(host(), [] {
        ImGui::SetWindowCollapsed(host::Ui::settingsWindow, true);
        return 0;
    });
    advance(0.1);
    const auto collapsed = [this] {
        return inContext(host(), [] {
            const ImGuiWindow* window = ImGui::FindWindowByName(host::Ui::settingsWindow);
            return window == nullptr || window->Collapsed;
        });
    };
    ASSERT_TRUE(collapsed());
    host().execute("sim_page open");
    advance(0.1);
    EXPECT_FALSE(collapsed());
}

TEST_F(ShopTest, ToastsAreDrawnStackedForTheirDuration) {
    advance(3.5);  // the first daily check's toast has gone
    setPoints(1500);
    host().execute("sim_page open");
    host().execute("sim_click Competitive doubles");
    host().execute("sim_cancel");
    ASSERT_FALSE(host().failed()) << transcriptText();
    std::vector<host::TextRun> toasts;
    for (const host::TextRun& run : host().ui().driver().drawnRuns()) {
        if (run.window == "##Foreground") {
            toasts.push_back(run);
        }
    }
    // Oldest at the bottom: the purchase below the refund, each title above its text.
    ASSERT_EQ(toasts.size(), 4u);
    EXPECT_EQ(toasts[0].text, "Purchased!");
    EXPECT_EQ(toasts[1].text, "You've purchased Competitive doubles for 1000 points");
    EXPECT_EQ(toasts[2].text, "Queue cancelled");
    EXPECT_GT(toasts[0].y, toasts[2].y);
    EXPECT_LT(toasts[0].x, host::Ui::displayWidth / 4);
    EXPECT_GT(toasts[0].y, host::Ui::displayHeight / 2);

    advance(3.6);
    EXPECT_EQ(host().ui().driver().drawnText().find("Purchased!"), std::string::npos);
}

TEST_F(ShopTest, ToastsPlacedInAColumnWrapThereAndCoverNothingBeside) {
    advance(3.5);
    setPoints(1500);
    // The window's layout: the page on the left, then a column for the toasts.
    host().ui().placePage(10, 200, 1040, 870);
    host().ui().placeToasts(1060, 1070, 370);
    host().execute("sim_page open");
    host().execute("sim_click Competitive doubles");
    host().execute("sim_cancel");
    ASSERT_FALSE(host().failed()) << transcriptText();
    int toastRuns = 0;
    for (const host::TextRun& run : host().ui().driver().drawnRuns()) {
        if (run.window == "##Foreground") {
            ++toastRuns;
            EXPECT_GE(run.x, 1060) << run.text;
            EXPECT_LE(run.x + 10.5f * static_cast<float>(run.text.size()), 1430) << run.text;
        }
    }
    // Two titles and two texts, each text on more than one row.
    EXPECT_GT(toastRuns, 4);
}

TEST_F(ShopTest, ALongToastWrapsBeforeThePageInsteadOfCoveringItsRows) {
    advance(3.5);  // the first daily check's toast has gone
    host().execute("sim_page open");
    const std::string text =
        "You've already purchased Casual doubles the maximum number of times today";
    host().ui().showToast("Out of stock!", text, 3.5f);
    std::string rows;
    for (const host::TextRun& run : host().ui().driver().drawnRuns()) {
        if (run.window == "##Foreground" && run.text != "Out of stock!") {
            rows += rows.empty() ? run.text : " " + run.text;
            // The page opens at 700; its rows begin beyond that.
            EXPECT_LT(run.x + 10.5f * static_cast<float>(run.text.size()), 700) << run.text;
        }
    }
    EXPECT_EQ(rows, text);
}

// Stray refusals: a queue bought and cancelled at once, before the game starts the bought search,
// is refused when it starts, and a search from the game's menus is refused too. Each refusal is
// one modal; they come one at a time, in front of the page, each closed by its own OK.
TEST_F(ShopTest, ModalsComeOneAtATimeInFrontOfThePageAndEachCloses) {
    advance(3.5);
    setPoints(1500);
    host().execute("sim_page open");
    host().execute("sim_queue 1 0");
    advance(1);
    ASSERT_EQ(host().ui().modalsShown().size(), 1u);  // one refused search, one modal
    host().execute("sim_click Competitive doubles");
    host().execute("sim_cancel");
    advance(1);
    ASSERT_EQ(host().ui().modalsShown().size(), 2u) << transcriptText();

    const std::string drawn = host().ui().driver().drawnText();
    const std::string body = "Queueing with the main menu is disabled";
    const std::size_t first = drawn.find(body);
    ASSERT_NE(first, std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(body, first + 1), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("1 more message after this one"), std::string::npos) << drawn;
    // In front: the mouse over the modal is over the modal, not over the page behind it.
    const std::string modal = host().ui().oldestModalWindow();
    const bool inFront = inContext(host(), [&] {
        ImGuiWindow* front = ImGui::FindWindowByName(modal.c_str());
        ImGuiWindow* page = ImGui::FindWindowByName(host::Ui::settingsWindow);
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return front != nullptr && page != nullptr &&
               g.Windows.index_from_ptr(g.Windows.find(front)) >
                   g.Windows.index_from_ptr(g.Windows.find(page));
    });
    EXPECT_TRUE(inFront);

    host().execute("sim_modal_ok");
    EXPECT_EQ(host().ui().modalsShown().size(), 1u);
    host().execute("sim_modal_ok");
    EXPECT_TRUE(host().ui().modalsShown().empty());
    EXPECT_FALSE(host().failed()) << transcriptText();
}

}  // namespace
}  // namespace ostrel::testing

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

}  // namespace
}  // namespace ostrel::testing

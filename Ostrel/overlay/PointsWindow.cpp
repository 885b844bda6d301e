// The points overlay window: current points (green from 1000, red below), the competitive win
// streak and the points gained since load. It takes mouse input only while made draggable.

#include <imgui.h>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "logging/logging.h"

namespace {

// No title bar, resize grip, scroll bar or collapse button; sized to fit; never focused on showing.
constexpr ImGuiWindowFlags draggableFlags = ImGuiWindowFlags_NoDecoration |
                                            ImGuiWindowFlags_AlwaysAutoResize |
                                            ImGuiWindowFlags_NoFocusOnAppearing;
// The same, letting the mouse and keyboard navigation pass through.
constexpr ImGuiWindowFlags fixedFlags = draggableFlags | ImGuiWindowFlags_NoInputs;
static_assert(draggableFlags == 0x106B && fixedFlags == 0xC126B);

const ImVec4 green{0.0f, 1.0f, 0.0f, 1.0f};
const ImVec4 red{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void Ostrel::RenderWindowContents() {
    const ImGuiWindowFlags flags = overlayDraggable ? draggableFlags : fixedFlags;
    if (!ImGui::Begin(windowTitle.c_str(), &windowOpen, flags)) {
        ImGui::End();
        return;
    }
    CVarWrapper points = ostrel::findCvar(*cvarManager, ostrel::cvars::points);
    if (!points) {
        ImGui::End();
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, points.getIntValue() >= 1000 ? green : red);
    ImGui::SetWindowFontScale(2.5f);
    ImGui::Text("Current points: %d", points.getIntValue());
    ImGui::PopStyleColor();

    ImGui::SetWindowFontScale(2.0f);
    // A missing variable is one line in the log, not a read through a null handle.
    if (CVarWrapper streak = ostrel::findCvar(*cvarManager, ostrel::cvars::winStreak)) {
        ImGui::Text("Current winstreak in competitive: %d", streak.getIntValue());
    }
    // Widened: the difference of two 32-bit balances does not always fit in 32 bits.
    const long long sinceLoad = std::int64_t{points.getIntValue()} - std::int64_t{pointsAtLoad};
    ImGui::Text("Points this session: %lld", sinceLoad);
    ImGui::End();
}

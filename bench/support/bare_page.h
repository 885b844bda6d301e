/*
 * Draws a fixed widget tree straight through Dear ImGui: RenderSettings lays out the shop rows
 * with row() and, while the "Settings" header is open, hands over to settings() for the controls
 * beneath it. The controls edit the object's own members, so a value changed in one frame is still
 * there in the next, and nothing else reads them. Clicks have no effect, as the buttons' results
 * are dropped. A host attaches an instance as its settings window and must call it inside an open
 * ImGui frame.
 */
#pragma once

// The settings page's widgets drawn bare: the same labels, sizes and order as the plugin's page,
// with fixed values and no settings-variable lookups, locks, labels built per frame or calls into
// the plugin. What Dear ImGui alone costs for the page, the floor the page is measured against.

#include <imgui.h>

#include <cstdint>
#include <string>

#include "pluginsdk/pluginwindow.h"

namespace bench {

class BarePage : public PluginSettingsWindow {
public:
    void RenderSettings() override {
        ImGui::SetWindowFontScale(2.0f);
        ImGui::TextUnformatted("Welcome to the Ostrel shop!");
        ImGui::TextUnformatted(
            "Here you can spend your hard-earned points on various items and upgrades.");
        ImGui::Separator();
        ImGui::TextUnformatted("Casual Queues");
        row("Casual duels (5 left)", "Queues you for casual duels");
        row("Casual doubles (5 left)", "Queues you for casual doubles");
        row("Casual standard (5 left)", "Queues you for casual standard");
        ImGui::Separator();
        ImGui::TextUnformatted("Competitive Queues");
        row("Competitive duels (0 points)", "now free always!");
        row("Competitive doubles (1000 points)", "Queues you for competitive doubles");
        row("Competitive standard (1000 points)", "Queues you for competitive standard");
        ImGui::Separator();
        ImGui::TextUnformatted("Powerups");
        row("Workshop map (5000 points)", "Get a new workshop map");
        // The scale belongs to the window and holds for everything drawn after it, so without this
        // reset the headers and the settings below them would come out at double size.
        ImGui::SetWindowFontScale(1.0f);
        // True only while the header is open; closed, a frame costs just the header and skips
        // every widget in settings(). A benchmark opens it by this label, so the two strings must
        // match.
        if (ImGui::CollapsingHeader("Settings")) {
            settings();
        }
        ImGui::CollapsingHeader("History");
    }
    std::string GetPluginTitle() override { return "Ostrel"; }
    // The handle is ignored, so the widgets go to whichever ImGui context is current when
    // RenderSettings runs.
    void AttachImGuiContext(std::uintptr_t) override {}

private:
    // The label doubles as the button's ImGui ID, so each row in the window needs a different one.
    static void row(const char* label, const char* description) {
        ImGui::Button(label);
        ImGui::SameLine();
        ImGui::TextUnformatted(description);
    }

    void settings() {
        ImGui::Checkbox("Make overlay draggable", &draggable_);
        ImGui::Checkbox("Accumulate points over time", &accumulating_);
        // The last argument is the power of the slider's curve; 1.0 keeps it linear, so the middle
        // of the track gives 50.
        ImGui::SliderFloat("Points per minute in training/custom maps", &rates_[0], 0.0f, 100.0f,
                           "%.3f", 1.0f);
        ImGui::SliderFloat("Points per minute in freeplay", &rates_[1], 0.0f, 100.0f, "%.3f", 1.0f);
        ImGui::SliderFloat("Points per minute in replays", &rates_[2], 0.0f, 100.0f, "%.3f", 1.0f);
        ImGui::Button("Force reset daily limits");
        ImGui::Button("Force allow a queue through the normal menus");
        ImGui::InputInt("Amount", &amount_, 1, 100);
        ImGui::Button("Award points");
        ImGui::Button("Remove points");
        ImGui::Text("Current win streak: %d", 0);
        ImGui::SameLine();
        ImGui::Button("Reset");
        ImGui::SameLine();
        ImGui::Button("+1");
        // The doubled percent sign prints as one: the starting value shows as "20%".
        ImGui::SliderInt("Quadrant bonus target size", &quadrant_, 0, 100, "%d%%");
        ImGui::Checkbox("Show goal accuracy overlay", &overlay_);
        ImGui::Checkbox("Double XP weekends active", &weekends_);
    }

    bool draggable_ = false;
    bool accumulating_ = true;
    float rates_[3] = {20.0f, 10.0f, 5.0f};
    int amount_ = 0;
    int quadrant_ = 20;
    bool overlay_ = true;
    bool weekends_ = true;
};

}  // namespace bench

// The plugin's page in the host's settings window: the shop in large type, then the "Settings"
// header with the rates, switches and manual adjustments. Every settings variable is looked up
// right before its own control, and only while that control is drawn.

#include <imgui.h>

#include <algorithm>
#include <limits>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Awards.h"
#include "economy/Saturating.h"
#include "game/Playlists.h"
#include "history/History.h"
#include "logging/logging.h"

namespace {

// A checkbox showing a switch variable; writes it back only in the frame it was toggled.
void switchCheckbox(CVarManagerWrapper& cvars, const char* label,
                    const ostrel::cvars::Variable& variable) {
    CVarWrapper cvar = ostrel::findCvar(cvars, variable);
    if (!cvar) {
        return;
    }
    bool enabled = cvar.getBoolValue();
    if (ImGui::Checkbox(label, &enabled)) {
        cvar.setValue(enabled ? 1 : 0);
    }
}

// A slider over one of the rates, 0 to 100 points per minute.
void rateSlider(CVarManagerWrapper& cvars, const char* label,
                const ostrel::cvars::Variable& variable) {
    CVarWrapper cvar = ostrel::findCvar(cvars, variable);
    if (!cvar) {
        return;
    }
    float rate = cvar.getFloatValue();
    if (ImGui::SliderFloat(label, &rate, 0.0f, 100.0f, "%.3f", 1.0f)) {
        cvar.setValue(rate);
    }
}

// The "Amount" field, with InputInt's step buttons (1, and 100 fast). The text is read as a
// double and then held to the 32-bit range, so a number typed beyond it (or reached with the
// field's "+", "*" and "/" operations) becomes the nearest value that fits instead of wrapping
// round to the other sign, as the integer field's own parse would.
void amountInput(std::int32_t& amount) {
    double typed = amount;
    const double step = 1.0;
    const double fastStep = 100.0;
    if (ImGui::InputScalar("Amount", ImGuiDataType_Double, &typed, &step, &fastStep, "%.0f")) {
        if (typed != typed) {
            return;  // not a number: the amount stays as it was
        }
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        amount = static_cast<std::int32_t>(std::clamp(typed, lowest, highest));
    }
}

// Negation that stops at the 32-bit limit instead of overflowing.
std::int32_t negated(std::int32_t amount) {
    // 50 becomes -50. The lowest value, -2147483648, has no positive counterpart in 32 bits and
    // becomes 2147483647, where a plain minus would be undefined behaviour.
    return ostrel::saturatingSubtract(0, amount);
}

}  // namespace

void Ostrel::RenderSettings() {
    const ostrel::PluginLockScope lock;
    ImGui::SetWindowFontScale(2.0f);
    ImGui::TextUnformatted("Welcome to the Ostrel shop!");
    ImGui::TextUnformatted(
        "Here you can spend your hard-earned points on various items and upgrades.");

    ImGui::Separator();
    ImGui::TextUnformatted("Casual Queues");
    namespace playlists = ostrel::playlists;
    if (CVarWrapper counter = ostrel::findCvar(*cvarManager, ostrel::cvars::usedTodayCasualDuels)) {
        purchaseWithDailyLimit("Casual duels", "Queues you for casual duels", counter, [this] {
            QueueForMatch(playlists::casualDuels, playlists::casual);
            setSearchDailyUse(ostrel::cvars::usedTodayCasualDuels, "Casual duels");
        });
    }
    if (CVarWrapper counter =
            ostrel::findCvar(*cvarManager, ostrel::cvars::usedTodayCasualDoubles)) {
        purchaseWithDailyLimit("Casual doubles", "Queues you for casual doubles", counter, [this] {
            QueueForMatch(playlists::casualDoubles, playlists::casual);
            setSearchDailyUse(ostrel::cvars::usedTodayCasualDoubles, "Casual doubles");
        });
    }
    if (CVarWrapper counter =
            ostrel::findCvar(*cvarManager, ostrel::cvars::usedTodayCasualStandard)) {
        purchaseWithDailyLimit(
            "Casual standard", "Queues you for casual standard", counter, [this] {
                QueueForMatch(playlists::casualStandard, playlists::casual);
                setSearchDailyUse(ostrel::cvars::usedTodayCasualStandard, "Casual standard");
            });
    }

    ImGui::Separator();
    ImGui::TextUnformatted("Competitive Queues");
    purchaseWithPoints("Competitive duels", "now free always!", 0, [this] {
        QueueForMatch(playlists::competitiveDuels, playlists::competitive);
        setRefund(0);
    });
    purchaseWithPoints("Competitive doubles", "Queues you for competitive doubles", 1000, [this] {
        QueueForMatch(playlists::competitiveDoubles, playlists::competitive);
        setRefund(1000);
    });
    purchaseWithPoints("Competitive standard", "Queues you for competitive standard", 1000, [this] {
        QueueForMatch(playlists::competitiveStandard, playlists::competitive);
        setRefund(1000);
    });

    ImGui::Separator();
    ImGui::TextUnformatted("Powerups");
    purchaseWithPoints("Workshop map", "Get a new workshop map", 5000, [] {});

    ImGui::SetWindowFontScale(1.0f);
    if (!ImGui::CollapsingHeader("Settings")) {
        ostrel::history::drawHistoryHeader(history.get(), historyLayout);
        return;
    }
    CVarManagerWrapper& cvars = *cvarManager;

    ImGui::Checkbox("Make overlay draggable", &overlayDraggable);
    switchCheckbox(cvars, "Accumulate points over time", ostrel::cvars::nowAccumulating);
    rateSlider(cvars, "Points per minute in training/custom maps", ostrel::cvars::pointsPerMin);
    rateSlider(cvars, "Points per minute in freeplay", ostrel::cvars::pointsPerMinFreeplay);
    rateSlider(cvars, "Points per minute in replays", ostrel::cvars::pointsPerMinReplay);

    if (ImGui::Button("Force reset daily limits")) {
        resetDailyLimits();
    }
    if (ImGui::Button("Force allow a queue through the normal menus")) {
        allowQueue();
    }

    amountInput(manualAmount);
    if (ImGui::Button("Award points")) {
        awardPoints(manualAmount, ostrel::awards::manualAdd, false);
    }
    if (ImGui::Button("Remove points")) {
        awardPoints(negated(manualAmount), ostrel::awards::manualSubtract, false);
    }

    if (CVarWrapper streak = ostrel::findCvar(cvars, ostrel::cvars::winStreak)) {
        const int shown = streak.getIntValue();
        ImGui::Text("Current win streak: %d", shown);
        ImGui::SameLine();
        if (ImGui::Button("Reset")) {
            streak.setValue(0);
        }
        ImGui::SameLine();
        if (ImGui::Button("+1")) {
            streak.setValue(ostrel::saturatingAdd(shown, 1));
        }
    }

    if (CVarWrapper quadrant = ostrel::findCvar(cvars, ostrel::cvars::quadrantSize)) {
        int size = quadrant.getIntValue();
        if (ImGui::SliderInt("Quadrant bonus target size", &size, 0, 100, "%d%%")) {
            quadrant.setValue(size);
        }
    }

    ImGui::Checkbox("Show goal accuracy overlay", &showGoalAccuracyOverlay);
    switchCheckbox(cvars, "Double XP weekends active", ostrel::cvars::doubleXpWeekendsActive);
    ostrel::history::drawHistoryHeader(history.get(), historyLayout);
}

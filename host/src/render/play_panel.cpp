#include "render/play_panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/host.h"
#include "host/view.h"
#include "pluginsdk/platform.h"

namespace host::render {

namespace {

struct Action {
    const char* label;
    const char* command;
};

struct ActionGroup {
    const char* title;
    std::vector<Action> actions;
};

// Every button runs one console line, so the panel does nothing a script could not do.
const std::vector<ActionGroup>& actionGroups() {
    static const std::vector<ActionGroup> groups = {
        {"Places",
         {{"Main menu", "sim_menu"},
          {"Freeplay", "sim_freeplay"},
          {"Training playlist", "sim_playlist 19"},
          {"Custom training", "sim_training 10"},
          {"Replay", "sim_replay"}}},
        {"Match",
         {{"Ranked duels", "sim_match 10"},
          {"Ranked doubles", "sim_match 11"},
          {"Ranked standard", "sim_match 13"},
          {"Casual doubles", "sim_match 2"},
          {"Goal for blue (me)", "sim_goal blue self 800 100"},
          {"Goal for blue (mate)", "sim_goal blue mate 0 300"},
          {"Goal for orange", "sim_goal orange opponent 0 300"},
          {"End match", "sim_match_end"},
          {"Leave match", "sim_match_leave"},
          {"A player leaves early", "sim_player_left 200"},
          {"A player leaves late", "sim_player_left 20"}}},
        {"Custom training",
         {{"Goal in a corner", "sim_goal 800 600"},
          {"Goal in the middle", "sim_goal 0 300"},
          {"Miss", "sim_miss"},
          {"Leave the pack", "sim_training_end"}}},
        {"Search from the game's menus",
         {{"Start a search", "sim_search_start"}, {"Cancel the search", "sim_search_cancel"}}},
    };
    return groups;
}

// Seconds since the epoch of a local date and time in the host's zone, or nothing.
std::optional<std::int64_t> localToEpoch(const char* text) {
    std::tm local{};
    if (std::sscanf(text, "%d-%d-%d %d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min) != 5) {
        return std::nullopt;
    }
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    const std::int64_t asUtc = timegm(&local);
    // Two rounds find the offset even across a change of daylight saving time.
    std::int64_t guess = asUtc;
    for (int round = 0; round < 2; ++round) {
        std::optional<std::tm> seen = pluginsdk::platform::toLocalTime(guess);
        if (!seen) {
            return std::nullopt;
        }
        guess -= timegm(&*seen) - asUtc;
    }
    return guess;
}

}  // namespace

PlayPanel::PlayPanel(Host& host) : host_(host) {
    std::snprintf(dateTime_.data(), dateTime_.size(), "2026-12-16 12:00");
}

void PlayPanel::request(std::function<void()> action) {
    requests_.push_back(std::move(action));
}

void PlayPanel::requestCommand(std::string line) {
    request([this, line = std::move(line)] { host_.execute(line); });
}

void PlayPanel::runRequests() {
    std::vector<std::function<void()>> due;
    due.swap(requests_);
    for (auto& action : due) {
        action();
    }
}

void PlayPanel::draw() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - 10, 10), ImGuiCond_FirstUseEver, ImVec2(1, 0));
    ImGui::SetNextWindowSize(ImVec2(300, display.y - 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(false, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Game (host)")) {
        drawActions();
        drawCamera();
        drawClock();
        drawConsole();
    }
    ImGui::End();
}

void PlayPanel::drawActions() {
    for (const ActionGroup& group : actionGroups()) {
        if (!ImGui::CollapsingHeader(group.title, ImGuiTreeNodeFlags_DefaultOpen)) {
            continue;
        }
        for (const Action& action : group.actions) {
            if (ImGui::Button(action.label)) {
                requestCommand(action.command);
            }
            if (ImGui::IsItemHovered()) {
                ImGui::SetTooltip("%s", action.command);
            }
        }
    }
}

void PlayPanel::drawCamera() {
    if (!ImGui::CollapsingHeader("Camera")) {
        return;
    }
    pluginsdk::detail::CameraObject* camera = host_.view().camera();
    if (camera == nullptr) {
        ImGui::TextUnformatted("No camera");
        return;
    }
    ImGui::SliderFloat("X", &camera->location.X, -6000, 6000, "%.0f", 1.0f);
    ImGui::SliderFloat("Y", &camera->location.Y, -7000, 7000, "%.0f", 1.0f);
    ImGui::SliderFloat("Z", &camera->location.Z, 0, 3000, "%.0f", 1.0f);
    ImGui::SliderInt("Pitch", &camera->rotation.Pitch, -16384, 16384);
    ImGui::SliderInt("Yaw", &camera->rotation.Yaw, -32768, 32768);
    ImGui::SliderFloat("Field of view", &camera->fov, 30, 130, "%.0f", 1.0f);
}

void PlayPanel::drawClock() {
    if (!ImGui::CollapsingHeader("Clock")) {
        return;
    }
    const std::optional<std::tm> local = pluginsdk::platform::toLocalTime(host_.wallClock());
    if (local) {
        char text[64];
        std::strftime(text, sizeof text, "%A %Y-%m-%d %H:%M:%S", &*local);
        ImGui::Text("Local time: %s", text);
    }
    for (const auto& [label, seconds] :
         {std::pair{"+1 minute", 60.0}, {"+10 minutes", 600.0}, {"+1 hour", 3600.0}}) {
        if (ImGui::Button(label)) {
            request([this, seconds = seconds] { host_.advance(seconds); });
        }
        ImGui::SameLine();
    }
    ImGui::NewLine();
    ImGui::InputText("Date (YYYY-MM-DD HH:MM)", dateTime_.data(), dateTime_.size());
    if (ImGui::Button("Set the date")) {
        request([this, text = std::string(dateTime_.data())] {
            if (std::optional<std::int64_t> epoch = localToEpoch(text.c_str())) {
                host_.setLocalDateTime(*epoch);
            } else {
                host_.print(fmt::format("not a date: {}", text));
            }
        });
    }
    ImGui::InputText("Time zone (TZ)", timeZone_.data(), timeZone_.size());
    if (ImGui::Button("Set the time zone")) {
        request([this, zone = std::string(timeZone_.data())] { host_.setTimeZone(zone); });
    }
}

void PlayPanel::drawConsole() {
    if (!ImGui::CollapsingHeader("Console", ImGuiTreeNodeFlags_DefaultOpen)) {
        return;
    }
    if (ImGui::InputText("##command", commandLine_.data(), commandLine_.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        requestCommand(commandLine_.data());
        commandLine_.fill('\0');
        ImGui::SetKeyboardFocusHere(-1);
    }
    const auto& lines = host_.transcript().lines();
    const std::size_t shown = std::min<std::size_t>(lines.size(), 12);
    for (std::size_t i = lines.size() - shown; i < lines.size(); ++i) {
        ImGui::TextWrapped("%s", lines[i].format().c_str());
    }
}

}  // namespace host::render

#include "render/play_panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

#include "host/game.h"
#include "host/matchmaking.h"
#include "host/transcript_display.h"
#include "host/ui.h"
#include "host/view.h"

namespace host::render {

namespace {

// Transcript lines the console shows.
constexpr std::size_t shownLines = 40;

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
        {"Plugin",
         {{"Open the settings page", "sim_page open"},
          {"Close the settings page", "sim_page close"},
          {"Show or hide the points window", "togglemenu Ostrel"}}},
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
         {{"Search ranked doubles", "sim_queue 5 1"},
          {"Search casual doubles", "sim_queue 1 0"},
          {"Cancel the search", "sim_cancel"}}},
    };
    return groups;
}

}  // namespace

PlayPanel::PlayPanel(Prompt& prompt, const Clock& clock, const GameFloors& floors)
    : prompt_(prompt), clock_(clock), floors_(floors), place_(floors.game.placeText()) {
    std::snprintf(dateTime_.data(), dateTime_.size(), "2026-12-16 12:00:00");
    std::snprintf(timeZone_.data(), timeZone_.size(), "UTC0");
}

void PlayPanel::setTypedLineListener(std::function<void(const std::string&)> listener) {
    typedLineListener_ = std::move(listener);
}

void PlayPanel::setRefocusListener(std::function<void()> listener) {
    refocusListener_ = std::move(listener);
}

void PlayPanel::setFocusListener(std::function<void()> listener) {
    focusListener_ = std::move(listener);
}

void PlayPanel::focusConsoleLine(int offset) {
    ImGui::SetKeyboardFocusHere(offset);
    if (focusListener_) {
        focusListener_();
    }
}

bool PlayPanel::playerMovedKeyboard() {
    // A click elsewhere, Escape or Tab: the player's own move of the keyboard off the line.
    for (int button = 0; button < 3; ++button) {
        if (ImGui::IsMouseClicked(button)) {
            return true;
        }
    }
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab));
}

void PlayPanel::runRequests() {
    std::vector<Request> due;
    {
        // Typed on the interface thread, in its frames.
        const auto held = floors_.ui.holdFrames();
        due.swap(requests_);
    }
    for (const Request& request : due) {
        {
            const auto held = floors_.ui.holdFrames();
            echoes_.emplace_back(prompt_.transcript().size(), "> " + request.line);
        }
        if (request.typed && typedLineListener_) {
            typedLineListener_(request.line);
        }
        prompt_.execute(request.line);
        // Its error is already a console line; it is not kept for a script to stop at.
        prompt_.takeCommandError();
        if (request.typed) {
            // The player goes on typing into the console line, wherever the command clicked.
            const auto held = floors_.ui.holdFrames();
            refocus_ = true;
            if (refocusListener_) {
                refocusListener_();
            }
        }
    }
    // Echoes older than the lines shown are dropped.
    const std::size_t lines = prompt_.transcript().size();
    const std::size_t shownFrom = lines - std::min(lines, shownLines);
    // Only an interface drawing freely beside the game thread reads the place kept for it.
    const bool keepPlace = floors_.ui.freeRunning();
    std::string place = keepPlace ? floors_.game.placeText() : std::string();
    const auto held = floors_.ui.holdFrames();
    std::erase_if(echoes_, [&](const auto& echo) { return echo.first < shownFrom; });
    if (keepPlace) {
        place_ = std::move(place);
    }
}

void PlayPanel::draw() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, margin), ImGuiCond_FirstUseEver,
                            ImVec2(1, 0));
    ImGui::SetNextWindowSize(ImVec2(width, display.y - 2 * margin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(false, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Game (host)")) {
        // The window is usually smaller than the display it shows: a larger font stays legible
        // (one and a half times the font, or the window's own larger scale of every text). A
        // scale of a whole binary fraction keeps glyphs on whole advances, so the drawn text
        // reads back in one piece.
        ImGui::SetWindowFontScale(std::max(1.0f, 1.5f / ImGui::GetIO().FontGlobalScale));
        drawState();
        drawConsole();
        drawActions();
        drawCamera();
        drawClock();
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
                requests_.push_back({action.command});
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
    // Moving a slider places a camera everywhere; the game's own camera (custom training only)
    // comes back with the button. Both through the console, as every other action here.
    CameraPose pose = floors_.view.cameraPose().value_or(View::defaultCameraPose());
    // Room for the longest label beside the sliders.
    ImGui::PushItemWidth(
        -(ImGui::CalcTextSize("Field of view").x + ImGui::GetStyle().ItemInnerSpacing.x));
    bool moved = ImGui::SliderFloat("X", &pose.location.X, -6000, 6000, "%.0f", 1.0f);
    moved |= ImGui::SliderFloat("Y", &pose.location.Y, -7000, 7000, "%.0f", 1.0f);
    moved |= ImGui::SliderFloat("Z", &pose.location.Z, 0, 3000, "%.0f", 1.0f);
    moved |= ImGui::SliderInt("Pitch", &pose.rotation.Pitch, -16384, 16384);
    moved |= ImGui::SliderInt("Yaw", &pose.rotation.Yaw, -32768, 32768);
    moved |= ImGui::SliderFloat("Field of view", &pose.fov, 30, 130, "%.0f", 1.0f);
    ImGui::PopItemWidth();
    if (ImGui::Button("Look at the orange goal")) {
        pose.rotation = lookAt(pose.location, {0, 5120, 321});
        moved = true;
    }
    if (moved) {
        requests_.push_back({fmt::format("sim_camera {} {} {} {} {} {} {}", pose.location.X,
                                         pose.location.Y, pose.location.Z, pose.rotation.Pitch,
                                         pose.rotation.Yaw, pose.rotation.Roll, pose.fov)});
    }
    if (ImGui::Button("The game's own camera")) {
        requests_.push_back({"sim_camera default"});
    }
}

void PlayPanel::drawClock() {
    if (!ImGui::CollapsingHeader("Clock")) {
        return;
    }
    const std::optional<std::tm> local = clock_.localNow();
    if (local) {
        char text[64];
        std::strftime(text, sizeof text, "%A %Y-%m-%d %H:%M:%S", &*local);
        ImGui::Text("Local time: %s", text);
    }
    for (const auto& [label, command] : {std::pair{"+1 minute", "sim_wait 60"},
                                         {"+10 minutes", "sim_wait 600"},
                                         {"+1 hour", "sim_wait 3600"}}) {
        if (ImGui::Button(label)) {
            requests_.push_back({command});
        }
        ImGui::SameLine();
    }
    ImGui::NewLine();
    // Labels above their fields: beside them the panel's width would cut them off.
    ImGui::TextUnformatted("Date and time (YYYY-MM-DD HH:MM:SS)");
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##date", dateTime_.data(), dateTime_.size());
    if (ImGui::Button("Set the date")) {
        requests_.push_back({fmt::format("sim_date {}", dateTime_.data())});
    }
    ImGui::TextUnformatted("Time zone (POSIX rule or zone name)");
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##zone", timeZone_.data(), timeZone_.size());
    if (ImGui::Button("Set the time zone")) {
        requests_.push_back({fmt::format("sim_tz \"{}\"", timeZone_.data())});
    }
}

void PlayPanel::drawState() {
    // Room for two rows of each line, wrapped: the console line below keeps its place whatever
    // they say (a longer text scrolls in its box).
    ImGui::BeginChild("state", ImVec2(0, 4 * ImGui::GetTextLineHeightWithSpacing()), false);
    // Taking turns, the game thread waits while this frame is drawn and the game is read as it
    // is; drawn freely beside it, the panel shows the place the game thread last took for it.
    const bool freeRunning = floors_.ui.freeRunning();
    ImGui::TextWrapped("Place: %s",
                       freeRunning ? place_.c_str() : floors_.game.placeText().c_str());
    // Matchmaking describes its search under its own lock, from any thread.
    ImGui::TextWrapped("Search: %s", floors_.matchmaking.describeSearch().c_str());
    ImGui::EndChild();
    ImGui::Separator();
}

void PlayPanel::drawConsole() {
    // The newest lines of the transcript, short and wrapped at the panel's edge, kept scrolled
    // to the bottom, and a line to type into.
    ImGui::BeginChild("transcript", ImVec2(0, 240), true);
    ImGui::PushTextWrapPos(0.0f);
    // The game thread may add lines meanwhile: the newest ones are copied out.
    const std::size_t total = prompt_.transcript().size();
    const std::size_t first = total - std::min(total, shownLines);
    const auto lines = prompt_.transcript().since(first);
    const std::size_t end = first + lines.size();
    TranscriptDisplay display;
    display.shortLocations = true;
    auto echo = echoes_.begin();
    for (std::size_t i = first; i <= end; ++i) {
        for (; echo != echoes_.end() && echo->first == i; ++echo) {
            ImGui::TextUnformatted(echo->second.c_str());
        }
        if (i < end) {
            ImGui::TextUnformatted(display.format(lines[i - first]).c_str());
        }
    }
    ImGui::PopTextWrapPos();
    if (end != linesSeen_) {
        ImGui::SetScrollHereY(1.0f);
        linesSeen_ = end;
    }
    ImGui::EndChild();
    ImGui::SetNextItemWidth(-1);
    if (std::exchange(refocus_, false)) {
        focusConsoleLine(0);
    }
    const bool entered =
        ImGui::InputTextWithHint("##command", "console command, then Enter", commandLine_.data(),
                                 commandLine_.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    const bool active = ImGui::IsItemActive();
    if (entered) {
        requests_.push_back({commandLine_.data(), true});
        commandLine_.fill('\0');
        focusConsoleLine(-1);
    } else if (hadKeyboard_ && !active && !playerMovedKeyboard()) {
        // A window that appeared (a modal) took the keyboard from the line the player types
        // into: the line takes it back, and the text typed meanwhile waits for it.
        focusConsoleLine(-1);
        if (refocusListener_) {
            refocusListener_();
        }
    }
    hadKeyboard_ = active;
}

}  // namespace host::render

#include "render/window_input.h"

#include <SDL2/SDL_keyboard.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <utility>

#include "host/ui.h"
#include "render/input_queue.h"
#include "render/play_panel.h"
#include "ui/imgui_scope.h"

namespace host::render {

namespace {

WindowInput& of(ImGuiContextHook* hook) {
    return *static_cast<WindowInput*>(hook->UserData);
}

}  // namespace

WindowInput::WindowInput(Ui& ui, InputQueue& queue, PlayPanel& panel)
    : ui_(ui), queue_(queue), panel_(panel) {
    const auto held = ui_.holdFrames();
    ImGuiContextScope scope(ui_.context());
    SDL_StartTextInput();
    newFrameHook_ = addHook(ImGuiContextHookType_NewFramePre, &feedInput);
    endFrameHook_ = addHook(ImGuiContextHookType_EndFramePre, &drawPanel);
}

WindowInput::~WindowInput() {
    const auto held = ui_.holdFrames();
    ImGuiContextScope scope(ui_.context());
    ImGui::RemoveContextHook(ui_.context(), newFrameHook_);
    ImGui::RemoveContextHook(ui_.context(), endFrameHook_);
    SDL_StopTextInput();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    io.FontGlobalScale = 1.0f;
}

void WindowInput::setPixelsPerUnit(float pixels) {
    fontScale_ = legibleFontScale(pixels);
}

float WindowInput::legibleFontScale(float pixelsPerUnit) {
    // Twice the size at most, as on a 1024x768 screen: the settings page holds its shop and
    // headers at that size; in a smaller window the text shrinks with it again.
    constexpr float largest = 2.0f;
    if (pixelsPerUnit >= 1.0f || pixelsPerUnit <= 0.0f) {
        return 1.0f;
    }
    return std::min(largest, std::ceil(8.0f / pixelsPerUnit) / 8.0f);
}

void WindowInput::feedInput(ImGuiContext*, ImGuiContextHook* hook) {
    WindowInput& self = of(hook);
    ImGui::GetIO().FontGlobalScale = self.fontScale_;
    // A modal that appears in this frame takes the keyboard from the console line, which takes
    // it back in a later frame: what the player typed meanwhile waits for it.
    std::string modal = self.ui_.oldestModalWindow();
    const bool modalAppears = !modal.empty() && modal != self.modalSeen_;
    self.modalSeen_ = std::move(modal);
    if (!self.ui_.operating() && !modalAppears) {
        self.queue_.feed(ImGui::GetIO());
    }
}

void WindowInput::drawPanel(ImGuiContext*, ImGuiContextHook* hook) {
    of(hook).panel_.draw();
}

ImGuiID WindowInput::addHook(ImGuiContextHookType type, ImGuiContextHookCallback callback) {
    ImGuiContextHook hook;
    hook.Type = type;
    hook.Callback = callback;
    hook.UserData = this;
    return ImGui::AddContextHook(ui_.context(), &hook);
}

}  // namespace host::render

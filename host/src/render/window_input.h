#pragma once
// Binds a window's queued input and the play panel to the host's Dear ImGui frames while it lives:
// at the start of each frame the queue feeds the frame what it can take (unless a console command
// operates the page, whose frames see only what it does), and at its end the panel is drawn.
// Whatever input it leaves in the context is let go when it ends.

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace host {
class Host;
}

namespace host::render {

class InputQueue;
class PlayPanel;

class WindowInput {
public:
    WindowInput(Host& host, InputQueue& queue, PlayPanel& panel);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

private:
    static void feedInput(ImGuiContext*, ImGuiContextHook* hook);
    static void drawPanel(ImGuiContext*, ImGuiContextHook* hook);
    ImGuiID addHook(ImGuiContextHookType type, ImGuiContextHookCallback callback);

    Host& host_;
    InputQueue& queue_;
    PlayPanel& panel_;
    ImGuiID newFrameHook_ = 0;
    ImGuiID endFrameHook_ = 0;
    std::string modalSeen_;  // the modal window on screen at the last frame, or empty
};

}  // namespace host::render

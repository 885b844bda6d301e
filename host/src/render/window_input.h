#pragma once
// Binds a window's queued input and the play panel to the host's Dear ImGui frames while it lives:
// at the start of each frame the queue feeds the frame what it can take (unless a console command
// operates the page, whose frames see only what it does), and at its end the panel is drawn.
// Whatever input it leaves in the context is let go when it ends.

#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <string>

namespace host {
class Ui;
}

namespace host::render {

class InputQueue;
class PlayPanel;

class WindowInput {
public:
    WindowInput(Ui& ui, InputQueue& queue, PlayPanel& panel);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The window's pixels per unit of the display, as it is laid out now: where that is below 1
    // every text is drawn larger by the display's frames, so that on the screen it is at least
    // as high as the font's own pixels (the page is then laid out as on a display of the
    // window's size). Frames take it from their start on.
    void setPixelsPerUnit(float pixels);
    // The font scale that makes text of a display legible at that many pixels per unit: 1 from
    // one pixel per unit up, else the next eighth above its inverse (glyphs then stay on whole
    // advances, and drawn text reads back in one piece), 2 at most.
    static float legibleFontScale(float pixelsPerUnit);

private:
    static void feedInput(ImGuiContext*, ImGuiContextHook* hook);
    static void drawPanel(ImGuiContext*, ImGuiContextHook* hook);
    ImGuiID addHook(ImGuiContextHookType type, ImGuiContextHookCallback callback);

    Ui& ui_;
    InputQueue& queue_;
    PlayPanel& panel_;
    ImGuiID newFrameHook_ = 0;
    ImGuiID endFrameHook_ = 0;
    std::string modalSeen_;  // the modal window on screen at the last frame, or empty
    std::atomic<float> fontScale_{1.0f};
};

}  // namespace host::render

#pragma once
// What the Renderer keeps between calls, shared by its source files:
//   renderer.cpp      pictures and "sim_screenshot"
//   window.cpp        the interactive window
//   play_panel.cpp    the host's panel of game actions in the window
//   frame_source.cpp  what the host drew in its last frame

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <imgui.h>

#include "host/renderer.h"
#include "render/gl_surface.h"
#include "render/painter.h"

namespace host {

struct Renderer::State {
    State(Clock& hostClock, Prompt& hostPrompt, const GameFloors& shown)
        : clock(hostClock), prompt(hostPrompt), floors(shown) {}

    Clock& clock;
    Prompt& prompt;
    GameFloors floors;
    std::unique_ptr<render::GlSurface> surface;
    std::unique_ptr<render::UiBackend> windowUi;  // kept while the window runs
    // Where the picture lies in the window, in the window's own units (those of mouse events),
    // and canvas units per unit of the UI display: both as of the window's last iteration.
    render::Placement windowPlacement;
    ImVec2 canvasPerDisplay{1, 1};
    std::function<void()> windowTick;
    bool closeRequested = false;
};

namespace render {

// The last frame the host drew: game view through its camera, canvas lines, Dear ImGui context.
Scene describeLastFrame(View& view, const Ui& ui);

}  // namespace render

}  // namespace host

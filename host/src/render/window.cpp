// The interactive window: the game view, the plugin's windows and the host's play panel, on a
// real display. Virtual time follows real time. The window opens as large as fits the screen and
// may be resized: the picture keeps its proportions, scaled to the window and centred in it, laid
// out again at every iteration from the window's size. Mouse and keyboard events are queued as
// they come (mapped through the layout of that moment to the Dear ImGui display) and fed to the
// host's context at the start of its frames, on whichever thread draws them; the panel joins
// each frame at its end. Both through the context's own hooks, so the host draws its frames
// exactly as without a window. While a console command operates the page, its frames see only
// what the command does, and the player's events wait.

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "host/ui.h"
#include "render/input_queue.h"
#include "render/play_panel.h"
#include "render/renderer_state.h"
#include "render/window_input.h"

namespace host {

namespace {

constexpr double kLongestStep = 0.25;  // seconds of virtual time per iteration at most
constexpr Uint64 kIterationMs = 16;
// Display units: where the settings page starts (below the points window) and the width of the
// column of toasts between the page and the panel.
constexpr float kPageTop = 200.0f;
constexpr float kToastColumn = 370.0f;

bool wantsToQuit(const SDL_Event& event, SDL_Window* window) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window));
}

}  // namespace

int Renderer::runWindow() {
    State& state = *state_;
    const render::Scene first = render::describeLastFrame(state.floors.view, state.floors.ui);
    if (first.ui == nullptr || first.canvasWidth <= 0 || first.canvasHeight <= 0) {
        console_.print("cannot open the window: the host has no canvas or user interface");
        return 2;
    }
    state.surface.reset();  // a hidden surface of earlier pictures: one video driver at a time
    std::string error;
    state.surface = render::GlSurface::open(render::GlSurface::Kind::Shown, first.canvasWidth,
                                            first.canvasHeight, error);
    if (!state.surface) {
        console_.print(fmt::format("cannot open the window: {}", error));
        return 2;
    }
    state.windowUi = std::make_unique<render::UiBackend>(first.ui);
    render::PlayPanel panel(state.prompt, state.clock, state.floors);
    panel.setTypedLineListener(typedLineListener_);
    state.canvasPerDisplay = ImVec2(static_cast<float>(first.canvasWidth) / Ui::displayWidth,
                                    static_cast<float>(first.canvasHeight) / Ui::displayHeight);
    const auto layOut = [&] {
        int width = 0, height = 0;
        SDL_GetWindowSize(state.surface->window(), &width, &height);
        state.windowPlacement = render::fit(width, height, static_cast<float>(first.canvasWidth),
                                            static_cast<float>(first.canvasHeight));
    };
    // The settings page below the points window, then a column for the toasts, then the panel:
    // none covers another.
    constexpr float margin = render::PlayPanel::margin;
    const float panelLeft = Ui::displayWidth - margin - render::PlayPanel::width;
    const float toastsLeft = panelLeft - margin - kToastColumn;
    state.floors.ui.placePage(margin, kPageTop, toastsLeft - 2 * margin,
                              Ui::displayHeight - kPageTop - margin);
    state.floors.ui.placeToasts(toastsLeft, Ui::displayHeight - margin, kToastColumn);
    // A point of the window to the display, through the layout of the moment.
    const auto toDisplay = [&](float& x, float& y) {
        x = state.windowPlacement.toPictureX(x) / state.canvasPerDisplay.x;
        y = state.windowPlacement.toPictureY(y) / state.canvasPerDisplay.y;
    };
    {
        render::InputQueue queue;
        render::WindowInput input(state.floors.ui, queue, panel);
        panel.setRefocusListener([&queue] { queue.holdText(2); });
        panel.setFocusListener([&queue] { queue.holdPresses(1); });
        state.closeRequested = false;
        const auto layOutAll = [&] {
            layOut();
            input.setPixelsPerUnit(state.windowPlacement.scale * state.canvasPerDisplay.x);
        };
        layOutAll();
        Uint64 last = SDL_GetTicks64();
        while (!state.closeRequested) {
            const Uint64 started = SDL_GetTicks64();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_WINDOWEVENT &&
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    layOutAll();
                }
                queue.push(event, toDisplay);
                if (wantsToQuit(event, state.surface->window())) {
                    state.closeRequested = true;
                }
            }
            state.clock.advance(
                std::min(static_cast<double>(started - last) / 1000.0, kLongestStep));
            last = started;
            panel.runRequests();
            state.surface->makeCurrent();
            {
                // The interface's last frame stays as it is while it is painted.
                const auto held = state.floors.ui.holdFrames();
                const render::Scene scene =
                    render::describeLastFrame(state.floors.view, state.floors.ui);
                render::paint(scene, render::fit(state.surface->width(), state.surface->height(),
                                                 static_cast<float>(scene.canvasWidth),
                                                 static_cast<float>(scene.canvasHeight)));
            }
            SDL_GL_SwapWindow(state.surface->window());
            if (state.windowTick) {
                state.windowTick();
            }
            const Uint64 spent = SDL_GetTicks64() - started;
            if (spent < kIterationMs) {
                SDL_Delay(static_cast<Uint32>(kIterationMs - spent));
            }
        }
    }
    state.windowUi.reset();
    state.surface.reset();
    return state.prompt.failed() ? 1 : 0;
}

std::optional<Vector2> Renderer::screenPointOf(float x, float y) const {
    if (!state_->windowUi) {
        return std::nullopt;
    }
    int left = 0, top = 0;
    SDL_GetWindowPosition(state_->surface->window(), &left, &top);
    const State& state = *state_;
    return Vector2{
        left + static_cast<int>(state.windowPlacement.toSurfaceX(x * state.canvasPerDisplay.x)),
        top + static_cast<int>(state.windowPlacement.toSurfaceY(y * state.canvasPerDisplay.y))};
}

}  // namespace host

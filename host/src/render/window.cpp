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
#include <cfloat>
#include <iterator>

#include "host/host.h"
#include "host/ui.h"
#include "render/input_queue.h"
#include "render/play_panel.h"
#include "render/renderer_state.h"
#include "ui/imgui_scope.h"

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

// Binds the queued input and the play panel to the context's frames while it lives.
class WindowInput {
public:
    WindowInput(Host& host, render::InputQueue& queue, render::PlayPanel& panel)
        : host_(host), queue_(queue), panel_(panel) {
        ImGuiContextScope scope(host_.ui().context());
        SDL_StartTextInput();
        newFrameHook_ = addHook(ImGuiContextHookType_NewFramePre, &feedInput);
        endFrameHook_ = addHook(ImGuiContextHookType_EndFramePre, &drawPanel);
    }

    ~WindowInput() {
        ImGuiContextScope scope(host_.ui().context());
        ImGui::RemoveContextHook(host_.ui().context(), newFrameHook_);
        ImGui::RemoveContextHook(host_.ui().context(), endFrameHook_);
        SDL_StopTextInput();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    }

    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

private:
    static WindowInput& of(ImGuiContextHook* hook) {
        return *static_cast<WindowInput*>(hook->UserData);
    }

    static void feedInput(ImGuiContext*, ImGuiContextHook* hook) {
        WindowInput& self = of(hook);
        if (!self.host_.ui().operating()) {
            self.queue_.feed(ImGui::GetIO());
        }
    }

    static void drawPanel(ImGuiContext*, ImGuiContextHook* hook) { of(hook).panel_.draw(); }

    ImGuiID addHook(ImGuiContextHookType type, ImGuiContextHookCallback callback) {
        ImGuiContextHook hook;
        hook.Type = type;
        hook.Callback = callback;
        hook.UserData = this;
        return ImGui::AddContextHook(host_.ui().context(), &hook);
    }

    Host& host_;
    render::InputQueue& queue_;
    render::PlayPanel& panel_;
    ImGuiID newFrameHook_ = 0;
    ImGuiID endFrameHook_ = 0;
};

}  // namespace

int Renderer::runWindow() {
    State& state = *state_;
    const render::Scene first = render::describeLastFrame(host_);
    if (first.ui == nullptr || first.canvasWidth <= 0 || first.canvasHeight <= 0) {
        host_.print("cannot open the window: the host has no canvas or user interface");
        return 2;
    }
    state.surface.reset();  // a hidden surface of earlier pictures: one video driver at a time
    std::string error;
    state.surface = render::GlSurface::open(render::GlSurface::Kind::Shown, first.canvasWidth,
                                            first.canvasHeight, error);
    if (!state.surface) {
        host_.print(fmt::format("cannot open the window: {}", error));
        return 2;
    }
    state.windowUi = std::make_unique<render::UiBackend>(first.ui);
    render::PlayPanel panel(host_);
    panel.setTypedLineListener(typedLineListener_);
    // The settings page below the points window, then a column for the toasts, then the panel:
    // none covers another.
    constexpr float margin = render::PlayPanel::margin;
    const float panelLeft = Ui::displayWidth - margin - render::PlayPanel::width;
    const float toastsLeft = panelLeft - margin - kToastColumn;
    host_.ui().placePage(margin, kPageTop, toastsLeft - 2 * margin,
                         Ui::displayHeight - kPageTop - margin);
    host_.ui().placeToasts(toastsLeft, Ui::displayHeight - margin, kToastColumn);
    state.canvasPerDisplay = ImVec2(static_cast<float>(first.canvasWidth) / Ui::displayWidth,
                                    static_cast<float>(first.canvasHeight) / Ui::displayHeight);
    const auto layOut = [&] {
        int width = 0, height = 0;
        SDL_GetWindowSize(state.surface->window(), &width, &height);
        state.windowPlacement = render::fit(width, height, static_cast<float>(first.canvasWidth),
                                            static_cast<float>(first.canvasHeight));
    };
    // A point of the window to the display, through the layout of the moment.
    const auto toDisplay = [&](float& x, float& y) {
        x = state.windowPlacement.toPictureX(x) / state.canvasPerDisplay.x;
        y = state.windowPlacement.toPictureY(y) / state.canvasPerDisplay.y;
    };
    {
        render::InputQueue queue;
        WindowInput input(host_, queue, panel);
        state.closeRequested = false;
        layOut();
        Uint64 last = SDL_GetTicks64();
        while (!state.closeRequested) {
            const Uint64 started = SDL_GetTicks64();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_WINDOWEVENT &&
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    layOut();
                }
                queue.push(event, toDisplay);
                if (wantsToQuit(event, state.surface->window())) {
                    state.closeRequested = true;
                }
            }
            host_.advance(std::min(static_cast<double>(started - last) / 1000.0, kLongestStep));
            last = started;
            panel.runRequests();
            state.surface->makeCurrent();
            {
                // The interface's last frame stays as it is while it is painted.
                const auto held = host_.ui().holdFrames();
                const render::Scene scene = render::describeLastFrame(host_);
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
    return host_.failed() ? 1 : 0;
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

// The interactive window: the game view, the plugin's windows and the host's play panel, on a
// real display. Virtual time follows real time. Mouse and keyboard go to the host's Dear ImGui
// context, fed at the start of each of its frames (so a click shorter than a frame is not lost),
// and the panel joins each frame at its end; both through the context's own hooks, so the host
// draws its frames exactly as without a window. The window has the canvas's size; the Dear ImGui
// display keeps its own and is scaled to the window, mouse positions the other way.

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>

#include "host/host.h"
#include "host/ui.h"
#include "render/play_panel.h"
#include "render/renderer_state.h"
#include "ui/imgui_scope.h"

namespace host {

namespace {

constexpr double kLongestStep = 0.25;  // seconds of virtual time per iteration at most
constexpr Uint64 kIterationMs = 16;
constexpr float kShortestFrame = 1e-4f;  // Dear ImGui needs a positive time step

bool wantsToQuit(const SDL_Event& event, SDL_Window* window) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window));
}

// Binds SDL input and the play panel to the context's frames while it lives, and leaves the
// context as it found it: the SDL backend renumbers keys, which the host's UI driver relies on.
class WindowInput {
public:
    WindowInput(ImGuiContext* context, const render::GlSurface& surface, render::PlayPanel& panel)
        : context_(context), panel_(panel) {
        ImGuiContextScope scope(context_);
        ImGuiIO& io = ImGui::GetIO();
        display_ = io.DisplaySize;
        window_ = ImVec2(static_cast<float>(surface.width()), static_cast<float>(surface.height()));
        std::copy(std::begin(io.KeyMap), std::end(io.KeyMap), keyMap_.begin());
        backendFlags_ = io.BackendFlags;
        ImGui_ImplSDL2_InitForOpenGL(surface.window(), surface.context());
        newFrameHook_ = addHook(ImGuiContextHookType_NewFramePre, &feedInput);
        endFrameHook_ = addHook(ImGuiContextHookType_EndFramePre, &drawPanel);
    }

    ~WindowInput() {
        ImGuiContextScope scope(context_);
        ImGui::RemoveContextHook(context_, newFrameHook_);
        ImGui::RemoveContextHook(context_, endFrameHook_);
        ImGui_ImplSDL2_Shutdown();
        ImGuiIO& io = ImGui::GetIO();
        std::copy(keyMap_.begin(), keyMap_.end(), std::begin(io.KeyMap));
        io.BackendFlags = backendFlags_;
        io.DisplaySize = display_;
        io.DisplayFramebufferScale = ImVec2(1, 1);
    }

    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void process(const SDL_Event& event) {
        ImGuiContextScope scope(context_);
        ImGui_ImplSDL2_ProcessEvent(&event);
    }

    // Window pixels per unit of the Dear ImGui display.
    ImVec2 scale() const { return ImVec2(window_.x / display_.x, window_.y / display_.y); }

private:
    static WindowInput& of(ImGuiContextHook* hook) {
        return *static_cast<WindowInput*>(hook->UserData);
    }

    static void feedInput(ImGuiContext*, ImGuiContextHook* hook) {
        const WindowInput& self = of(hook);
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = std::max(io.DeltaTime, kShortestFrame);
        io.DisplaySize = self.display_;
        io.DisplayFramebufferScale = ImVec2(1, 1);
        if (ImGui::IsMousePosValid(&io.MousePos)) {
            const ImVec2 scale = self.scale();
            io.MousePos = ImVec2(io.MousePos.x / scale.x, io.MousePos.y / scale.y);
        }
    }

    static void drawPanel(ImGuiContext*, ImGuiContextHook* hook) { of(hook).panel_.draw(); }

    ImGuiID addHook(ImGuiContextHookType type, ImGuiContextHookCallback callback) {
        ImGuiContextHook hook;
        hook.Type = type;
        hook.Callback = callback;
        hook.UserData = this;
        return ImGui::AddContextHook(context_, &hook);
    }

    ImGuiContext* context_;
    render::PlayPanel& panel_;
    ImVec2 display_;
    ImVec2 window_;
    std::array<int, ImGuiKey_COUNT> keyMap_{};
    ImGuiBackendFlags backendFlags_ = 0;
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
    // The settings page below the points window and left of the panel, covering neither.
    host_.ui().placePage(
        render::PlayPanel::margin, 200.0f,
        Ui::displayWidth - render::PlayPanel::width - 4 * render::PlayPanel::margin,
        Ui::displayHeight - 200.0f - render::PlayPanel::margin);
    {
        WindowInput input(first.ui, *state.surface, panel);
        state.windowScale = input.scale();
        state.closeRequested = false;
        Uint64 last = SDL_GetTicks64();
        while (!state.closeRequested) {
            const Uint64 started = SDL_GetTicks64();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                input.process(event);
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
                render::paint(render::describeLastFrame(host_), state.surface->width(),
                              state.surface->height());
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
    return Vector2{left + static_cast<int>(x * state_->windowScale.x),
                   top + static_cast<int>(y * state_->windowScale.y)};
}

}  // namespace host

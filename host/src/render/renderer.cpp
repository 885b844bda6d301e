/*
 * Turns the host's last drawn frame into a PNG file, and holds the setters that steer the
 * interactive window. The sim_screenshot command goes through screenshot, which settles the path,
 * has capture paint the frame and read it back, and hands the pixels to stb. An Image without
 * pixels tells screenshot that no picture could be made. State is shared with the window loop, so
 * both use one surface.
 */
#include "host/renderer.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <system_error>

#include "host/ui.h"
#include "render/renderer_state.h"

namespace host {

Renderer::Renderer(Console& console, Clock& clock, Prompt& prompt, const GameFloors& floors)
    : console_(console), state_(std::make_unique<State>(clock, prompt, floors)) {
    console_.addCommand(
        "sim_screenshot",
        "FILE: writes the current frame as a PNG; a relative FILE lands in the screenshot folder "
        "(out/screenshots unless --screenshots says otherwise), and a folder FILE names must exist",
        [this](const std::vector<std::string>& words) {
            if (words.size() != 2) {
                console_.commandError("usage: sim_screenshot FILE");
                return;
            }
            screenshot(words[1]);
        });
}

Renderer::~Renderer() = default;

Image Renderer::capture() {
    // The interface's last frame stays as it is while it is painted.
    const auto held = state_->floors.ui.holdFrames();
    const render::Scene scene = render::describeLastFrame(state_->floors.view, state_->floors.ui);
    if (scene.canvasWidth <= 0 || scene.canvasHeight <= 0) {
        return {};
    }
    State& state = *state_;
    // While the window runs its surface serves, at the window's size; otherwise a hidden
    // surface of the canvas size.
    if (!state.windowUi && (!state.surface || state.surface->width() != scene.canvasWidth ||
                            state.surface->height() != scene.canvasHeight)) {
        // The old surface goes first, as one video driver is in use at a time. After a failed open
        // the pointer stays null, so the next capture tries again.
        state.surface.reset();
        std::string error;
        state.surface = render::GlSurface::open(render::GlSurface::Kind::Hidden, scene.canvasWidth,
                                                scene.canvasHeight, error);
        if (!state.surface) {
            console_.print(fmt::format("cannot render: {}", error));
            return {};
        }
    }
    state.surface->makeCurrent();
    // The window keeps its own backend for the context. This one lasts for a single picture and,
    // declared after held, is gone before the frames are released.
    std::optional<render::UiBackend> pictureUi;
    if (scene.ui != nullptr && !state.windowUi) {
        pictureUi.emplace(scene.ui);
    }
    const int width = state.surface->width(), height = state.surface->height();
    if (state.windowUi) {
        // As the window shows it: in proportion, in the middle of the window.
        render::paint(scene, render::fit(width, height, static_cast<float>(scene.canvasWidth),
                                         static_cast<float>(scene.canvasHeight)));
    } else {
        render::paint(scene, width, height);
    }
    // With the window open the picture has the window's size, not the canvas's, so the space
    // around the fitted frame is in it.
    return render::readBack(width, height);
}

bool Renderer::screenshot(const std::filesystem::path& file) {
    const std::filesystem::path path = screenshotPath(file);
    std::error_code error;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), error)) {
        console_.commandError(fmt::format("sim_screenshot: no folder {} for {}",
                                          path.parent_path().string(), path.string()));
        return false;
    }
    const Image image = capture();
    if (image.rgb.empty()) {
        console_.print(fmt::format("sim_screenshot: no picture for {}", path.string()));
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                       image.width * 3) == 0) {
        console_.print(fmt::format("sim_screenshot: cannot write {}", path.string()));
        return false;
    }
    console_.print(fmt::format("screenshot {} ({}x{})", path.string(), image.width, image.height));
    return true;
}

void Renderer::setWindowTick(std::function<void()> tick) {
    state_->windowTick = std::move(tick);
}

std::optional<std::string> Renderer::windowUnavailable() {
    std::string error;
    if (!render::GlSurface::startDisplay(error)) {
        return error;
    }
    return std::nullopt;
}

// runWindow copies the listener into its panel as it opens, so one set later is heard only in the
// next window.
void Renderer::setTypedLineListener(std::function<void(const std::string&)> listener) {
    typedLineListener_ = std::move(listener);
}

// Only raises a flag: the loop finishes its iteration before it ends, and runWindow clears the
// flag before looping, so a call made earlier closes nothing.
void Renderer::closeWindow() {
    state_->closeRequested = true;
}

}  // namespace host

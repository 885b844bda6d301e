// The renderer of a build without SDL and OpenGL (Windows): the same commands, each saying
// clearly that pictures and the window are unavailable here.

#include "host/host.h"
#include "host/renderer.h"

namespace host {
namespace {

constexpr const char* unavailable =
    "pictures and the window are not available in this build (no SDL renderer on Windows)";

}  // namespace

struct Renderer::State {
    std::filesystem::path screenshotDir;
};

Image::Pixel Image::at(int x, int y) const {
    const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

Renderer::Renderer(Host& host) : host_(host), state_(std::make_unique<State>()) {
    host_.addCommand("sim_screenshot", std::string("FILE: unavailable: ") + unavailable,
                     [this](const std::vector<std::string>&) {
                         host_.print(std::string("sim_screenshot: ") + unavailable);
                     });
}

Renderer::~Renderer() = default;

void Renderer::setScreenshotDir(const std::filesystem::path& dir) {
    state_->screenshotDir = dir;
}

const std::filesystem::path& Renderer::screenshotDir() const {
    return state_->screenshotDir;
}

Image Renderer::capture() {
    return {};
}

bool Renderer::screenshot(const std::filesystem::path&) {
    host_.print(std::string("sim_screenshot: ") + unavailable);
    return false;
}

int Renderer::runWindow() {
    host_.print(std::string("window: ") + unavailable);
    return 2;
}

void Renderer::setWindowTick(std::function<void()>) {}

void Renderer::closeWindow() {}

std::optional<Vector2> Renderer::screenPointOf(float, float) const {
    return std::nullopt;
}

}  // namespace host

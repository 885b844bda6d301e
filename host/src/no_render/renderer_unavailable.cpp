// The renderer of a build without SDL and OpenGL (Windows): the same commands, each saying
// clearly that pictures and the window are unavailable here.

#include "host/renderer.h"

namespace host {
namespace {

constexpr const char* unavailable =
    "pictures and the window are not available in this build (no SDL renderer on Windows)";

}  // namespace

// Nothing to keep: no picture is made and no window opens.
struct Renderer::State {};

Renderer::Renderer(Console& console, Clock&, Prompt&, const GameFloors&)
    : console_(console), state_(std::make_unique<State>()) {
    console_.addCommand("sim_screenshot", std::string("FILE: unavailable: ") + unavailable,
                        [this](const std::vector<std::string>&) {
                            console_.print(std::string("sim_screenshot: ") + unavailable);
                        });
}

Renderer::~Renderer() = default;

Image Renderer::capture() {
    return {};
}

bool Renderer::screenshot(const std::filesystem::path&) {
    console_.print(std::string("sim_screenshot: ") + unavailable);
    return false;
}

std::optional<std::string> Renderer::windowUnavailable() {
    return unavailable;
}

void Renderer::setTypedLineListener(std::function<void(const std::string&)>) {}

int Renderer::runWindow() {
    console_.print(std::string("window: ") + unavailable);
    return 2;
}

void Renderer::setWindowTick(std::function<void()>) {}

void Renderer::closeWindow() {}

std::optional<Vector2> Renderer::screenPointOf(float, float) const {
    return std::nullopt;
}

}  // namespace host

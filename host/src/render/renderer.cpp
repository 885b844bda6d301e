#include "host/renderer.h"

// Placeholder until pictures land.
namespace host {

Renderer::Renderer(Host& host) : host_(host) {}
Renderer::~Renderer() = default;
void Renderer::setScreenshotDir(const std::filesystem::path&) {}
int Renderer::runWindow() { return 1; }

}  // namespace host

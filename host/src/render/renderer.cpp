#include "host/renderer.h"

namespace host {

Renderer::Renderer(Host& host) : host_(host) {}
Renderer::~Renderer() = default;

}  // namespace host

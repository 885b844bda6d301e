#include "render/renderer_state.h"

#include "host/host.h"

// Stand-in until the user interface offers frame hooks for real input.
namespace host {

int Renderer::runWindow() {
    host_.print("cannot open the window: not available in this build");
    return 1;
}

}  // namespace host

#include "host/host.h"
#include "render/renderer_state.h"

// Provisional: the canvas size, the camera's projection, the canvas lines and the Dear ImGui
// context come from the View and the Ui once they offer them.
namespace host::render {

Picture describeLastFrame(Host&) {
    Picture picture;
    picture.width = 1280;
    picture.height = 720;
    return picture;
}

}  // namespace host::render

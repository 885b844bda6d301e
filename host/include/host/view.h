#pragma once
// What the player sees of the game world: the camera and the per-frame canvas, which records
// every colour and line handed to it and projects world points through the camera.

#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace host {

class Host;

class View {
public:
    explicit View(Host& host);
    ~View();
    // The camera behind GameWrapper::GetCamera, or null when there is none.
    pluginsdk::detail::CameraObject* camera();
    // Starts the canvas of a new frame and returns it for the drawables.
    CanvasWrapper beginFrame();

private:
    Host& host_;
};

}  // namespace host

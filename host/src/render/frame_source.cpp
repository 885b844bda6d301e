#include "host/ui.h"
#include "host/view.h"
#include "render/renderer_state.h"

namespace host::render {

Scene describeLastFrame(View& view, const Ui& ui) {
    const Vector2 size = view.frameSize();
    // The canvas projects through the default pose when the game has no camera; so does the view.
    const CameraPose camera = view.cameraPose().value_or(View::defaultCameraPose());
    Scene scene;
    scene.canvasWidth = size.X;
    scene.canvasHeight = size.Y;
    const Projection project = [&](const Vector& world) {
        return projectToScreen(camera, size, world).position;
    };
    scene.fills.push_back({projectWorldPolygon(pitchCorners(), camera, project), kPitchColor});
    scene.lines = projectWorldLines(fieldLines(), camera, project);
    for (const CanvasLine& line : view.lines()) {
        scene.lines.push_back({line.start, line.end, line.colour, line.width});
    }
    scene.ui = ui.context();
    return scene;
}

}  // namespace host::render

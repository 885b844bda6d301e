#pragma once
// Draws a picture with OpenGL 2 into the current context's back buffer and reads it back.

#include <vector>

#include "host/renderer.h"
#include "render/game_view.h"

struct ImDrawData;
struct ImGuiContext;

namespace host::render {

// What one frame shows. Lines are in canvas pixels and the Dear ImGui layer in its display's
// units; both are stretched over the whole picture, whatever its size.
struct Scene {
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<ScreenPolygon> fills;  // drawn first, in order
    std::vector<ScreenLine> lines;     // then in order: game view, then the plugin's canvas lines
    ImGuiContext* ui = nullptr;        // its last draw data is drawn on top (when it has one)
};

// Dear ImGui's OpenGL2 backend bound to one context for as long as this lives: the font atlas is
// uploaded as a texture of the current OpenGL context.
class UiBackend {
public:
    explicit UiBackend(ImGuiContext* context);
    ~UiBackend();
    UiBackend(const UiBackend&) = delete;
    UiBackend& operator=(const UiBackend&) = delete;

private:
    ImGuiContext* context_;
};

// Where a picture lies on a surface, in the surface's pixels: a rectangle that keeps the picture's
// proportions, in the middle of the surface, with dark bars beside it where the shapes differ.
struct Placement {
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    float left = 0;
    float top = 0;
    float scale = 1;  // surface pixels per unit of the picture
    // Back from a point of the surface to the picture's units, and the other way.
    float toPictureX(float x) const { return (x - left) / scale; }
    float toPictureY(float y) const { return (y - top) / scale; }
    float toSurfaceX(float x) const { return left + x * scale; }
    float toSurfaceY(float y) const { return top + y * scale; }
};
// The largest placement of a picture of pictureWidth by pictureHeight units on the surface.
Placement fit(int surfaceWidth, int surfaceHeight, float pictureWidth, float pictureHeight);

// Paints a picture of width by height pixels, stretched over all of it. Needs an OpenGL context
// current and, when scene.ui is set, a UiBackend for it.
void paint(const Scene& scene, int width, int height);
// Paints the picture where the placement puts it (its units are the canvas's), the rest dark.
void paint(const Scene& scene, const Placement& placement);
// The back buffer, rows turned top to bottom (OpenGL reads bottom-up).
Image readBack(int width, int height);

}  // namespace host::render

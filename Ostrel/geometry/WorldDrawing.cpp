/*
 * Draws world-space lines and rectangle outlines on a 2D canvas. A rectangle is split into four
 * edges, each edge is cut to the frustum, and only what remains is projected and drawn.
 */
#include "geometry/WorldDrawing.h"

#include <array>
#include <utility>

#include "geometry/VectorMath.h"

namespace {

constexpr float kRectangleEdgeWidth = 3.0f;

}  // namespace

void clipAndDrawLine(const WorldLine& line, CanvasWrapper& canvas, const Frustum& frustum) {
    if (const auto visible = clipLineToFrustum(line, frustum)) {
        drawWorldLine(*visible, canvas);
    }
}

void drawWorldLine(const WorldLine& line, CanvasWrapper& canvas) {
    const Vector2F end = canvas.ProjectF(line.end);
    const Vector2F start = canvas.ProjectF(line.start);
    // The clipped line keeps its width unchanged, so this exact comparison still holds for a line
    // left at the default 1.0.
    if (line.width == 1.0f) {
        canvas.DrawLine(start, end);
    } else {
        canvas.DrawLine(start, end, line.width);
    }
}

void drawWorldRectangle(const WorldRectangle& rectangle, CanvasWrapper& canvas,
                        const Frustum& frustum) {
    const Vector alongWidth = unitVector(rotateVector({0.0f, 1.0f, 0.0f}, rectangle.orientation));
    const Vector alongHeight = unitVector(rotateVector({0.0f, 0.0f, 1.0f}, rectangle.orientation));

    // c0 is the corner at minus half the width and height; c1, c2 and c3 follow around the
    // outline, so joining neighbours never draws a diagonal.
    const Vector c0 = rectangle.center - alongWidth * (rectangle.width / 2) -
                      alongHeight * (rectangle.height / 2);
    const Vector c1 = c0 + alongWidth * rectangle.width;
    const Vector c2 = c1 + alongHeight * rectangle.height;
    const Vector c3 = c0 + alongHeight * rectangle.height;

    const std::array<std::pair<Vector, Vector>, 4> edges{{{c0, c1}, {c1, c2}, {c2, c3}, {c3, c0}}};
    // Edges are clipped one by one, so a rectangle partly out of view stays open where it leaves
    // the view.
    for (const auto& [from, to] : edges) {
        clipAndDrawLine({from, to, kRectangleEdgeWidth}, canvas, frustum);
    }
}

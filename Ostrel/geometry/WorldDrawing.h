#pragma once
// Drawing world lines and rectangles on the canvas, clipped to the camera's view.

#include "geometry/LineClipping.h"

// A rectangle in the plane of its orientation's local Y and Z axes: width along local Y, height
// along local Z, both centred on the centre.
struct WorldRectangle {
    Vector center;
    Quat orientation;
    float width = 0.0f;
    float height = 0.0f;
};

// Projects and draws the part of the line inside the frustum; a line wholly outside is not
// projected at all. Lines go out in the canvas's current colour.
void clipAndDrawLine(const WorldLine& line, CanvasWrapper& canvas, const Frustum& frustum);

// Projects both ends and draws the line as it is. Width 1.0 uses the canvas's plain line.
void drawWorldLine(const WorldLine& line, CanvasWrapper& canvas);

// The four edges, each clipped and drawn 3.0 wide.
void drawWorldRectangle(const WorldRectangle& rectangle, CanvasWrapper& canvas,
                        const Frustum& frustum);

#pragma once
// The simple game view the host draws under the plugin's canvas: the pitch, its outline, halfway
// line and centre circle, and the two goal frames, seen through the host's camera.

#include <functional>
#include <vector>

#include "host/view.h"
#include "pluginsdk/wrapperstructs.h"

namespace host::render {

// A line on the picture, in canvas pixels (origin top left), with a colour of 0-255 channels.
struct ScreenLine {
    Vector2F start;
    Vector2F end;
    LinearColor color;
    float width = 1.0f;
};

// A convex polygon on the picture, filled with one colour.
struct ScreenPolygon {
    std::vector<Vector2F> points;
    LinearColor color;
};

struct WorldLine {
    Vector start;
    Vector end;
    LinearColor color;
};

// World point to canvas pixel, valid for points in front of the camera.
using Projection = std::function<Vector2F(const Vector&)>;

// Field and goals in world units: goal lines at Y = -5120 (blue) and +5120 (orange), posts at
// X = -892 and +892, crossbars at Z = 642.
const std::vector<WorldLine>& fieldLines();

// The pitch: the ground inside the field's outline, with its colour.
const std::vector<Vector>& pitchCorners();
inline constexpr LinearColor kPitchColor{30, 54, 40, 255};

// The parts of the lines at least a small distance in front of the camera, projected. Points
// behind the camera have no meaningful projection, so every line is cut at a near plane first.
std::vector<ScreenLine> projectWorldLines(const std::vector<WorldLine>& lines,
                                          const CameraPose& camera, const Projection& project);
// The same for a convex polygon: the part in front of the near plane, projected (maybe empty).
std::vector<Vector2F> projectWorldPolygon(const std::vector<Vector>& polygon,
                                          const CameraPose& camera, const Projection& project);

}  // namespace host::render

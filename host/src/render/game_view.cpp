/*
 * Builds the field and goals as world-space lines and turns world geometry into canvas points for
 * a given camera. The geometry is constant, made on the first call and then shared by reference.
 * Both projecting functions take the camera's forward direction, measure how far each point lies
 * beyond a near plane, drop or cut what is behind it, and hand only the remaining points to the
 * caller's projection. That projection must therefore belong to the same camera as the pose passed
 * beside it.
 */
#include "render/game_view.h"

#include <cmath>
#include <numbers>

namespace host::render {

namespace {

// Measured from the centre: the pitch spans X from -4096 to 4096, and kGoalLine does the same for
// Y.
constexpr float kFieldHalfWidth = 4096.0f;
constexpr float kGoalLine = 5120.0f;
constexpr float kPostX = 892.0f;
constexpr float kCrossbarZ = 642.0f;
constexpr float kGoalDepth = 880.0f;
constexpr float kCentreCircleRadius = 1000.0f;
// 48 chords of 7.5 degrees each; at radius 1000 a chord strays about 2 units from the true circle.
constexpr int kCircleSegments = 48;
// Above zero, so that points cut at the plane still lie clearly in front of the camera, where a
// perspective division stays well behaved.
constexpr float kNearDistance = 10.0f;
constexpr float kLineWidth = 2.0f;

constexpr LinearColor kFieldColor{200, 200, 200, 255};
constexpr LinearColor kBlueGoalColor{60, 120, 255, 255};
constexpr LinearColor kOrangeGoalColor{255, 140, 20, 255};

// Posts, crossbar and the box behind a goal whose line lies at Y = lineY.
void addGoal(std::vector<WorldLine>& lines, float lineY, float backY, LinearColor color) {
    const Vector leftFoot{-kPostX, lineY, 0}, rightFoot{kPostX, lineY, 0};
    const Vector leftTop{-kPostX, lineY, kCrossbarZ}, rightTop{kPostX, lineY, kCrossbarZ};
    const Vector leftBackFoot{-kPostX, backY, 0}, rightBackFoot{kPostX, backY, 0};
    const Vector leftBackTop{-kPostX, backY, kCrossbarZ}, rightBackTop{kPostX, backY, kCrossbarZ};
    // The first entry names std::pair because bare braces give the compiler no element type to
    // deduce. Eleven of the box's twelve edges are listed; the missing one, between the front
    // feet, lies on the goal line that buildField already draws.
    for (const auto& [a, b] : {std::pair{leftFoot, leftTop},
                               {rightFoot, rightTop},
                               {leftTop, rightTop},
                               {leftFoot, leftBackFoot},
                               {rightFoot, rightBackFoot},
                               {leftTop, leftBackTop},
                               {rightTop, rightBackTop},
                               {leftBackFoot, rightBackFoot},
                               {leftBackTop, rightBackTop},
                               {leftBackFoot, leftBackTop},
                               {rightBackFoot, rightBackTop}}) {
        lines.push_back({a, b, color});
    }
}

std::vector<WorldLine> buildField() {
    std::vector<WorldLine> lines;
    const float w = kFieldHalfWidth, l = kGoalLine;
    lines.push_back({{-w, -l, 0}, {w, -l, 0}, kFieldColor});
    lines.push_back({{w, -l, 0}, {w, l, 0}, kFieldColor});
    lines.push_back({{w, l, 0}, {-w, l, 0}, kFieldColor});
    lines.push_back({{-w, l, 0}, {-w, -l, 0}, kFieldColor});
    lines.push_back({{-w, 0, 0}, {w, 0, 0}, kFieldColor});
    for (int i = 0; i < kCircleSegments; ++i) {
        // The 2.0 keeps the arithmetic in floating point: k = 12 gives a quarter turn. The last
        // chord ends at k = 48, a full turn, which closes the circle.
        const auto angle = [](int k) {
            return static_cast<float>(2.0 * std::numbers::pi * k / kCircleSegments);
        };
        const Vector a{kCentreCircleRadius * std::cos(angle(i)),
                       kCentreCircleRadius * std::sin(angle(i)), 0};
        const Vector b{kCentreCircleRadius * std::cos(angle(i + 1)),
                       kCentreCircleRadius * std::sin(angle(i + 1)), 0};
        lines.push_back({a, b, kFieldColor});
    }
    // The depth is added away from the pitch, so the backs lie at Y = -6000 and Y = 6000.
    addGoal(lines, -l, -l - kGoalDepth, kBlueGoalColor);
    addGoal(lines, l, l + kGoalDepth, kOrangeGoalColor);
    return lines;
}

// The direction the camera looks in: yaw turns about Z from X towards Y, pitch raises it towards
// Z; 65536 rotator units make a turn. Roll does not move it.
Vector forwardOf(const Rotator& rotation) {
    const double unit = 2.0 * std::numbers::pi / 65536.0;
    const double pitch = rotation.Pitch * unit, yaw = rotation.Yaw * unit;
    // The result has length 1, which depthOf relies on to get distances in world units. A yaw of
    // 16384 with no pitch is a quarter turn and gives about (0, 1, 0).
    return {static_cast<float>(std::cos(pitch) * std::cos(yaw)),
            static_cast<float>(std::cos(pitch) * std::sin(yaw)),
            static_cast<float>(std::sin(pitch))};
}

// How far a point lies in front of the near plane (negative behind it).
float depthOf(const Vector& point, const CameraPose& camera, const Vector& forward) {
    // Distance along the view direction, not straight to the point: 100 units ahead gives 90, and
    // 4 units ahead gives -6.
    return Vector::dot(point - camera.location, forward) - kNearDistance;
}

// The point where the segment crosses the near plane, given the depths of its ends.
Vector nearCut(const Vector& a, const Vector& b, float depthA, float depthB) {
    // Needs one depth negative and the other not, or the division may be by zero or the point fall
    // outside the segment. Depths 30 and -10 give 30 / 40, three quarters of the way from a to b.
    return a + (b - a) * (depthA / (depthA - depthB));
}

}  // namespace

// Listed in order around the edge, because projectWorldPolygon joins each corner to the next and
// the last to the first.
const std::vector<Vector>& pitchCorners() {
    static const std::vector<Vector> corners = {{-kFieldHalfWidth, -kGoalLine, 0},
                                                {kFieldHalfWidth, -kGoalLine, 0},
                                                {kFieldHalfWidth, kGoalLine, 0},
                                                {-kFieldHalfWidth, kGoalLine, 0}};
    return corners;
}

const std::vector<WorldLine>& fieldLines() {
    static const std::vector<WorldLine> lines = buildField();
    return lines;
}

std::vector<ScreenLine> projectWorldLines(const std::vector<WorldLine>& lines,
                                          const CameraPose& camera, const Projection& project) {
    const Vector forward = forwardOf(camera.rotation);
    std::vector<ScreenLine> result;
    result.reserve(lines.size());
    for (const WorldLine& line : lines) {
        const float depthStart = depthOf(line.start, camera, forward);
        const float depthEnd = depthOf(line.end, camera, forward);
        // Skipped lines leave no placeholder, so positions in the result need not match those in
        // the input.
        if (depthStart < 0 && depthEnd < 0) {
            continue;
        }
        Vector start = line.start, end = line.end;
        // Lines with both ends behind are gone by now, so exactly one end is negative here, as
        // nearCut requires. Only that end is replaced.
        if (depthStart < 0 || depthEnd < 0) {
            (depthStart < 0 ? start : end) = nearCut(line.start, line.end, depthStart, depthEnd);
        }
        result.push_back({project(start), project(end), line.color, kLineWidth});
    }
    return result;
}

std::vector<Vector2F> projectWorldPolygon(const std::vector<Vector>& polygon,
                                          const CameraPose& camera, const Projection& project) {
    const Vector forward = forwardOf(camera.rotation);
    std::vector<Vector2F> result;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector& a = polygon[i];
        // The remainder wraps the last corner round to the first, closing the outline. An empty
        // polygon never enters the loop, so it never divides by zero.
        const Vector& b = polygon[(i + 1) % polygon.size()];
        const float depthA = depthOf(a, camera, forward), depthB = depthOf(b, camera, forward);
        if (depthA >= 0) {
            result.push_back(project(a));
        }
        // Each edge adds its start when visible, then its crossing, which keeps the points in
        // outline order. Corner depths 30, 30, -10, -10 yield the first two corners, the cut on
        // the second edge and the cut on the fourth; a single hidden corner turns four points into
        // five.
        if ((depthA >= 0) != (depthB >= 0)) {
            result.push_back(project(nearCut(a, b, depthA, depthB)));
        }
    }
    return result;
}

}  // namespace host::render

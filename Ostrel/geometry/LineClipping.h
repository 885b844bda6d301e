#pragma once
// Cutting a world line to the part of it inside a frustum, and the steps that does it with.

#include <array>
#include <cstddef>
#include <optional>

#include "geometry/Frustum.h"

struct WorldLine {
    Vector start;
    Vector end;
    float width = 1.0f;  // handed to the canvas as the drawn width
};

// The planes of a frustum that a line crosses inside the frustum, in plane order (at most six).
struct PlaneCrossings {
    std::array<std::size_t, 6> planes{};
    std::size_t count = 0;
};

// (end - start) divided by its length.
Vector lineDirection(const WorldLine& line);
// False when the line is parallel to the plane (its direction is exactly perpendicular to the
// normal).
bool crossesPlane(const Plane& plane, const WorldLine& line);
// Where the infinite line through the line's ends meets the plane.
Vector intersectLinePlane(const Plane& plane, const WorldLine& line);
// 0 at the start, 1 at the end, for a point on the line.
float segmentParameter(const WorldLine& line, const Vector& point);
// True when the point lies on the line (within a small angle) between its ends, both included.
bool isOnSegment(const WorldLine& line, const Vector& point);
// The planes crossed at a point that is inside the frustum (by a margin of 1) and on the segment.
PlaneCrossings findCrossings(const WorldLine& line, const Frustum& frustum);

// The part of the line inside the frustum, or nothing when no part of it is inside. The width is
// kept. A line of zero length outside the frustum has no direction, so it yields nothing.
std::optional<WorldLine> clipLineToFrustum(const WorldLine& line, const Frustum& frustum);

#include "geometry/LineClipping.h"

#include "geometry/VectorMath.h"

namespace {

// Intersection points lie on a plane; the margin keeps rounding from putting them outside.
constexpr float kIntersectionMargin = 1.0f;
// Largest sine of the angle between the line and the way to a point that still counts as on it.
constexpr double kOnLineTolerance = 0.001;

}  // namespace

Vector lineDirection(const WorldLine& line) {
    return unitVector(line.end - line.start);
}

bool crossesPlane(const Plane& plane, const WorldLine& line) {
    return Vector::dot(unitVector(plane.normal), lineDirection(line)) != 0.0f;
}

Vector intersectLinePlane(const Plane& plane, const WorldLine& line) {
    const Vector direction = lineDirection(line);
    const float t = (Vector::dot(plane.normal, line.start) + plane.distance) /
                    Vector::dot(direction, plane.normal);
    return line.start - direction * t;
}

float segmentParameter(const WorldLine& line, const Vector& point) {
    const Vector span = line.end - line.start;
    const float length = span.magnitude();
    return Vector::dot(span, point - line.start) / (length * length);
}

bool isOnSegment(const WorldLine& line, const Vector& point) {
    const Vector towardsStart = unitVector(line.start - point);
    const Vector direction = lineDirection(line);
    const double offLine = Vector::cross(direction, towardsStart).magnitude();
    // A point equal to the start gives NaN here, which is not off the line.
    if (offLine > kOnLineTolerance) {
        return false;
    }
    const float t = segmentParameter(line, point);
    return t >= 0.0f && t <= 1.0f;
}

PlaneCrossings findCrossings(const WorldLine& line, const Frustum& frustum) {
    PlaneCrossings crossings;
    for (std::size_t index = 0; index < frustum.planes.size(); ++index) {
        const Plane& plane = frustum.planes[index];
        if (!crossesPlane(plane, line)) {
            continue;
        }
        const Vector point = intersectLinePlane(plane, line);
        if (isInsideFrustum(frustum, point, kIntersectionMargin) && isOnSegment(line, point)) {
            crossings.planes[crossings.count++] = index;
        }
    }
    return crossings;
}

std::optional<WorldLine> clipLineToFrustum(const WorldLine& line, const Frustum& frustum) {
    const bool startInside = isInsideFrustum(frustum, line.start, 0.0f);
    const bool endInside = isInsideFrustum(frustum, line.end, 0.0f);
    if (startInside && endInside) {
        return line;
    }
    // A point outside the view (a rectangle of size 0) has no direction to clip along.
    if (!((line.end - line.start).magnitude() > 0.0f)) {
        return std::nullopt;
    }

    const PlaneCrossings crossings = findCrossings(line, frustum);
    if (crossings.count == 0) {
        return std::nullopt;
    }
    const auto crossingPoint = [&](std::size_t which) {
        return intersectLinePlane(frustum.planes[crossings.planes[which]], line);
    };

    WorldLine clipped = line;
    if (startInside) {
        clipped.end = crossingPoint(0);
    } else if (endInside) {
        clipped.start = crossingPoint(0);
    } else {
        if (crossings.count < 2) {
            return std::nullopt;
        }
        // Each end moves to the nearer of the two crossings; a tie goes to the second.
        const Vector first = crossingPoint(0);
        const Vector second = crossingPoint(1);
        const auto nearer = [&](const Vector& from) {
            return distanceBetween(from, second) <= distanceBetween(from, first) ? second : first;
        };
        clipped.start = nearer(line.start);
        clipped.end = nearer(line.end);
    }
    return clipped;
}

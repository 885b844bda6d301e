#pragma once
// The camera's view frustum: eight corners and six planes whose normals point inwards.

#include <array>
#include <cstddef>

#include "geometry/Quat.h"
#include "pluginsdk/wrappers.h"

// The points P with normal . P + distance = 0; the signed distance is positive on the side the
// normal points to.
struct Plane {
    Vector normal;
    float distance = 0.0f;
};

struct Frustum {
    // "Top" is towards the camera's up axis (local Z), "right" towards its local Y.
    enum Corner : std::size_t {
        FarTopLeft,
        FarTopRight,
        FarBottomRight,
        FarBottomLeft,
        NearTopLeft,
        NearTopRight,
        NearBottomRight,
        NearBottomLeft,
    };
    // Clipping takes the first crossed planes in this order.
    enum Side : std::size_t { Top, Bottom, Left, Right, Near, Far };

    std::array<Vector, 8> corners;
    std::array<Plane, 6> planes;
};

// The plane through three points, its normal along (p0 - p1) x (p2 - p1).
Plane planeFromPoints(const Vector& p0, const Vector& p1, const Vector& p2);

// The frustum of a camera with a horizontal field of view in degrees; the canvas gives only the
// aspect ratio.
Frustum makeFrustum(const CanvasWrapper& canvas, const Quat& rotation, const Vector& location,
                    float fovDegrees, float nearDistance, float farDistance);

// True when the point is on the inner side of all six planes, each moved outwards by the margin.
bool isInsideFrustum(const Frustum& frustum, const Vector& point, float margin);

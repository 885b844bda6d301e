/*
 * Builds the camera's view volume and tests points against it. The rotation gives three unit axes,
 * the field of view and aspect ratio size the near and far rectangles, and triples of their
 * corners define the planes. The point test depends on the inward normals: a point counts as
 * inside only while it measures positive against the planes.
 */
#include "geometry/Frustum.h"

#include <cmath>

#include "geometry/VectorMath.h"

namespace {

// pi / 180 in single precision.
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

// The distance is chosen so that p1 satisfies the plane equation. Points (1,0,5), (0,0,5) and
// (0,1,5) give normal (0,0,1) and distance -5, so a point at z = 7 measures +2. Swapping p0 and p2
// flips the normal.
Plane planeFromPoints(const Vector& p0, const Vector& p1, const Vector& p2) {
    const Vector normal = unitVector(Vector::cross(p0 - p1, p2 - p1));
    return {normal, -Vector::dot(normal, p1)};
}

Frustum makeFrustum(const CanvasWrapper& canvas, const Quat& rotation, const Vector& location,
                    float fovDegrees, float nearDistance, float farDistance) {
    // rotateVector scales by the squared length of the quaternion, so the axes are brought back to
    // length 1 before distances multiply them.
    const Vector forward = unitVector(rotateVector({1.0f, 0.0f, 0.0f}, rotation));
    const Vector right = unitVector(rotateVector({0.0f, 1.0f, 0.0f}, rotation));
    const Vector up = unitVector(rotateVector({0.0f, 0.0f, 1.0f}, rotation));

    const Vector2 size = canvas.GetSize();
    const float aspect = static_cast<float>(size.X) / static_cast<float>(size.Y);
    // At 90 degrees the view is 2 units wide per unit of distance: at distance 10 and aspect 2, 20
    // wide and 10 high.
    const float widthPerDistance = 2.0f * std::tan(fovDegrees * 0.5f * kRadiansPerDegree);

    Frustum frustum;
    // Fills the four corners of the rectangle of the view at one distance, from its top-left.
    const auto fillCorners = [&](std::size_t first, float distance) {
        const float width = widthPerDistance * distance;
        const float height = width / aspect;
        const Vector centre = location + forward * distance;
        frustum.corners[first + 0] = centre + up * (height / 2) - right * (width / 2);
        frustum.corners[first + 1] = centre + up * (height / 2) + right * (width / 2);
        frustum.corners[first + 2] = centre - up * (height / 2) + right * (width / 2);
        frustum.corners[first + 3] = centre - up * (height / 2) - right * (width / 2);
    };
    fillCorners(Frustum::FarTopLeft, farDistance);
    fillCorners(Frustum::NearTopLeft, nearDistance);

    // The order of the three corners of each plane makes its normal point inwards.
    const auto& c = frustum.corners;
    using F = Frustum;
    frustum.planes[F::Top] =
        planeFromPoints(c[F::FarTopLeft], c[F::FarTopRight], c[F::NearTopLeft]);
    frustum.planes[F::Bottom] =
        planeFromPoints(c[F::FarBottomRight], c[F::FarBottomLeft], c[F::NearBottomRight]);
    frustum.planes[F::Left] =
        planeFromPoints(c[F::FarTopLeft], c[F::NearTopLeft], c[F::FarBottomLeft]);
    frustum.planes[F::Right] =
        planeFromPoints(c[F::NearTopRight], c[F::FarTopRight], c[F::NearBottomRight]);
    frustum.planes[F::Near] =
        planeFromPoints(c[F::NearTopLeft], c[F::NearTopRight], c[F::NearBottomLeft]);
    frustum.planes[F::Far] =
        planeFromPoints(c[F::FarTopRight], c[F::FarTopLeft], c[F::FarBottomRight]);
    return frustum;
}

bool isInsideFrustum(const Frustum& frustum, const Vector& point, float margin) {
    for (const Plane& plane : frustum.planes) {
        // With margin 0 a point exactly on a plane is outside; with margin 1 it measures 1 and
        // passes.
        const float value = Vector::dot(unitVector(plane.normal), point) + plane.distance + margin;
        if (value <= 0.0f) {
            return false;
        }
    }
    return true;
}

// The view frustum: corners, inward planes and the inside test, for cameras in many poses.

#include <gtest/gtest.h>

#include "geometry/Frustum.h"
#include "geometry_support.h"

namespace {

using geometry_test::ReferenceView;
using geometry_test::toVec3;
using geometry_test::toVector;
using geometry_test::Vec3;
using geometry_test::WorldRecordingCanvas;

// Checks a frustum built in single precision against a reference view computed separately in
// double precision. Three of the tests walk the same table of camera poses and build both from one
// pose, so a disagreement points at the frustum code rather than at differing inputs. Corners are
// compared directly, planes are checked against the corners they should contain, and the inside
// test is probed with points stepped off each face. Two further tests use hand-worked numbers to
// fix the sign of a plane and the treatment of its boundary.
struct Pose {
    Vector location;
    Rotator rotation;
    float fov;
    Vector2 canvas;
};

// Angles count 65536 to a full turn, so 16384 is a quarter turn and the pitch of -16384 looks
// straight down. The square and the portrait canvas catch width and height being swapped, which
// landscape sizes alone could not tell from a fixed ratio.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 90.0f, {1280, 720}},
    {{0, 2000, 320}, {-1200, 16384, 0}, 90.0f, {1280, 720}},
    {{-1500, -4000, 900}, {3000, 9000, 2000}, 75.0f, {1920, 1080}},
    {{300, 100, 50}, {16000, 0, 0}, 110.0f, {800, 600}},
    {{0, 0, 0}, {-16384, 0, 0}, 60.0f, {640, 640}},
    {{2500, -300, 17}, {-7000, -30000, 32000}, 100.0f, {1280, 720}},
    {{-10, 5000, 2000}, {0, 32768, 16384}, 45.0f, {720, 1280}},
};

// The four corners of each face, in the order of the planes: top, bottom, left, right, near, far.
using F = Frustum;
// The row number also indexes the frustum's planes and the reference's side distances, so all
// three must keep one order. Order within a row does not matter, as rows are only averaged or
// visited corner by corner.
const std::array<std::array<std::size_t, 4>, 6> kFaces{{
    {F::FarTopLeft, F::FarTopRight, F::NearTopRight, F::NearTopLeft},
    {F::FarBottomLeft, F::FarBottomRight, F::NearBottomRight, F::NearBottomLeft},
    {F::FarTopLeft, F::FarBottomLeft, F::NearBottomLeft, F::NearTopLeft},
    {F::FarTopRight, F::FarBottomRight, F::NearBottomRight, F::NearTopRight},
    {F::NearTopLeft, F::NearTopRight, F::NearBottomRight, F::NearBottomLeft},
    {F::FarTopLeft, F::FarTopRight, F::FarBottomRight, F::FarBottomLeft},
}};

struct Built {
    Frustum frustum;
    ReferenceView reference;
};

// Near 50 and far 20000 are given twice and must agree, also with the depths written out in the
// corner test.
Built build(const Pose& pose) {
    WorldRecordingCanvas canvas(pose.canvas);
    return {makeFrustum(canvas.wrapper(), quatFromRotator(pose.rotation), pose.location, pose.fov,
                        50.0f, 20000.0f),
            ReferenceView(pose.location, pose.rotation, pose.fov, pose.canvas, 50.0, 20000.0)};
}

// The list must not be empty: the division would turn the result into NaN.
Vec3 centroid(std::initializer_list<Vector> points) {
    Vec3 sum;
    for (const Vector& p : points) {
        sum = sum + toVec3(p);
    }
    return sum * (1.0 / static_cast<double>(points.size()));
}

TEST(PlaneFromPoints, NormalFollowsTheCrossProductOfTheTwoEdges) {
    // u = p0 - p1 = +X, v = p2 - p1 = +Y, so the normal is +Z and the plane is z = 5.
    const Plane plane = planeFromPoints({11, 2, 5}, {10, 2, 5}, {10, 3, 5});
    EXPECT_FLOAT_EQ(plane.normal.X, 0.0f);
    EXPECT_FLOAT_EQ(plane.normal.Y, 0.0f);
    EXPECT_FLOAT_EQ(plane.normal.Z, 1.0f);
    // A point p is on the plane when normal · p + distance is 0; here 5 - 5.
    EXPECT_FLOAT_EQ(plane.distance, -5.0f);
    // Swapping the outer points reverses the cross product, so both normal and distance change
    // sign.
    const Plane flipped = planeFromPoints({10, 3, 5}, {10, 2, 5}, {11, 2, 5});
    EXPECT_FLOAT_EQ(flipped.normal.Z, -1.0f);
    EXPECT_FLOAT_EQ(flipped.distance, 5.0f);
}

TEST(MakeFrustum, CornersSitAtTheViewRectanglesInTheirOrder) {
    for (const Pose& pose : kPoses) {
        const auto [frustum, view] = build(pose);
        const double heightPerDepth = view.halfHeightPerDepth;
        const double widthPerDepth = view.halfWidthPerDepth;
        // Top-left, top-right, bottom-right, bottom-left at far, then at near.
        const double sides[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        // Corner 5, for example, takes depth 50 and sides[1], the near top right; in the first
        // pose that is 50 right and 28.125 up.
        for (std::size_t i = 0; i < 8; ++i) {
            const double depth = i < 4 ? 20000.0 : 50.0;
            const Vec3 expected = view.at(depth, sides[i % 4][0] * depth * widthPerDepth,
                                          sides[i % 4][1] * depth * heightPerDepth);
            const Vec3 actual = toVec3(frustum.corners[i]);
            EXPECT_LT(geometry_test::length(actual - expected), 0.05) << "corner " << i;
        }
    }
}

TEST(MakeFrustum, PlanesAreUnitAndPointInwardsThroughTheirFaces) {
    for (const Pose& pose : kPoses) {
        const Frustum frustum = build(pose).frustum;
        const auto& c = frustum.corners;
        const Vec3 middle = centroid({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        for (std::size_t side = 0; side < 6; ++side) {
            SCOPED_TRACE(testing::Message() << "plane " << side << " yaw " << pose.rotation.Yaw);
            const Plane& plane = frustum.planes[side];
            const auto signedDistance = [&](Vec3 p) {
                return dot(toVec3(plane.normal), p) + plane.distance;
            };
            EXPECT_NEAR(geometry_test::length(toVec3(plane.normal)), 1.0, 1e-6);
            for (std::size_t corner : kFaces[side]) {
                // Planes rest on three corners; single precision leaves the fourth up to about 1e-4
                // of the far distance away.
                EXPECT_NEAR(signedDistance(toVec3(c[corner])), 0.0, 2.0);
            }
            // The mean of all corners lies inside the convex volume, so a normal facing outwards
            // would make this negative.
            EXPECT_GT(signedDistance(middle), 1.0);
        }
    }
}

TEST(IsInsideFrustum, SeparatesPointsJustInsideAndJustOutsideEachFace) {
    for (const Pose& pose : kPoses) {
        const auto [frustum, view] = build(pose);
        const auto& c = frustum.corners;
        for (std::size_t side = 0; side < 6; ++side) {
            SCOPED_TRACE(testing::Message() << "face " << side << " yaw " << pose.rotation.Yaw);
            // The middle of a face is well away from the other five, so only this face decides the
            // results below.
            const Vec3 onFace = centroid(
                {c[kFaces[side][0]], c[kFaces[side][1]], c[kFaces[side][2]], c[kFaces[side][3]]});
            // Step off the face along the reference face's unit normal: the gradient of its
            // distance function, which is affine.
            // A named reference: lambdas in clang 14 cannot capture structured bindings.
            const auto& reference = view;
            const auto distanceAt = [&](Vec3 p) { return reference.sideDistances(p)[side]; };
            const double base = distanceAt(onFace);
            // Subtracting the base cancels the small offset left by rounded corners.
            const Vec3 inward{distanceAt(onFace + Vec3{1, 0, 0}) - base,
                              distanceAt(onFace + Vec3{0, 1, 0}) - base,
                              distanceAt(onFace + Vec3{0, 0, 1}) - base};
            const auto stepped = [&](double distance) {
                return toVector(onFace + inward * distance);
            };
            EXPECT_TRUE(isInsideFrustum(frustum, stepped(2.0), 0.0f));
            EXPECT_FALSE(isInsideFrustum(frustum, stepped(-2.0), 0.0f));
            // Half a unit outside is within the margin of 1, while two units outside is beyond it.
            EXPECT_TRUE(isInsideFrustum(frustum, stepped(-0.5), 1.0f));
            EXPECT_FALSE(isInsideFrustum(frustum, stepped(-2.0), 1.0f));
        }
    }
}

TEST(IsInsideFrustum, APointOnAPlaneIsOutsideWithoutMargin) {
    WorldRecordingCanvas canvas;
    const Frustum frustum =
        makeFrustum(canvas.wrapper(), Quat{}, {0, 0, 0}, 90.0f, 50.0f, 20000.0f);
    // The distance to the near plane is exactly 0 here, and the comparison is strict; a margin of
    // 1 or a step of 0.01 forwards lets the point in.
    EXPECT_FALSE(isInsideFrustum(frustum, {50, 0, 0}, 0.0f));
    EXPECT_TRUE(isInsideFrustum(frustum, {50, 0, 0}, 1.0f));
    EXPECT_TRUE(isInsideFrustum(frustum, {50.01f, 0, 0}, 0.0f));
}

}  // namespace

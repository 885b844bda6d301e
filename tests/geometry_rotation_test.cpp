// Rotators to quaternions and vectors turned by quaternions, against rotation matrices.

#include <gtest/gtest.h>

#include "geometry/Quat.h"
#include "geometry_support.h"

namespace {

using geometry_test::Basis;
using geometry_test::referenceBasis;
using geometry_test::toVec3;
using geometry_test::Vec3;

void expectNear(const Vector& actual, Vec3 expected, double tolerance) {
    EXPECT_NEAR(actual.X, expected.x, tolerance);
    EXPECT_NEAR(actual.Y, expected.y, tolerance);
    EXPECT_NEAR(actual.Z, expected.z, tolerance);
}

TEST(QuatFromRotator, TurnsTheAxesLikeRollThenPitchThenYaw) {
    const Rotator rotators[] = {
        {0, 0, 0},
        {16384, 0, 0},
        {-16384, 0, 0},
        {32768, 0, 0},
        {0, 16384, 0},
        {0, -16384, 0},
        {0, 32768, 0},
        {0, 0, 16384},
        {0, 0, -16384},
        {0, 0, 32768},
        {16384, 16384, 16384},
        {4000, -12000, 7000},
        {-3000, 20000, -25000},
        {-8192, 49152, 1000},
        {65536, -65536, 0},
        {1, 2, 3},
    };
    for (const Rotator& r : rotators) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << r.Pitch << " yaw " << r.Yaw << " roll " << r.Roll);
        const Quat q = quatFromRotator(r);
        const Basis expected = referenceBasis(r);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-5);
        expectNear(rotateVector({1, 0, 0}, q), expected.forward, 1e-5);
        expectNear(rotateVector({0, 1, 0}, q), expected.right, 1e-5);
        expectNear(rotateVector({0, 0, 1}, q), expected.up, 1e-5);
    }
}

TEST(QuatFromRotator, PositivePitchLooksUpAndPositiveYawTurnsTowardsY) {
    expectNear(rotateVector({1, 0, 0}, quatFromRotator({16384, 0, 0})), {0, 0, 1}, 1e-5);
    expectNear(rotateVector({1, 0, 0}, quatFromRotator({0, 16384, 0})), {0, 1, 0}, 1e-5);
    // Rolling a quarter turn brings the right axis down.
    expectNear(rotateVector({0, 1, 0}, quatFromRotator({0, 0, 16384})), {0, 0, -1}, 1e-5);
}

TEST(RotateVector, UsesTheHamiltonProductAndScalesByTheSquaredLength) {
    struct Case {
        Quat q;
        Vector v;
        Vec3 expected;
    };
    const Case cases[] = {
        // A third of a turn about (1, 1, 1) cycles the axes.
        {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 0}, {0, 0, 1}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 1}, {1, 0, 0}},
        // A half turn about X.
        {{1, 0, 0, 0}, {2, 3, 4}, {2, -3, -4}},
        // Not normalised: the identity of length 2 scales by 4.
        {{0, 0, 0, 2}, {1, -2, 3}, {4, -8, 12}},
        // The rectangle orientation: a quarter turn about Z of length about 0.99985.
        {{0, 0, 0.707f, 0.707f}, {0, 1, 0}, {-2 * 0.707 * 0.707, 0, 0}},
        {{0, 0, 0.707f, 0.707f}, {0, 0, 1}, {0, 0, 2 * 0.707 * 0.707}},
    };
    for (const Case& c : cases) {
        expectNear(rotateVector(c.v, c.q), c.expected, 1e-5);
    }
}

}  // namespace

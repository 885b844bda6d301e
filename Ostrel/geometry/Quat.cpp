/*
 * Turns game rotators into quaternions and applies them to vectors by a double quaternion product.
 */
#include "geometry/Quat.h"

#include <cmath>

namespace {

// Rotator units to half an angle in radians: about pi / 65536.
constexpr float kHalfRadiansPerUnit = 4.7936912e-5f;

// The product a * b, which is not commutative: swapping the arguments changes the rotation.
Quat hamilton(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

Quat quatFromRotator(const Rotator& rotator) {
    // Half angles are used because rotateVector applies the quaternion twice, once as its
    // conjugate. A yaw of 16384 units, a quarter turn, gives z = w = 0.7071, which turns local X
    // onto Y.
    const float halfPitch = static_cast<float>(rotator.Pitch) * kHalfRadiansPerUnit;
    const float halfYaw = static_cast<float>(rotator.Yaw) * kHalfRadiansPerUnit;
    const float halfRoll = static_cast<float>(rotator.Roll) * kHalfRadiansPerUnit;
    const float sp = std::sin(halfPitch);
    const float cp = std::cos(halfPitch);
    const float sy = std::sin(halfYaw);
    const float cy = std::cos(halfYaw);
    const float sr = std::sin(halfRoll);
    const float cr = std::cos(halfRoll);
    return {cr * sp * sy - sr * cp * cy, -cr * sp * cy - sr * cp * sy, cr * cp * sy - sr * sp * cy,
            cr * cp * cy + sr * sp * sy};
}

// The vector travels as a quaternion with scalar part 0, and the scalar part of the result is
// dropped.
Vector rotateVector(const Vector& v, const Quat& q) {
    const Quat conjugate{-q.x, -q.y, -q.z, q.w};
    const Quat turned = hamilton(hamilton(q, Quat{v.X, v.Y, v.Z, 0.0f}), conjugate);
    return {turned.x, turned.y, turned.z};
}

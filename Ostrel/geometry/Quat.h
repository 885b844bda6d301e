#pragma once
// Rotations as quaternions: the camera's rotator turned into one, and vectors turned by one.

#include "pluginsdk/wrapperstructs.h"

// A rotation quaternion; w is the scalar part.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The rotation of a rotator (65536 units to a turn): roll about local X first, then pitch, then
// yaw about the world's Z axis.
Quat quatFromRotator(const Rotator& rotator);

// The vector part of q * (v, 0) * conjugate(q). The quaternion is not normalised, so a quaternion
// of length L also scales the vector by L squared.
Vector rotateVector(const Vector& v, const Quat& q);

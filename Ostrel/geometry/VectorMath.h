#pragma once
// Small vector helpers shared by the geometry toolkit, all in single precision.

#include "pluginsdk/wrapperstructs.h"

// The vector divided by its own length (no guard: a zero vector gives NaN components).
inline Vector unitVector(const Vector& v) {
    return v / v.magnitude();
}

inline float distanceBetween(const Vector& a, const Vector& b) {
    return (a - b).magnitude();
}

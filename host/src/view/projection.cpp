// The host's own perspective projection, written from the camera conventions alone: the camera
// looks along its local X, local Y is right and local Z up, the field of view is horizontal.

#include <algorithm>
#include <cmath>

#include "host/view.h"

namespace host {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerUnit = kPi / 32768.0;  // 65536 units to a turn
// Depths below this are treated as this, so points beside or behind the camera stay finite.
constexpr double kSmallestDepth = 0.01;
// Screen coordinates are kept within this many pixels of the origin.
constexpr double kScreenLimit = 1.0e6;

struct Axes {
    double forward[3];
    double right[3];
    double up[3];
};

// Roll turns about the forward axis, then pitch raises it, then yaw turns it about world Z.
Axes cameraAxes(const Rotator& rotation) {
    const double p = rotation.Pitch * kRadiansPerUnit;
    const double y = rotation.Yaw * kRadiansPerUnit;
    const double r = rotation.Roll * kRadiansPerUnit;
    const double sp = std::sin(p), cp = std::cos(p);
    const double sy = std::sin(y), cy = std::cos(y);
    const double sr = std::sin(r), cr = std::cos(r);
    return {{cp * cy, cp * sy, sp},
            {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp},
            {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp}};
}

double dot(const double axis[3], double x, double y, double z) {
    return axis[0] * x + axis[1] * y + axis[2] * z;
}

float toScreen(double value) {
    return static_cast<float>(std::clamp(value, -kScreenLimit, kScreenLimit));
}

}  // namespace

ScreenPoint projectToScreen(const CameraPose& camera, Vector2 canvasSize, Vector world) {
    const Axes axes = cameraAxes(camera.rotation);
    const double dx = static_cast<double>(world.X) - camera.location.X;
    const double dy = static_cast<double>(world.Y) - camera.location.Y;
    const double dz = static_cast<double>(world.Z) - camera.location.Z;
    const double depth = dot(axes.forward, dx, dy, dz);
    const double across = dot(axes.right, dx, dy, dz);
    const double upwards = dot(axes.up, dx, dy, dz);

    // Pixels per unit of (sideways offset / depth): half the width spans half the field of view.
    const double halfWidth = canvasSize.X / 2.0;
    const double halfHeight = canvasSize.Y / 2.0;
    const double scale = halfWidth / std::tan(camera.fov * kPi / 360.0);
    const double seenDepth = std::max(depth, kSmallestDepth);
    return {{toScreen(halfWidth + across / seenDepth * scale),
             toScreen(halfHeight - upwards / seenDepth * scale)},
            depth > 0.0};
}

Rotator lookAt(Vector from, Vector to) {
    const double dx = static_cast<double>(to.X) - from.X;
    const double dy = static_cast<double>(to.Y) - from.Y;
    const double dz = static_cast<double>(to.Z) - from.Z;
    const double pitch = std::atan2(dz, std::hypot(dx, dy));
    const double yaw = std::atan2(dy, dx);
    return {static_cast<int>(std::lround(pitch / kRadiansPerUnit)),
            static_cast<int>(std::lround(yaw / kRadiansPerUnit)), 0};
}

}  // namespace host

#pragma once
// Test support for the geometry toolkit: a canvas that remembers which world points were drawn,
// and a camera model in double precision built without quaternions, to check against (the
// picture tests check the drawn frame with it as well).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace geometry_test {

// Projects a world point to (index, 0), where index is its place in the list of projected
// points, so each drawn line leads back to the world points it was drawn from.
class WorldRecordingCanvas : public pluginsdk::detail::CanvasObject {
public:
    struct Line {
        Vector start;
        Vector end;
        float width = 0.0f;
        bool withWidth = false;
    };

    explicit WorldRecordingCanvas(Vector2 size = {1280, 720}) : size_(size) {}

    CanvasWrapper wrapper() { return CanvasWrapper(reinterpret_cast<std::uintptr_t>(this)); }
    const std::vector<Line>& lines() const { return lines_; }
    std::size_t projections() const { return projected_.size(); }

    Vector2 size() const override { return size_; }
    void setColor(LinearColor) override {}
    void drawLine(Vector2F start, Vector2F end, float width, bool withWidth) override {
        lines_.push_back({pointAt(start), pointAt(end), width, withWidth});
    }
    Vector2F project(Vector world) const override {
        projected_.push_back(world);
        return {static_cast<float>(projected_.size() - 1), 0.0f};
    }

private:
    Vector pointAt(Vector2F screen) const {
        return projected_.at(static_cast<std::size_t>(screen.X));
    }

    Vector2 size_;
    mutable std::vector<Vector> projected_;
    std::vector<Line> lines_;
};

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 toVec3(const Vector& v) {
    return {v.X, v.Y, v.Z};
}
inline Vector toVector(Vec3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The camera's forward, right and up axes: roll about X, then pitch about Y, then yaw about Z,
// as three matrices applied in turn. Positive pitch looks up, positive yaw turns from +X to +Y.
struct Basis {
    Vec3 forward;
    Vec3 right;
    Vec3 up;
};

inline Basis referenceBasis(const Rotator& rotator) {
    constexpr double kPi = 3.14159265358979323846;
    const double pitch = rotator.Pitch * kPi / 32768.0;
    const double yaw = rotator.Yaw * kPi / 32768.0;
    const double roll = rotator.Roll * kPi / 32768.0;
    using Matrix = std::array<std::array<double, 3>, 3>;
    const auto times = [](const Matrix& a, const Matrix& b) {
        Matrix m{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    m[i][j] += a[i][k] * b[k][j];
                }
            }
        }
        return m;
    };
    // Right-handed rotations about the world axes; pitch and roll turn the other way round.
    const Matrix aboutZ{
        {{std::cos(yaw), -std::sin(yaw), 0}, {std::sin(yaw), std::cos(yaw), 0}, {0, 0, 1}}};
    const Matrix aboutY{{{std::cos(-pitch), 0, std::sin(-pitch)},
                         {0, 1, 0},
                         {-std::sin(-pitch), 0, std::cos(-pitch)}}};
    const Matrix aboutX{
        {{1, 0, 0}, {0, std::cos(-roll), -std::sin(-roll)}, {0, std::sin(-roll), std::cos(-roll)}}};
    const Matrix m = times(aboutZ, times(aboutY, aboutX));
    return {{m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, {m[0][2], m[1][2], m[2][2]}};
}

// A camera's view volume as six inequalities in camera space, each >= 0 inside:
// near <= depth <= far, |sideways| <= depth * tan(fov / 2), |upwards| <= that / aspect.
struct ReferenceView {
    Vec3 location;
    Basis basis;
    Vector2 canvas;
    double halfWidthPerDepth = 1.0;
    double halfHeightPerDepth = 1.0;
    double nearDistance = 50.0;
    double farDistance = 20000.0;

    ReferenceView(Vector at, Rotator rotation, double fovDegrees, Vector2 canvasSize, double near,
                  double far)
        : location(toVec3(at)),
          basis(referenceBasis(rotation)),
          canvas(canvasSize),
          halfWidthPerDepth(std::tan(fovDegrees * 3.14159265358979323846 / 360.0)),
          halfHeightPerDepth(halfWidthPerDepth * canvasSize.Y / canvasSize.X),
          nearDistance(near),
          farDistance(far) {}

    // Each face's distance function, in the order top, bottom, left, right, near, far. The side
    // ones are scaled to true distances.
    std::array<double, 6> sideDistances(Vec3 point) const {
        const Vec3 d = point - location;
        const double depth = dot(d, basis.forward);
        const double side = dot(d, basis.right);
        const double height = dot(d, basis.up);
        const double w = std::sqrt(1.0 + halfWidthPerDepth * halfWidthPerDepth);
        const double h = std::sqrt(1.0 + halfHeightPerDepth * halfHeightPerDepth);
        return {(depth * halfHeightPerDepth - height) / h,
                (depth * halfHeightPerDepth + height) / h,
                (depth * halfWidthPerDepth + side) / w,
                (depth * halfWidthPerDepth - side) / w,
                depth - nearDistance,
                farDistance - depth};
    }
    // The smallest face distance: positive inside, negative outside.
    double insideBy(Vec3 point) const {
        double smallest = 1e300;
        for (double d : sideDistances(point)) {
            smallest = std::min(smallest, d);
        }
        return smallest;
    }
    // Where the point falls on the canvas; nothing unless it lies further in front than near.
    std::optional<Vector2F> project(Vector world) const {
        const Vec3 d = toVec3(world) - location;
        const double depth = dot(d, basis.forward);
        if (depth <= nearDistance) {
            return std::nullopt;
        }
        const double scale = (canvas.X / 2.0) / halfWidthPerDepth;
        return Vector2F{static_cast<float>(canvas.X / 2.0 + dot(d, basis.right) / depth * scale),
                        static_cast<float>(canvas.Y / 2.0 - dot(d, basis.up) / depth * scale)};
    }
    Vec3 at(double depth, double side, double height) const {
        return location + basis.forward * depth + basis.right * side + basis.up * height;
    }
};

}  // namespace geometry_test

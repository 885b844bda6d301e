// Cutting world lines to the view and drawing them: properties over many random cameras and
// lines, checked against a view volume computed in double precision, and a few fixed cases.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "geometry/VectorMath.h"
#include "geometry/WorldDrawing.h"
#include "geometry_support.h"

namespace {

using geometry_test::ReferenceView;
using geometry_test::toVec3;
using geometry_test::toVector;
using geometry_test::Vec3;
using geometry_test::WorldRecordingCanvas;

constexpr float kNear = 50.0f;
constexpr float kFar = 20000.0f;

using Interval = std::pair<double, double>;

// The interval of a segment's parameter inside the reference view grown outwards by a margin
// (shrunk for a negative one), or nothing.
std::optional<Interval> referenceVisible(const ReferenceView& view, Vec3 start, Vec3 end,
                                         double margin = 0.0) {
    double low = 0.0;
    double high = 1.0;
    auto s = view.sideDistances(start);
    auto e = view.sideDistances(end);
    for (std::size_t i = 0; i < 6; ++i) {
        s[i] += margin;
        e[i] += margin;
        // Each face's distance is affine along the segment: s + t (e - s) >= 0.
        const double slope = e[i] - s[i];
        if (slope == 0.0) {
            if (s[i] < 0.0) {
                return std::nullopt;
            }
        } else if (slope > 0.0) {
            low = std::max(low, -s[i] / slope);
        } else {
            high = std::min(high, -s[i] / slope);
        }
    }
    if (low >= high) {
        return std::nullopt;
    }
    return std::pair{low, high};
}

// Distance of a point from the infinite line through a and b, and its parameter along a to b.
std::pair<double, double> placeOnLine(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 span = b - a;
    const double t = dot(p - a, span) / dot(span, span);
    return {geometry_test::length(a + span * t - p), t};
}

struct Scene {
    Frustum frustum;
    ReferenceView view;
};

class RandomScenes {
public:
    explicit RandomScenes(unsigned seed) : random_(seed) {}

    Scene camera() {
        const Vector location{uniform(-3000, 3000), uniform(-3000, 3000), uniform(0, 2000)};
        const Rotator rotation{integer(-16000, 16000), integer(-32768, 32767),
                               integer(-32768, 32767)};
        const float fov = uniform(60, 110);
        WorldRecordingCanvas canvas({1280, 720});
        return {
            makeFrustum(canvas.wrapper(), quatFromRotator(rotation), location, fov, kNear, kFar),
            ReferenceView(location, rotation, fov, {1280, 720}, kNear, kFar)};
    }

    // A point given in the camera's space, so that lines land inside, beside and behind the view.
    Vector point(const ReferenceView& view) {
        const double depth = uniform(-3000, 24000);
        const double spread = std::max(200.0, std::abs(depth) * 1.5);
        return toVector(view.at(depth, uniform(-spread, spread), uniform(-spread, spread)));
    }

private:
    float uniform(double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random_));
    }
    int integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    std::mt19937 random_;
};

TEST(ClipLineToFrustum, DrawnPiecesLieOnTheLineAndInsideTheView) {
    RandomScenes random(20240517);
    int drawn = 0;
    int crossing = 0;
    for (int cameraIndex = 0; cameraIndex < 200; ++cameraIndex) {
        const Scene scene = random.camera();
        for (int lineIndex = 0; lineIndex < 100; ++lineIndex) {
            const WorldLine line{random.point(scene.view), random.point(scene.view), 3.0f};
            const Vec3 a = toVec3(line.start);
            const Vec3 b = toVec3(line.end);
            SCOPED_TRACE(testing::Message() << "camera " << cameraIndex << " line " << lineIndex);
            const auto clipped = clipLineToFrustum(line, scene.frustum);
            const auto visible = referenceVisible(scene.view, a, b);
            const double span = geometry_test::length(b - a);
            const double visibleLength = visible ? (visible->second - visible->first) * span : 0.0;
            const bool startInside = scene.view.insideBy(a) > 1.0;
            const bool endInside = scene.view.insideBy(b) > 1.0;
            // An end a few units outside a plane is too close to that crossing for the on-line
            // test's angle to resolve it in single precision: the crossing may be missed there.
            const bool endsClearOfBoundary =
                std::abs(scene.view.insideBy(a)) > 5.0 && std::abs(scene.view.insideBy(b)) > 5.0;

            if (clipped) {
                ++drawn;
                EXPECT_EQ(clipped->width, 3.0f);
                for (const Vector& end : {clipped->start, clipped->end}) {
                    const auto [offLine, t] = placeOnLine(a, b, toVec3(end));
                    EXPECT_LT(offLine, 0.05);
                    EXPECT_GE(t, -1e-6);
                    EXPECT_LE(t, 1.0 + 1e-6);
                    EXPECT_GT(scene.view.insideBy(toVec3(end)), -1.5);
                }
            } else if (endsClearOfBoundary) {
                // Whatever is dropped has at most a sliver inside the view.
                EXPECT_LT(visibleLength, 2.0);
            }

            // A moved end lies where the line passes the view's boundary: within the band of
            // the line that is less than 1.5 from it (intersections count with a margin of 1).
            const auto grown = referenceVisible(scene.view, a, b, 1.5);
            const auto shrunk = referenceVisible(scene.view, a, b, -1.5);
            const auto parameter = [&](const Vector& p) {
                return placeOnLine(a, b, toVec3(p)).second;
            };
            const auto expectAtEntry = [&](const Vector& p) {
                EXPECT_GE(parameter(p), grown->first - 1e-6);
                EXPECT_LE(parameter(p), shrunk->first + 1e-6);
            };
            const auto expectAtExit = [&](const Vector& p) {
                EXPECT_GE(parameter(p), shrunk->second - 1e-6);
                EXPECT_LE(parameter(p), grown->second + 1e-6);
            };
            const bool clearlyVisible = endsClearOfBoundary && shrunk && visibleLength > 10.0;
            if (startInside && endInside) {
                ASSERT_TRUE(clipped);
                EXPECT_EQ(clipped->start, line.start);
                EXPECT_EQ(clipped->end, line.end);
            } else if (clearlyVisible && startInside) {
                ASSERT_TRUE(clipped);
                EXPECT_EQ(clipped->start, line.start);
                expectAtExit(clipped->end);
            } else if (clearlyVisible && endInside) {
                ASSERT_TRUE(clipped);
                EXPECT_EQ(clipped->end, line.end);
                expectAtEntry(clipped->start);
            } else if (clearlyVisible && scene.view.insideBy(a) < -1.0 &&
                       scene.view.insideBy(b) < -1.0) {
                // Cut at both ends, keeping the line's direction.
                ++crossing;
                ASSERT_TRUE(clipped);
                expectAtEntry(clipped->start);
                expectAtExit(clipped->end);
            }
        }
    }
    // The random scenes reach every kind of line.
    EXPECT_GT(drawn, 2000);
    EXPECT_GT(crossing, 500);
}

TEST(ClipLineToFrustum, LinesThatStayOutsideAreNeverProjected) {
    WorldRecordingCanvas canvas;
    CanvasWrapper wrapper = canvas.wrapper();
    const Frustum frustum = makeFrustum(wrapper, Quat{}, {0, 0, 0}, 90.0f, kNear, kFar);
    const WorldLine outside[] = {
        {{-100, -50, 0}, {-2000, 300, 10}, 3.0f},     // behind the camera
        {{1000, -3000, 0}, {5000, -9000, 40}, 3.0f},  // beside the view, never crossing into it
        {{30, -10, 0}, {30, 10, 0}, 3.0f},            // between the camera and the near plane
        {{25000, 0, 0}, {30000, 0, 0}, 3.0f},         // beyond the far plane
    };
    for (const WorldLine& line : outside) {
        clipAndDrawLine(line, wrapper, frustum);
    }
    EXPECT_EQ(canvas.projections(), 0u);
    EXPECT_TRUE(canvas.lines().empty());
}

TEST(ClipLineToFrustum, ALineLeavingBehindTheCameraIsCutAtTheNearPlane) {
    WorldRecordingCanvas canvas;
    CanvasWrapper wrapper = canvas.wrapper();
    const Frustum frustum = makeFrustum(wrapper, Quat{}, {0, 0, 0}, 90.0f, kNear, kFar);
    clipAndDrawLine({{1000, 0, 10}, {-1000, 0, 10}, 3.0f}, wrapper, frustum);
    ASSERT_EQ(canvas.lines().size(), 1u);
    EXPECT_EQ(canvas.lines()[0].start, (Vector{1000, 0, 10}));
    EXPECT_NEAR(canvas.lines()[0].end.X, 50.0f, 1e-3);
    EXPECT_NEAR(canvas.lines()[0].end.Z, 10.0f, 1e-3);
    // Only the two ends of the inside piece were projected.
    EXPECT_EQ(canvas.projections(), 2u);
}

TEST(FindCrossings, PlanesParallelToTheLineAreNeverCounted) {
    WorldRecordingCanvas canvas;
    // Looking along +X: near and far are planes of constant X, left and right contain the Z
    // axis direction, top and bottom the Y axis direction, all exactly in single precision.
    const Frustum frustum = makeFrustum(canvas.wrapper(), Quat{}, {0, 0, 0}, 90.0f, kNear, kFar);
    using F = Frustum;
    struct Case {
        WorldLine line;
        std::vector<std::size_t> parallel;
        std::vector<std::size_t> crossings;
    };
    const Case cases[] = {
        {{{1000, 0, -5000}, {1000, 0, 5000}},
         {F::Left, F::Right, F::Near, F::Far},
         {F::Top, F::Bottom}},
        {{{1000, -5000, 0}, {1000, 5000, 0}},
         {F::Top, F::Bottom, F::Near, F::Far},
         {F::Left, F::Right}},
        // Lying in the near plane, touching the view once: nothing is drawn.
        {{{50, -200, 0}, {50, 0, 0}}, {F::Top, F::Bottom, F::Near, F::Far}, {F::Left}},
    };
    for (const Case& c : cases) {
        for (std::size_t plane : c.parallel) {
            EXPECT_FALSE(crossesPlane(frustum.planes[plane], c.line)) << "plane " << plane;
        }
        const PlaneCrossings found = findCrossings(c.line, frustum);
        EXPECT_EQ(
            std::vector<std::size_t>(found.planes.begin(), found.planes.begin() + found.count),
            c.crossings);
    }
    EXPECT_FALSE(clipLineToFrustum(cases[2].line, frustum));
    const auto across = clipLineToFrustum(cases[1].line, frustum);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->start.Y, -1000.0f, 0.01);
    EXPECT_NEAR(across->end.Y, 1000.0f, 0.01);
}

// A line that touches the view only at its top-left edge crosses the top and the left plane at
// the same point, computed twice with different rounding. The start is equally far from both
// results, and a tie goes to the second crossing: the start moves to the left plane's point.
TEST(ClipLineToFrustum, AnEndEquallyFarFromBothCrossingsTakesTheSecond) {
    WorldRecordingCanvas canvas;
    const Frustum frustum = makeFrustum(canvas.wrapper(), Quat{}, {0, 0, 0}, 90.0f, kNear, kFar);
    // The top-left edge runs through (160, -160, 90); the line crosses it going right and up.
    const WorldLine line{{160, -6660, -6410}, {160, 6340, 6590}, 3.0f};
    const PlaneCrossings found = findCrossings(line, frustum);
    ASSERT_EQ(std::vector<std::size_t>(found.planes.begin(), found.planes.begin() + found.count),
              (std::vector<std::size_t>{Frustum::Top, Frustum::Left}));
    const Vector first = intersectLinePlane(frustum.planes[Frustum::Top], line);
    const Vector second = intersectLinePlane(frustum.planes[Frustum::Left], line);
    ASSERT_NE(first, second);
    ASSERT_EQ(distanceBetween(line.start, first), distanceBetween(line.start, second));

    const auto clipped = clipLineToFrustum(line, frustum);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->start, second);
    EXPECT_EQ(second, (Vector{160, -160, 90}));
}

TEST(OnSegment, IncludesBothEndsAndRejectsPointsOffTheLine) {
    const WorldLine line{{0, 0, 0}, {100, 0, 0}};
    struct Case {
        Vector point;
        bool on;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},       {{100, 0, 0}, true},     {{50, 0, 0}, true},
        {{50, 0.04f, 0}, true},  {{50, 0.06f, 0}, false}, {{-0.5f, 0, 0}, false},
        {{100.5f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOnSegment(line, c.point), c.on) << c.point.X << " " << c.point.Y;
    }
}

TEST(DrawWorldLine, WidthOneUsesThePlainLineAndOtherWidthsTheWidthForm) {
    WorldRecordingCanvas canvas;
    CanvasWrapper wrapper = canvas.wrapper();
    drawWorldLine({{1, 2, 3}, {4, 5, 6}, 1.0f}, wrapper);
    drawWorldLine({{1, 2, 3}, {4, 5, 6}, 3.0f}, wrapper);
    drawWorldLine({{1, 2, 3}, {4, 5, 6}, 0.999f}, wrapper);
    ASSERT_EQ(canvas.lines().size(), 3u);
    EXPECT_FALSE(canvas.lines()[0].withWidth);
    EXPECT_TRUE(canvas.lines()[1].withWidth);
    EXPECT_EQ(canvas.lines()[1].width, 3.0f);
    EXPECT_TRUE(canvas.lines()[2].withWidth);
    for (const auto& drawn : canvas.lines()) {
        EXPECT_EQ(drawn.start, (Vector{1, 2, 3}));
        EXPECT_EQ(drawn.end, (Vector{4, 5, 6}));
    }
}

TEST(DrawWorldRectangle, QuarterTurnAboutZPutsTheWidthAlongXAndTheHeightAlongZ) {
    WorldRecordingCanvas canvas;
    CanvasWrapper wrapper = canvas.wrapper();
    // Looking along +Y from far back, so the whole rectangle is in view.
    const Frustum frustum =
        makeFrustum(wrapper, quatFromRotator({0, 16384, 0}), {0, 0, 0}, 90.0f, kNear, kFar);
    drawWorldRectangle({{100, 5000, 300}, {0, 0, 0.707f, 0.707f}, 200, 60}, wrapper, frustum);
    // Local Y is -X after normalisation: the first corner is at +X, -Z from the centre.
    const Vector corners[] = {{200, 5000, 270}, {0, 5000, 270}, {0, 5000, 330}, {200, 5000, 330}};
    ASSERT_EQ(canvas.lines().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& drawn = canvas.lines()[i];
        EXPECT_TRUE(drawn.withWidth);
        EXPECT_EQ(drawn.width, 3.0f);
        EXPECT_LT(geometry_test::length(toVec3(drawn.start) - toVec3(corners[i])), 1e-3) << i;
        EXPECT_LT(geometry_test::length(toVec3(drawn.end) - toVec3(corners[(i + 1) % 4])), 1e-3)
            << i;
    }
}

TEST(DrawWorldRectangle, SizeZeroDrawsFinitePointsInViewAndNothingOutOfView) {
    WorldRecordingCanvas canvas;
    CanvasWrapper wrapper = canvas.wrapper();
    const Frustum frustum =
        makeFrustum(wrapper, quatFromRotator({0, 16384, 0}), {0, 0, 0}, 90.0f, kNear, kFar);
    const Quat orientation{0, 0, 0.707f, 0.707f};
    drawWorldRectangle({{-9000, 5000, 300}, orientation, 0, 0}, wrapper, frustum);  // beside
    drawWorldRectangle({{0, -5000, 300}, orientation, 0, 0}, wrapper, frustum);     // behind
    EXPECT_EQ(canvas.projections(), 0u);
    drawWorldRectangle({{100, 5000, 300}, orientation, 0, 0}, wrapper, frustum);
    ASSERT_EQ(canvas.lines().size(), 4u);
    for (const auto& drawn : canvas.lines()) {
        EXPECT_EQ(drawn.start, (Vector{100, 5000, 300}));
        EXPECT_EQ(drawn.end, (Vector{100, 5000, 300}));
    }
}

}  // namespace

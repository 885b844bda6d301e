// The host's projection of world points onto the canvas, and its agreement with the plugin's
// view frustum: the frustum's corners land on the canvas's corners.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/Frustum.h"
#include "geometry_support.h"
#include "host/view.h"

namespace {

using geometry_test::WorldRecordingCanvas;

TEST(ProjectToScreen, FollowsTheCameraAxesAndTheHorizontalFieldOfView) {
    struct Case {
        Rotator rotation;
        Vector world;
        Vector2F expected;
    };
    // A camera at the origin with a 90 degree view on 1280 x 720: 640 pixels per unit of
    // sideways offset over depth.
    const Case cases[] = {
        {{0, 0, 0}, {1000, 0, 0}, {640, 360}},
        {{0, 0, 0}, {1000, 1000, 0}, {1280, 360}},  // local Y is right
        {{0, 0, 0}, {1000, 0, 1000}, {640, -280}},  // local Z is up, screen Y down
        {{0, 0, 0}, {1000, -500, 250}, {320, 200}},
        {{0, 0, 0}, {2000, -500, 250}, {480, 280}},      // farther away, nearer the centre
        {{0, 16384, 0}, {-1000, 1000, 0}, {1280, 360}},  // yaw: looking along +Y, right is -X
        {{16384, 0, 0}, {-1000, 0, 1000}, {640, -280}},  // pitch: looking up, up is -X
        {{0, 0, 16384}, {1000, 0, -1000}, {1280, 360}},  // roll: right is -Z
    };
    for (const Case& c : cases) {
        const host::ScreenPoint point =
            host::projectToScreen({{0, 0, 0}, c.rotation, 90.0f}, {1280, 720}, c.world);
        EXPECT_TRUE(point.inFront);
        EXPECT_NEAR(point.position.X, c.expected.X, 1e-2) << c.world.X << " " << c.world.Y;
        EXPECT_NEAR(point.position.Y, c.expected.Y, 1e-2) << c.world.X << " " << c.world.Y;
    }
}

TEST(ProjectToScreen, PointsBehindOrBesideTheCameraStayFinite) {
    const host::CameraPose camera{{100, 200, 300}, {0, 0, 0}, 90.0f};
    for (const Vector& world : {Vector{100, 200, 300}, Vector{100, 900, 300}, Vector{-5000, 1, 2},
                                Vector{99.999f, 1e9f, -1e9f}}) {
        const host::ScreenPoint point = host::projectToScreen(camera, {1280, 720}, world);
        EXPECT_FALSE(point.inFront);
        EXPECT_TRUE(std::isfinite(point.position.X) && std::isfinite(point.position.Y));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(host::projectToScreen(camera, {1280, 720}, {nan, 0, 0}).position.X));
}

TEST(ProjectToScreen, FrustumCornersOfThePluginLandOnTheCanvasCorners) {
    const host::CameraPose poses[] = {
        host::View::defaultCameraPose(),
        {{-1500, -4000, 900}, {3000, 9000, 2000}, 75.0f},
        {{2500, -300, 17}, {-7000, -30000, 32000}, 100.0f},
    };
    for (const Vector2 size : {Vector2{1280, 720}, Vector2{800, 800}, Vector2{600, 1000}}) {
        WorldRecordingCanvas canvas(size);
        for (const host::CameraPose& pose : poses) {
            const Frustum frustum = makeFrustum(canvas.wrapper(), quatFromRotator(pose.rotation),
                                                pose.location, pose.fov, 50.0f, 20000.0f);
            const float w = static_cast<float>(size.X);
            const float h = static_cast<float>(size.Y);
            const Vector2F expected[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            for (std::size_t i = 0; i < 8; ++i) {
                const Vector2F at = host::projectToScreen(pose, size, frustum.corners[i]).position;
                EXPECT_NEAR(at.X, expected[i % 4].X, 0.05) << "corner " << i;
                EXPECT_NEAR(at.Y, expected[i % 4].Y, 0.05) << "corner " << i;
            }
        }
    }
}

TEST(LookAt, TheDefaultCameraLooksAtTheMiddleOfTheGoalMouth) {
    const host::CameraPose camera = host::View::defaultCameraPose();
    const Vector2F at = host::projectToScreen(camera, {1280, 720}, {0, 5120, 321}).position;
    // Rotators are whole units, so the aim is within a few pixels.
    EXPECT_NEAR(at.X, 640.0f, 2.0f);
    EXPECT_NEAR(at.Y, 360.0f, 2.0f);
    EXPECT_EQ(camera.rotation.Roll, 0);
}

}  // namespace

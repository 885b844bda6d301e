// The goal accuracy overlay, with Ostrel.so loaded into the host: when it draws, what it logs,
// and that its lines are the target corners' edges as the host's camera sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ui.h"
#include "host/view.h"
#include "support/cvar_lookup_spy.h"
#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::CvarLookupSpy;

// One edge of a target corner in the world, in the order the overlay draws it.
struct WorldEdge {
    Vector from;
    Vector to;
};

// The edges of the four target corners on the goal line Y = 5120, from where their inner edges
// stand (the posts are at X = -892 and 892, the crossbar at Z = 642): upper corners first, each
// pair from the negative-X post to the positive one.
std::vector<WorldEdge> targetEdges(double innerX, double upperLowZ, double lowerHighZ) {
    std::vector<WorldEdge> edges;
    struct Box {
        double xLow, xHigh, zLow, zHigh;
    };
    const Box boxes[] = {{-892, -innerX, upperLowZ, 642},
                         {innerX, 892, upperLowZ, 642},
                         {-892, -innerX, 0, lowerHighZ},
                         {innerX, 892, 0, lowerHighZ}};
    for (const Box& b : boxes) {
        // A rectangle's width runs along -X: it starts at high X, low Z and goes round through
        // low X, low Z.
        const auto at = [](double x, double z) {
            return Vector{static_cast<float>(x), 5120.0f, static_cast<float>(z)};
        };
        const Vector corners[] = {at(b.xHigh, b.zLow), at(b.xLow, b.zLow), at(b.xLow, b.zHigh),
                                  at(b.xHigh, b.zHigh)};
        for (int i = 0; i < 4; ++i) {
            edges.push_back({corners[i], corners[(i + 1) % 4]});
        }
    }
    return edges;
}

class GoalOverlay : public ostrel::testing::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        spy = CvarLookupSpy::install(*host().plugin());
        advance(1.0);  // past the load's timers
    }

    // Draws frames at the current time and returns the lines of the last one.
    const std::vector<host::CanvasLine>& drawFrames(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host().drawFrame();
        }
        return host().view().lines();
    }

    void expectNothingDrawnOrLogged() {
        transcript().mark();
        spy->lookups.clear();
        EXPECT_TRUE(drawFrames(3).empty());
        for (const auto& line : transcript().sinceMark()) {
            EXPECT_NE(line.kind, host::LineKind::Log) << line.text;
        }
        EXPECT_EQ(spy->lookups["ostrel_quadrant_size"], 0);
    }

    // Clicks "Show goal accuracy overlay" on the settings page, as a player does.
    void toggleOverlayCheckbox() {
        host().ui().setPageOpen(true);
        advance(0.1);
        host::UiDriver& driver = host().ui().driver();
        ASSERT_TRUE(driver.setHeaderOpen("Settings", true).ok());
        const host::DriverResult result = driver.click("Show goal accuracy overlay");
        ASSERT_TRUE(result.ok()) << result.error;
        host().ui().setPageOpen(false);
    }

    Vector2F project(const Vector& world) { return host().view().project(world); }

    std::shared_ptr<CvarLookupSpy> spy;
};

TEST_F(GoalOverlay, OutsideCustomTrainingNothingIsDrawnLookedUpOrLogged) {
    for (const char* state :
         {"sim_menu", "sim_freeplay", "sim_match 10", "sim_replay", "sim_playlist 19"}) {
        SCOPED_TRACE(state);
        host().execute(state);
        host().execute("sim_camera 0 0 300 0 16384 0 90");  // a camera that sees the goal
        expectNothingDrawnOrLogged();
    }
    toggleOverlayCheckbox();
    host().execute("sim_freeplay");
    expectNothingDrawnOrLogged();
}

TEST_F(GoalOverlay, WithTheCheckboxOffTheSizeIsNotEvenLookedUp) {
    toggleOverlayCheckbox();
    host().execute("sim_training 5");
    spy->hidden.insert("ostrel_quadrant_size");
    expectNothingDrawnOrLogged();

    // Turned on again, it draws from the next frame.
    toggleOverlayCheckbox();
    spy->hidden.clear();
    spy->lookups.clear();
    EXPECT_EQ(drawFrames().size(), 16u);
    EXPECT_EQ(spy->lookups["ostrel_quadrant_size"], 1);
}

TEST_F(GoalOverlay, AMissingSizeOrCameraIsLoggedInEveryFrameAndNothingIsDrawn) {
    host().execute("sim_training 5");
    spy->hidden.insert("ostrel_quadrant_size");
    transcript().mark();
    EXPECT_TRUE(drawFrames(3).empty());
    EXPECT_EQ(transcript().count(host::LineKind::Log, "Quadrant size cvar not found!"), 3u);

    spy->hidden.clear();
    host().execute("sim_camera none");
    transcript().mark();
    EXPECT_TRUE(drawFrames(2).empty());
    EXPECT_EQ(transcript().count(host::LineKind::Log, "Null camera"), 2u);
    for (const auto& line : transcript().sinceMark()) {
        if (line.kind == host::LineKind::Log) {
            EXPECT_EQ(line.text, "Null camera");
        }
    }
}

struct SizeCase {
    int size;
    double innerX;      // where the corners' inner edges stand, either side
    double upperLowZ;   // the bottom of the upper corners
    double lowerHighZ;  // the top of the lower corners
};

class GoalOverlaySizes : public GoalOverlay, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GoalOverlaySizes, TheDefaultCameraSeesTheSixteenEdgesOfTheTargetCorners) {
    const SizeCase& c = GetParam();
    host().setCvar("ostrel_quadrant_size", std::to_string(c.size));
    host().execute("sim_training 5");
    const auto& lines = drawFrames();
    const std::vector<WorldEdge> edges = targetEdges(c.innerX, c.upperLowZ, c.lowerHighZ);
    ASSERT_EQ(lines.size(), edges.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        const host::CanvasLine& line = lines[i];
        EXPECT_EQ(line.colour, (LinearColor{0, 255, 0, 255}));
        EXPECT_TRUE(line.withWidth);
        EXPECT_EQ(line.width, 3.0f);
        const Vector2F from = project(edges[i].from);
        const Vector2F to = project(edges[i].to);
        EXPECT_NEAR(line.start.X, from.X, 0.05);
        EXPECT_NEAR(line.start.Y, from.Y, 0.05);
        EXPECT_NEAR(line.end.X, to.X, 0.05);
        EXPECT_NEAR(line.end.Y, to.Y, 0.05);
        for (float value : {line.start.X, line.start.Y, line.end.X, line.end.Y}) {
            EXPECT_TRUE(std::isfinite(value));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GoalOverlaySizes,
                         ::testing::Values(SizeCase{20, 713.6, 513.6, 128.4},
                                           SizeCase{50, 446, 321, 321}, SizeCase{100, 0, 0, 642},
                                           // Points at the four corners of the goal mouth.
                                           SizeCase{0, 892, 642, 0}),
                         [](const auto& testCase) { return std::to_string(testCase.param.size); });

// The part of a screen segment inside the canvas rectangle, by the segment's parameter.
std::optional<std::pair<double, double>> insideCanvas(Vector2F a, Vector2F b, Vector2 size) {
    double low = 0.0, high = 1.0;
    const double start[2] = {a.X, a.Y};
    const double delta[2] = {b.X - a.X, b.Y - a.Y};
    const double limit[2] = {static_cast<double>(size.X), static_cast<double>(size.Y)};
    for (int axis = 0; axis < 2; ++axis) {
        for (const auto& [bound, sign] : {std::pair{0.0, 1.0}, {limit[axis], -1.0}}) {
            // sign * (start + t delta - bound) >= 0
            const double value = sign * (start[axis] - bound);
            const double slope = sign * delta[axis];
            if (slope == 0.0) {
                if (value < 0.0) {
                    return std::nullopt;
                }
            } else if (slope > 0.0) {
                low = std::max(low, -value / slope);
            } else {
                high = std::min(high, -value / slope);
            }
        }
    }
    return low < high ? std::optional(std::pair{low, high}) : std::nullopt;
}

TEST_F(GoalOverlay, ACameraTurnedAwayFromPartOfTheGoalDrawsOnlyTheVisiblePieces) {
    host().execute("sim_training 5");
    // Close to the goal and turned a little towards -X: the corners at the positive-X post
    // are cut by the view's left side. Every corner is in front of the camera.
    host().execute("sim_camera 0 3900 321 0 17658 0 80");
    const auto lines = drawFrames();
    const Vector2 size = host().view().frameSize();

    std::size_t next = 0;
    int cut = 0;
    for (const WorldEdge& edge : targetEdges(713.6, 513.6, 128.4)) {
        const Vector2F a = project(edge.from);
        const Vector2F b = project(edge.to);
        const auto visible = insideCanvas(a, b, size);
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        if (!visible || (visible->second - visible->first) * length < 1.0) {
            continue;  // out of view: not drawn (slivers under a pixel are not counted)
        }
        ASSERT_LT(next, lines.size()) << "a visible edge is missing";
        const host::CanvasLine& line = lines[next++];
        const auto pointAt = [&](double t) {
            return Vector2F{static_cast<float>(a.X + (b.X - a.X) * t),
                            static_cast<float>(a.Y + (b.Y - a.Y) * t)};
        };
        const Vector2F start = pointAt(visible->first);
        const Vector2F end = pointAt(visible->second);
        EXPECT_NEAR(line.start.X, start.X, 1.0);
        EXPECT_NEAR(line.start.Y, start.Y, 1.0);
        EXPECT_NEAR(line.end.X, end.X, 1.0);
        EXPECT_NEAR(line.end.Y, end.Y, 1.0);
        cut += visible->first > 0.0 || visible->second < 1.0 ? 1 : 0;
    }
    EXPECT_EQ(next, lines.size()) << "lines drawn beyond the visible edges";
    EXPECT_GT(cut, 0);
    EXPECT_GT(lines.size(), 0u);
    EXPECT_LT(lines.size(), 16u);
}

TEST_F(GoalOverlay, ACameraInsideTheGoalNeverDrawsPointsBehindIt) {
    host().execute("sim_training 5");
    // Standing just before the goal line, level with the upper corners, looking along the line
    // at the positive-X post: the negative-X corners are behind the camera, the inner edges of
    // the positive-X ones nearer than the near plane.
    host().execute("sim_camera 700 5100 560 0 0 0 90");
    const auto lines = drawFrames();
    const Vector2 size = host().view().frameSize();
    EXPECT_GT(lines.size(), 0u);
    EXPECT_LT(lines.size(), 16u);
    for (const host::CanvasLine& line : lines) {
        for (const Vector2F& p : {line.start, line.end}) {
            EXPECT_GE(p.X, -1.0f);
            EXPECT_LE(p.X, static_cast<float>(size.X) + 1.0f);
            EXPECT_GE(p.Y, -1.0f);
            EXPECT_LE(p.Y, static_cast<float>(size.Y) + 1.0f);
        }
    }
}

}  // namespace

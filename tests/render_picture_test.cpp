// Pictures checked by what they show: the plugin's green target corners where the camera sees
// them and nowhere else, the first line of the points window in green or red, and the PNG that
// "sim_screenshot" writes.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "host/host.h"
#include "host/renderer.h"
#include "host/ui.h"
#include "host/view.h"

#include "geometry_support.h"

namespace {

using host::Image;

// A band per channel rather than one exact colour: (90, 200, 70) fails on its red, and white text
// fails because its red and blue are far above 80.
bool isGreen(Image::Pixel p) {
    return p.g >= 180 && p.r <= 80 && p.b <= 80;
}
bool isRed(Image::Pixel p) {
    return p.r >= 180 && p.g <= 80 && p.b <= 80;
}

// Picture coordinates, with y growing downwards. All four edges belong to the box, both here and
// in countIn.
struct Box {
    float left, top, right, bottom;

    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    Box grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

Box around(Vector2F point, float by) {
    return {point.X - by, point.Y - by, point.X + by, point.Y + by};
}

// Clamps the box to the picture, so callers may pass one that hangs over the edge or one far
// larger than the picture to mean all of it. Edges are truncated to whole pixels and included: a
// right edge of 10.9 still counts column 10. An empty picture gives 0.
template <class Test>
int countIn(const Image& image, const Box& box, Test test) {
    int count = 0;
    for (int y = std::max(0, int(box.top)); y <= std::min(image.height - 1, int(box.bottom)); ++y) {
        for (int x = std::max(0, int(box.left)); x <= std::min(image.width - 1, int(box.right));
             ++x) {
            count += test(image.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The four target corners at the default size of 20 percent: X from a post inwards, Z from the
// crossbar down or the ground up, in the goal line's plane.
std::vector<std::vector<Vector>> targetCorners() {
    // With these sizes inner is 713.6, low is 128.4 and high is 513.6, so each target is 178.4
    // wide and 128.4 high.
    const float inner = 892.0f * 0.8f, post = 892.0f, low = 642.0f * 0.2f, high = 642.0f * 0.8f;
    std::vector<std::vector<Vector>> rectangles;
    for (float side : {-1.0f, 1.0f}) {
        for (auto [bottom, top] : {std::pair{high, 642.0f}, {0.0f, low}}) {
            rectangles.push_back({{side * inner, 5120, bottom},
                                  {side * post, 5120, bottom},
                                  {side * post, 5120, top},
                                  {side * inner, 5120, top}});
        }
    }
    return rectangles;
}

class RenderedFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(host::defaultModulePath()));
        host.advance(1.0);  // the load timers have run and the points window is open
    }

    // Time has to advance before the capture, so that commands and camera placements made since
    // the last frame are in the picture.
    Image frame() {
        host.advance(0.1);
        return host.renderer().capture();
    }

    void placeCamera(Vector location, Rotator rotation, float fov) {
        host.view().placeCamera({location, rotation, fov});
    }

    // The screen rectangle of one of the host's Dear ImGui windows.
    Box uiWindow(const char* name) {
        // Window lookup works on Dear ImGui's current context, so the host's context is made
        // current for the call and the earlier one put back before any return.
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(host.ui().context());
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        ImGui::SetCurrentContext(previous);
        if (window == nullptr) {
            ADD_FAILURE() << "no window " << name;
            return {};
        }
        // These are display units, and PointsLine uses them directly as pixels, so the capture
        // must have one pixel per unit.
        return {window->Pos.x, window->Pos.y, window->Pos.x + window->Size.x,
                window->Pos.y + window->Size.y};
    }

    host::Host host;
};

struct CameraCase {
    const char* name;
    Vector location;
    Rotator rotation;
    float fov;
    // True when at least one target corner projects outside the picture or within its outermost 6
    // pixels.
    bool partlyOutOfView;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// parameter.
void PrintTo(const CameraCase& view, std::ostream* out) {
    *out << view.name;
}

class TargetCorners : public RenderedFrame, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(TargetCorners, AreGreenWhereTheCameraSeesThemAndNothingElseIsGreen) {
    const CameraCase& view = GetParam();
    host.execute("sim_training 10");
    placeCamera(view.location, view.rotation, view.fov);
    const Image image = frame();
    ASSERT_GT(image.width, 0);
    // Only points more than one unit in front of the camera project.
    const geometry_test::ReferenceView camera(view.location, view.rotation, view.fov,
                                              {image.width, image.height}, 1.0, 1e9);

    // One box per target, the only places where the scan at the end accepts green.
    std::vector<Box> drawn;
    int inView = 0, outOfView = 0;
    for (const auto& rectangle : targetCorners()) {
        // Stays empty until the first corner, then widens to hold each further one: points (100,
        // 200) and (300, 180) give left 100, top 180, right 300, bottom 200.
        std::optional<Box> bounds;
        for (const Vector& corner : rectangle) {
            const std::optional<Vector2F> at = camera.project(corner);
            ASSERT_TRUE(at) << "every corner of these views lies in front of the camera";
            const Box dot = around(*at, 0);
            bounds = bounds ? Box{std::min(bounds->left, dot.left), std::min(bounds->top, dot.top),
                                  std::max(bounds->right, dot.right),
                                  std::max(bounds->bottom, dot.bottom)}
                            : dot;
            // The margin keeps the 5 pixel search box wholly inside the picture: a corner at x = 6
            // is searched from column 1, and one at width - 7 up to column width - 2.
            if (Box{6, 6, static_cast<float>(image.width - 7), static_cast<float>(image.height - 7)}
                    .contains(at->X, at->Y)) {
                ++inView;
                EXPECT_GT(countIn(image, around(*at, 5), isGreen), 0)
                    << "corner (" << corner.X << ", " << corner.Z << ") at " << at->X << ", "
                    << at->Y;
            } else {
                ++outOfView;
            }
        }
        // The extra 5 pixels leave room for the thickness of the lines. The box is upright, so in
        // a slanted view it also admits green beside the lines.
        drawn.push_back(bounds->grown(5));
    }
    // Without this, a view that misses the goal would pass with no corner checked.
    EXPECT_GT(inView, 0);
    EXPECT_EQ(outOfView > 0, view.partlyOutOfView);

    // The scan covers the points window too, which SetUp left open. It therefore relies on a
    // balance below 1000, as from there on that window's first line is green.
    int strayGreen = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inTarget = std::any_of(drawn.begin(), drawn.end(), [&](const Box& box) {
                return box.contains(float(x), float(y));
            });
            strayGreen += !inTarget && isGreen(image.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(strayGreen, 0);
}

// The goal line is at y = 5120 and height 321 is half of the 642 crossbar. The first camera faces
// the goal from 3120 units away; the second stands 1220 away and is turned aside, which pushes
// some corners out of the picture.
INSTANTIATE_TEST_SUITE_P(
    Views, TargetCorners,
    ::testing::Values(
        CameraCase{"WholeGoal", {0, 2000, 321}, {0, 16384, 0}, 90, false},
        CameraCase{"GoalCutAtTheSide", {0, 3900, 321}, {0, 16384 + 3000, 0}, 80, true},
        CameraCase{"FromAboveAndAside", {-1500, 1500, 1400}, {-1800, 12500, 0}, 90, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RenderedFrame, CornersOfAnEarlierFrameDoNotLinger) {
    host.execute("sim_training 10");
    placeCamera({0, 2000, 321}, {0, 16384, 0}, 90);
    // Green must be there first, or the zero after the training ends would prove nothing.
    ASSERT_GT(countIn(frame(), {0, 0, 1e6f, 1e6f}, isGreen), 0);

    host.execute("sim_training_end");
    EXPECT_EQ(countIn(frame(), {0, 0, 1e6f, 1e6f}, isGreen), 0);
}

struct PointsCase {
    int points;
    bool green;
};

void PrintTo(const PointsCase& balance, std::ostream* out) {
    *out << balance.points << " points";
}

class PointsLine : public RenderedFrame, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsLine, IsGreenFromOneThousandPointsAndRedBelow) {
    host.execute("ostrel_points " + std::to_string(GetParam().points));
    const Image image = frame();
    const Box window = uiWindow("Ostrel");
    // The first line is drawn at two and a half times the font size under the window's padding.
    const Box firstLine{window.left, window.top, window.right, window.top + 8 + 2.5f * 13 + 2};
    // The box reaches 42.5 below the window's top: with the top at 20, rows 20 to 62 are counted.
    const int green = countIn(image, firstLine, isGreen);
    const int red = countIn(image, firstLine, isRed);
    if (GetParam().green) {
        EXPECT_GT(green, 50);
        EXPECT_EQ(red, 0);
    } else {
        EXPECT_GT(red, 50);
        EXPECT_EQ(green, 0);
    }
    // The lines below it keep the default text colour.
    const Box rest{window.left, firstLine.bottom + 2, window.right, window.bottom};
    // Neither count can be negative, so a sum of zero means both are zero. The box starts 2 pixels
    // lower so that it shares no row with the first line.
    EXPECT_EQ(countIn(image, rest, isGreen) + countIn(image, rest, isRed), 0);
}

// The two balances on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Balances, PointsLine,
                         ::testing::Values(PointsCase{1000, true}, PointsCase{999, false}));

class Screenshot : public RenderedFrame {
protected:
    void SetUp() override {
        // A failed load returns only from the base SetUp; the lines below still run, but
        // GoogleTest then skips the test body.
        RenderedFrame::SetUp();
        // The process id keeps tests running in parallel processes out of each other's folder.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("ostrel_render_" + std::to_string(::getpid()));
        // Clears what an earlier run may have left, since one test requires that the folder does
        // not exist yet.
        std::filesystem::remove_all(dir);
        host.renderer().setScreenshotDir(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(Screenshot, RelativeNameLandsInTheFolderAsAnRgbPngOfTheFrame) {
    host.execute("sim_training 10");
    placeCamera({0, 2000, 321}, {0, 16384, 0}, 90);
    const Image image = frame();
    // The screenshot folder is made when missing.
    ASSERT_FALSE(std::filesystem::exists(dir));
    host.execute("sim_screenshot corners.png");

    const std::filesystem::path file = dir / "corners.png";
    int width = 0, height = 0, channels = 0;
    // Asking for 0 channels keeps the file's own count, so the check for 3 below is about the PNG
    // itself. The pointer frees the pixels on every way out, including a failed assertion.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 0), stbi_image_free);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(channels, 3);
    // The sizes must match before the bytes are compared, because std::equal takes its length from
    // the captured frame alone.
    ASSERT_EQ(width, image.width);
    ASSERT_EQ(height, image.height);
    EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.end(), pixels.get()))
        << "the file holds the frame with its rows top to bottom";
    EXPECT_TRUE(host.transcript().contains(file.string()));
}

TEST_F(Screenshot, BadRequestsSayWhyAndWriteNothing) {
    // The folder exists here, so a "no folder" answer can only be about the folder inside the
    // requested name.
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // commands run.
    std::ofstream(dir / "blocker") << "a file, not a folder";
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"sim_screenshot", "usage: sim_screenshot FILE"},
        {"sim_screenshot one.png two.png", "usage: sim_screenshot FILE"},
        // A folder the name itself holds is not made.
        {"sim_screenshot missing/shot.png", "sim_screenshot: no folder"},
        {"sim_screenshot blocker/shot.png", "sim_screenshot: no folder"},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same answer, so each one marks the transcript before its
        // own command.
        host.transcript().mark();
        host.execute(c.line);
        EXPECT_TRUE(host.transcript().contains(c.answer)) << c.line;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "one.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_FALSE(std::filesystem::exists(dir / "blocker" / "shot.png"));
}

}  // namespace

// The host's view: the camera scripts place and remove, the per-frame canvas that records what
// drawables hand it, and "sim_lines".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/game.h"
#include "host/host.h"
#include "host/view.h"
#include "support/plugin_fixture.h"

namespace {

// Drives a host's view through console commands and direct calls, then checks the camera, the
// recorded lines and the printed text. Each test gets a new host that starts in the main menu with
// its data in a temporary folder. Tests of printed text mark the transcript just before the
// commands they check, because consoleSinceMark returns what came after the latest mark.
class ViewTest : public ::testing::Test {
protected:
    // Calls options() while members are still being built, which works because folder is declared
    // before host and is ready by then.
    ViewTest() : host(options()) {}

    host::HostOptions options() {
        host::HostOptions result;
        result.dataDir = folder.path();
        return result;
    }

    // Keeps only console lines, so other kinds of transcript entry do not upset the exact counts
    // and texts compared.
    std::vector<std::string> consoleSinceMark() {
        std::vector<std::string> lines;
        for (const auto& line : host.transcript().sinceMark()) {
            if (line.kind == host::LineKind::Console) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    // Must stay above host: it is built first and destroyed last, so the folder outlives the host
    // that uses it.
    ostrel::testing::TemporaryFolder folder;
    host::Host host;
};

TEST_F(ViewTest, CustomTrainingHasTheDefaultCameraUntilScriptsPlaceOrRemoveOne) {
    host::View& view = host.view();
    EXPECT_EQ(view.camera(), nullptr);  // the main menu
    host.execute("sim_training 5");
    ASSERT_NE(view.camera(), nullptr);
    EXPECT_EQ(view.cameraPose(), host::View::defaultCameraPose());

    // Changes through the pointer last while the camera stays.
    view.camera()->fov = 70.0f;
    EXPECT_EQ(view.camera()->fov, 70.0f);

    // An explicit "none" overrides the default camera that custom training provides.
    host.execute("sim_camera none");
    EXPECT_EQ(view.camera(), nullptr);
    host.execute("sim_camera 1 2 3 -100 16384 5 80");
    // The words are location, rotation and field of view, in that order.
    EXPECT_EQ(view.cameraPose(), (host::CameraPose{{1, 2, 3}, {-100, 16384, 5}, 80.0f}));
    host.execute("sim_menu");
    EXPECT_NE(view.camera(), nullptr) << "a placed camera is there everywhere";
    // Drops the placed camera, and as the main menu has no default one, the pointer is null again.
    host.execute("sim_camera default");
    EXPECT_EQ(view.camera(), nullptr);
    host.execute("sim_training 5");
    EXPECT_EQ(view.cameraPose(), host::View::defaultCameraPose()) << "reset when it comes back";
}

TEST_F(ViewTest, BadCameraAndCanvasWordsPrintUsageAndChangeNothing) {
    // Sets a valid camera and canvas first, so the comparisons at the end can show that the
    // refused commands left both alone.
    host.execute("sim_camera 1 2 3 0 0 0 80");
    host.execute("sim_canvas 640 480");
    host.transcript().mark();
    // Each line breaks one rule: a missing field of view, one of 180, a fractional rotation, a
    // word for a number, an unknown word, a zero width, a missing height and a number with a
    // trailing letter.
    for (const char* line :
         {"sim_camera 1 2 3 0 0 0", "sim_camera 1 2 3 0 0 0 180", "sim_camera 1 2 3 0.5 0 0 80",
          "sim_camera x 2 3 0 0 0 80", "sim_camera nowhere", "sim_canvas 0 480", "sim_canvas 640",
          "sim_canvas 640 48o"}) {
        host.execute(line);
    }
    const auto printed = consoleSinceMark();
    ASSERT_EQ(printed.size(), 8u);
    for (const std::string& text : printed) {
        EXPECT_EQ(text.rfind("usage: sim_", 0), 0u) << text;
    }
    EXPECT_EQ(host.view().cameraPose(), (host::CameraPose{{1, 2, 3}, {0, 0, 0}, 80.0f}));
    EXPECT_EQ(host.view().canvasSize(), (Vector2{640, 480}));
}

TEST_F(ViewTest, EachFrameStartsAnEmptyCanvasThatRecordsColoursAndLines) {
    host.execute("sim_canvas 800 600");
    CanvasWrapper canvas = host.view().beginFrame();
    EXPECT_EQ(canvas.GetSize(), (Vector2{800, 600}));
    canvas.DrawLine({1, 2}, {3, 4});
    canvas.SetColor({0, 255, 0, 255});
    canvas.DrawLine({10.25f, 20}, {30, 40.5f}, 3.0f);

    const auto& lines = host.view().lines();
    ASSERT_EQ(lines.size(), 2u);
    // Drawn before SetColor, so it carries the default colour; the colour is stored with each line
    // when it is drawn.
    EXPECT_EQ(lines[0].colour, (LinearColor{}));
    EXPECT_FALSE(lines[0].withWidth);
    EXPECT_EQ(lines[1].colour, (LinearColor{0, 255, 0, 255}));
    EXPECT_TRUE(lines[1].withWidth);
    EXPECT_EQ(lines[1].width, 3.0f);
    EXPECT_EQ(lines[1].end, (Vector2F{30, 40.5f}));

    host.transcript().mark();
    host.execute("sim_lines");
    // A line drawn without a width prints "-". 10.25 is exactly halfway between two one-decimal
    // values and prints as 10.2, rounded to the even digit.
    EXPECT_EQ(consoleSinceMark(),
              (std::vector<std::string>{"line 1: colour 0 0 0 0, width -, (1.0, 2.0) to (3.0, 4.0)",
                                        "line 2: colour 0 255 0 255, width 3, (10.2, 20.0) to "
                                        "(30.0, 40.5)"}));

    // The next frame starts clean, with the colour reset, at the same address.
    EXPECT_EQ(host.view().beginFrame().memory_address, canvas.memory_address);
    EXPECT_TRUE(host.view().lines().empty());
    host.transcript().mark();
    host.execute("sim_lines");
    EXPECT_EQ(consoleSinceMark(), (std::vector<std::string>{"no lines"}));
}

TEST_F(ViewTest, TheCanvasProjectsThroughTheCameraOntoItsOwnSize) {
    host.execute("sim_camera 0 0 0 0 0 0 90");
    host.execute("sim_canvas 1000 500");
    CanvasWrapper canvas = host.view().beginFrame();
    const Vector2F middle = canvas.ProjectF({700, 0, 0});
    EXPECT_FLOAT_EQ(middle.X, 500.0f);
    EXPECT_FLOAT_EQ(middle.Y, 250.0f);
    // With a 90 degree view, half the width of 1000 spans as much sideways as ahead: 500 + 500 *
    // 700 / 700 = 1000, the right edge.
    const Vector2F rightEdge = canvas.ProjectF({700, 700, 0});
    EXPECT_FLOAT_EQ(rightEdge.X, 1000.0f);
    // Turning the camera moves what the same canvas projects.
    host.execute("sim_camera 0 0 0 0 16384 0 90");
    // 16384 is a quarter turn of 65536, so a point on the Y axis now lies straight ahead. The
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(canvas.ProjectF({0, 700, 0}).X, 500.0f, 1e-3);
}

}  // namespace

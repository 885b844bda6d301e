// The History header drawn again from its last live frame: every frame must show exactly what a
// live draw shows, after the window moves, an event arrives or the mouse passes over the table.

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include "history_fixture.h"
#include "host/ui.h"

namespace {

using ostrel_test::HistoryTest;
using testing::HasSubstr;

// One corner of a drawn triangle, with the clip rectangle and texture it was drawn with.
struct Corner {
    float x, y, u, v;
    ImU32 colour;
    float clipMinX, clipMinY, clipMaxX, clipMaxY;
    ImTextureID texture;
    bool operator==(const Corner&) const = default;
};

class HistoryReplayTest : public HistoryTest {
protected:
    host::UiDriver& driver() { return host().ui().driver(); }

    void openHistoryWithEvents() {
        startSettled();
        for (int points = 1001; points <= 1025; ++points) {
            run("ostrel_points " + std::to_string(points));
        }
        host().ui().setPageOpen(true);
        const host::DriverResult result = driver().setHeaderOpen("History", true);
        ASSERT_TRUE(result.ok()) << result.error;
    }

    // Everything one new frame drew in the settings window, triangle corner by corner.
    std::vector<Corner> pageGeometry() {
        driver().drawnRuns();
        const auto held = host().ui().holdFrames();
        ImGui::SetCurrentContext(host().ui().context());
        std::vector<Corner> corners;
        const ImDrawData& data = *ImGui::GetDrawData();
        for (int l = 0; l < data.CmdListsCount; ++l) {
            const ImDrawList& list = *data.CmdLists[l];
            if (std::string_view(list._OwnerName) != host::Ui::settingsWindow) {
                continue;
            }
            for (const ImDrawCmd& command : list.CmdBuffer) {
                for (unsigned int i = 0; i < command.ElemCount; ++i) {
                    const ImDrawVert& vertex =
                        list.VtxBuffer[list.IdxBuffer[static_cast<int>(command.IdxOffset + i)] +
                                       static_cast<int>(command.VtxOffset)];
                    corners.push_back({vertex.pos.x, vertex.pos.y, vertex.uv.x, vertex.uv.y,
                                       vertex.col, command.ClipRect.x, command.ClipRect.y,
                                       command.ClipRect.z, command.ClipRect.w, command.TextureId});
                }
            }
        }
        return corners;
    }

    ImVec2 pagePosition() {
        const auto held = host().ui().holdFrames();
        ImGui::SetCurrentContext(host().ui().context());
        return ImGui::FindWindowByName(host::Ui::settingsWindow)->Pos;
    }

    // The first text run of one new frame that reads text.
    host::TextRun runNamed(const std::string& text) {
        const auto runs = driver().drawnRuns();
        const auto found = std::find_if(runs.begin(), runs.end(),
                                        [&](const host::TextRun& run) { return run.text == text; });
        EXPECT_NE(found, runs.end()) << text;
        return found == runs.end() ? host::TextRun{} : *found;
    }

    void moveMouse(float x, float y) {
        const auto held = host().ui().holdFrames();
        ImGui::SetCurrentContext(host().ui().context());
        ImGui::GetIO().MousePos = ImVec2(x, y);
    }
};

TEST_F(HistoryReplayTest, FramesDrawnAgainShowWhatTheLiveFramesShowedWhereverThePageIs) {
    openHistoryWithEvents();
    moveMouse(-FLT_MAX, -FLT_MAX);
    pageGeometry();  // a table fits its columns in its first frame
    const std::vector<Corner> live = pageGeometry();
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(pageGeometry(), live) << "frame " << frame;
    }

    // Moved, the header is drawn where the page now is, in every frame after.
    const ImVec2 before = pagePosition();
    const host::TextRun whenBefore = runNamed("When");
    host().ui().placePage(before.x + 40.0f, before.y + 30.0f, 700.0f, 1000.0f);
    runNamed("When");  // the frame that moves it, without input: only the place tells
    const ImVec2 after = pagePosition();
    ASSERT_NE(before.x, after.x);
    for (int frame = 0; frame < 4; ++frame) {
        const host::TextRun when = runNamed("When");
        EXPECT_NEAR(when.x, whenBefore.x + after.x - before.x, 1.0f) << "frame " << frame;
        EXPECT_NEAR(when.y, whenBefore.y + after.y - before.y, 1.0f) << "frame " << frame;
    }

    run("ostrel_points 2000");
    EXPECT_THAT(driver().drawnText(), HasSubstr("+975 2000"));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_THAT(driver().drawnText(), HasSubstr("+975 2000")) << "frame " << frame;
    }
}

TEST_F(HistoryReplayTest, AHeaderOfTheTableLightsUpUnderTheMouseAndGoesBackAfter) {
    openHistoryWithEvents();
    moveMouse(-FLT_MAX, -FLT_MAX);
    pageGeometry();
    const std::vector<Corner> quiet = pageGeometry();
    for (int frame = 0; frame < 3; ++frame) {
        pageGeometry();  // long enough to be drawn from the last live frame
    }
    const host::TextRun when = runNamed("When");
    moveMouse(when.x + 4.0f, when.y + 4.0f);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_NE(pageGeometry(), quiet) << "frame " << frame << " under the mouse";
    }
    moveMouse(-FLT_MAX, -FLT_MAX);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(pageGeometry(), quiet) << "frame " << frame << " after the mouse left";
    }
}

}  // namespace

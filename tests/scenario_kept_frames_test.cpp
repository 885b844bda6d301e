// A frame in which nothing changed keeps the last one drawn instead of drawing it again. Played
// with and without that, the tour must come out the same after every line: the same transcript,
// the same interface frame, byte for byte, and the same canvas. So must it with the interface
// drawn on the game thread instead of taking turns with a thread of its own.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ui.h"
#include "host/view.h"
#include "support/plugin_fixture.h"

namespace {

// The vertices, indices and commands of the host's last interface frame.
std::string drawnBytes(host::Host& host) {
    const ImGuiContext& context = *host.ui().context();
    std::string bytes;
    const auto append = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    if (context.Viewports.empty() || !context.Viewports[0]->DrawDataP.Valid) {
        return bytes;
    }
    const ImDrawData& data = context.Viewports[0]->DrawDataP;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        append(list.VtxBuffer.Data, list.VtxBuffer.size_in_bytes());
        append(list.IdxBuffer.Data, list.IdxBuffer.size_in_bytes());
        for (const ImDrawCmd& command : list.CmdBuffer) {
            append(&command.ClipRect, sizeof(command.ClipRect));
            append(&command.ElemCount, sizeof(command.ElemCount));
        }
    }
    return bytes;
}

// A line with its host's data folder named as DATA.
std::string withoutFolder(std::string text, const std::filesystem::path& folder) {
    const std::string name = folder.string();
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
        text.replace(at, name.size(), "DATA");
    }
    return text;
}

// How a tour is played: frames kept or not, and on which thread the interface draws.
struct Way {
    bool keepFrames = true;
    host::UiThreadMode uiThread = host::UiThreadMode::lockStep;
};

std::unique_ptr<host::Host> tourHost(const std::filesystem::path& folder, Way way) {
    host::HostOptions options;
    options.dataDir = folder;
    options.startWallClock = ostrel::testing::defaultStartWallClock;
    options.timeZone = "UTC0";
    options.repeatUnchangedFrames = way.keepFrames;
    options.uiThread = way.uiThread;
    auto host = std::make_unique<host::Host>(options);
    host->addCommand("sim_screenshot", "", [](const std::vector<std::string>&) {});
    return host;
}

// What a host showed after each line of the tour: the transcript so far (the data folder named
// DATA), and the last interface frame and canvas.
struct Played {
    std::vector<std::string> transcript;
    std::vector<std::string> frames;
    std::vector<std::vector<host::CanvasLine>> canvases;
    std::uint64_t framesKept = 0;
    bool failed = false;
};

using Step = std::function<void(host::Host&)>;

// Plays the steps on a fresh host, with or without the plugin; one host at a time, since the
// plugin's module, and so its clocks, are one per process.
Played play(const std::vector<Step>& steps, Way way, bool withPlugin) {
    ostrel::testing::TemporaryFolder folder;
    const auto host = tourHost(folder.path(), way);
    Played played;
    if (withPlugin && !host->load(host::defaultModulePath())) {
        ADD_FAILURE() << "cannot load the plugin";
        return played;
    }
    for (const Step& step : steps) {
        step(*host);
        std::string transcript;
        for (const auto& seen : host->transcript().lines()) {
            transcript += withoutFolder(seen.format(), folder.path()) + "\n";
        }
        played.transcript.push_back(std::move(transcript));
        played.frames.push_back(drawnBytes(*host));
        played.canvases.push_back(host->view().lines());
    }
    played.framesKept = host->ui().framesKept();
    played.failed = host->failed();
    return played;
}

void expectTheSameAfterEachStep(const Played& one, const Played& other) {
    ASSERT_EQ(one.transcript.size(), other.transcript.size());
    for (std::size_t i = 0; i < one.transcript.size(); ++i) {
        ASSERT_EQ(one.transcript[i], other.transcript[i]) << "step " << i + 1;
        ASSERT_TRUE(one.frames[i] == other.frames[i]) << "step " << i + 1;
        ASSERT_TRUE(one.canvases[i] == other.canvases[i]) << "step " << i + 1;
    }
    EXPECT_FALSE(one.failed);
    EXPECT_FALSE(other.failed);
}

// The same steps with frames kept and with every frame drawn come out the same after each step.
void expectTheSame(const std::vector<Step>& steps, bool withPlugin, std::uint64_t leastKept) {
    const Played kept = play(steps, {true}, withPlugin);
    const Played drawn = play(steps, {false}, withPlugin);
    expectTheSameAfterEachStep(kept, drawn);
    EXPECT_EQ(drawn.framesKept, 0u);
    EXPECT_GE(kept.framesKept, leastKept);
}

std::vector<Step> tourSteps() {
    std::ifstream script(std::filesystem::path(OSTREL_SCENARIO_DIR) / "tour.cfg");
    EXPECT_TRUE(script);
    std::vector<Step> steps;
    for (std::string line; std::getline(script, line);) {
        steps.push_back([line](host::Host& host) { host.execute(line); });
    }
    return steps;
}

TEST(KeptFrames, LeaveTheTourAsEveryFrameDrawnWould) {
    // Most frames of the tour's waits change nothing on screen.
    expectTheSame(tourSteps(), true, 1000);
}

TEST(InterfaceOnTheGameThread, PlaysTheTourAsTakingTurnsDoes) {
    const std::vector<Step> steps = tourSteps();
    const Played turns = play(steps, {true, host::UiThreadMode::lockStep}, true);
    const Played withoutThread = play(steps, {true, host::UiThreadMode::none}, true);
    expectTheSameAfterEachStep(turns, withoutThread);
    EXPECT_EQ(turns.framesKept, withoutThread.framesKept);
}

// With nothing else going on: a toast leaves the screen when it runs out, a modal's dimming
// settles, and the settings page opens and closes, in the middle of long waits.
TEST(KeptFrames, FollowToastsModalsAndThePageThroughLongWaits) {
    const auto wait = [](double seconds) {
        return [seconds](host::Host& host) { host.advance(seconds); };
    };
    const std::vector<Step> steps = {
        wait(1.0),
        [](host::Host& host) { host.ui().showToast("Toast", "runs out at 3.5 s", 2.5f); },
        wait(2.0),
        wait(2.0),
        wait(5.0),
        [](host::Host& host) {
            auto* modal = host.ui().createModal("Modal");
            modal->setBody("a body");
            modal->addButton("OK", true, {});
            modal->show();
        },
        wait(0.05),
        wait(3.0),
        [](host::Host& host) { host.execute("sim_modal_ok"); },
        wait(3.0),
        [](host::Host& host) { host.execute("sim_page open"); },
        wait(3.0),
        [](host::Host& host) { host.execute("sim_page close"); },
        wait(3.0),
    };
    expectTheSame(steps, false, 400);
}

}  // namespace

// The interface drawn on the game thread (as fuzzing draws it) instead of taking turns with a
// thread of its own: the tour must come out the same after every line, the same transcript, the
// same interface frame, byte for byte, and the same canvas.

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

std::unique_ptr<host::Host> tourHost(const std::filesystem::path& folder,
                                     host::UiThreadMode uiThread) {
    host::HostOptions options;
    options.dataDir = folder;
    options.startWallClock = ostrel::testing::defaultStartWallClock;
    options.timeZone = "UTC0";
    options.uiThread = uiThread;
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
    bool failed = false;
};

using Step = std::function<void(host::Host&)>;

// Plays the steps on a fresh host with the plugin; one host at a time, since the plugin's module,
// and so its clocks, are one per process.
Played play(const std::vector<Step>& steps, host::UiThreadMode uiThread) {
    ostrel::testing::TemporaryFolder folder;
    const auto host = tourHost(folder.path(), uiThread);
    Played played;
    if (!host->load(host::defaultModulePath())) {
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

std::vector<Step> tourSteps() {
    std::ifstream script(std::filesystem::path(OSTREL_SCENARIO_DIR) / "tour.cfg");
    EXPECT_TRUE(script);
    std::vector<Step> steps;
    for (std::string line; std::getline(script, line);) {
        steps.push_back([line](host::Host& host) { host.execute(line); });
    }
    return steps;
}

TEST(InterfaceOnTheGameThread, PlaysTheTourAsTakingTurnsDoes) {
    const std::vector<Step> steps = tourSteps();
    const Played turns = play(steps, host::UiThreadMode::lockStep);
    const Played withoutThread = play(steps, host::UiThreadMode::none);
    expectTheSameAfterEachStep(turns, withoutThread);
}

}  // namespace

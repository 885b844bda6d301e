// The window's input as the interface's frames take it, without a display: events queued faster
// than frames come, as at a low frame rate, reach the play panel's console line whole and in
// order, and a typed command that operates the page is not undone by the player's later input.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cctype>
#include <cfloat>
#include <string>
#include <vector>

#include "host/game.h"
#include "host/host.h"
#include "host/ui.h"
#include "render/input_queue.h"
#include "render/play_panel.h"
#include "render/window_input.h"

namespace {

using host::render::InputQueue;

SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mods = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mods;
    return event;
}

SDL_Scancode scancodeOf(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'z') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
    }
    if (c >= '1' && c <= '9') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    }
    switch (c) {
        case '0':
            return SDL_SCANCODE_0;
        case ' ':
            return SDL_SCANCODE_SPACE;
        case '_':
            return SDL_SCANCODE_MINUS;
        case '\n':
            return SDL_SCANCODE_RETURN;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
}

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest()
        : panel(host.prompt(), host.clock(), host.floors()), input(host.ui(), queue, panel) {
        EXPECT_TRUE(host.load(host::defaultModulePath()));
        panel.setTypedLineListener([this](const std::string& line) { typed.push_back(line); });
        panel.setRefocusListener([this] { queue.holdText(2); });  // as the window does
        panel.setFocusListener([this] { queue.holdPresses(1); });
        host.advance(0.5);
    }

    // Presses and releases each key as a player types the text, every event queued at once.
    void type(const std::string& text) {
        const auto same = [](float&, float&) {};
        for (const char c : text) {
            const bool shift = std::isupper(static_cast<unsigned char>(c)) || c == '_';
            const Uint16 mods = shift ? KMOD_LSHIFT : KMOD_NONE;
            queue.push(keyEvent(SDL_KEYDOWN, scancodeOf(c), mods), same);
            if (c != '\n') {
                SDL_Event textEvent{};
                textEvent.type = SDL_TEXTINPUT;
                textEvent.text.text[0] = c;
                queue.push(textEvent, same);
            }
            queue.push(keyEvent(SDL_KEYUP, scancodeOf(c), mods), same);
        }
    }

    void moveMouse(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        queue.push(event, [](float&, float&) {});
    }

    void mouseButton(float x, float y, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(x);
        event.button.y = static_cast<int>(y);
        queue.push(event, [](float&, float&) {});
    }

    // Clicks on the panel's button of that label, where the last frame drew it.
    bool clickPanelButton(const std::string& label) {
        for (const host::TextRun& run : host.ui().driver().drawnRuns()) {
            if (run.window == "Game (host)" && run.text == label) {
                moveMouse(static_cast<int>(run.x + 10), static_cast<int>(run.y + 6));
                mouseButton(run.x + 10, run.y + 6, true);
                mouseButton(run.x + 10, run.y + 6, false);
                return true;
            }
        }
        return false;
    }

    // Frames, and the panel's lines run, as the window runs them for so many seconds.
    void playFor(double seconds) {
        for (double spent = 0; spent < seconds; spent += 1.0 / 60) {
            host.advance(1.0 / 60);
            panel.runRequests();
        }
    }

    // Frames, and the panel's lines run, until the queue is empty (and a few more).
    void playOut() {
        for (int frame = 0; frame < 1000 && !queue.empty(); ++frame) {
            host.advance(1.0 / 60);
            panel.runRequests();
        }
        for (int frame = 0; frame < 5; ++frame) {
            host.advance(1.0 / 60);
            panel.runRequests();
        }
        EXPECT_TRUE(queue.empty());
    }

    // Gives the console line the keyboard, as a click into it does.
    void focusConsoleLine() {
        host.ui().onUiThread(
            [this] { EXPECT_TRUE(host.ui().driver().click("##command", "Game (host)").ok()); });
    }

    host::Host host;
    InputQueue queue;
    host::render::PlayPanel panel;
    host::render::WindowInput input;
    std::vector<std::string> typed;
};

TEST_F(WindowInputTest, KeysQueuedInOneFrameReachTheConsoleLineWholeAndInOrder) {
    focusConsoleLine();
    // Two lines and the start of a third, all before the next frame: no Enter is lost, and the
    // text after each Enter starts a new line.
    type("sim_wait 1\nsim_mark\nsim_wait");
    playOut();
    EXPECT_EQ(typed, (std::vector<std::string>{"sim_wait 1", "sim_mark"}));
    type(" 2\n");
    playOut();
    EXPECT_EQ(typed, (std::vector<std::string>{"sim_wait 1", "sim_mark", "sim_wait 2"}));
}

TEST_F(WindowInputTest, ATypedCommandOperatesThePageWhateverThePlayerDoesMeanwhile) {
    host.execute("sim_page open");
    host.advance(0.1);
    ASSERT_FALSE(host.ui().driver().headerOpen("History"));
    focusConsoleLine();
    // The player goes on typing and moves the mouse away while the command runs: the command's
    // click does not take the keyboard from the console line.
    type("sim_header History\nsim_");
    moveMouse(5, 5);
    type("mark\n");
    playOut();
    EXPECT_EQ(typed, (std::vector<std::string>{"sim_header History", "sim_mark"}));
    EXPECT_TRUE(host.ui().driver().headerOpen("History"));
    EXPECT_FALSE(host.failed());
}

TEST_F(WindowInputTest, ThePlayersInputWaitsWhileACommandOperatesThePage) {
    moveMouse(5, 5);
    ImGuiIO& io = host.ui().context()->IO;
    ImVec2 duringCommand;
    host.ui().onUiThread([&] {
        // The command's own pointer, through a frame it draws.
        io.MousePos = ImVec2(100, 100);
        host.ui().driver().drawnRuns();
        duringCommand = io.MousePos;
    });
    EXPECT_EQ(duringCommand.x, 100);
    EXPECT_FALSE(queue.empty());
    host.advance(0.1);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(io.MousePos.x, 5);
}

}  // namespace

namespace {

// A click on a panel button at any moment after Enter in the console line lands: the line's
// return of the keyboard to itself takes no click with it.
TEST_F(WindowInputTest, AClickSoonAfterEnterInTheConsoleLineLands) {
    for (const double after : {0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.6}) {
        SCOPED_TRACE(after);
        host.execute("sim_menu");
        playFor(0.2);
        focusConsoleLine();
        type("sim_wait 1\n");
        playFor(after);
        ASSERT_TRUE(clickPanelButton("Freeplay"));
        playOut();
        EXPECT_TRUE(host.game().placeText().starts_with("freeplay")) << host.game().placeText();
    }
}

// A modal that opens while the player types takes nothing of the line: the search started from
// the game's menus is cancelled half a second later with a modal, in the middle of the next line.
TEST_F(WindowInputTest, AModalOpeningWhileThePlayerTypesLosesNothingOfTheLine) {
    focusConsoleLine();
    type("sim_queue 1 0\nostrel_points 4242\n");
    playOut();
    EXPECT_EQ(typed, (std::vector<std::string>{"sim_queue 1 0", "ostrel_points 4242"}));
    EXPECT_EQ(host.cvarValue("ostrel_points"), "4242");
    EXPECT_EQ(host.ui().modalsShown(), std::vector<std::string>{"Queueing not allowed"});
}

// The panel's text stays inside it: long transcript lines wrap (the value a typed variable name
// prints is in view), and the console line stays where it is whatever the state lines above it
// say (a search's long description wraps to more lines).
TEST_F(WindowInputTest, ThePanelWrapsItsLinesAndKeepsTheConsoleLineInPlace) {
    const auto panelRuns = [this] {
        std::vector<host::TextRun> runs;
        for (const host::TextRun& run : host.ui().driver().drawnRuns()) {
            if (run.window.starts_with("Game (host)")) {  // its child windows too
                runs.push_back(run);
            }
        }
        return runs;
    };
    const auto consoleLineTop = [&] {
        for (const host::TextRun& run : panelRuns()) {
            if (run.text == "console command, then Enter") {
                return run.y;
            }
        }
        return -1.0f;
    };
    focusConsoleLine();
    type("ostrel_points_per_min\n");
    playOut();
    host.advance(0.1);  // the transcript scrolls to its newest line
    const std::vector<host::TextRun> runs = panelRuns();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(host.ui().context());
    const ImGuiWindow* panelWindow = ImGui::FindWindowByName("Game (host)");
    ASSERT_NE(panelWindow, nullptr);
    const float right = panelWindow->Pos.x + panelWindow->Size.x;
    bool valueShown = false;
    for (const host::TextRun& run : runs) {
        const float width = ImGui::GetFont()
                                ->CalcTextSizeA(ImGui::GetFont()->FontSize * run.scale, FLT_MAX, 0,
                                                run.text.c_str())
                                .x;
        EXPECT_LE(run.x + width, right + 1) << run.text;
        valueShown = valueShown || run.text.find("\"20\"") != std::string::npos;
    }
    ImGui::SetCurrentContext(previous);
    EXPECT_TRUE(valueShown);

    const float before = consoleLineTop();
    ASSERT_GT(before, 0);
    host.execute("sim_match 11; sim_queue 5 1");  // a long place line, and a search
    host.advance(0.1);
    EXPECT_EQ(consoleLineTop(), before);
}

}  // namespace

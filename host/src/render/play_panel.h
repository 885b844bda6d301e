#pragma once
// The host's own panel in the window: buttons that play the game through the host's console
// commands, the camera, the clock, and a console line. At its top a state line says where the
// player is and whether a search runs; below it the newest transcript lines, short and wrapped,
// with each command the panel ran echoed as a "> " line. Drawn inside the host's Dear ImGui frame;
// the console lines the buttons ask for run after the frame, never in the middle of it.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/game_floors.h"
#include "host/services.h"

namespace host::render {

class PlayPanel {
public:
    // Its width and its distance from the display's edges, in display units.
    static constexpr float width = 480.0f;
    static constexpr float margin = 10.0f;

    // The panel types at the prompt, shows the clock's local time, and reads the game, its
    // search, the camera and the interface.
    PlayPanel(Prompt& prompt, const Clock& clock, const GameFloors& floors);
    // Draws the panel into the current Dear ImGui frame.
    void draw();
    // Runs the console lines the panel asked for since the last call. A command that cannot run
    // as typed says why in the console (the host prints its error). On the game thread; it also
    // takes the place the state line shows, which the game changes there.
    void runRequests();
    // Called with each line typed into the console line, before it runs.
    void setTypedLineListener(std::function<void(const std::string&)> listener);
    // Called when the console line is to have the keyboard back after a typed line ran (a
    // command that operates the page moves the keyboard there): it has it two frames later.
    void setRefocusListener(std::function<void()> listener);
    // Called in a frame that asks the keyboard for the console line, which takes it in the next
    // frame: a mouse press in that frame would go to the line instead of the widget clicked.
    void setFocusListener(std::function<void()> listener);

private:
    void drawActions();
    void drawCamera();
    void drawClock();
    void drawConsole();
    void drawState();

    Prompt& prompt_;
    const Clock& clock_;
    GameFloors floors_;
    struct Request {
        std::string line;
        bool typed = false;
    };
    std::vector<Request> requests_;
    std::function<void(const std::string&)> typedLineListener_;
    std::array<char, 256> commandLine_{};
    std::array<char, 64> timeZone_{};
    std::array<char, 32> dateTime_{};
    std::size_t linesSeen_ = 0;  // transcript lines when the console last scrolled
    bool refocus_ = false;       // give the console line the keyboard in the next frame
    bool hadKeyboard_ = false;   // the console line had the keyboard in the last frame
    std::function<void()> refocusListener_;
    std::function<void()> focusListener_;
    void focusConsoleLine(int offset);
    static bool playerMovedKeyboard();
    // Each command the panel ran, as "> command", before the transcript line of that index.
    std::vector<std::pair<std::size_t, std::string>> echoes_;
    // Where the player is, as the game thread last saw it (under the interface's frame lock):
    // the game replaces its state there, so an interface drawing freely beside it shows this.
    std::string place_;
};

}  // namespace host::render

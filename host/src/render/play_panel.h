#pragma once
// The host's own panel in the window: buttons that play the game through the host's console
// commands, the camera, the clock, and a console line. Drawn inside the host's Dear ImGui frame;
// what a button asks for runs after the frame, never in the middle of it.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace host {
class Host;
}

namespace host::render {

class PlayPanel {
public:
    explicit PlayPanel(Host& host);
    // Draws the panel into the current Dear ImGui frame.
    void draw();
    // Runs what the buttons asked for since the last call.
    void runRequests();

private:
    void drawActions();
    void drawCamera();
    void drawClock();
    void drawConsole();
    void request(std::function<void()> action);
    void requestCommand(std::string line);

    Host& host_;
    std::vector<std::function<void()>> requests_;
    std::array<char, 256> commandLine_{};
    std::array<char, 64> timeZone_{};
    std::array<char, 32> dateTime_{};
};

}  // namespace host::render

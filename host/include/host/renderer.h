#pragma once
// Pictures of what a player would see, and an interactive window (SDL2 with OpenGL 2).
//
// A picture is the game view drawn through the host's camera (the field's lines and both goal
// frames), the canvas lines the plugin drew in the last frame on top, then the Dear ImGui draw
// data of the host's context (the plugin's window, the settings window when open). OpenGL runs
// on Mesa's software renderer; without a display SDL's "offscreen" driver is used.
//
// Console command registered by the constructor:
//   sim_screenshot FILE   writes the current frame as an RGB PNG at the canvas size; a relative
//                         FILE lands in the folder set by setScreenshotDir (made when
//                         missing); a folder that FILE itself names must exist.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/game_floors.h"
#include "host/services.h"
#include "pluginsdk/wrapperstructs.h"

namespace host {

// An opaque picture, rows top to bottom, three bytes (red, green, blue) per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0;
    };
    Pixel at(int x, int y) const;
};

class Renderer {
public:
    // Cheap: SDL and OpenGL start with the first picture or the window. A picture shows the
    // view's and the interface's last frame; the window also moves the clock, and types at the
    // prompt the lines its panel asks for.
    Renderer(Console& console, Clock& clock, Prompt& prompt, const GameFloors& floors);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Relative names given to "sim_screenshot" land in this folder.
    void setScreenshotDir(const std::filesystem::path& dir);
    const std::filesystem::path& screenshotDir() const;

    // Renders the last drawn frame (no frame is drawn for it, nothing runs in the plugin), at
    // the canvas size; while the window runs, at the window's size.
    Image capture();
    // Writes capture() as a PNG; a relative path is taken from the screenshot folder. False, with
    // a console line, when the picture cannot be made or written.
    bool screenshot(const std::filesystem::path& file);

    // Why no window can be opened here (no display, or a build without the renderer), or
    // nothing when one can: a check to make before anything plays.
    static std::optional<std::string> windowUnavailable();
    // Opens a real window and plays until it is closed; returns the process exit code (2 when no
    // window can be opened, 1 when an expectation failed).
    int runWindow();
    // Called with each line typed into the window's console line before it runs.
    void setTypedLineListener(std::function<void(const std::string&)> listener);
    // Called once per window iteration, after the frame is shown (tests drive the window here).
    void setWindowTick(std::function<void()> tick);
    // Asks a running window to close after the current iteration.
    void closeWindow();
    // The screen pixel at which the running window shows a point of the host's Dear ImGui
    // display (the window may be smaller than the display); nothing when no window runs.
    std::optional<Vector2> screenPointOf(float x, float y) const;

private:
    // Where a screenshot named FILE lands: a relative FILE in the screenshot folder, made when
    // missing.
    std::filesystem::path screenshotPath(const std::filesystem::path& file) const;

    // What the build's pictures and window keep, and the floors and services they use.
    struct State;
    Console& console_;
    std::filesystem::path screenshotDir_;
    std::function<void(const std::string&)> typedLineListener_;
    std::unique_ptr<State> state_;
};

}  // namespace host

#pragma once
// Pictures of what a player would see, and an interactive window (SDL2 with OpenGL 2).

#include <filesystem>

namespace host {

class Host;

class Renderer {
public:
    explicit Renderer(Host& host);
    ~Renderer();
    // Relative names given to "sim_screenshot" land in this folder.
    void setScreenshotDir(const std::filesystem::path& dir);
    // Opens a real window and plays until it is closed; returns the process exit code.
    int runWindow();

private:
    Host& host_;
};

}  // namespace host

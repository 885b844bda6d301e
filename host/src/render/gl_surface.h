#pragma once
// An SDL window with an OpenGL 2 context: hidden for pictures, or shown on the machine's display
// for play. SDL's video stays up once started, with the OpenGL library loaded: Mesa loads once
// per process, and its allocations stay reachable instead of being lost with an unloaded driver.
// Hidden surfaces use whichever video driver runs, SDL's "offscreen" one when none does; a shown
// one needs the display's driver and restarts the video for it when pictures came first.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace host::render {

class GlSurface {
public:
    enum class Kind { Hidden, Shown };

    // Null, with the reason in error, when SDL or OpenGL cannot start. A shown surface is a
    // window the player may resize, of width by height pixels or smaller in the same proportions:
    // as large as fits the display's usable area (without panels and the window's frame).
    static std::unique_ptr<GlSurface> open(Kind kind, int width, int height, std::string& error);
    // Starts the display's video for shown surfaces: false, with the reason, when there is none.
    static bool startDisplay(std::string& error);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    Kind kind() const { return kind_; }
    // Its size in pixels now (a window's may change).
    int width() const;
    int height() const;
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    void makeCurrent() const;

private:
    explicit GlSurface(Kind kind) : kind_(kind) {}

    Kind kind_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace host::render

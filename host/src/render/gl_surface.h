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

    // Null, with the reason in error, when SDL or OpenGL cannot start.
    static std::unique_ptr<GlSurface> open(Kind kind, int width, int height, std::string& error);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    void makeCurrent() const;

private:
    GlSurface(Kind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}

    Kind kind_;
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace host::render

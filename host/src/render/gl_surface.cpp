#include "render/gl_surface.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace host::render {

namespace {

enum class Video { Offscreen, Display };
std::optional<Video> runningVideo;

bool startVideo(Video video, std::string& error) {
    if (runningVideo == video) {
        return true;
    }
    if (runningVideo) {
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        runningVideo.reset();
    }
    // Pictures come from Mesa's software renderer so that they do not depend on the machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (video == Video::Offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Said at once: SDL would try every driver first, and some print their own complaints.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
            std::getenv("WAYLAND_DISPLAY") == nullptr) {
            error = "no display to show a window on (DISPLAY is not set)";
            return false;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing, unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (video == Video::Display && std::getenv("SDL_VIDEODRIVER") == nullptr &&
        (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        error = "no display to show a window on (DISPLAY is not set)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load OpenGL: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    runningVideo = video;
    return true;
}

// Room left around a window on the usable area for its frame and title bar, which the window
// manager adds outside the size asked for.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
constexpr int kSmallestWindow = 320;

// The size a shown window opens at: the one asked for, or smaller in the same proportions so that
// it fits the usable area of the display it opens on.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    const double scale = std::min({1.0, static_cast<double>(usable.w - kFrameWidth) / width,
                                   static_cast<double>(usable.h - kFrameHeight) / height});
    width = std::max(kSmallestWindow, static_cast<int>(width * scale));
    height = std::max(kSmallestWindow * 9 / 16, static_cast<int>(height * scale));
}

}  // namespace

bool GlSurface::startDisplay(std::string& error) {
    return startVideo(Video::Display, error);
}

std::unique_ptr<GlSurface> GlSurface::open(Kind kind, int width, int height, std::string& error) {
    const Video video =
        kind == Kind::Shown ? Video::Display : runningVideo.value_or(Video::Offscreen);
    if (!startVideo(video, error)) {
        return nullptr;
    }
    std::unique_ptr<GlSurface> surface(new GlSurface(kind));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (kind == Kind::Shown) {
        fitToDisplay(width, height);
    }
    const Uint32 flags =
        SDL_WINDOW_OPENGL |
        (kind == Kind::Shown ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
    surface->window_ = SDL_CreateWindow("Ostrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
    if (surface->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    surface->context_ = SDL_GL_CreateContext(surface->window_);
    if (surface->context_ == nullptr) {
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    if (kind == Kind::Shown) {
        SDL_SetWindowMinimumSize(surface->window_, kSmallestWindow, kSmallestWindow * 9 / 16);
    }
    surface->makeCurrent();
    return surface;
}

int GlSurface::width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int GlSurface::height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

GlSurface::~GlSurface() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void GlSurface::makeCurrent() const {
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace host::render

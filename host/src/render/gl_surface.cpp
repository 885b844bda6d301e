#include "render/gl_surface.h"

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

}  // namespace

std::unique_ptr<GlSurface> GlSurface::open(Kind kind, int width, int height, std::string& error) {
    const Video video =
        kind == Kind::Shown ? Video::Display : runningVideo.value_or(Video::Offscreen);
    if (!startVideo(video, error)) {
        return nullptr;
    }
    std::unique_ptr<GlSurface> surface(new GlSurface(kind, width, height));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (kind == Kind::Shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    surface->window_ = SDL_CreateWindow("Ostrel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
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
    surface->makeCurrent();
    return surface;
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

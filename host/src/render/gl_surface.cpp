#include "render/gl_surface.h"

#include <cstdlib>

namespace host::render {

std::unique_ptr<GlSurface> GlSurface::open(Kind kind, int width, int height, std::string& error) {
    // Pictures come from Mesa's software renderer so that they do not depend on the machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (kind == Kind::Offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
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
        SDL_WINDOW_OPENGL | (kind == Kind::Offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlSurface::makeCurrent() const {
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace host::render

#pragma once
// Pictures of what a player would see, and an interactive window (SDL2 with OpenGL 2).

namespace host {

class Host;

class Renderer {
public:
    explicit Renderer(Host& host);
    ~Renderer();

private:
    Host& host_;
};

}  // namespace host

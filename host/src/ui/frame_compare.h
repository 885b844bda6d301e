#pragma once
// Dear ImGui's side of keeping an interface frame instead of drawing it again
// (core/repeat_judge.h): whether anything in the context changes with time alone, and whether a
// frame drew exactly what the last one drew.

#include <vector>

struct ImGuiContext;

namespace host {

// Nothing in Dear ImGui changes with time alone after this frame: no widget active or hovered
// for less than its hover delays, no text cursor blinking, no window switching or fade under way,
// no button held, and no context hooks (a window feeding input in each frame).
bool waitsForNothing(const ImGuiContext& context);

// The draw data of the last frame compared, byte for byte: vertices, indices and commands.
class DrawDataCopy {
public:
    // Whether this frame's draw data equals the last one given; keeps this one. The buffer is
    // reused, so a frame allocates nothing once it has grown.
    bool sameAsLast(const ImGuiContext& context);

private:
    std::vector<unsigned char> last_;
};

}  // namespace host

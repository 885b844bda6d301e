#pragma once
// A block of widgets drawn once and then replayed, vertex for vertex, while nothing it depends on
// changes. The History header's figures, chart and table change only when an event arrives, yet
// laying them out and rendering every glyph again cost more than the rest of the page together;
// replayed, a frame copies the block's vertices instead.
//
// The block is drawn live, through Dear ImGui, whenever its key (a version of what it shows), its
// window's place, size or clip, its starting point, the style or the font changed; while the
// mouse is over it; and while an item is active or keyboard navigation shows in its window. Only
// once two live frames in a row left exactly the same geometry is it replayed: a table needs a
// frame to fit its columns, and a frame drawn under the mouse (a hovered table header) is never
// kept. Replayed, the block submits no items: nothing in it can be hovered or clicked then, which
// is why it draws live while the mouse is over it.
//
//   if (!replay.replayed(key)) {
//       ... draw the block ...
//       replay.drawnLive();
//   }

#include <imgui.h>

#include <array>
#include <cstdint>
#include <vector>

struct ImGuiWindow;

namespace ostrel::gui {

class DrawReplay {
public:
    // Replays the block and returns true, or returns false: draw it live, then call drawnLive.
    bool replayed(std::uint64_t key);
    // After a live draw that replayed() asked for: keeps what it drew when it may be replayed.
    void drawnLive();

private:
    // Everything the block's geometry depends on besides its key and the style.
    struct Place {
        std::uint64_t key = 0;
        ImGuiID window = 0;
        const ImFont* font = nullptr;
        ImTextureID texture = nullptr;
        // Start, window position and size, work rectangle, clip rectangle, font size.
        std::array<float, 15> numbers{};
        bool operator==(const Place& other) const;
    };
    struct Command {
        ImVec4 clip;
        ImTextureID texture;
        std::size_t first;  // into indices
        unsigned int count;
    };
    // What a live draw left: its geometry, relative to its first vertex, and where it left the
    // window's cursor.
    struct Capture {
        Place place;
        ImGuiStyle style;
        std::vector<ImDrawVert> vertices;
        std::vector<unsigned int> indices;
        std::vector<Command> commands;
        ImVec2 cursor, cursorPrevLine, maxPos, idealMaxPos, prevLineSize;
        float prevLineTextBaseOffset = 0.0f;
        bool valid = false;
        bool sameAs(const Capture& other) const;
    };

    Place placeNow(std::uint64_t key) const;
    bool quiet(const ImGuiWindow& window) const;  // nothing in the block may react to input
    bool capture(Capture& into) const;
    void replay(ImGuiWindow& window) const;

    Capture last_;
    Capture next_;  // the live draw in progress; swapped with last_ so neither reallocates
    bool stable_ = false;
    // Set by replayed() for the live draw that follows.
    bool drawing_ = false;
    bool drawingQuietly_ = false;
    int startVertex_ = 0;
    int startIndex_ = 0;
    int startCommand_ = 0;
    unsigned int startVtxOffset_ = 0;
    ImVec2 maxPosBefore_, idealMaxPosBefore_;
    // Where the last live draw lay, quiet or not: the mouse over it draws live.
    bool drawnOnce_ = false;
    ImVec2 drawnMin_, drawnMax_;
};

}  // namespace ostrel::gui

// A block of widgets replayed from its last live draw (DrawReplay.h).

#include "gui/DrawReplay.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ostrel::gui {
namespace {

// Compares raw bytes, so 0.0 and -0.0 or differing padding count as a change. The cost of such a
// mismatch is only another live draw.
bool sameStyle(const ImGuiStyle& a, const ImGuiStyle& b) {
    return std::memcmp(&a, &b, sizeof(ImGuiStyle)) == 0;
}

// The empty case is settled first because an empty container may hand memcmp a null pointer. Equal
// sizes make one check enough for both.
bool sameBytes(const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

bool same(const ImVec2& a, const ImVec2& b) {
    return a.x == b.x && a.y == b.y;
}

ImVec2 larger(const ImVec2& a, const ImVec2& b) {
    return ImVec2(std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

bool DrawReplay::Place::operator==(const Place& other) const {
    return key == other.key && window == other.window && font == other.font &&
           texture == other.texture && numbers == other.numbers;
}

// Two captures match only if both are valid and agree in place, style, geometry and the layout
// state left behind. The command counts are compared before std::equal, which reads as many
// elements from the second range as the first one has.
bool DrawReplay::Capture::sameAs(const Capture& other) const {
    return valid && other.valid && place == other.place && sameStyle(style, other.style) &&
           sameBytes(vertices, other.vertices) && sameBytes(indices, other.indices) &&
           commands.size() == other.commands.size() &&
           std::equal(commands.begin(), commands.end(), other.commands.begin(),
                      [](const Command& a, const Command& b) {
                          return std::memcmp(&a.clip, &b.clip, sizeof(ImVec4)) == 0 &&
                                 a.texture == b.texture && a.first == b.first && a.count == b.count;
                      }) &&
           same(cursor, other.cursor) && same(cursorPrevLine, other.cursorPrevLine) &&
           same(maxPos, other.maxPos) && same(idealMaxPos, other.idealMaxPos) &&
           same(prevLineSize, other.prevLineSize) &&
           prevLineTextBaseOffset == other.prevLineTextBaseOffset;
}

// Gathers what the block's output depends on before it draws. The cursor must stay first in the
// numbers: drawnLive reads entries 0 and 1 as the block's top-left corner.
DrawReplay::Place DrawReplay::placeNow(std::uint64_t key) const {
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const ImDrawList& list = *window.DrawList;
    Place place;
    place.key = key;
    place.window = window.ID;
    place.font = ImGui::GetFont();
    place.texture = list._CmdHeader.TextureId;
    const ImVec4& clip = list._CmdHeader.ClipRect;
    place.numbers = {window.DC.CursorPos.x,
                     window.DC.CursorPos.y,
                     window.Pos.x,
                     window.Pos.y,
                     window.Size.x,
                     window.Size.y,
                     window.WorkRect.Min.x,
                     window.WorkRect.Min.y,
                     window.WorkRect.Max.x,
                     window.WorkRect.Max.y,
                     clip.x,
                     clip.y,
                     clip.z,
                     clip.w,
                     ImGui::GetFontSize()};
    return place;
}

// Quiet means that no item is active in any window, this window shows no navigation highlight, and
// the mouse is off the block. Otherwise widgets may look different or need to react, so they must
// run live.
bool DrawReplay::quiet(const ImGuiWindow& window) const {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId != 0 || (g.NavWindow == &window && !g.NavDisableHighlight)) {
        return false;
    }
    // Over the block as it was last drawn live (a block never drawn yet is not replayed anyway).
    return !drawnOnce_ || !ImGui::IsMouseHoveringRect(drawnMin_, drawnMax_, false);
}

// On true the block is already in the draw list and the caller must not draw it again. On false
// the caller draws the widgets and then calls drawnLive, which restores the extents changed here.
bool DrawReplay::replayed(std::uint64_t key) {
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const ImDrawList& list = *window.DrawList;
    const Place place = placeNow(key);
    const bool isQuiet = quiet(window);
    // The last test keeps the copied vertices within the index type. With 16-bit indices, a
    // current index of 65000 plus 600 vertices passes 65536, so the block is drawn live.
    if (stable_ && isQuiet && place == last_.place && sameStyle(ImGui::GetStyle(), last_.style) &&
        list._VtxCurrentIdx + last_.vertices.size() < (1u << (8 * sizeof(ImDrawIdx)))) {
        replay(window);
        return true;
    }
    drawing_ = true;
    drawingQuietly_ = isQuiet;
    next_.place = place;
    startVertex_ = list.VtxBuffer.Size;
    startIndex_ = list.IdxBuffer.Size;
    // The command open now, not the next one, since the block's first primitives may be added to
    // it.
    startCommand_ = list.CmdBuffer.Size - 1;
    startVtxOffset_ = list._CmdHeader.VtxOffset;
    // The block's own extent is measured from nothing, then joined to what came before it.
    maxPosBefore_ = window.DC.CursorMaxPos;
    idealMaxPosBefore_ = window.DC.IdealMaxPos;
    constexpr float lowest = std::numeric_limits<float>::lowest();
    window.DC.CursorMaxPos = ImVec2(lowest, lowest);
    window.DC.IdealMaxPos = ImVec2(lowest, lowest);
    return false;
}

// Completes a live draw begun by replayed, and does nothing if none is pending.
void DrawReplay::drawnLive() {
    if (!drawing_) {
        return;
    }
    drawing_ = false;
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    next_.maxPos = window.DC.CursorMaxPos;
    next_.idealMaxPos = window.DC.IdealMaxPos;
    drawnOnce_ = true;
    drawnMin_ = ImVec2(next_.place.numbers[0], next_.place.numbers[1]);
    // The bottom comes from the cursor after the block, so spacing below the last item counts as
    // part of the hover area.
    drawnMax_ = ImVec2(next_.maxPos.x, window.DC.CursorPos.y);
    window.DC.CursorMaxPos = larger(maxPosBefore_, next_.maxPos);
    window.DC.IdealMaxPos = larger(idealMaxPosBefore_, next_.idealMaxPos);
    // A draw that was not quiet skips the capture and stays invalid, whatever older data next_
    // still holds.
    next_.valid = drawingQuietly_ && capture(next_);
    // The comparison must come before the swap, while last_ still holds the previous live draw.
    // After a hovered frame, two matching quiet draws are needed before replay resumes: the first
    // has only an invalid capture to match.
    stable_ = next_.sameAs(last_);
    std::swap(last_, next_);
}

bool DrawReplay::capture(Capture& into) const {
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const ImDrawList& list = *window.DrawList;
    into.style = ImGui::GetStyle();
    into.cursor = window.DC.CursorPos;
    into.cursorPrevLine = window.DC.CursorPosPrevLine;
    into.prevLineSize = window.DC.PrevLineSize;
    into.prevLineTextBaseOffset = window.DC.PrevLineTextBaseOffset;
    // A block that ends within a line, or drew past a change of vertex offset or through a
    // callback, is never replayed.
    if (window.DC.CurrLineSize.y != 0.0f || list._CmdHeader.VtxOffset != startVtxOffset_) {
        return false;
    }
    const int vertexCount = list.VtxBuffer.Size - startVertex_;
    // Only vertices added since replayed are copied, so positions in this copy start at 0.
    into.vertices.assign(list.VtxBuffer.Data + startVertex_,
                         list.VtxBuffer.Data + list.VtxBuffer.Size);
    into.indices.clear();
    into.commands.clear();
    // A command open before the block may have taken its first primitives, and a clip change
    // may have merged them into the one before that.
    for (int c = std::max(0, startCommand_ - 1); c < list.CmdBuffer.Size; ++c) {
        const ImDrawCmd& command = list.CmdBuffer[c];
        const auto first = static_cast<int>(command.IdxOffset);
        // Cuts off indices that earlier widgets put in a shared command. With offset 90, 30
        // elements and a block starting at index 100, the range is 100 to 120.
        const int begin = std::max(first, startIndex_);
        const int end = std::min(first + static_cast<int>(command.ElemCount), list.IdxBuffer.Size);
        if (begin >= end) {
            continue;
        }
        if (command.UserCallback != nullptr || command.VtxOffset != startVtxOffset_) {
            return false;
        }
        // Must precede the loop below, because the current size of the index list is where this
        // command's indices begin.
        into.commands.push_back({command.ClipRect, command.TextureId, into.indices.size(),
                                 static_cast<unsigned int>(end - begin)});
        for (int i = begin; i < end; ++i) {
            // List indices count from the command's vertex offset; these count from the block's
            // first vertex. Index 1040 with offset 0 and a block starting at vertex 1000 becomes
            // 40.
            const int vertex = static_cast<int>(list.IdxBuffer[i]) +
                               static_cast<int>(command.VtxOffset) - startVertex_;
            // An index to a vertex outside the block has nothing to refer to in the copy, so the
            // whole capture is refused.
            if (vertex < 0 || vertex >= vertexCount) {
                return false;
            }
            into.indices.push_back(static_cast<unsigned int>(vertex));
        }
    }
    return true;
}

// Appends the stored geometry and then restores the layout state. Stored positions are absolute,
// which works because replayed has just matched the window, cursor and clip rectangle.
void DrawReplay::replay(ImGuiWindow& window) const {
    ImDrawList& list = *window.DrawList;
    const auto vertexCount = static_cast<int>(last_.vertices.size());
    // Taken before the reserve as the index of the first copied vertex. The limit check in
    // replayed keeps the reserve from starting a new vertex offset, which would make this base
    // wrong.
    const unsigned int base = list._VtxCurrentIdx;
    list.PrimReserve(0, vertexCount);
    std::memcpy(list._VtxWritePtr, last_.vertices.data(),
                last_.vertices.size() * sizeof(ImDrawVert));
    // PrimReserve makes room but does not move the write position, so both counters are advanced
    // by hand.
    list._VtxWritePtr += vertexCount;
    list._VtxCurrentIdx += static_cast<unsigned int>(vertexCount);
    for (const Command& command : last_.commands) {
        // The stored rectangle is already the final clip, so it is not intersected with the
        // current one.
        list.PushClipRect(ImVec2(command.clip.x, command.clip.y),
                          ImVec2(command.clip.z, command.clip.w), false);
        list.PushTextureID(command.texture);
        list.PrimReserve(static_cast<int>(command.count), 0);
        const unsigned int* from = last_.indices.data() + command.first;
        for (unsigned int i = 0; i < command.count; ++i) {
            // Stored index 40 with base 2500 becomes 2540.
            list._IdxWritePtr[i] = static_cast<ImDrawIdx>(base + from[i]);
        }
        list._IdxWritePtr += command.count;
        list.PopTextureID();
        list.PopClipRect();
    }
    // The next widget lands where it would after a live draw. The current line is reset to empty
    // because capture accepts only blocks that end on a fresh line.
    window.DC.CursorPos = last_.cursor;
    window.DC.CursorPosPrevLine = last_.cursorPrevLine;
    window.DC.PrevLineSize = last_.prevLineSize;
    window.DC.PrevLineTextBaseOffset = last_.prevLineTextBaseOffset;
    window.DC.CurrLineSize = ImVec2(0.0f, 0.0f);
    window.DC.CurrLineTextBaseOffset = 0.0f;
    // Joined rather than overwritten, since widgets before the block may reach further.
    window.DC.CursorMaxPos = larger(window.DC.CursorMaxPos, last_.maxPos);
    window.DC.IdealMaxPos = larger(window.DC.IdealMaxPos, last_.idealMaxPos);
}

}  // namespace ostrel::gui

#include "ui/frame_compare.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

namespace host {
namespace {

// Longer than any of Dear ImGui's hover delays (tooltips, resize borders, drag-and-drop), so
// a widget hovered that long draws the same for as long as it stays hovered.
constexpr float settledHover = 1.0f;

// Appends the bytes of a frame's draw data: vertices, indices and commands, list by list.
void appendBytes(std::vector<unsigned char>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

template <typename T>
void appendValue(std::vector<unsigned char>& out, const T& value) {
    appendBytes(out, &value, sizeof(value));
}

void serialise(const ImDrawData& data, std::vector<unsigned char>& out) {
    out.clear();
    appendValue(out, data.DisplayPos);
    appendValue(out, data.DisplaySize);
    appendValue(out, data.CmdListsCount);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        appendValue(out, list.VtxBuffer.Size);
        appendBytes(out, list.VtxBuffer.Data, list.VtxBuffer.size_in_bytes());
        appendValue(out, list.IdxBuffer.Size);
        appendBytes(out, list.IdxBuffer.Data, list.IdxBuffer.size_in_bytes());
        appendValue(out, list.CmdBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            appendValue(out, command.ClipRect);
            appendValue(out, command.TextureId);
            appendValue(out, command.VtxOffset);
            appendValue(out, command.IdxOffset);
            appendValue(out, command.ElemCount);
            appendValue(out, command.UserCallback);
            appendValue(out, command.UserCallbackData);
        }
    }
}

}  // namespace

bool waitsForNothing(const ImGuiContext& g) {
    bool mouseDown = false;
    for (const bool down : g.IO.MouseDown) {
        mouseDown = mouseDown || down;
    }
    return g.Hooks.Size == 0 && g.ActiveId == 0 &&
           (g.HoveredId == 0 || g.HoveredIdNotActiveTimer > settledHover) &&
           g.NavWindowingTarget == nullptr && (g.DimBgRatio == 0.0f || g.DimBgRatio == 1.0f) &&
           !g.IO.WantTextInput && !mouseDown;
}

bool DrawDataCopy::sameAsLast(const ImGuiContext& context) {
    if (context.Viewports.empty() || !context.Viewports[0]->DrawDataP.Valid) {
        drawn_.clear();
        lastDrawn_.clear();
        return false;
    }
    serialise(context.Viewports[0]->DrawDataP, drawn_);
    const bool same = drawn_ == lastDrawn_;
    std::swap(drawn_, lastDrawn_);
    return same;
}

}  // namespace host

#include "ui/frame_compare.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

namespace host {
namespace {

// Longer than any of Dear ImGui's hover delays (tooltips, resize borders, drag-and-drop), so
// a widget hovered that long draws the same for as long as it stays hovered.
constexpr float settledHover = 1.0f;

// Keeps the bytes given to it.
class Writer {
public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) { out_.clear(); }
    void bytes(const void* data, std::size_t size) {
        const auto* first = static_cast<const unsigned char*>(data);
        out_.insert(out_.end(), first, first + size);
    }

private:
    std::vector<unsigned char>& out_;
};

// Tells whether the bytes given to it are, in order, exactly those kept.
class Matcher {
public:
    explicit Matcher(const std::vector<unsigned char>& kept) : kept_(kept) {}
    void bytes(const void* data, std::size_t size) {
        same_ = same_ && kept_.size() - at_ >= size &&
                (size == 0 || std::memcmp(kept_.data() + at_, data, size) == 0);
        at_ += same_ ? size : 0;
    }
    bool matched() const { return same_ && at_ == kept_.size(); }

private:
    const std::vector<unsigned char>& kept_;
    std::size_t at_ = 0;
    bool same_ = true;
};

template <typename Sink, typename T>
void value(Sink& sink, const T& item) {
    sink.bytes(&item, sizeof(item));
}

// The bytes of a frame's draw data: vertices, indices and commands, list by list.
template <typename Sink>
void visit(const ImDrawData& data, Sink& sink) {
    value(sink, data.DisplayPos);
    value(sink, data.DisplaySize);
    value(sink, data.CmdListsCount);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        value(sink, list.VtxBuffer.Size);
        sink.bytes(list.VtxBuffer.Data, list.VtxBuffer.size_in_bytes());
        value(sink, list.IdxBuffer.Size);
        sink.bytes(list.IdxBuffer.Data, list.IdxBuffer.size_in_bytes());
        value(sink, list.CmdBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            value(sink, command.ClipRect);
            value(sink, command.TextureId);
            value(sink, command.VtxOffset);
            value(sink, command.IdxOffset);
            value(sink, command.ElemCount);
            value(sink, command.UserCallback);
            value(sink, command.UserCallbackData);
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
        last_.clear();
        return false;
    }
    // Compared in place first: a frame that matches (the one before a kept frame) copies nothing.
    const ImDrawData& data = context.Viewports[0]->DrawDataP;
    Matcher matcher(last_);
    visit(data, matcher);
    if (matcher.matched()) {
        return true;
    }
    Writer writer(last_);
    visit(data, writer);
    return false;
}

}  // namespace host

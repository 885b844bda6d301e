// The UI driver: finds widgets by label and operates them with synthesized mouse and keys.

#include "host/ui_driver.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "ui/drawn_text.h"
#include "ui/imgui_scope.h"

namespace host {
namespace {

// Enough frames to scroll any page to any widget.
constexpr int maxScrollAttempts = 4;
// A bound on waiting for time to pass, should the frames not move it.
constexpr int maxWaitFrames = 1000;

// At most this many drawn texts are listed when a widget is not found.
constexpr std::size_t maxListedTexts = 40;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "a button", "an input".
std::string withArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

bool colourOf(ImU32 colour, std::initializer_list<ImGuiCol> styleColours) {
    for (const ImGuiCol styleColour : styleColours) {
        if (colour == ImGui::GetColorU32(styleColour)) {
            return true;
        }
    }
    return false;
}

bool headerColour(ImU32 colour) {
    return colourOf(colour, {ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive});
}

// Calls each for every shape vertex (not text) of the window's last frame.
template <typename Each>
void forShapeVertices(const ImGuiWindow& window, Each each) {
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const ImDrawVert& vertex : window.DrawList->VtxBuffer) {
        if (vertex.uv.x == white.x && vertex.uv.y == white.y) {
            each(vertex);
        }
    }
}

// The kind of the widget drawn in a screen rectangle of the window's last frame, from the colours
// of the shapes inside it. A header's or a button's fill spans the widget (a checked checkbox's
// mark has a header's colour too, but only inside its square).
WidgetKind classify(const ImGuiWindow& window, ImRect rect) {
    rect.Expand(0.5f);
    const ImRect none(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    ImRect header = none, button = none, frame = none;
    bool grab = false;
    forShapeVertices(window, [&](const ImDrawVert& vertex) {
        if (!rect.Contains(vertex.pos)) {
            return;
        }
        if (headerColour(vertex.col)) {
            header.Add(vertex.pos);
        } else if (colourOf(vertex.col,
                            {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive})) {
            button.Add(vertex.pos);
        } else if (colourOf(vertex.col, {ImGuiCol_SliderGrab, ImGuiCol_SliderGrabActive})) {
            grab = true;
        } else if (colourOf(vertex.col,
                            {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive})) {
            frame.Add(vertex.pos);
        }
    });
    const auto spans = [&](const ImRect& fill) {
        return fill.Min.x <= fill.Max.x && fill.GetWidth() >= 0.9f * (rect.GetWidth() - 1.0f);
    };
    if (spans(header)) {
        return WidgetKind::Header;
    }
    if (spans(button)) {
        return WidgetKind::Button;
    }
    if (frame.Min.x > frame.Max.x) {
        return WidgetKind::Any;
    }
    if (grab) {
        return WidgetKind::Slider;
    }
    // A checkbox's frame is a square beside its label; an input's frame is the whole widget.
    return frame.GetWidth() < 0.6f * rect.GetWidth() ? WidgetKind::Checkbox : WidgetKind::Input;
}

// The screen rectangles of the window's last frame filled in a header's colours.
std::vector<ImRect> headerRects(const ImGuiWindow& window) {
    std::vector<ImRect> rects;
    bool inRect = false;
    forShapeVertices(window, [&](const ImDrawVert& vertex) {
        if (!headerColour(vertex.col)) {
            inRect = false;
            return;
        }
        if (!inRect) {
            rects.emplace_back(vertex.pos, vertex.pos);
        }
        rects.back().Add(vertex.pos);
        inRect = true;
    });
    return rects;
}

}  // namespace

std::string_view widgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Any:
            return "widget";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::Checkbox:
            return "checkbox";
        case WidgetKind::Header:
            return "collapsing header";
        case WidgetKind::Slider:
            return "slider";
        case WidgetKind::Input:
            return "input";
    }
    return "widget";
}

UiDriver::UiDriver(ImGuiContext* context, std::string defaultWindow,
                   std::function<void()> stepFrame)
    : context_(context),
      defaultWindow_(std::move(defaultWindow)),
      stepFrame_(std::move(stepFrame)) {}

// ---- Actions ------------------------------------------------------------------------------------

DriverResult UiDriver::click(std::string_view label, std::string_view window, WidgetKind kind) {
    ImGuiContextScope current(context_);
    const Located found = locateWidget(label, window, kind);
    if (!found.error.empty()) {
        return {found.error};
    }
    pressAt((found.rect.minX + found.rect.maxX) / 2, (found.rect.minY + found.rect.maxY) / 2,
            false);
    return {};
}

DriverResult UiDriver::setHeaderOpen(std::string_view label, bool open, std::string_view window) {
    if (headerOpen(label, window) == open) {
        return {};
    }
    return click(label, window);
}

DriverResult UiDriver::slideTo(std::string_view label, double value, double min, double max,
                               std::string_view window) {
    ImGuiContextScope current(context_);
    const Located found = locate(label, {}, window);
    if (!found.error.empty()) {
        return {found.error};
    }
    if (!(max > min)) {
        return {"slider " + inQuotes(label) + ": the range is empty"};
    }
    // The grab's centre travels the frame less the grab padding and half a grab at each end.
    const ImGuiStyle& style = context_->Style;
    const float padding = 2.0f;
    const float grab = std::min(style.GrabMinSize, found.rect.maxX - found.rect.minX);
    const float first = found.rect.minX + padding + grab / 2;
    const float last = found.rect.maxX - padding - grab / 2;
    const double fraction = std::clamp((value - min) / (max - min), 0.0, 1.0);
    const float x = first + static_cast<float>(fraction) * (last - first);
    pressAt(std::round(x), (found.rect.minY + found.rect.maxY) / 2, false);
    return {};
}

DriverResult UiDriver::type(std::string_view label, std::string_view text, std::string_view window,
                            WidgetKind kind) {
    ImGuiContextScope current(context_);
    const Located found = locateWidget(label, window, kind);
    if (!found.error.empty()) {
        return {found.error};
    }
    // Ctrl+click turns a slider into a text field and selects all of an input's text.
    pressAt((found.rect.minX + found.rect.maxX) / 2, (found.rect.minY + found.rect.maxY) / 2, true);
    ImGuiIO& io = context_->IO;
    for (char c : text) {
        io.AddInputCharacter(static_cast<unsigned char>(c));
    }
    stepFrame();
    const int enter = io.KeyMap[ImGuiKey_Enter];
    io.KeysDown[enter] = true;
    stepFrame();
    io.KeysDown[enter] = false;
    stepFrame();
    return {};
}

DriverResult UiDriver::step(std::string_view label, bool up, bool fast, std::string_view window) {
    ImGuiContextScope current(context_);
    // The step buttons are parts of the input, named by their signs.
    const Located found = locate(label, up ? "+" : "-", window);
    if (!found.error.empty()) {
        return {found.error};
    }
    pressAt((found.rect.minX + found.rect.maxX) / 2, (found.rect.minY + found.rect.maxY) / 2, fast);
    return {};
}

DriverResult UiDriver::dragWindow(std::string_view window, float dx, float dy) {
    ImGuiContextScope current(context_);
    const ImGuiWindow* found = findWindow(window);
    if (found == nullptr || !found->Active) {
        return {"no window " + inQuotes(windowName(window)) + " is drawn"};
    }
    ImGuiIO& io = context_->IO;
    waitOutDoubleClick();
    io.MousePos = ImVec2(std::floor(found->Pos.x + found->Size.x / 2),
                         std::floor(found->Pos.y + found->Size.y / 2));
    stepFrame();
    io.MouseDown[0] = true;
    stepFrame();
    io.MousePos = ImVec2(io.MousePos.x + std::floor(dx), io.MousePos.y + std::floor(dy));
    stepFrame();
    stepFrame();
    io.MouseDown[0] = false;
    stepFrame();
    return {};
}

// ---- Observations -------------------------------------------------------------------------------

std::vector<TextRun> UiDriver::drawnRuns() {
    ImGuiContextScope current(context_);
    stepFrame();
    const ImDrawData* frame = ImGui::GetDrawData();
    if (frame == nullptr || context_->IO.Fonts->Fonts.empty()) {
        return {};
    }
    const ImFont& font = *context_->IO.Fonts->Fonts[0];
    if (glyphs_ == nullptr || &glyphs_->font() != &font) {
        glyphs_ = std::make_shared<const GlyphIndex>(font);
    }
    return readDrawnText(*frame, *glyphs_);
}

std::string UiDriver::drawnText() {
    std::string text;
    const TextRun* previous = nullptr;
    for (const TextRun& run : drawnRuns()) {
        if (previous != nullptr) {
            const bool sameRow = run.window == previous->window && run.y == previous->y;
            text += sameRow ? " " : "\n";
        }
        text += run.text;
        previous = &run;
    }
    return text;
}

bool UiDriver::headerOpen(std::string_view label, std::string_view window) const {
    ImGuiContextScope current(context_);
    ImGuiWindow* found = findWindow(window);
    return found != nullptr && found->StateStorage.GetInt(idOf(label, window), 0) != 0;
}

// ---- Finding widgets ----------------------------------------------------------------------------

std::string UiDriver::windowName(std::string_view window) const {
    return window.empty() ? defaultWindow_ : std::string(window);
}

ImGuiWindow* UiDriver::findWindow(std::string_view window) const {
    return ImGui::FindWindowByName(windowName(window).c_str());
}

unsigned int UiDriver::idOf(std::string_view label, std::string_view window) const {
    const ImGuiWindow* found = findWindow(window);
    return found ? ImHashStr(std::string(label).c_str(), 0, found->ID) : 0;
}

std::string UiDriver::suffixedLabel(std::string_view name) {
    const std::string text = drawnText();
    const std::string start = std::string(name) + " (";
    std::string match;
    for (std::size_t at = text.find(start); at != std::string::npos;
         at = text.find(start, at + 1)) {
        const std::size_t close = text.find(')', at + start.size());
        if (close == std::string::npos) {
            break;
        }
        const std::string candidate = text.substr(at, close + 1 - at);
        if (!match.empty() && match != candidate) {
            return {};  // ambiguous
        }
        match = candidate;
    }
    return match;
}

WidgetKind UiDriver::kindOf(std::string_view label, std::string_view window) {
    ImGuiContextScope current(context_);
    return locate(label, {}, window).kind;
}

UiDriver::Located UiDriver::locateWidget(std::string_view label, std::string_view window,
                                         WidgetKind kind) {
    Located found = locate(label, {}, window);
    if (!found.error.empty()) {
        // A label with a count or price after the name may be given by its name alone.
        const std::string full = suffixedLabel(label);
        if (!full.empty()) {
            found = locate(full, {}, window);
        }
    }
    if (!found.error.empty()) {
        return {{}, found.error + notFoundHelp(label, window)};
    }
    if (kind != WidgetKind::Any && found.kind != kind) {
        return {{},
                "the widget " + inQuotes(label) + " is " + withArticle(widgetKindName(found.kind)) +
                    ", not " + withArticle(widgetKindName(kind)) + ": nothing done"};
    }
    return found;
}

std::string UiDriver::notFoundHelp(std::string_view label, std::string_view window) {
    const std::string name = windowName(window);
    const std::vector<TextRun> runs = drawnRuns();
    ImGuiWindow* found = findWindow(window);
    if (found == nullptr || !found->Active) {
        return {};
    }
    // Headers are drawn over their fill; a closed one may hide the widget: open it for a frame.
    const std::vector<ImRect> headers = headerRects(*found);
    for (const TextRun& run : runs) {
        const bool onHeader = run.window == name &&
                              std::any_of(headers.begin(), headers.end(), [&](const ImRect& rect) {
                                  return rect.Contains(ImVec2(run.x + 1, run.y + 1));
                              });
        const ImGuiID header = idOf(run.text, window);
        if (!onHeader || found->StateStorage.GetInt(header, 0) != 0) {
            continue;
        }
        found->StateStorage.SetInt(header, 1);
        const bool hidden = locate(label, {}, window).error.empty();
        found->StateStorage.SetInt(header, 0);
        stepFrame();
        if (hidden) {
            return ": it is under the closed header " + inQuotes(run.text) + " (open it with " +
                   "sim_header " + run.text + ")";
        }
    }
    std::string listed;
    std::vector<std::string> seen;
    for (const TextRun& run : runs) {
        if (run.window != name || std::find(seen.begin(), seen.end(), run.text) != seen.end()) {
            continue;
        }
        seen.push_back(run.text);
        if (seen.size() > maxListedTexts) {
            listed += ", ...";
            break;
        }
        listed += (listed.empty() ? "" : ", ") + inQuotes(run.text);
    }
    return "; the text drawn there: " + (listed.empty() ? std::string("none") : listed);
}

UiDriver::Located UiDriver::locate(std::string_view label, std::string_view part,
                                   std::string_view window) {
    const std::string what =
        part.empty() ? std::string(label) : std::string(label) + " " + std::string(part);
    for (int attempt = 0; attempt < maxScrollAttempts; ++attempt) {
        ImGuiWindow* found = findWindow(window);
        if (found == nullptr || !found->Active) {
            stepFrame();  // a window opened since the last frame is drawn in the next one
            found = findWindow(window);
        }
        if (found == nullptr || !found->Active) {
            return {{}, "no window " + inQuotes(windowName(window)) + " is drawn"};
        }
        // A widget's id is its label hashed with the window's seed, a part's under the widget's.
        ImGuiID id = idOf(label, window);
        if (!part.empty()) {
            id = ImHashStr(std::string(part).c_str(), 0, id);
        }
        ImGui::FocusWindow(found);
        ImGui::SetFocusID(id, found);
        // A pending choice of a default widget would take the focus back at the next frame.
        context_->NavInitRequest = false;
        context_->NavInitResultId = 0;
        ImRect& navRect = found->NavRectRel[ImGuiNavLayer_Main];
        navRect = ImRect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
        // The kind is read from the colours of this frame: with the mouse still over the widget
        // (a slider typed into twice) a hovered frame has a button's colour. Draw it unhovered.
        context_->IO.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        stepFrame();
        if (navRect.Min.x > navRect.Max.x || context_->NavId != id || !context_->NavIdIsAlive) {
            return {{},
                    "no widget " + inQuotes(what) + " is drawn in " + inQuotes(windowName(window))};
        }
        const ImRect screen = ImGui::WindowRectRelToAbs(found, navRect);
        const ImRect& visible = found->InnerClipRect;
        if (visible.Contains(screen)) {
            return {{screen.Min.x, screen.Min.y, screen.Max.x, screen.Max.y},
                    {},
                    classify(*found, screen)};
        }
        // Out of view: scroll so that the widget sits in the middle, then look again.
        ImGui::SetScrollY(found, found->Scroll.y + screen.GetCenter().y - visible.GetCenter().y);
        stepFrame();
    }
    return {{}, "widget " + inQuotes(what) + " cannot be scrolled into view"};
}

// ---- Mouse and time -----------------------------------------------------------------------------

void UiDriver::pressAt(float x, float y, bool ctrl) {
    ImGuiIO& io = context_->IO;
    waitOutDoubleClick();
    // Dear ImGui floors mouse positions to whole pixels.
    io.MousePos = ImVec2(std::floor(x), std::floor(y));
    stepFrame();  // hover
    io.KeyCtrl = ctrl;
    io.MouseDown[0] = true;
    stepFrame();  // press
    io.MouseDown[0] = false;
    stepFrame();  // release: buttons act here
    io.KeyCtrl = false;
}

void UiDriver::waitOutDoubleClick() {
    const ImGuiIO& io = context_->IO;
    // Two presses within the double-click time would count as a double click.
    for (int frame = 0; frame < maxWaitFrames &&
                        context_->Time - io.MouseClickedTime[0] <= io.MouseDoubleClickTime;
         ++frame) {
        stepFrame();
    }
}

void UiDriver::stepFrame() {
    stepFrame_();
}

}  // namespace host

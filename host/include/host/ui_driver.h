#pragma once
// Operates Dear ImGui widgets the way a player does: it finds a widget by its label in a window,
// scrolls it into view, and moves the mouse, presses buttons and types keys over real frames.
//
// A widget is found without test-engine hooks: its id is its label hashed with the window's id
// seed, and giving that id the navigation focus for one frame makes Dear ImGui record the
// widget's rectangle. What a frame drew is read back from its draw data, text included.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;
struct ImGuiWindow;

namespace host {

class GlyphIndex;

// What a widget is, told from how it is drawn: a button's and a header's fill colours, a
// checkbox's square frame beside its label, a slider's grab inside its frame, an input's frame.
enum class WidgetKind { Any, Button, Checkbox, Header, Slider, Input };
std::string_view widgetKindName(WidgetKind kind);

// What came of one action: an empty error when it worked.
struct DriverResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

// A piece of text drawn in one go: one colour, one scale, on one row.
struct TextRun {
    std::string window;  // the Dear ImGui window that drew it
    std::string text;
    unsigned int colour;  // packed as Dear ImGui packs colours (ABGR)
    float scale;          // the font scale it was drawn at
    float x, y;           // top left of the text's line
};

class UiDriver {
public:
    // stepFrame draws at least one frame of the context, moving time on. Widgets are looked for
    // in defaultWindow unless an action names another window.
    UiDriver(ImGuiContext* context, std::string defaultWindow, std::function<void()> stepFrame);

    // ---- Actions ----
    // Clicks a button, toggles a checkbox or opens and closes a collapsing header. A label of the
    // form "NAME (...)" may be given as NAME alone when exactly such a widget is drawn. With a
    // kind, a widget of another kind is refused and left alone.
    //
    // A widget that is not found gives an error that lists the text drawn in the window, or
    // names the closed collapsing header that hides it.
    DriverResult click(std::string_view label, std::string_view window = {},
                       WidgetKind kind = WidgetKind::Any);
    // Opens or closes a collapsing header; does nothing when it is already so.
    DriverResult setHeaderOpen(std::string_view label, bool open, std::string_view window = {});
    // Presses a slider's track where value lies between min and max (to the nearest pixel).
    DriverResult slideTo(std::string_view label, double value, double min, double max,
                         std::string_view window = {});
    // Types a value into a slider or an input field (Ctrl+click, select all, type, Enter).
    DriverResult type(std::string_view label, std::string_view text, std::string_view window = {},
                      WidgetKind kind = WidgetKind::Any);
    // The kind of the widget with that label, or an error when none is drawn.
    WidgetKind kindOf(std::string_view label, std::string_view window = {});
    // Presses the "+" or "-" button of a number input; with fast, holds Ctrl for the fast step.
    DriverResult step(std::string_view label, bool up, bool fast = false,
                      std::string_view window = {});

    // Presses the mouse in the middle of a window, moves it by (dx, dy) and releases it.
    DriverResult dragWindow(std::string_view window, float dx, float dy);

    // ---- Observations ----
    // The text runs drawn in one new frame, in drawing order.
    std::vector<TextRun> drawnRuns();
    // The same as lines: runs on one row joined by a blank, each window on lines of its own.
    std::string drawnText();
    // Whether a collapsing header of the window is open.
    bool headerOpen(std::string_view label, std::string_view window = {}) const;

private:
    struct Rect {
        float minX, minY, maxX, maxY;
    };
    struct Located {
        Rect rect{};
        std::string error;
        WidgetKind kind = WidgetKind::Any;
    };

    ImGuiWindow* findWindow(std::string_view window) const;
    std::string windowName(std::string_view window) const;
    // The one label "NAME (...)" drawn for a name, or empty when there is none or several.
    std::string suffixedLabel(std::string_view name);
    // The screen rectangle of a widget (or of a part drawn under its id), scrolled into view.
    Located locate(std::string_view label, std::string_view part, std::string_view window);
    // locate, then the NAME of "NAME (...)", then an error that helps to find the widget; a
    // widget of another kind than the one asked for is an error too.
    Located locateWidget(std::string_view label, std::string_view window, WidgetKind kind);
    // Why a label is not found: the closed header that hides it, or the text that is drawn.
    std::string notFoundHelp(std::string_view label, std::string_view window);
    unsigned int idOf(std::string_view label, std::string_view window) const;
    void pressAt(float x, float y, bool ctrl);
    void waitOutDoubleClick();
    void stepFrame();

    ImGuiContext* context_;
    std::string defaultWindow_;
    std::function<void()> stepFrame_;
    std::shared_ptr<const GlyphIndex> glyphs_;  // of the font last read, made at the first read
};

}  // namespace host

#pragma once
// The host's user interface, drawn in turn with the game or on a thread of its own (ui_thread.h):
// one Dear ImGui context, the settings window with the plugin's page, the plugin's menus
// ("openmenu", "togglemenu"), modals, and a driver that operates widgets.
//
// The context has its fonts built and a display size but no GPU: frames are laid out and turned
// into draw data, which a renderer may paint. Console commands registered here:
//   openmenu NAME, togglemenu NAME      open or toggle the menu with that id
//   sim_page open|close                 show or hide the plugin's settings page
//   sim_click LABEL                      click a widget (a button, or any other kind)
//   sim_check LABEL                      toggle a checkbox (and nothing else)
//   sim_slider LABEL VALUE               type a value into a slider (and nothing else)
//   sim_input LABEL VALUE                type a value into an input field (and nothing else)
//   sim_header LABEL                     open or close a collapsing header (and nothing else)
//   sim_modal_ok                         press "OK" on the oldest modal shown
//   sim_expect_window_text TEXT          fails when no drawn text contains TEXT

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_options.h"  // UiThreadMode
#include "host/services.h"
#include "host/ui_driver.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/pluginwindow.h"

struct ImFontAtlas;
struct ImGuiContext;

namespace host {

class Modal;
class UiThread;

class Ui {
public:
    // The host's own window that holds the plugin's page.
    static constexpr const char* settingsWindow = "Plugin settings";
    static constexpr float displayWidth = 1920.0f;
    static constexpr float displayHeight = 1080.0f;

    // Drawn as the thread mode says; free-running, at threadFrameRate frames per second of its
    // own clock (0: at the game's time).
    Ui(Console& console, Clock& clock, UiThreadMode threadMode, double threadFrameRate);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Called after the plugin's onLoad, and before it is released.
    void attach(PluginSettingsWindow* page, PluginWindow* window);
    void detach();
    // One Dear ImGui frame, drawn on the calling thread: the settings window while the page is
    // open, each open menu, the modals and the toasts. The game frame's turn (frameTurn) or the
    // interface thread calls it; so may a benchmark that stands in for them.
    void drawFrame();
    // The game frame's turn for the interface: in lock-step, one frame drawn here; free-running,
    // nothing (the interface thread draws its own).
    void frameTurn();
    // Runs work that reads or operates the interface between two of its frames: on the game
    // thread in lock-step, on the interface thread (taking turns with the game for each of its
    // frames) when free-running. Commands that use the driver run through it.
    void onUiThread(const std::function<void()>& work);
    // Whether such work runs now: its frames are the work's alone (a window holds the player's
    // input back meanwhile).
    bool operating() const { return operating_ > 0; }
    // Whether the caller does the interface's work now: the interface thread when free-running,
    // the game thread while it draws a lock-step frame.
    bool onInterfaceThread() const;
    // Whether the interface draws on a thread of its own, its frames not taking turns with the
    // game's.
    bool freeRunning() const { return threadMode_ == UiThreadMode::freeRunning; }
    // Free-running: an actor that operates the interface on its thread, in place of its plain
    // frames, until cleared (an empty function). Each of its driver's steps draws one frame.
    // Returns once an action of the actor before begun has ended.
    void setActor(std::function<void()> actor);
    // Keeps the interface thread between frames while held (an empty lock in lock-step, where
    // no such thread runs).
    std::unique_lock<std::mutex> holdFrames();
    pluginsdk::detail::ModalObject* createModal(std::string title);
    // A toast as the game shows it: stacked with the others (the newest five) in the bottom-left
    // corner of every frame, and so of pictures, for its duration in virtual seconds; a long text
    // wraps before the settings page's edge.
    void showToast(std::string title, std::string text, float seconds);
    // Stacks the toasts upwards from (left, bottom) instead, each width wide with its text
    // wrapped: a place where they cover nothing the player uses (display units).
    void placeToasts(float left, float bottom, float width);

    // ---- Settings page and menus ----
    void setPageOpen(bool open);
    // Moves and sizes the settings window at its next frame (in display units); the player may
    // move it again.
    void placePage(float x, float y, float width, float height);
    // "openmenu" and "togglemenu": false, with a console line, when no menu has that id.
    bool openMenu(std::string_view id);
    bool toggleMenu(std::string_view id);
    bool menuOpen() const;
    // As a loader routes input: to Dear ImGui while the page is open or an open menu wants it.
    bool takesInput();
    // As a loader shows the cursor: while the page or a menu that is no overlay is open.
    bool showsCursor();

    // ---- Modals ----
    // Titles of the modals on screen, oldest first.
    std::vector<std::string> modalsShown() const;
    // The Dear ImGui window of the oldest modal on screen, or empty.
    std::string oldestModalWindow() const;

    // ---- Dear ImGui ----
    ImGuiContext* context() const { return context_; }
    // Operates widgets of the settings window (others by name); each frame advances the host.
    UiDriver& driver() { return *driver_; }

private:
    void registerCommands();
    void drawSettingsWindow();
    void drawModals();
    void drawToasts();
    // Virtual seconds of one game frame: at the frame rate, or at the default rate when the host
    // draws no frames as time passes (a rate that is not positive).
    double framePeriod() const;
    void advanceOneFrame();
    // One step of the driver: a game frame and its interface frame, wherever the driver runs.
    void driverStep();

    Console& console_;
    Clock& clock_;
    const UiThreadMode threadMode_;
    const double threadFrameRate_;
    ImFontAtlas* fonts_ = nullptr;  // lent while the context lives (ui/font_atlases.h)
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<UiDriver> driver_;
    PluginSettingsWindow* page_ = nullptr;
    PluginWindow* window_ = nullptr;
    std::string pageTitle_;
    std::string menuId_;
    bool pageOpen_ = false;
    bool pageRaise_ = false;  // uncollapse and focus the page at its next frame
    struct PagePlace {
        float x, y, width, height;
    };
    std::optional<PagePlace> pagePlace_;
    bool menuOpen_ = false;
    std::atomic<int> framesDrawn_ = 0;
    std::atomic<int> operating_ = 0;
    // What the game thread changes and the interface thread reads between or in its frames:
    // pageOpen_, pageRaise_, pagePlace_, menuOpen_, modals_ and each modal, toasts_, toastPlace_.
    // Never held while the plugin's code runs.
    mutable std::mutex state_;
    double lastFrameTime_ = 0.0;
    std::vector<std::unique_ptr<Modal>> modals_;
    struct Toast {
        std::string title;
        std::string text;
        double until = 0.0;
    };
    std::vector<Toast> toasts_;
    struct ToastPlace {
        float left, bottom, width;
    };
    std::optional<ToastPlace> toastPlace_;
    std::unique_ptr<UiThread> thread_;  // last: it draws with everything above
};

}  // namespace host

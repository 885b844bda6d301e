#pragma once
// The window's mouse and keyboard, queued between the thread that reads the window's events and
// the interface thread that draws Dear ImGui's frames. Each frame takes the oldest events, as many
// as it can without one undoing another: a key or button pressed and released before a frame
// comes in two frames, text typed after Enter waits for the frame after it, so no press is lost
// and lines typed quickly stay apart however slowly the frames come. Positions are in the
// display's units, as the window's layout was when the event came.

#include <SDL2/SDL_events.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

struct ImGuiIO;

namespace host::render {

class InputQueue {
public:
    // Maps a point of the window to the display, as the window is laid out at the moment.
    using ToDisplay = std::function<void(float& x, float& y)>;

    // Keeps what the interface uses of an event (mouse, wheel, keys, text); false for the others.
    bool push(const SDL_Event& event, const ToDisplay& toDisplay);
    // Gives the oldest events the frame can take to Dear ImGui's input state.
    void feed(ImGuiIO& io);
    bool empty() const;
    // Text waits through the next frames that take events: a text field that takes the keyboard
    // in the frame after the next would lose it.
    void holdText(int frames);
    // Mouse presses wait through the next frames that take events: a text field that takes the
    // keyboard in the next frame would take a press with it, lost to the widget clicked.
    void holdPresses(int frames);

private:
    enum class Kind { Move, Button, Wheel, Key, Text };
    struct Event {
        Kind kind = Kind::Move;
        float x = 0, y = 0;  // Move and Button: the point (outside the window: -FLT_MAX); Wheel
        int code = 0;        // Button: its number; Key: the scancode
        int imguiKey = -1;   // Key: Dear ImGui's number of the key, when it has one
        bool down = false;
        bool editing = false;  // Key: a key that is no character (Enter, arrows, Backspace...)
        SDL_Keymod mods = KMOD_NONE;
        std::string text;
    };

    mutable std::mutex mutex_;
    std::deque<Event> events_;
    int textHeld_ = 0;     // frames in which text waits
    int pressesHeld_ = 0;  // frames in which mouse presses wait
};

}  // namespace host::render

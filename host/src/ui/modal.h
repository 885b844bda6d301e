#pragma once
// A modal message box the plugin built: a title, a body and buttons. Shown, it is a transcript
// line and a small window in the middle of the screen; it stays until one of its buttons is
// pressed, which closes it and runs that button's callback.
// The plugin builds and shows it on the game thread while the interface thread draws it: its
// state is under the interface's state lock, which the calls from the plugin take, and which the
// interface holds around draw() and the accessors.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/services.h"
#include "pluginsdk/detail/objects.h"

namespace host {

class Modal : public pluginsdk::detail::ModalObject {
public:
    Modal(Console& console, std::mutex& state, std::string title, int number);

    void addButton(std::string text, bool isCancel, std::function<void()> onClick) override;
    void setBody(std::string body) override;
    void show() override;

    bool shown() const { return shown_; }
    const std::string& title() const { return title_; }
    // The Dear ImGui window's name: the title, kept apart from other modals of the same title.
    const std::string& windowName() const { return windowName_; }
    // Draws the window while shown, in front of every other window, with a line that says how
    // many modals wait behind it when some do; the index of the button pressed in this frame.
    std::optional<std::size_t> draw(float displayWidth, float displayHeight, int waiting = 0);
    // Closes the modal as if the button had been pressed: a transcript line, then its callback
    // (run without the state lock, which press takes itself).
    void press(std::size_t button);
    // Forgets the callbacks: they are code of a plugin that is going away.
    void dropCallbacks();

private:
    struct Button {
        std::string text;
        bool isCancel = false;
        std::function<void()> onClick;
    };

    Console& console_;
    std::mutex& state_;
    std::string title_;
    std::string windowName_;
    std::string body_;
    std::vector<Button> buttons_;
    bool shown_ = false;
};

}  // namespace host

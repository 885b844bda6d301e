/*
 * Keeps a message box's text and buttons, and turns a press into a transcript line and a callback.
 * The plugin fills and shows it, draw() reports which button was hit without acting on it, and the
 * caller hands that index to press() once it has let go of the state lock.
 */
#include "ui/modal.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace host {

// Dear ImGui displays only what precedes "##" but identifies the window by the whole string: title
// "Quit" with number 2 gives "Quit##modal2", shown as "Quit".
Modal::Modal(Console& console, std::mutex& state, std::string title, int number)
    : console_(console),
      state_(state),
      title_(std::move(title)),
      windowName_(title_ + "##modal" + std::to_string(number)) {}

void Modal::addButton(std::string text, bool isCancel, std::function<void()> onClick) {
    const std::lock_guard lock(state_);
    buttons_.push_back({std::move(text), isCancel, std::move(onClick)});
}

void Modal::setBody(std::string body) {
    const std::lock_guard lock(state_);
    body_ = std::move(body);
}

void Modal::show() {
    const std::lock_guard lock(state_);
    if (shown_) {
        return;
    }
    shown_ = true;
    // Buttons "Yes" and "No", the second a cancel button, give "[Yes] [No (cancel)]".
    std::string buttons;
    for (const Button& button : buttons_) {
        buttons +=
            (buttons.empty() ? "[" : " [") + button.text + (button.isCancel ? " (cancel)]" : "]");
    }
    console_.addLine(LineKind::Modal, title_ + " | " + body_ + " | " + buttons);
}

std::optional<std::size_t> Modal::draw(float displayWidth, float displayHeight, int waiting) {
    if (!shown_) {
        return std::nullopt;
    }
    // The pivot of one half centres the window whatever size its contents give it.
    ImGui::SetNextWindowPos(ImVec2(displayWidth / 2, displayHeight / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    std::optional<std::size_t> pressed;
    if (ImGui::Begin(windowName_.c_str(), nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings)) {
        // Clicks reach it even where another window lies, which it would otherwise be behind.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::TextUnformatted(body_.c_str());
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (i > 0) {
                ImGui::SameLine();
            }
            if (ImGui::Button(buttons_[i].text.c_str())) {
                pressed = i;
            }
        }
        if (waiting > 0) {
            ImGui::TextDisabled("%d more %s after this one", waiting,
                                waiting == 1 ? "message" : "messages");
        }
    }
    // Dear ImGui needs End() even when Begin() returned false.
    ImGui::End();
    return pressed;
}

void Modal::press(std::size_t button) {
    std::function<void()> onClick;
    {
        const std::lock_guard lock(state_);
        // The lock was free since draw(), so the state is checked again; a second press of a
        // closed modal does nothing.
        if (!shown_ || button >= buttons_.size()) {
            return;
        }
        shown_ = false;
        console_.addLine(LineKind::Modal, title_ + " | closed with " + buttons_[button].text);
        // Copied, not moved, so the button still works if the modal is shown again.
        onClick = buttons_[button].onClick;
    }
    // Run unlocked because the callback may call show() or setBody(), which take the same
    // non-recursive mutex.
    if (onClick) {
        onClick();
    }
}

// Takes no lock itself: Ui::detach already holds it.
void Modal::dropCallbacks() {
    for (Button& button : buttons_) {
        button.onClick = nullptr;
    }
}

}  // namespace host

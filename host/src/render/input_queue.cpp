#include "render/input_queue.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <set>

namespace host::render {

namespace {

// Dear ImGui's number of the keys it knows (the host's key map numbers them as Dear ImGui does).
int imguiKeyOf(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_TAB:
            return ImGuiKey_Tab;
        case SDL_SCANCODE_LEFT:
            return ImGuiKey_LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return ImGuiKey_RightArrow;
        case SDL_SCANCODE_UP:
            return ImGuiKey_UpArrow;
        case SDL_SCANCODE_DOWN:
            return ImGuiKey_DownArrow;
        case SDL_SCANCODE_PAGEUP:
            return ImGuiKey_PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return ImGuiKey_PageDown;
        case SDL_SCANCODE_HOME:
            return ImGuiKey_Home;
        case SDL_SCANCODE_END:
            return ImGuiKey_End;
        case SDL_SCANCODE_INSERT:
            return ImGuiKey_Insert;
        case SDL_SCANCODE_DELETE:
            return ImGuiKey_Delete;
        case SDL_SCANCODE_BACKSPACE:
            return ImGuiKey_Backspace;
        case SDL_SCANCODE_SPACE:
            return ImGuiKey_Space;
        case SDL_SCANCODE_RETURN:
            return ImGuiKey_Enter;
        case SDL_SCANCODE_ESCAPE:
            return ImGuiKey_Escape;
        case SDL_SCANCODE_KP_ENTER:
            return ImGuiKey_KeyPadEnter;
        case SDL_SCANCODE_A:
            return ImGuiKey_A;
        case SDL_SCANCODE_C:
            return ImGuiKey_C;
        case SDL_SCANCODE_V:
            return ImGuiKey_V;
        case SDL_SCANCODE_X:
            return ImGuiKey_X;
        case SDL_SCANCODE_Y:
            return ImGuiKey_Y;
        case SDL_SCANCODE_Z:
            return ImGuiKey_Z;
        default:
            return -1;
    }
}

}  // namespace

bool InputQueue::push(const SDL_Event& event, const ToDisplay& toDisplay) {
    Event queued;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            queued.kind = Kind::Move;
            queued.x = static_cast<float>(event.motion.x);
            queued.y = static_cast<float>(event.motion.y);
            toDisplay(queued.x, queued.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button < SDL_BUTTON_LEFT || event.button.button > SDL_BUTTON_X2) {
                return false;
            }
            queued.kind = Kind::Button;
            queued.x = static_cast<float>(event.button.x);
            queued.y = static_cast<float>(event.button.y);
            toDisplay(queued.x, queued.y);
            // Dear ImGui numbers left, right and middle 0, 1, 2; SDL left, middle, right.
            queued.code = event.button.button == SDL_BUTTON_MIDDLE  ? 2
                          : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                    : event.button.button - 1;
            queued.down = event.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_MOUSEWHEEL:
            queued.kind = Kind::Wheel;
            queued.x = static_cast<float>(event.wheel.x);
            queued.y = static_cast<float>(event.wheel.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            queued.kind = Kind::Key;
            queued.code = event.key.keysym.scancode;
            queued.imguiKey = imguiKeyOf(event.key.keysym.scancode);
            queued.down = event.type == SDL_KEYDOWN;
            queued.mods = static_cast<SDL_Keymod>(event.key.keysym.mod);
            const bool character =
                queued.imguiKey == ImGuiKey_Space ||
                (queued.imguiKey >= ImGuiKey_A && (queued.mods & KMOD_CTRL) == 0);
            queued.editing = queued.imguiKey >= 0 && !character;
            break;
        }
        case SDL_TEXTINPUT:
            queued.kind = Kind::Text;
            queued.text = event.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_LEAVE) {
                return false;
            }
            queued.kind = Kind::Move;
            queued.x = queued.y = -FLT_MAX;
            break;
        default:
            return false;
    }
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(queued));
    return true;
}

void InputQueue::feed(ImGuiIO& io) {
    const std::lock_guard lock(mutex_);
    const int textHeld = textHeld_;
    textHeld_ = std::max(0, textHeld_ - 1);
    const int pressesHeld = pressesHeld_;
    pressesHeld_ = std::max(0, pressesHeld_ - 1);
    std::set<int> keysChanged, buttonsChanged;
    bool edited = false;       // an editing key went down in this frame
    bool editingKeys = false;  // an editing key went down or up in this frame
    for (; !events_.empty(); events_.pop_front()) {
        const Event& event = events_.front();
        bool takes = true;
        switch (event.kind) {
            case Kind::Move:
                // After a press or release the pointer stays where it was for this frame.
                takes = buttonsChanged.empty();
                if (takes) {
                    io.MousePos = ImVec2(event.x, event.y);
                }
                break;
            case Kind::Button:
                takes =
                    !(event.down && pressesHeld > 0) && buttonsChanged.insert(event.code).second;
                if (takes) {
                    io.MousePos = ImVec2(event.x, event.y);
                    io.MouseDown[event.code] = event.down;
                }
                break;
            case Kind::Wheel:
                io.MouseWheelH += event.x;
                io.MouseWheel += event.y;
                break;
            case Kind::Key:
                // A key changes once a frame; one editing key a frame, since a text field reads
                // them in its own order and not in the order they came.
                takes =
                    !keysChanged.contains(event.code) && !(edited && event.editing && event.down);
                if (takes) {
                    keysChanged.insert(event.code);
                    edited = edited || (event.editing && event.down);
                    editingKeys = editingKeys || event.editing;
                    if (event.imguiKey >= 0) {
                        io.KeysDown[event.imguiKey] = event.down;
                    }
                    io.KeyCtrl = (event.mods & KMOD_CTRL) != 0;
                    io.KeyShift = (event.mods & KMOD_SHIFT) != 0;
                    io.KeyAlt = (event.mods & KMOD_ALT) != 0;
                    io.KeySuper = (event.mods & KMOD_GUI) != 0;
                }
                break;
            case Kind::Text:
                // A text field takes the frame's characters before its keys: text typed after
                // Enter or Backspace waits for a frame of its own. After Enter the console line
                // takes the keyboard back only in the frame after the one that ran the line, the
                // frame of Enter's release: the text waits past that too.
                takes = !editingKeys && textHeld == 0;
                if (takes) {
                    io.AddInputCharactersUTF8(event.text.c_str());
                }
                break;
        }
        if (!takes) {
            return;
        }
    }
}

void InputQueue::holdText(int frames) {
    const std::lock_guard lock(mutex_);
    textHeld_ = std::max(textHeld_, frames);
}

void InputQueue::holdPresses(int frames) {
    const std::lock_guard lock(mutex_);
    pressesHeld_ = std::max(pressesHeld_, frames);
}

bool InputQueue::empty() const {
    const std::lock_guard lock(mutex_);
    return events_.empty();
}

}  // namespace host::render

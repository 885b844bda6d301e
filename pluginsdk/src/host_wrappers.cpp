// Handles to objects with behaviour of their own: each forwards to the host's implementation.

#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace detail = pluginsdk::detail;

namespace {

// Local to this source file. The address is cast without a check, so each caller tests
// memory_address first.
template <typename Object>
Object* as(std::uintptr_t address) {
    return reinterpret_cast<Object*>(address);
}

}  // namespace

// The plain test on memory_address makes a null handle a silent no-op: nothing is printed, counted
// or aborted, whatever PLUGINSDK_STRICT_HANDLES says. The other calls below follow the same rule.
void MatchmakingWrapper::SetPlaylistSelection(Playlist playlist, bool selected) {
    if (memory_address) {
        as<detail::MatchmakingObject>(memory_address)->setPlaylistSelection(playlist, selected);
    }
}

void MatchmakingWrapper::StartMatchmaking(PlaylistCategory category) {
    if (memory_address) {
        as<detail::MatchmakingObject>(memory_address)->startMatchmaking(category);
    }
}

void MatchmakingWrapper::CancelMatchmaking() {
    if (memory_address) {
        as<detail::MatchmakingObject>(memory_address)->cancelMatchmaking();
    }
}

void ModalWrapper::AddButton(std::string text, bool isCancelButton, std::function<void()> onClick) {
    if (memory_address) {
        // The moves hand over this call's own copies of the text and callback; on a null handle
        // both are destroyed unused.
        as<detail::ModalObject>(memory_address)
            ->addButton(std::move(text), isCancelButton, std::move(onClick));
    }
}

void ModalWrapper::SetBody(std::string body) {
    if (memory_address) {
        as<detail::ModalObject>(memory_address)->setBody(std::move(body));
    }
}

void ModalWrapper::ShowModal() {
    if (memory_address) {
        as<detail::ModalObject>(memory_address)->show();
    }
}

Vector2 CanvasWrapper::GetSize() const {
    // Without an object the size is a default-constructed Vector2, with no sign that the call was
    // skipped.
    return memory_address ? as<detail::CanvasObject>(memory_address)->size() : Vector2();
}

void CanvasWrapper::SetColor(LinearColor color) {
    if (memory_address) {
        as<detail::CanvasObject>(memory_address)->setColor(color);
    }
}

void CanvasWrapper::DrawLine(Vector2F start, Vector2F end) {
    if (memory_address) {
        // The final false marks the call without a chosen width; the overload with a width passes
        // true, even for 1.0f.
        as<detail::CanvasObject>(memory_address)->drawLine(start, end, 1.0f, false);
    }
}

void CanvasWrapper::DrawLine(Vector2F start, Vector2F end, float width) {
    if (memory_address) {
        as<detail::CanvasObject>(memory_address)->drawLine(start, end, width, true);
    }
}

Vector2F CanvasWrapper::ProjectF(Vector location) const {
    // A skipped projection returns a default Vector2F, so test the handle where a wrong screen
    // position matters.
    return memory_address ? as<detail::CanvasObject>(memory_address)->project(location)
                          : Vector2F();
}

// Handles whose calls act rather than read (matchmaking searches, modals, the canvas): each
// forwards to the host's implementation. A call through a null handle is a fault of the caller
// (see null_handle.h).

#include "null_handle.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

namespace detail = pluginsdk::detail;
using detail::live;

namespace {

// The cast checks nothing, so an address may only come here after live() has found it non-zero.
// live() compares with 0 alone: a handle whose object is gone passes it.
template <typename Object>
Object* as(std::uintptr_t address) {
    return reinterpret_cast<Object*>(address);
}

}  // namespace

// Shares the guard of the calls below: on a null handle live() aborts under
// PLUGINSDK_STRICT_HANDLES, and otherwise adds to the null-call count and the selection is
// dropped.
void MatchmakingWrapper::SetPlaylistSelection(Playlist playlist, bool selected) {
    if (live(memory_address, "MatchmakingWrapper", "SetPlaylistSelection")) {
        as<detail::MatchmakingObject>(memory_address)->setPlaylistSelection(playlist, selected);
    }
}

void MatchmakingWrapper::StartMatchmaking(PlaylistCategory category) {
    if (live(memory_address, "MatchmakingWrapper", "StartMatchmaking")) {
        as<detail::MatchmakingObject>(memory_address)->startMatchmaking(category);
    }
}

void MatchmakingWrapper::CancelMatchmaking() {
    if (live(memory_address, "MatchmakingWrapper", "CancelMatchmaking")) {
        as<detail::MatchmakingObject>(memory_address)->cancelMatchmaking();
    }
}

void ModalWrapper::AddButton(std::string text, bool isCancelButton, std::function<void()> onClick) {
    if (live(memory_address, "ModalWrapper", "AddButton")) {
        // The text and the callback are this call's own by-value copies, so they can be moved on
        // to the host. Neither may be read after this statement.
        as<detail::ModalObject>(memory_address)
            ->addButton(std::move(text), isCancelButton, std::move(onClick));
    }
}

void ModalWrapper::SetBody(std::string body) {
    if (live(memory_address, "ModalWrapper", "SetBody")) {
        as<detail::ModalObject>(memory_address)->setBody(std::move(body));
    }
}

void ModalWrapper::ShowModal() {
    if (live(memory_address, "ModalWrapper", "ShowModal")) {
        as<detail::ModalObject>(memory_address)->show();
    }
}

// On a null handle that does not abort, the result is a default-constructed Vector2, so code that
// scales or divides by the size must check the handle first.
Vector2 CanvasWrapper::GetSize() const {
    return live(memory_address, "CanvasWrapper", "GetSize")
               ? as<detail::CanvasObject>(memory_address)->size()
               : Vector2();
}

void CanvasWrapper::SetColor(LinearColor color) {
    if (live(memory_address, "CanvasWrapper", "SetColor")) {
        as<detail::CanvasObject>(memory_address)->setColor(color);
    }
}

// Passes width 1.0f with a last argument of false, where the overload below passes true.
// DrawLine(a, b) and DrawLine(a, b, 1.0f) therefore reach the host as different calls, and one
// cannot simply be written in terms of the other.
void CanvasWrapper::DrawLine(Vector2F start, Vector2F end) {
    if (live(memory_address, "CanvasWrapper", "DrawLine")) {
        as<detail::CanvasObject>(memory_address)->drawLine(start, end, 1.0f, false);
    }
}

void CanvasWrapper::DrawLine(Vector2F start, Vector2F end, float width) {
    if (live(memory_address, "CanvasWrapper", "DrawLine")) {
        as<detail::CanvasObject>(memory_address)->drawLine(start, end, width, true);
    }
}

// The default Vector2F of a null handle looks like an ordinary projected point; only the handle
// tells them apart.
Vector2F CanvasWrapper::ProjectF(Vector location) const {
    return live(memory_address, "CanvasWrapper", "ProjectF")
               ? as<detail::CanvasObject>(memory_address)->project(location)
               : Vector2F();
}

#pragma once
// The plugin's one toast style: every toast it shows has the texture "default", lasts 3.5 seconds
// and is 290 by 60; only its kind varies.

#include <cstdint>
#include <string>
#include <utility>

#include "pluginsdk/gamewrapper.h"

namespace ostrel {

// The toast types the plugin uses: a success (an award, a purchase, a refund, a reset) or a
// refused purchase.
enum class ToastKind : std::uint8_t { success = 1, refused = 3 };

inline void showToast(GameWrapper& game, std::string title, std::string text,
                      ToastKind kind = ToastKind::success) {
    game.Toast(std::move(title), std::move(text), "default", 3.5f, static_cast<std::uint8_t>(kind),
               290.0f, 60.0f);
}

}  // namespace ostrel

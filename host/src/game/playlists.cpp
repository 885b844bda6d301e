// Names of the game's playlist ids, and the ones a match plays in.

#include "host/playlists.h"

#include <algorithm>
#include <iterator>

namespace host {

namespace {

// Both isMatchPlaylist and describeMatchPlaylists read this list, so what is accepted and what the
// error text offers stay in step. Its order is the order of that text.
constexpr int kMatchPlaylists[] = {1, 2, 3, 4, 10, 11, 12, 13};

}  // namespace

// An unknown id gives an empty view, which describeGamePlaylist relies on. The names are literals,
// so a returned view stays valid for the whole run.
std::string_view gamePlaylistName(int id) {
    switch (id) {
        case 1:
            return "casual duels";
        case 2:
            return "casual doubles";
        case 3:
            return "casual standard";
        case 4:
            return "casual chaos";
        case 8:
            return "offline";
        case 10:
            return "competitive duels";
        case 11:
            return "competitive doubles";
        case 12:
            return "solo standard";
        case 13:
            return "competitive standard";
        case 19:
            return "training";
        case 21:
            return "custom training";
        case 24:
            return "custom map";
        default:
            return {};
    }
}

// For example, 10 becomes "10 (competitive duels)", while an id without a name, such as 99,
// becomes just "99".
std::string describeGamePlaylist(int id) {
    const std::string_view name = gamePlaylistName(id);
    return name.empty() ? std::to_string(id) : std::to_string(id) + " (" + std::string(name) + ")";
}

bool isMatchPlaylist(int id) {
    return std::find(std::begin(kMatchPlaylists), std::end(kMatchPlaylists), id) !=
           std::end(kMatchPlaylists);
}

std::string describeMatchPlaylists() {
    std::string text;
    const std::size_t count = std::size(kMatchPlaylists);
    for (std::size_t i = 0; i < count; ++i) {
        // No separator before the first entry, " or " before the last, and a comma between the
        // rest: "1 (casual duels), 2 (casual doubles)" and so on up to " or 13 (competitive
        // standard)".
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += describeGamePlaylist(kMatchPlaylists[i]);
    }
    return text;
}

}  // namespace host

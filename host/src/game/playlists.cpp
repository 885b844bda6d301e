#include "host/playlists.h"

namespace host {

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

std::string describeGamePlaylist(int id) {
    const std::string_view name = gamePlaylistName(id);
    return name.empty() ? std::to_string(id) : std::to_string(id) + " (" + std::string(name) + ")";
}

}  // namespace host

#pragma once
// Every playlist the plugin names, by the numbers the game gives them. There are two families:
// the id a running game reports for its playlist (GetPlaylistId), and the matchmaking playlists a
// search selects (Playlist).

#include <array>

#include "pluginsdk/wrapperstructs.h"

namespace ostrel::playlists {

inline constexpr int training = 19;
inline constexpr int customTraining = 21;
inline constexpr int customMaps = 24;

// Training and custom training: practice the game reports as no match at all, where a bought
// search may still be running.
constexpr bool isTrainingOrCustomTraining(int id) {
    return id == training || id == customTraining;
}

// Training and custom maps, where time earns at the training rate.
constexpr bool isTraining(int id) {
    return isTrainingOrCustomTraining(id) || id == customMaps;
}

// The competitive (ranked) playlists, and only these: wins count and streaks build here.
constexpr bool isCompetitive(int id) {
    return id == 10 || id == 11 || id == 13;
}

// The matchmaking playlists the shop sells a queue for.
inline constexpr Playlist casualDuels{2};
inline constexpr Playlist casualDoubles{1};
inline constexpr Playlist casualStandard{0};
inline constexpr Playlist competitiveDuels{6};
inline constexpr Playlist competitiveDoubles{5};
inline constexpr Playlist competitiveStandard{4};
inline constexpr PlaylistCategory casual{0};
inline constexpr PlaylistCategory competitive{1};

// Every playlist the shop might have selected before, cleared before one is selected: the six it
// sells and six more it never selects.
inline constexpr std::array<Playlist, 12> deselected{
    casualDuels,      casualDoubles,      casualStandard,      Playlist{3},
    competitiveDuels, competitiveDoubles, competitiveStandard, Playlist{12},
    Playlist{14},     Playlist{15},       Playlist{13},        Playlist{16},
};

}  // namespace ostrel::playlists

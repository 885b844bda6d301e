#pragma once
// Names of the game's playlist ids, as the simulated game uses them (a match's, freeplay's,
// training's playlist). The matchmaking's own numbering (Playlist) is another one: see
// matchmaking.h.

#include <string>
#include <string_view>

namespace host {

// "competitive doubles" for 11; empty for an id the simulator gives no name.
std::string_view gamePlaylistName(int id);
// "11 (competitive doubles)", or "7" for an id without a name.
std::string describeGamePlaylist(int id);
// Whether a match can be played in the playlist: the casual, competitive and solo standard ones.
bool isMatchPlaylist(int id);
// The match playlists described, for a refusal: "1 (casual duels), ... or 13 (competitive
// standard)".
std::string describeMatchPlaylists();

}  // namespace host

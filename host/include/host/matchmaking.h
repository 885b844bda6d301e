#pragma once
// The game's matchmaking: which playlists are selected, whether a search runs. Starting and
// cancelling a search run the game functions the plugin hooks, as the game would.

#include "pluginsdk/detail/objects.h"

namespace host {

class Host;

class Matchmaking {
public:
    explicit Matchmaking(Host& host);
    ~Matchmaking();
    // The object behind GameWrapper::GetMatchmakingWrapper.
    pluginsdk::detail::MatchmakingObject* object();

private:
    Host& host_;
};

}  // namespace host

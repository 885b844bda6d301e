#include "host/matchmaking.h"

namespace host {

Matchmaking::Matchmaking(Host& host) : host_(host) {}
Matchmaking::~Matchmaking() = default;
pluginsdk::detail::MatchmakingObject* Matchmaking::object() { return nullptr; }

}  // namespace host

#include "Ostrel.h"

// Placeholder until the matchmaking gate lands.
void Ostrel::QueueForMatch(Playlist, PlaylistCategory) {}
void Ostrel::onMatchmakingStarted() {}
void Ostrel::onSearchCancelled() {}

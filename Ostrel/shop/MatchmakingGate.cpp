// The matchmaking gate: a search goes through only when the shop sold it (or it was let through by
// hand); any other search is cancelled half a second later and explained with a modal. Cancelling
// a search gives back the price of the last competitive queue bought.

#include <array>

#include "Ostrel.h"
#include "economy/Saturating.h"
#include "history/History.h"
#include "logging/logging.h"

namespace {

// Every playlist the shop might have selected before, cleared before one is selected.
constexpr std::array<Playlist, 12> deselectedPlaylists{
    Playlist{2}, Playlist{1},  Playlist{0},  Playlist{3},  Playlist{6},  Playlist{5},
    Playlist{4}, Playlist{12}, Playlist{14}, Playlist{15}, Playlist{13}, Playlist{16},
};

// Selects exactly one playlist and starts the game's search for it; false when the game offers
// no matchmaking to start it with.
bool startSearch(Ostrel& plugin, Playlist playlist, PlaylistCategory category) {
    MatchmakingWrapper matchmaking = plugin.gameWrapper->GetMatchmakingWrapper();
    if (!matchmaking) {
        LOG("Matchmaking wrapper was null in QueueForMatch");
        return false;
    }
    for (Playlist other : deselectedPlaylists) {
        matchmaking.SetPlaylistSelection(other, false);
    }
    matchmaking.SetPlaylistSelection(playlist, true);
    matchmaking.StartMatchmaking(category);
    return true;
}

// Undoes a search the shop did not sell and tells the player why.
void refuseSearch(Ostrel& plugin) {
    // Without matchmaking there is no search to cancel; the player is still told why.
    if (MatchmakingWrapper matchmaking = plugin.gameWrapper->GetMatchmakingWrapper()) {
        matchmaking.CancelMatchmaking();
    } else {
        LOG("Matchmaking wrapper was null when refusing a search");
    }

    ModalWrapper modal = plugin.gameWrapper->CreateModal("Queueing not allowed");
    modal.AddButton("OK", true, {});
    modal.SetBody(
        "Queueing with the main menu is disabled while using Ostrel. Please purchase a queue via "
        "the Ostrel menu.");
    modal.ShowModal();

    plugin.queueAllowed = false;
}

}  // namespace

void Ostrel::QueueForMatch(Playlist playlist, PlaylistCategory category) {
    // Set before the step is handed over, so the start hook it causes already sees it.
    queueAllowed = true;
    searchStepPending = true;
    gameWrapper->Execute(guarded<GameWrapper*>([playlist, category](Ostrel& self, GameWrapper*) {
        self.searchStepPending = false;
        // A search that cannot start gives the price back as a cancelled one does.
        if (!startSearch(self, playlist, category)) {
            self.onSearchCancelled();
        }
    }));
}

void Ostrel::onMatchmakingStarted() {
    if (queueAllowed) {
        DEBUGLOG("Queueing is allowed, continuing");
        return;
    }
    // The game's search runs on meanwhile; once armed, the refusal always runs to its end.
    gameWrapper->SetTimeout(guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) {
                                self.gameWrapper->Execute(self.guarded<GameWrapper*>(
                                    [](Ostrel& plugin, GameWrapper*) { refuseSearch(plugin); }));
                            }),
                            0.5f);
}

void Ostrel::onSearchCancelled() {
    queueAllowed = false;
    CVarWrapper points = cvarManager->getCvar("ostrel_points");
    if (!points) {
        LOG("Points cvar not found!");
        return;
    }
    const ostrel::history::Attribution attributed(history, ostrel::history::Source::Refund);
    points.setValue(ostrel::saturatingAdd(points.getIntValue(), refundAmount));
    // While the plugin is being unloaded the host reports no changes: the storage catches up.
    if (persistentStorage) {
        persistentStorage->takeUnreportedChange("ostrel_points");
    }
    if (refundAmount > 0) {
        gameWrapper->Toast("Queue cancelled",
                           "You've been refunded " + std::to_string(refundAmount) +
                               " points for cancelling the queue",
                           "default", 3.5f, 1, 290.0f, 60.0f);
    }
    refundAmount = 0;
}

// The host drops a plugin's pending steps with it: a search bought in the last frame before an
// unload never starts, and gives its price back as a search that cannot start does.
void Ostrel::giveBackUnstartedSearch() {
    if (!searchStepPending) {
        return;
    }
    searchStepPending = false;
    LOG("A bought search was never started: its price goes back");
    onSearchCancelled();
}

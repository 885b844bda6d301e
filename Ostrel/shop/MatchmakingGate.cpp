// The matchmaking gate: a search goes through only when the shop sold it (or it was let through by
// hand); any other search is cancelled half a second later and explained with a modal. Cancelling
// a search gives back the price of the last competitive queue bought.

#include <array>

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Saturating.h"
#include "game/Playlists.h"
#include "gui/Toasts.h"
#include "history/History.h"
#include "logging/logging.h"
#include "shop/SearchNotStartedTexts.h"

namespace {

// Selects exactly one playlist and starts the game's search for it; false when the game offers
// no matchmaking to start it with.
bool startSearch(Ostrel& plugin, Playlist playlist, PlaylistCategory category) {
    MatchmakingWrapper matchmaking = plugin.gameWrapper->GetMatchmakingWrapper();
    if (!matchmaking) {
        LOG("Matchmaking wrapper was null in QueueForMatch");
        return false;
    }
    for (Playlist other : ostrel::playlists::deselected) {
        matchmaking.SetPlaylistSelection(other, false);
    }
    matchmaking.SetPlaylistSelection(playlist, true);
    matchmaking.StartMatchmaking(category);
    return true;
}

// Undoes a search the shop did not sell and tells the player why. A queue bought (or let through
// by hand) while the refusal waited started a search of its own in place of the refused one: that
// search is the player's, so the refusal is dropped rather than cancel it.
void refuseSearch(Ostrel& plugin) {
    if (plugin.queueAllowed) {
        DEBUGLOG("Queueing was allowed since the search started, not refusing it");
        return;
    }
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

    plugin.disallowQueue();
}

}  // namespace

void Ostrel::QueueForMatch(Playlist playlist, PlaylistCategory category) {
    // Set before the step is handed over, so the start hook it causes already sees it.
    allowQueue();
    searchStepPending = true;
    searchDailyUse.reset();  // a casual queue's action names its own right after this call
    gameWrapper->Execute(guarded<GameWrapper*>([playlist, category](Ostrel& self, GameWrapper*) {
        self.searchStepPending = false;
        // A search that cannot start gives back what it cost. Inside an online match the game
        // starts none.
        if (self.gameWrapper->IsInOnlineGame()) {
            LOG("No search can start inside an online match");
            self.giveBackSearchNotStarted();
        } else if (!startSearch(self, playlist, category)) {
            self.giveBackSearchNotStarted();
        }
        self.searchDailyUse.reset();
    }));
}

void Ostrel::onMatchmakingStarted() {
    if (queueAllowed) {
        DEBUGLOG("Queueing is allowed, continuing");
        return;
    }
    // The game's search runs on meanwhile; once armed, the refusal runs unless a queue is bought
    // or let through before it comes.
    gameWrapper->SetTimeout(guarded<GameWrapper*>([](Ostrel& self, GameWrapper*) {
                                self.gameWrapper->Execute(self.guarded<GameWrapper*>(
                                    [](Ostrel& plugin, GameWrapper*) { refuseSearch(plugin); }));
                            }),
                            0.5f);
}

void Ostrel::onSearchCancelled() {
    if (!refundPrice()) {
        return;
    }
    if (refundAmount > 0) {
        ostrel::showToast(*gameWrapper, "Queue cancelled",
                          "You've been refunded " + std::to_string(refundAmount) +
                              " points for cancelling the queue");
    }
    clearRefund();
}

// The permission goes and the armed price is added back to the balance, as a refund in the
// history; false, with the balance untouched, when the points variable is missing.
bool Ostrel::refundPrice() {
    disallowQueue();
    CVarWrapper points = ostrel::findCvar(*cvarManager, ostrel::cvars::points);
    if (!points) {
        return false;
    }
    const ostrel::history::Attribution attributed(history, ostrel::history::Source::Refund);
    points.setValue(ostrel::saturatingAdd(points.getIntValue(), refundAmount));
    // While the plugin is being unloaded the host reports no changes: the storage catches up
    // here, while the refund is still named, so the history records it as one.
    if (persistentStorage) {
        persistentStorage->takeUnreportedChange(ostrel::cvars::points);
    }
    return true;
}

// ---- The gate's state ---------------------------------------------------------------------------

void Ostrel::allowQueue() {
    queueAllowed = true;
}

void Ostrel::disallowQueue() {
    queueAllowed = false;
}

void Ostrel::setRefund(std::int32_t amount) {
    refundAmount = amount;
}

void Ostrel::clearRefund() {
    refundAmount = 0;
}

void Ostrel::setSearchDailyUse(const std::string& counter, const char* name) {
    searchDailyUse = DailyUse{&counter, name};
}

// As a cancel does, the permission goes and the armed price comes back; the casual queue's use of
// the day comes back too, since no search was had for it.
void Ostrel::giveBackSearchNotStarted() {
    const std::int32_t refund = refundAmount;
    if (!refundPrice()) {
        return;
    }
    const char* casualQueue = nullptr;
    if (searchDailyUse) {
        if (CVarWrapper counter = cvarManager->getCvar(*searchDailyUse->counter)) {
            // A daily reset since the purchase already gave it back.
            if (const int used = counter.getIntValue(); used > 0) {
                counter.setValue(used - 1);
                casualQueue = searchDailyUse->name;
            }
        }
    }
    if (persistentStorage && searchDailyUse) {
        persistentStorage->takeUnreportedChange(*searchDailyUse->counter);
    }
    if (refund > 0 || casualQueue != nullptr) {
        ostrel::showToast(*gameWrapper, ostrel::shop::searchNotStartedTitle,
                          ostrel::shop::searchNotStartedText(refund, casualQueue));
    }
    clearRefund();
    searchDailyUse.reset();
}

// The host drops a plugin's pending steps with it: a search bought in the last frame before an
// unload never starts, and gives its price back as a search that cannot start does.
void Ostrel::giveBackUnstartedSearch() {
    if (!searchStepPending) {
        return;
    }
    searchStepPending = false;
    LOG("A bought search was never started: its price goes back");
    giveBackSearchNotStarted();
}

// Match result rewards: ranked wins, the win streak and its bonus, and the per-match flags.

#include "CvarLookup.h"
#include "Ostrel.h"
#include "SettingsVariables.h"
#include "economy/Awards.h"
#include "economy/Saturating.h"
#include "game/Playlists.h"
#include "logging/logging.h"

namespace {

// Freeplay, training, custom training or a replay, as the game reports it; false when the game
// does not say (no game state or playlist yet).
bool outsideAnyMatch(GameWrapper& game) {
    if (game.IsInFreeplay() || game.IsInCustomTraining() || game.IsInReplay()) {
        return true;
    }
    ServerWrapper state = game.GetCurrentGameState();
    PlaylistWrapper playlist = state ? state.GetPlaylist() : PlaylistWrapper();
    return playlist && ostrel::playlists::isTrainingOrCustomTraining(playlist.GetPlaylistId());
}

constexpr int blueTeam = 0;
constexpr int orangeTeam = 1;

}  // namespace

void Ostrel::onMatchEnded(ServerWrapper server) {
    if (!server) {
        LOG("Server was null in onMatchEnded");
        return;
    }
    disallowQueue();

    PlaylistWrapper playlist = server.GetPlaylist();
    if (!playlist) {
        LOG("Playlist was null in onMatchEnded");
        return;
    }
    if (!ostrel::playlists::isCompetitive(playlist.GetPlaylistId())) {
        DEBUGLOG("Not in competitive, not awarding points");
        return;
    }

    TeamList teams = server.GetTeams();
    if (teams.Count() != 2) {
        LOG("Teams count was not 2 in onMatchEnded");
        return;
    }
    TeamWrapper blue = teams.Get(blueTeam);
    TeamWrapper orange = teams.Get(orangeTeam);
    if (!blue || !orange) {
        LOG("Blue or orange team was null in onMatchEnded");
        return;
    }
    const int blueScore = blue.GetScore();
    const int orangeScore = orange.GetScore();

    PlayerControllerWrapper player = gameWrapper->GetPlayerController();
    if (!player) {
        LOG("PlayerControllerWrapper is null in onMatchEnded");
        return;
    }
    PriWrapper pri = player.GetPRI();
    if (!pri) {
        LOG("PRIWrapper is null in onMatchEnded");
        return;
    }
    const int playerTeam = pri.GetTeamNum();

    CVarWrapper streak = ostrel::findCvar(*cvarManager, ostrel::cvars::winStreak);
    if (!streak) {
        return;
    }

    // A tie goes to orange.
    const int winningTeam = blueScore <= orangeScore ? orangeTeam : blueTeam;
    const bool won = playerTeam == winningTeam;
    if (won) {
        const int earlierStreak = streak.getIntValue();
        awardPoints(250, ostrel::awards::rankedWin, false);
        if (earlierStreak >= 2) {
            awardPoints(500, ostrel::awards::streakBonus, false);
        }
        streak.setValue(ostrel::saturatingAdd(earlierStreak, 1));
    } else {
        streak.setValue(0);
    }
    didJustWin = won;
}

void Ostrel::onMatchTeardown() {
    // A destroyed game event plays nothing back: a replay left before its end stops here.
    inReplayPlayback = false;
    DEBUGLOG("GameEvent_Soccar_TA destroyed, didJustWin is {}, gamePlayedWasCompetitive is {}",
             didJustWin, gamePlayedWasCompetitive);
    // A competitive match that ends without a recorded win (lost or left) breaks the streak.
    if (!didJustWin && gamePlayedWasCompetitive) {
        CVarWrapper streak = ostrel::findCvar(*cvarManager, ostrel::cvars::winStreak);
        if (!streak) {
            return;
        }
        streak.setValue(0);
    }
    disallowQueue();
    didJustWin = false;
    gamePlayedWasCompetitive = false;
}

void Ostrel::onMatchStart() {
    // A match uses the bought queue up, so its refund goes. Teams begin play in freeplay and
    // training too, where a bought search may still be running: the refund stays only where the
    // game says plainly that the player is not in a match, since an online match still loading
    // may not yet say that it is online.
    if (!outsideAnyMatch(*gameWrapper)) {
        clearRefund();
    }
    ServerWrapper state = gameWrapper->GetCurrentGameState();
    if (!state) {
        LOG("Server was null in PostBeginPlay");
        return;
    }
    PlaylistWrapper playlist = state.GetPlaylist();
    if (!playlist) {
        LOG("Playlist was null in PostBeginPlay");
        return;
    }
    gamePlayedWasCompetitive = ostrel::playlists::isCompetitive(playlist.GetPlaylistId());
    DEBUGLOG("Joining a {} match!", gamePlayedWasCompetitive ? "competitive" : "non-competitive");
}

#pragma once
// The small model of the game that the plugin observes: the main menu, freeplay, training and
// custom training, replays, online and offline matches. Each change runs the game functions the
// plugin may hook, in the order and at the moments the game would run them.
//
// Every change is also a console command ("sim_menu", "sim_match 10", "sim_goal blue self 800
// 100", ...) registered by the constructor; the methods below are what those commands call. A
// change that cannot happen in the current state prints one console line and changes nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/services.h"
#include "pluginsdk/detail/objects.h"

namespace host {

// Where the player is.
enum class GameMode {
    Menu,            // no game state at all
    Freeplay,        // an offline game on its own
    OfflineGame,     // training playlists and custom maps, in any playlist
    CustomTraining,  // a training pack of a fixed number of rounds
    Replay,          // watching a recorded match
    Match,           // online or offline, two teams
};

// Who scored a goal in a match, as seen from the local player.
enum class Scorer { Self, Mate, Opponent };

// The lookups that can be made to come back empty, so the plugin's failure paths can be played.
enum class Breakage {
    GameState,    // no current game state, and functions run on it get a null caller
    Playlist,     // the game state has no playlist
    Teams,        // the game state lists one team instead of two
    OrangeTeam,   // the game state lists two teams, the orange entry null
    Controller,   // no local player controller
    Pri,          // the controller has no replication info
    Training,     // no custom training data
    BlueTeam,     // the game state lists two teams, the blue entry null
    Matchmaking,  // no matchmaking wrapper
};
inline constexpr int kBreakageCount = 9;
// Each breakage's word in "sim_break WORD", in the order of the enumeration.
inline constexpr const char* kBreakageNames[kBreakageCount] = {
    "gamestate", "playlist", "teams", "orange",     "controller",
    "pri",       "training", "blue",  "matchmaking"};

// The stat events of a match other than goals, each with the game's event name.
enum class StatEvent { Save, EpicSave, Shot, Assist, Demolition };
inline constexpr int kStatEventCount = 5;
// Each event's word in "sim_stat WORD" and its name in the game, in the order of the enumeration.
inline constexpr const char* kStatEventWords[kStatEventCount] = {"save", "epicsave", "shot",
                                                                 "assist", "demolition"};
inline constexpr const char* kStatEventNames[kStatEventCount] = {"Save", "EpicSave", "Shot",
                                                                 "Assist", "Demolish"};

// What happens to a goal's replay: watched to its end, skipped, or the player leaves the match
// while it plays (its playback then never ends). A watched replay lasts the goal replay length
// (setGoalReplayLength); while it plays the game reports a replay, and it can still be skipped.
enum class GoalReplay { Watched, Skipped, Left };

// The moment of an online match's loading at which the first team begins play: with everything
// in place, before the game state exists, or before the game state has its playlist. A match
// that loads answers isInOnlineGame false until both its teams have begun play.
enum class MatchLoading { Ready, NoGameState, NoPlaylist };

class Game {
public:
    // Freeplay is none of the training playlists (19, 21, 24), so the freeplay rate applies.
    static constexpr int kFreeplayPlaylist = 8;
    // Custom training plays in training playlist 21, so the training rate applies to it.
    static constexpr int kCustomTrainingPlaylist = 21;
    // A replay's game state has its recorded match's playlist: a competitive one unless told.
    static constexpr int kReplayPlaylist = 10;
    // Goal lines: blue defends negative Y, so blue scores at +5120 and orange at -5120.
    static constexpr float kGoalLineY = 5120.0f;

    // An online match entered calls onlineMatchFound: the search that found it ends.
    Game(Console& console, GameSteps& steps, std::function<void()> onlineMatchFound);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- What GameWrapper's queries report -----------------------------------------------------
    // isInGame is an offline game (freeplay, training, custom training, an offline match);
    // isInOnlineGame an online match (once loaded). A replay is neither.
    bool isInGame() const;
    bool isInOnlineGame() const;
    bool isInFreeplay() const;
    bool isInReplay() const;
    bool isInCustomTraining() const;
    pluginsdk::detail::ServerObject* currentGameState();
    pluginsdk::detail::PlayerControllerObject* playerController();
    pluginsdk::detail::TrainingDataObject* trainingData();

    // ---- The model's own state, for tests and the simulator -----------------------------------
    GameMode mode() const;
    bool matchOver() const;
    pluginsdk::detail::BallObject* ball();  // null in the main menu
    bool broken(Breakage what) const;
    // Where the player is, in a few words: "main menu", "custom training, round 3 of 10",
    // "online match in playlist 11 (competitive doubles), blue 1 orange 0".
    std::string placeText() const;

    // ---- Changes ------------------------------------------------------------------------------
    // Entering a state leaves the current one first: a custom training pack left midway ends its
    // training, and its game event is destroyed (a replay's too), a match's with its players.
    // Entering freeplay, an offline game, custom training or a match begins play for its teams.
    void enterMenu();
    void enterFreeplay(int playlistId = kFreeplayPlaylist);
    void enterOfflineGame(int playlistId);
    bool enterCustomTraining(int rounds);
    void enterReplay(int playlistId = kReplayPlaylist);
    // An online match also ends a running search: the match was found.
    void enterMatch(int playlistId, bool online, MatchLoading loading = MatchLoading::Ready);

    // A goal in a match (team 0 blue, 1 orange), followed by its replay.
    bool scoreMatchGoal(int team, Scorer scorer, float x, float z,
                        GoalReplay replay = GoalReplay::Watched);
    // A stat event other than a goal, for a player of the match; a demolition has a victim on
    // the other team.
    bool statEvent(StatEvent event, Scorer receiver);
    // The ball in the goal outside a match: freeplay, offline games, custom training (where it
    // also finishes the round).
    bool scoreGoal(float x, float z);
    // The goal replay playing now is skipped: it ends at once.
    bool skipGoalReplay();
    bool goalReplayPlaying() const;
    // A custom training round finished without a goal.
    bool missTrainingRound();
    bool endMatch();
    bool leaveMatch();
    // Another player leaves the current match (or the recorded one in a replay). The leave is
    // penalised in an online match unless told otherwise. With self, the local player is the one
    // removed, while the match is still the game state, and is then out of the match.
    bool playerLeft(float secondsRemaining, bool overtime, bool penalty, bool self = false);
    // The player leaves the custom training pack for the main menu.
    bool leaveTraining();
    bool setPlayerTeam(int teamNumber);  // 0 to 255
    // How long a watched goal replay plays, in seconds (0: it begins and ends in one instant).
    bool setGoalReplayLength(double seconds);
    // How long after a pack's last round the game ends the training (0: in the same instant).
    bool setTrainingEndDelay(double seconds);
    // Breakages last across state changes until repaired.
    void breakLookup(Breakage what);
    void repairLookups();

private:
    struct Session;

    void registerCommands();
    void replaceSession(std::unique_ptr<Session> next);
    void applyBreakages();
    bool refuse(const char* what) const;
    void gameFunction(const char* name, std::uintptr_t caller = 0, void* params = nullptr);
    std::uintptr_t gameStateAddress() const;
    void finishTrainingRound(bool scored);
    void endTraining();
    void finishGoalReplay(bool skipped);
    void beginTeams();
    void removePlayers();

    Console& console_;
    GameSteps& steps_;
    std::function<void()> onlineMatchFound_;
    std::unique_ptr<Session> session_;
    bool broken_[kBreakageCount] = {};
    double goalReplayLength_ = 0.0;
    double trainingEndDelay_ = 0.0;
    // Counts the states entered, so a delayed step knows whether its state is still current.
    std::uint64_t sessionNumber_ = 0;
};

}  // namespace host

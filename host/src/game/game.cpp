// The game model. One Session holds every object of the current state, so the addresses handed
// to the plugin stay valid while that state lasts and all go together when it ends.

#include "host/game.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "host/playlists.h"
#include "pluginsdk/wrappers.h"

namespace host {

namespace detail = pluginsdk::detail;

namespace {

// The game functions this model runs, as the game names them.
constexpr const char* kTeamBeginPlay = "Function TAGame.Team_TA.PostBeginPlay";
constexpr const char* kStatTicker = "Function TAGame.GFxHUD_TA.HandleStatTickerMessage";
constexpr const char* kBallHitGoal = "Function TAGame.Ball_TA.OnHitGoal";
constexpr const char* kReplayBegin = "Function GameEvent_Soccar_TA.ReplayPlayback.BeginState";
constexpr const char* kReplayEnd = "Function GameEvent_Soccar_TA.ReplayPlayback.EndState";
constexpr const char* kMatchEnded = "Function TAGame.GameEvent_Soccar_TA.EventMatchEnded";
constexpr const char* kEventDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
constexpr const char* kPlayerRemoved = "Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved";
constexpr const char* kRoundFinished =
    "Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished";
constexpr const char* kEndTraining = "Function TAGame.GameEvent_TrainingEditor_TA.EndTraining";

// The ball rests here in a new session and returns here when a goal replay finishes.
constexpr Vector kKickoffSpot{0.0f, 0.0f, 92.75f};

std::uintptr_t addressOf(const void* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

// Anything but 0 reads as orange, so scoreMatchGoal rejects teams other than 0 and 1 before it
// asks for a name.
const char* teamName(int team) {
    return team == 0 ? "blue" : "orange";
}

const char* scorerName(Scorer scorer) {
    switch (scorer) {
        case Scorer::Self:
            return "self";
        case Scorer::Mate:
            return "mate";
        case Scorer::Opponent:
            return "opponent";
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn when a new scorer is left out.
    return "?";
}

}  // namespace

// Every object of one state. Not movable: the game state and the controller point into it.
struct Game::Session {
    // The pointers between these objects are not set here: applyBreakages links the playlist, the
    // teams and the local player once the session is current.
    Session(GameMode m, int playlistId) : mode(m) {
        playlist.playlistId = playlistId;
        blue.teamIndex = 0;
        orange.teamIndex = 1;
        self.playerName = "Player";
        mate.playerName = "Teammate";
        opponent.playerName = "Opponent";
        opponent.teamNum = 1;
        ball.location = kKickoffSpot;
    }
    // Declaring the copy operations deleted also keeps the compiler from supplying move
    // operations, so the object stays at the address where it was created.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A pack of 3 rounds is over once roundsPlayed reaches 3, whether the rounds were scored or
    // missed.
    bool trainingOver() const { return roundsPlayed >= training.totalRounds; }
    // Every state but the main menu is a game event, a replay's included.
    bool hasGameEvent() const { return mode != GameMode::Menu; }
    // Where the game creates teams; a replay only plays recorded ones back.
    bool hasTeams() const { return mode != GameMode::Menu && mode != GameMode::Replay; }
    const detail::PriObject& player(Scorer who) const {
        return who == Scorer::Self ? self : who == Scorer::Mate ? mate : opponent;
    }

    // Set once by the constructor: a change of state replaces the whole session instead of
    // changing its mode.
    GameMode mode;
    bool online = false;
    bool matchOver = false;
    // While a match loads, its game state (or the state's playlist) may not exist yet.
    bool stateReady = true;
    bool playlistReady = true;
    // A match that loads says it is online only once both teams have begun play.
    bool onlineAnswered = true;
    // playerLeft takes the local player off this count before leaving, so that removePlayers does
    // not report that player a second time.
    int playersInMatch = 3;  // the local player, a teammate and an opponent
    // Counts finished rounds, so the texts show this plus one as the round under way: 0 finished
    // reads as round 1.
    int roundsPlayed = 0;
    bool trainingEnded = false;  // the game has run EndTraining for this pack
    // A goal's replay plays: where the ball goes in again when it is watched to its end.
    bool goalReplayPlaying = false;
    Vector replayGoal{};
    detail::PlaylistObject playlist;
    detail::ServerObject server;
    detail::TeamObject blue;
    detail::TeamObject orange;
    detail::PriObject self;
    detail::PriObject mate;
    detail::PriObject opponent;
    detail::PlayerControllerObject controller;
    detail::BallObject ball;
    detail::TrainingDataObject training;
    detail::StatEventObject goalEvent{"Goal"};
    // Indexed by the value of StatEvent, so the names must keep the order of that enum, and a new
    // event needs an initializer here as well. The plugin is given the address of the element.
    detail::StatEventObject statEvents[kStatEventCount] = {{kStatEventNames[0]},
                                                           {kStatEventNames[1]},
                                                           {kStatEventNames[2]},
                                                           {kStatEventNames[3]},
                                                           {kStatEventNames[4]}};
};

// Starts in the main menu without running any game function. applyBreakages must still run, since
// it is what links the first session's objects together.
Game::Game(Console& console, GameSteps& steps, std::function<void()> onlineMatchFound)
    : console_(console),
      steps_(steps),
      onlineMatchFound_(std::move(onlineMatchFound)),
      session_(std::make_unique<Session>(GameMode::Menu, 0)) {
    applyBreakages();
    registerCommands();
}

// Defined here because the unique_ptr member can only destroy Session where that type is complete.
Game::~Game() = default;

// ---- Queries ------------------------------------------------------------------------------------

bool Game::isInGame() const {
    // A match counts here only when it is offline. Freeplay and custom training count too, so a
    // true answer does not mean that a match is under way.
    switch (session_->mode) {
        case GameMode::Freeplay:
        case GameMode::OfflineGame:
        case GameMode::CustomTraining:
            return true;
        case GameMode::Match:
            return !session_->online;
        case GameMode::Menu:
        case GameMode::Replay:
            return false;
    }
    return false;
}

bool Game::isInOnlineGame() const {
    // While an online match loads this stays false, although the mode is already Match; beginTeams
    // sets the last flag after the second team's begin-play call.
    return session_->mode == GameMode::Match && session_->online && session_->onlineAnswered;
}
bool Game::isInFreeplay() const {
    return session_->mode == GameMode::Freeplay;
}
bool Game::isInReplay() const {
    // A goal's replay counts too, so during one in an online match both this and isInOnlineGame
    // are true.
    return session_->mode == GameMode::Replay || session_->goalReplayPlaying;
}
bool Game::isInCustomTraining() const {
    return session_->mode == GameMode::CustomTraining;
}

detail::ServerObject* Game::currentGameState() {
    // Asks gameStateAddress, so the pointer given here and the caller address passed to game
    // functions are absent under the same conditions.
    return gameStateAddress() ? &session_->server : nullptr;
}

detail::PlayerControllerObject* Game::playerController() {
    // Does not look at stateReady: while a match loads, the controller can be present although the
    // game state is not.
    bool present = session_->mode != GameMode::Menu && !broken(Breakage::Controller);
    return present ? &session_->controller : nullptr;
}

detail::TrainingDataObject* Game::trainingData() {
    bool present = session_->mode == GameMode::CustomTraining && !broken(Breakage::Training);
    return present ? &session_->training : nullptr;
}

GameMode Game::mode() const {
    return session_->mode;
}
bool Game::matchOver() const {
    return session_->matchOver;
}

detail::BallObject* Game::ball() {
    // Neither a breakage nor a loading match hides the ball; it is missing only in the main menu.
    return session_->mode == GameMode::Menu ? nullptr : &session_->ball;
}

bool Game::broken(Breakage what) const {
    return broken_[static_cast<int>(what)];
}

std::uintptr_t Game::gameStateAddress() const {
    // The address is 0 in the menu, before a loading match has its state, after the game event is
    // destroyed, and while the GameState breakage is on. Game functions run at such a moment get 0
    // as their caller.
    bool present =
        session_->mode != GameMode::Menu && session_->stateReady && !broken(Breakage::GameState);
    return present ? addressOf(&session_->server) : 0;
}

std::string Game::placeText() const {
    const Session& s = *session_;
    const std::string playlist = describeGamePlaylist(s.playlist.playlistId);
    switch (s.mode) {
        case GameMode::Menu:
            return "main menu";
        case GameMode::Freeplay:
            return "freeplay in playlist " + playlist;
        case GameMode::OfflineGame:
            return "offline game in playlist " + playlist;
        case GameMode::CustomTraining:
            return s.trainingOver() ? fmt::format("custom training, all {} rounds played",
                                                  s.training.totalRounds)
                                    : fmt::format("custom training, round {} of {}",
                                                  s.roundsPlayed + 1, s.training.totalRounds);
        case GameMode::Replay:
            return "replay of a match in playlist " + playlist;
        case GameMode::Match:
            return fmt::format("{} match in playlist {}, blue {} orange {}{}",
                               s.online ? "online" : "offline", playlist, s.blue.score,
                               s.orange.score, s.matchOver ? ", over" : "");
    }
    return {};
}

// ---- Entering a state ---------------------------------------------------------------------------

void Game::enterMenu() {
    console_.addLine(LineKind::Game, "main menu");
    replaceSession(std::make_unique<Session>(GameMode::Menu, 0));
}

void Game::enterFreeplay(int playlistId) {
    console_.addLine(LineKind::Game,
                     fmt::format("freeplay in playlist {}", describeGamePlaylist(playlistId)));
    replaceSession(std::make_unique<Session>(GameMode::Freeplay, playlistId));
}

void Game::enterOfflineGame(int playlistId) {
    console_.addLine(LineKind::Game,
                     fmt::format("offline game in playlist {}", describeGamePlaylist(playlistId)));
    replaceSession(std::make_unique<Session>(GameMode::OfflineGame, playlistId));
}

bool Game::enterCustomTraining(int rounds) {
    // A pack of 0 rounds would count as over from the start, since 0 rounds played is already 0 of
    // 0.
    if (rounds < 1) {
        return refuse("A training pack has at least one round");
    }
    console_.addLine(LineKind::Game, fmt::format("custom training pack of {} rounds", rounds));
    auto next = std::make_unique<Session>(GameMode::CustomTraining, kCustomTrainingPlaylist);
    // Set before the session becomes current, because replaceSession runs game functions during
    // which the plugin can already look at the pack.
    next->training.totalRounds = rounds;
    replaceSession(std::move(next));
    return true;
}

void Game::enterReplay(int playlistId) {
    console_.addLine(LineKind::Game, fmt::format("replay of a match in playlist {}",
                                                 describeGamePlaylist(playlistId)));
    replaceSession(std::make_unique<Session>(GameMode::Replay, playlistId));
}

void Game::enterMatch(int playlistId, bool online, MatchLoading loading) {
    // The moment decides what is missing when the blue team begins play. NoGameState hides the
    // whole state, NoPlaylist leaves the state present with a null playlist, and Ready hides
    // nothing.
    const char* moment = loading == MatchLoading::NoGameState  ? ", loading before its game state"
                         : loading == MatchLoading::NoPlaylist ? ", loading before its playlist"
                                                               : "";
    console_.addLine(LineKind::Game,
                     fmt::format("{} match in playlist {}{}", online ? "online" : "offline",
                                 describeGamePlaylist(playlistId), moment));
    if (online) {
        // Called while the previous state is still current, before replaceSession tears it down.
        onlineMatchFound_();
    }
    auto next = std::make_unique<Session>(GameMode::Match, playlistId);
    next->online = online;
    next->server.leaveMatchPenalty = online;
    next->stateReady = loading != MatchLoading::NoGameState;
    next->playlistReady = loading != MatchLoading::NoPlaylist;
    // Only a match entered as Ready answers that it is online from the first game function on;
    // with either loading moment, beginTeams makes it do so at its end.
    next->onlineAnswered = loading == MatchLoading::Ready;
    replaceSession(std::move(next));
}

// Leaves the current state the way the game does, then makes the next one current.
void Game::replaceSession(std::unique_ptr<Session> next) {
    // This refers to the session being left, so it must not be used after session_ is assigned
    // below, which destroys that session and all addresses into it.
    Session& current = *session_;
    // A pack left early, or left while the delayed end of a finished pack is still pending, gets
    // its EndTraining here. A pack that has already had it does not get it twice.
    if (current.mode == GameMode::CustomTraining && !current.trainingEnded) {
        gameFunction(kEndTraining, gameStateAddress());
    }
    // A match needs more than the plain Destroyed call: its players are removed as well. Both
    // happen before the session is replaced, so the match is still the current mode while they
    // run.
    if (current.mode == GameMode::Match) {
        removePlayers();
    } else if (current.hasGameEvent()) {
        gameFunction(kEventDestroyed, gameStateAddress());
    }
    session_ = std::move(next);
    // Work put off with steps_.later remembers the number it was queued under. Raising it here
    // makes such work do nothing when it comes due in a later session.
    ++sessionNumber_;
    // The new session's pointers have to be linked, and the breakages still in force applied,
    // before the begin-play calls let the plugin look at it.
    applyBreakages();
    if (session_->hasTeams()) {
        beginTeams();
    }
}

// Each team begins play once it exists. A match still loading has its game state (or playlist)
// once the first team exists.
void Game::beginTeams() {
    Session& s = *session_;
    // For a match entered as NoGameState, the plugin sees no game state during this call but finds
    // one during the orange team's call.
    gameFunction(kTeamBeginPlay, addressOf(&s.blue));
    if (!s.stateReady || !s.playlistReady) {
        s.stateReady = true;
        s.playlistReady = true;
        // Run again because the playlist pointer was left null while playlistReady was false.
        applyBreakages();
        console_.addLine(LineKind::Game, "the match has loaded");
    }
    gameFunction(kTeamBeginPlay, addressOf(&s.orange));
    s.onlineAnswered = true;
}

// A match torn down: its game event goes, and with it every player still in it, the local one
// first, with no game state left.
void Game::removePlayers() {
    Session& s = *session_;
    gameFunction(kEventDestroyed, gameStateAddress());
    // From here gameStateAddress returns 0 and currentGameState null, so the removals below run
    // without a game state. The Destroyed call above still had its address.
    s.stateReady = false;
    console_.addLine(LineKind::Game, fmt::format("the {} players are removed with the game event",
                                                 s.playersInMatch));
    for (int i = 0; i < s.playersInMatch; ++i) {
        gameFunction(kPlayerRemoved);
    }
}

// ---- Play ---------------------------------------------------------------------------------------

bool Game::scoreMatchGoal(int team, Scorer scorer, float x, float z, GoalReplay replay) {
    Session& s = *session_;
    if (s.mode != GameMode::Match) {
        return refuse("A goal with a team and a scorer needs a match: use sim_goal X Z here");
    }
    if (s.matchOver) {
        return refuse("The match is over: no more goals");
    }
    if (s.goalReplayPlaying) {
        return refuse("A goal replay is playing: wait for its end or skip it (sim_replay_skip)");
    }
    if (team != 0 && team != 1) {
        return refuse("A goal is for team 0 (blue) or 1 (orange)");
    }
    const detail::PriObject& receiver = s.player(scorer);
    console_.addLine(LineKind::Game, fmt::format("goal for {} by {} at x {} z {}", teamName(team),
                                                 scorerName(scorer), x, z));
    (team == 0 ? s.blue : s.orange).score += 1;
    // The two teams score at opposite ends: blue's goals lie at positive y, orange's at negative
    // y.
    const Vector atGoal{x, team == 0 ? kGoalLineY : -kGoalLineY, z};

    // The middle field is the victim, 0 because a goal has none. The score has already been
    // raised, so a plugin reading it during this call sees 1 after the first goal.
    StatTickerParams ticker{addressOf(&receiver), 0, addressOf(&s.goalEvent)};
    gameFunction(kStatTicker, gameStateAddress(), &ticker);
    s.ball.location = atGoal;
    gameFunction(kBallHitGoal, addressOf(&s.ball));
    // The goal's replay shows the ball going in again, unless it is skipped first.
    gameFunction(kReplayBegin, gameStateAddress());
    // Set after the BeginState call, so isInReplay does not yet count the goal replay while that
    // call runs.
    s.goalReplayPlaying = true;
    s.replayGoal = atGoal;
    switch (replay) {
        case GoalReplay::Watched:
            if (goalReplayLength_ > 0.0) {
                console_.addLine(LineKind::Game,
                                 fmt::format("goal replay plays for {} seconds",
                                             static_cast<float>(goalReplayLength_)));
                // The session number is compared first: if the match was left meanwhile, session_
                // is another object that this timer must not touch. It also does nothing when no
                // replay is playing by then.
                steps_.later(goalReplayLength_, [this, number = sessionNumber_] {
                    if (sessionNumber_ == number && session_->goalReplayPlaying) {
                        console_.addLine(LineKind::Game, "goal replay ended");
                        finishGoalReplay(false);
                    }
                });
                return true;
            }
            finishGoalReplay(false);
            return true;
        case GoalReplay::Skipped:
            finishGoalReplay(true);
            return true;
        case GoalReplay::Left:
            // The match goes with the player: its replay playback never ends.
            return leaveMatch();
    }
    return true;
}

// The replay shows the ball going in again, unless it is skipped first; then play resumes.
void Game::finishGoalReplay(bool skipped) {
    Session& s = *session_;
    if (skipped) {
        console_.addLine(LineKind::Game, "goal replay skipped");
    } else {
        // A watched goal therefore runs OnHitGoal twice, once when scored and once here, while a
        // skipped one runs it only once. A plugin that counts goals has to tell the two apart.
        s.ball.location = s.replayGoal;
        gameFunction(kBallHitGoal, addressOf(&s.ball));
    }
    // Cleared before the EndState call, so isInReplay is already false while it runs. The ball
    // goes back to the kickoff spot only after that call.
    s.goalReplayPlaying = false;
    gameFunction(kReplayEnd, gameStateAddress());
    s.ball.location = kKickoffSpot;
}

bool Game::skipGoalReplay() {
    if (!session_->goalReplayPlaying) {
        return refuse("No goal replay is playing");
    }
    finishGoalReplay(true);
    return true;
}

bool Game::goalReplayPlaying() const {
    return session_->goalReplayPlaying;
}

bool Game::statEvent(StatEvent event, Scorer receiver) {
    Session& s = *session_;
    if (s.mode != GameMode::Match || s.matchOver || s.goalReplayPlaying) {
        return refuse("A stat event needs a match under way, no goal replay playing");
    }
    const int index = static_cast<int>(event);
    // A demolition's victim is a player of the other team; no other event has one.
    const bool demolition = event == StatEvent::Demolition;
    // The local player and the teammate both get the opponent as victim; the opponent gets the
    // local player. The value is used only for a demolition.
    const Scorer victim = receiver == Scorer::Opponent ? Scorer::Self : Scorer::Opponent;
    console_.addLine(LineKind::Game,
                     demolition ? fmt::format("stat event {} by {} on {}", kStatEventNames[index],
                                              scorerName(receiver), scorerName(victim))
                                : fmt::format("stat event {} by {}", kStatEventNames[index],
                                              scorerName(receiver)));
    StatTickerParams ticker{addressOf(&s.player(receiver)),
                            demolition ? addressOf(&s.player(victim)) : 0,
                            addressOf(&s.statEvents[index])};
    gameFunction(kStatTicker, gameStateAddress(), &ticker);
    return true;
}

bool Game::scoreGoal(float x, float z) {
    Session& s = *session_;
    // The modes that cannot take this kind of goal return from the switch; the others log their
    // line and go on to the shared part below.
    switch (s.mode) {
        case GameMode::Menu:
            return refuse("There is no ball in the main menu");
        case GameMode::Replay:
            return refuse("A replay cannot be played differently");
        case GameMode::Match:
            return refuse(
                "A goal in a match needs its team and scorer: sim_goal blue|orange "
                "self|mate|opponent X Z");
        case GameMode::CustomTraining:
            if (s.trainingOver()) {
                return refuse("The training pack is over");
            }
            console_.addLine(LineKind::Game,
                             fmt::format("goal at x {} z {}, round {} of {}", x, z,
                                         s.roundsPlayed + 1, s.training.totalRounds));
            break;
        case GameMode::Freeplay:
        case GameMode::OfflineGame:
            console_.addLine(LineKind::Game, fmt::format("goal at x {} z {}", x, z));
            break;
    }
    // No team is given here, so the ball always goes in at the positive end, where blue scores in
    // a match.
    s.ball.location = Vector{x, kGoalLineY, z};
    gameFunction(kBallHitGoal, addressOf(&s.ball));
    if (s.mode == GameMode::CustomTraining) {
        // The round ends after OnHitGoal, so the ball's hit is seen while the round still counts
        // as unfinished.
        finishTrainingRound(true);
    }
    return true;
}

bool Game::missTrainingRound() {
    Session& s = *session_;
    if (s.mode != GameMode::CustomTraining) {
        return refuse("Not in custom training: no round to miss");
    }
    if (s.trainingOver()) {
        return refuse("The training pack is over");
    }
    console_.addLine(LineKind::Game, fmt::format("miss, round {} of {}", s.roundsPlayed + 1,
                                                 s.training.totalRounds));
    // A miss ends the round like a goal does, but the score stays as it is and the ball neither
    // moves nor reports a hit.
    finishTrainingRound(false);
    return true;
}

// The round ends; after the last one the game ends the pack by itself at once.
void Game::finishTrainingRound(bool scored) {
    Session& s = *session_;
    if (scored) {
        ++s.training.currentScore;
    }
    // Both counters change before EventRoundFinished runs, so during that call the pack already
    // shows the result of this round.
    ++s.roundsPlayed;
    gameFunction(kRoundFinished, gameStateAddress());
    if (!s.trainingOver()) {
        return;
    }
    console_.addLine(LineKind::Game, fmt::format("training pack finished with score {} of {}",
                                                 s.training.currentScore, s.training.totalRounds));
    // With a delay of 0, EndTraining runs inside the command that finished the last round; with 2
    // it comes two seconds later, unless the pack is left first.
    if (trainingEndDelay_ <= 0.0) {
        endTraining();
        return;
    }
    steps_.later(trainingEndDelay_, [this, number = sessionNumber_] {
        // If the pack was left during the delay, replaceSession has already run EndTraining and
        // raised the number, so this does not run it again.
        if (sessionNumber_ == number && !session_->trainingEnded) {
            endTraining();
        }
    });
}

void Game::endTraining() {
    // Set before the game function runs, so that a change of state during that call does not send
    // EndTraining a second time.
    session_->trainingEnded = true;
    if (trainingEndDelay_ > 0.0) {
        console_.addLine(LineKind::Game, "the game ends the finished training pack");
    }
    gameFunction(kEndTraining, gameStateAddress());
}

bool Game::endMatch() {
    Session& s = *session_;
    if (s.mode != GameMode::Match) {
        return refuse("Not in a match: nothing to end");
    }
    if (s.matchOver) {
        return refuse("The match has ended already");
    }
    if (s.goalReplayPlaying) {
        return refuse("A goal replay is playing: the match ends after it");
    }
    // The session stays a match after this: the flag only stops further goals, stat events and a
    // second end. Leaving is a separate step through leaveMatch.
    s.matchOver = true;
    s.server.gameTimeRemaining = 0.0f;
    console_.addLine(LineKind::Game,
                     fmt::format("match ended, blue {} orange {}", s.blue.score, s.orange.score));
    gameFunction(kMatchEnded, gameStateAddress());
    return true;
}

bool Game::leaveMatch() {
    if (session_->mode != GameMode::Match) {
        return refuse("Not in a match: nothing to leave");
    }
    console_.addLine(LineKind::Game,
                     session_->matchOver ? "left the match" : "left the match before its end");
    // The menu's session is passed to replaceSession, which first destroys the game event and then
    // removes the players, so a full match gives one Destroyed call and three removals.
    replaceSession(std::make_unique<Session>(GameMode::Menu, 0));
    return true;
}

bool Game::playerLeft(float secondsRemaining, bool overtime, bool penalty, bool self) {
    Session& s = *session_;
    if (s.mode != GameMode::Match && s.mode != GameMode::Replay) {
        return refuse("Not in a match or a replay: no other player can leave");
    }
    if (self && s.mode != GameMode::Match) {
        return refuse("The local player can leave a match, not a replay");
    }
    // The finite check is needed beside the comparison, because NaN is not less than 0 and would
    // pass it.
    if (!std::isfinite(secondsRemaining) || secondsRemaining < 0.0f) {
        return refuse("The time remaining is a number of seconds from 0");
    }
    s.server.gameTimeRemaining = secondsRemaining;
    s.server.overtime = overtime ? 1 : 0;
    // Offline matches and replays never carry a penalty, even when one is asked for; the line
    // below logs this stored value, not the request.
    s.server.leaveMatchPenalty = s.online && penalty;
    console_.addLine(
        LineKind::Game,
        fmt::format("{} left with {} seconds remaining, overtime {}, penalty {}",
                    self ? "the local player" : "a player", secondsRemaining,
                    overtime ? "yes" : "no", s.server.leaveMatchPenalty ? "yes" : "no"));
    // The remaining time, overtime and penalty are written above first, so a plugin that reads the
    // game state during this call finds the values at the moment of leaving.
    gameFunction(kPlayerRemoved);
    if (self) {
        // Removed while the match is still current, the player is then out of it.
        --s.playersInMatch;
        // With the count lowered from 3 to 2, the teardown reports the two others and the local
        // player is reported once in all. It also destroys the session behind s.
        replaceSession(std::make_unique<Session>(GameMode::Menu, 0));
    }
    return true;
}

bool Game::leaveTraining() {
    const Session& s = *session_;
    if (s.mode != GameMode::CustomTraining) {
        return refuse("Not in custom training: no pack to leave");
    }
    console_.addLine(LineKind::Game,
                     s.trainingOver() ? std::string("left the finished training pack")
                                      : fmt::format("left the training pack after {} of {} rounds",
                                                    s.roundsPlayed, s.training.totalRounds));
    // A pack left before its end, such as after 2 of 5 rounds, still gets its EndTraining call,
    // from replaceSession.
    replaceSession(std::make_unique<Session>(GameMode::Menu, 0));
    return true;
}

bool Game::setPlayerTeam(int teamNumber) {
    if (session_->mode == GameMode::Menu) {
        return refuse("There is no local player in the main menu");
    }
    // The number is stored in 8 bits, so 256 would wrap to 0 without this check. Numbers other
    // than 0 and 1 are allowed.
    if (teamNumber < 0 || teamNumber > 255) {
        return refuse("A team number is a whole number from 0 to 255");
    }
    // Kept in the session's player, so the next change of state starts again with a fresh one.
    session_->self.teamNum = static_cast<std::uint8_t>(teamNumber);
    console_.addLine(LineKind::Game, fmt::format("local player's team number is {}", teamNumber));
    return true;
}

bool Game::setGoalReplayLength(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 600.0) {
        return refuse("A goal replay lasts 0 to 600 seconds");
    }
    // Held by Game, so it outlasts a change of state. It applies to goals scored from now on; a
    // replay already playing keeps the time it was queued with.
    goalReplayLength_ = seconds;
    return true;
}

bool Game::setTrainingEndDelay(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 600.0) {
        return refuse("The game ends a pack 0 to 600 seconds after its last round");
    }
    // Read when the last round finishes, so changing it later does not move an end that is already
    // queued.
    trainingEndDelay_ = seconds;
    return true;
}

// ---- Breakages ----------------------------------------------------------------------------------

void Game::breakLookup(Breakage what) {
    // The flag belongs to Game, not to the session, so the lookup stays broken through later
    // states until repairLookups clears it.
    broken_[static_cast<int>(what)] = true;
    applyBreakages();
    console_.addLine(LineKind::Game, fmt::format("the {} lookup comes back empty",
                                                 kBreakageNames[static_cast<int>(what)]));
}

void Game::repairLookups() {
    for (bool& flag : broken_) {
        flag = false;
    }
    applyBreakages();
    console_.addLine(LineKind::Game, "every lookup works again");
}

// Breakages of objects reached through the game state live in the objects themselves, since
// the plugin reads those through their addresses.
void Game::applyBreakages() {
    Session& s = *session_;
    // Each run sets all these pointers anew from the flags and the loading state, so it can be
    // repeated after either changes and also undoes a repaired breakage.
    s.server.playlist = broken(Breakage::Playlist) || !s.playlistReady ? nullptr : &s.playlist;
    // The first match wins. Teams leaves a list holding just the blue team, while the two
    // single-team breakages keep both places and put null in one.
    if (broken(Breakage::Teams)) {
        s.server.teams = {&s.blue};
    } else if (broken(Breakage::BlueTeam)) {
        s.server.teams = {nullptr, &s.orange};
    } else if (broken(Breakage::OrangeTeam)) {
        s.server.teams = {&s.blue, nullptr};
    } else {
        s.server.teams = {&s.blue, &s.orange};
    }
    // The controller itself stays available here; only its link to the local player goes. A
    // missing controller is the Controller breakage, checked in playerController.
    s.controller.pri = broken(Breakage::Pri) ? nullptr : &s.self;
}

// ---- Helpers ------------------------------------------------------------------------------------

bool Game::refuse(const char* what) const {
    // Always returns false, so a command can report its reason and fail in a single return
    // statement.
    console_.commandError(what);
    return false;
}

void Game::gameFunction(const char* name, std::uintptr_t caller, void* params) {
    steps_.callGameFunction(name, {}, caller, params);
}

}  // namespace host
